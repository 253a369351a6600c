// The printer writes PDF files: page sizes and resolutions as the print setup
// says, one PDF page per printed page, and a cancelled job leaves no file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "platform/gdi/DC.h"
#include "platform/gdi/Print.h"
#include "platform/testing/Sandbox.h"

using tw::testing::ReadFile;
using tw::testing::SandboxDir;

namespace {

int PdfPages(const std::string& pdf) {
  const std::regex page(R"(/Type\s*/Page[^s])");
  return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

int Pixels(double mm, int dpi) { return static_cast<int>(std::lround(mm / 25.4 * dpi)); }

}  // namespace

TEST(Print, DeviceCapsDescribeThePaperAtThePrintersResolution) {
  struct { short paper; short orientation; int dpi; double w, h; } cases[] = {
      {DMPAPER_A4, DMORIENT_PORTRAIT, 600, 210, 297},
      {DMPAPER_A4, DMORIENT_LANDSCAPE, 600, 297, 210},
      {DMPAPER_LETTER, DMORIENT_PORTRAIT, 300, 215.9, 279.4},
  };
  for (const auto& c : cases) {
    tw::gdi::PrintSetup setup;
    setup.paperSize = c.paper;
    setup.orientation = c.orientation;
    setup.dotsPerInch = c.dpi;
    CDC printer;
    ASSERT_TRUE(printer.CreatePrinterDC(setup));
    EXPECT_EQ(printer.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(printer.GetDeviceCaps(LOGPIXELSX), c.dpi);
    EXPECT_NEAR(printer.GetDeviceCaps(HORZRES), Pixels(c.w, c.dpi), 1);
    EXPECT_NEAR(printer.GetDeviceCaps(VERTRES), Pixels(c.h, c.dpi), 1);
    EXPECT_EQ(printer.GetDeviceCaps(HORZSIZE), static_cast<int>(std::lround(c.w)));
    EXPECT_EQ(printer.GetDeviceCaps(PHYSICALOFFSETX), 0);
  }
}

TEST(Print, TextMetricsOfThePrintersFontSuitThePaper) {
  // Text printing lays out lines from the printer's own font: line height and
  // characters per line come from its metrics.
  tw::gdi::PrintSetup setup;
  CDC printer;
  ASSERT_TRUE(printer.CreatePrinterDC(setup));
  TEXTMETRIC tm{};
  ASSERT_TRUE(printer.GetTextMetrics(&tm));
  const int lineHeight = tm.tmHeight + tm.tmExternalLeading;
  const int perLine = printer.GetDeviceCaps(HORZRES) / tm.tmAveCharWidth;
  const int lines = printer.GetDeviceCaps(VERTRES) / lineHeight;
  EXPECT_GT(perLine, 60);
  EXPECT_LT(perLine, 160);
  EXPECT_GT(lines, 40);
  EXPECT_LT(lines, 120);
  // Tick marks scaled by the printer's pixels per inch times 0.015: 63 pixels at 600 dots per inch.
  EXPECT_EQ(static_cast<int>(7 * printer.GetDeviceCaps(LOGPIXELSX) * 0.015), 63);
}

TEST(Print, EachPageBecomesAPdfPageInTheNamedFileOrThePrintFolder) {
  const std::string folder = (SandboxDir() / "printed").string();
  setenv("TW_PRINT_DIR", folder.c_str(), 1);
  for (int run = 0; run < 2; ++run) {
    CDC printer;
    ASSERT_TRUE(printer.CreatePrinterDC(tw::gdi::PrintSetup{}));
    ASSERT_GT(printer.StartDoc("Castview: Fixed Display 1"), 0);
    for (int page = 0; page < 3; ++page) {
      ASSERT_GT(printer.StartPage(), 0);
      printer.TextOut(0, 0, "Page", 4);
      ASSERT_GT(printer.EndPage(), 0);
    }
    ASSERT_GT(printer.EndDoc(), 0);
    EXPECT_EQ(printer.GetPrintedPageCount(), 3);
    const std::string expected =
        folder + "/Castview_ Fixed Display 1" + (run == 0 ? std::string(".pdf") : std::string(" (2).pdf"));
    EXPECT_EQ(printer.GetPrintOutputPath(), expected);
    EXPECT_EQ(PdfPages(ReadFile(expected)), 3);
  }
  unsetenv("TW_PRINT_DIR");

  // The document's own output file wins.
  const std::string named = (SandboxDir() / "report.pdf").string();
  CDC printer;
  printer.CreatePrinterDC(tw::gdi::PrintSetup{});
  DOCINFO info{sizeof(DOCINFO), "Report", named.c_str(), nullptr, 0};
  ASSERT_GT(printer.StartDoc(&info), 0);
  printer.StartPage();
  printer.EndPage();
  printer.EndDoc();
  EXPECT_EQ(PdfPages(ReadFile(named)), 1);
}

TEST(Print, PagesOutsideTheJobFailAndACancelledJobLeavesNoFile) {
  const std::string path = (SandboxDir() / "cancelled.pdf").string();
  tw::gdi::PrintSetup setup;
  setup.outputPath = path;
  CDC printer;
  ASSERT_TRUE(printer.CreatePrinterDC(setup));
  EXPECT_EQ(printer.StartPage(), SP_ERROR);  // no document yet
  static int pagesSeen;
  pagesSeen = 0;
  // The abort procedure is asked after each page; the user cancels during the second.
  printer.SetAbortProc([](HDC, int) -> BOOL { return ++pagesSeen < 2; });
  ASSERT_GT(printer.StartDoc("Job"), 0);
  EXPECT_GT(printer.StartPage(), 0);
  EXPECT_EQ(printer.StartPage(), SP_ERROR);  // a page is already open
  EXPECT_GT(printer.EndPage(), 0);
  EXPECT_GT(printer.StartPage(), 0);
  EXPECT_EQ(printer.EndPage(), SP_ERROR);
  EXPECT_EQ(printer.EndDoc(), SP_ERROR);
  EXPECT_EQ(pagesSeen, 2);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(printer.GetPrintedPageCount(), 0);

  CDC screen;
  ASSERT_TRUE(screen.CreateIC("DISPLAY", nullptr, nullptr, nullptr));
  EXPECT_EQ(screen.StartDoc("Not a printer"), SP_ERROR);
}

TEST(Print, ADocumentIsWrittenWholeAtItsEndOrNotAtAll) {
  // Until the end nothing is on disk, and a cancelled job leaves a file of the name as it was.
  const std::filesystem::path kept = SandboxDir() / "kept.pdf";
  tw::testing::WriteFile(kept, "the last report");
  CDC cancelled;
  ASSERT_TRUE(cancelled.CreatePrinterDC(tw::gdi::PrintSetup{}));
  DOCINFO info{sizeof(DOCINFO), "Report", kept.c_str(), nullptr, 0};
  ASSERT_GT(cancelled.StartDoc(&info), 0);
  ASSERT_GT(cancelled.StartPage(), 0);
  cancelled.TextOut(0, 0, "Page", 4);
  ASSERT_GT(cancelled.EndPage(), 0);
  EXPECT_EQ(ReadFile(kept), "the last report") << "the document is not on disk before its end";
  ASSERT_GT(cancelled.AbortDoc(), 0);
  EXPECT_EQ(ReadFile(kept), "the last report");

  // A device that takes no more (a full disk) fails the end of the document.
  CDC full;
  ASSERT_TRUE(full.CreatePrinterDC(tw::gdi::PrintSetup{}));
  DOCINFO toFull{sizeof(DOCINFO), "Report", "/dev/full", nullptr, 0};
  ASSERT_GT(full.StartDoc(&toFull), 0);
  ASSERT_GT(full.StartPage(), 0);
  full.TextOut(0, 0, "Page", 4);
  ASSERT_GT(full.EndPage(), 0);
  EXPECT_EQ(full.EndDoc(), SP_ERROR);
}
