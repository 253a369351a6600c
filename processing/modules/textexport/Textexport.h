#pragma once
// The text export module: each input .cnv file written by the text export
// library as a header file (.hdr) and a data file (.asc) of its chosen
// columns; its window is the framework's sheet.
#include "processing/algorithms/textexport/TextexportData.h"
#include "processing/framework/CnvStepdeck.h"
#include "processing/modules/textexport/TextexportPsu.h"

class CTextexport : public CCnvStepdeck<CTextexportPsu, STextexportData, DoTextexport> {
 public:
  using CCnvStepdeck::CCnvStepdeck;

  int Run(int autoStart, int minimized, int fromBatch) override { return DispTextexportDlg(autoStart, minimized, fromBatch); }
  int DispTextexportDlg(int autoStart, int minimized, int fromBatch);
  // Each wanted file, header first, asked about before it is replaced; a
  // declined one skips the input.
  int ProcessFile(SStepdeckData* record, int index) override;
};
