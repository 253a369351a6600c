#pragma once
// The printer: a device context that writes each job as a PDF file with the
// paper size, orientation and resolution of the print setup. The printable
// area is the whole page, so GetDeviceCaps(HORZRES) is the page width in
// printer pixels (4960 for A4 portrait at 600 dots per inch).
#include <string>

#include "platform/gdi/WinGdi.h"

namespace tw::gdi {

struct PrintSetup {
  short paperSize = DMPAPER_A4;            // DMPAPER_LETTER, _LEGAL, _A3, _A4, _A5
  short orientation = DMORIENT_PORTRAIT;   // or DMORIENT_LANDSCAPE
  int dotsPerInch = 600;
  std::string printerName = "PDF printer";
  // The file of the next job; when empty the job's DOCINFO output, else a new
  // file in PrintFolder() named after the document.
  std::string outputPath;
  // When above 0, the job also keeps a picture of each page at this
  // resolution, drawn by the same calls as the PDF page: what the print
  // preview shows, and what tests compare with it.
  int pictureDotsPerInch = 0;
};

// Where jobs without an output file go: $TW_PRINT_DIR when set, else the
// folder "Printed" in the temporary folder.
std::string PrintFolder();

// The page size of a setup in millimetres, as it lies (landscape swaps the sides).
void PaperSizeMm(const PrintSetup& setup, double* widthMm, double* heightMm);

}  // namespace tw::gdi
