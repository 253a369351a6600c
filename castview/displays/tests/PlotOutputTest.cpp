// The plot's pictures through the output window, over the real charting
// layer: printed to the PDF printer, saved by the file's extension, copied
// to the clipboard in the configured format.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "castview/displays/XYPlotOutputWindow.h"
#include "castview/displays/tests/PlotWindowFixture.h"
#include "platform/chart/ChartApi.h"
#include "platform/mfc/Clipboard.h"

namespace CV2004 {
namespace {

namespace fs = std::filesystem;
using D = tw::mfc::TestDriver;

std::string Bytes(const fs::path& path) {
  // Binary mode keeps the bytes as they stand in the file. A file that cannot be opened gives an
  // empty string, which is why the tests assert the size before they look into the bytes.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The width and height of a JPEG file's frame, or (0, 0).
std::pair<int, int> JpegSize(const std::string& b) {
  // Starts behind the two bytes that open every JPEG and goes from segment to segment. The loop
  // condition leaves room for the last byte read below, b[i + 8]; data that ends early or has no
  // 0xFF where a segment should start gives (0, 0).
  std::size_t i = 2;
  while (i + 9 < b.size() && static_cast<unsigned char>(b[i]) == 0xFF) {
    const unsigned marker = static_cast<unsigned char>(b[i + 1]);
    // The length is stored high byte first and counts its own two bytes but not the marker's two:
    // 0x00 0x10 is 16, so the next segment starts 18 bytes on.
    const std::size_t length = static_cast<unsigned char>(b[i + 2]) * 256u + static_cast<unsigned char>(b[i + 3]);
    if (marker >= 0xC0 && marker <= 0xC2) {
      auto at = [&](std::size_t k) { return static_cast<unsigned char>(b[k]) * 256 + static_cast<unsigned char>(b[k + 1]); };
      // In a frame header the length is followed by one byte of precision, then the height at i +
      // 5 and the width at i + 7, so they are swapped here to return the width first.
      return {at(i + 7), at(i + 5)};
    }
    i += 2 + length;
  }
  return {0, 0};
}

// Reads four bytes, low byte first, by shifting them in from the highest: 2C 01 00 00 gives 0x12C,
// 300. There is no bounds check, so the caller must know that at + 3 lies inside the data.
int32_t Le32(const std::string& b, std::size_t at) {
  uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(k)]);
  return static_cast<int32_t>(v);
}

// Adds a record of the charting layer's output calls to the plot window fixture, so that a test
// can compare what the layer was asked for with the file or clipboard that came of it.
class PlotOutput : public plottest::PlotWindow {
 protected:
  void SetUp() override {
    plottest::PlotWindow::SetUp();
    CXYPlotGraphics::SetCallObserver([this](const std::string& call) {
      // Only calls that begin with one of these two prefixes are kept. Drawing calls would
      // otherwise fill the list, and its last entry would no longer be the latest output.
      if (call.rfind("PEcopy", 0) == 0 || call.rfind("PElaunch", 0) == 0) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_outputs.push_back(call);
      }
    });
  }
  void TearDown() override {
    // The observer holds a pointer to this fixture, so it is taken away before the base class is
    // torn down and before the list it writes to is gone.
    CXYPlotGraphics::SetCallObserver(nullptr);
    plottest::PlotWindow::TearDown();
  }
  CXYPlot* PlotWithACast() {
    CXYPlotSetupData* s = ProfileSettings();
    // The window's size differs from both picture sizes below. A call or a file with 320 x 200 or
    // 300 x 150 therefore got its size from the options and not from the window.
    s->m_WindowRectangle = RECT{0, 0, 500, 360};
    CXYPlotOutputOptions& o = s->m_OutputOptions;
    o.m_FileOptionsView.m_JpegSizeFrom = 1;
    o.m_FileOptionsView.m_JpegView.m_OutputWidth = 320;
    o.m_FileOptionsView.m_JpegView.m_OutputHeight = 200;
    o.m_FileOptionsView.m_BitmapSizeFrom = 1;
    o.m_FileOptionsView.m_BitmapView.m_OutputWidth = 300;
    o.m_FileOptionsView.m_BitmapView.m_OutputHeight = 150;
    CXYPlot* plot = OpenPlot(s);
    Feed(plot, Ramp(60));
    Tick(plot);
    return plot;
  }
  // The plot's command carried out by an output window, until `done`.
  void Output(CXYPlot* plot, UINT command, const std::function<bool()>& done) {
    plot->SendMessage(WM_COMMAND, command, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The deadline is part of the loop's condition, so an output that never comes ends in a failed
    // expectation after 60 seconds instead of a hanging test. The condition is evaluated many
    // times and once more at the end, so `done` must be repeatable.
    D::RunLoopUntil([&] { return done() || std::chrono::steady_clock::now() > deadline; });
    // A few more rounds handle messages that were still waiting when the condition came true,
    // before the next command is sent.
    for (int i = 0; i < 5; ++i) D::PumpPending();
    EXPECT_TRUE(done()) << "command " << command;
  }
  std::vector<std::string> Outputs() {
    // Returns a copy made under the lock, so the caller can go through it while further calls are
    // recorded.
    std::lock_guard<std::mutex> hold(m_lock);
    return m_outputs;
  }

  std::mutex m_lock;
  std::vector<std::string> m_outputs;
};

TEST_F(PlotOutput, SaveToFileChoosesTheFormatByTheExtension) {
  CXYPlot* plot = PlotWithACast();
  const fs::path dir = tw::testing::SandboxDir();
  struct SCase {
    const char* name;
    // The upper-case extension shows that case does not matter. The metafile's entry stops at the
    // bracket because this test sets no size for it.
    const char* call;
  } cases[] = {{"plot.JPG", "PEcopyjpegtofile(320, 200)"},
               {"plot.bmp", "PEcopybitmaptofile(300, 150)"},
               {"plot.wmf", "PEcopymetatofile("}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    driver.AnswerFileDialog((dir / c.name).string());
    Output(plot, ID_PLOT_SAVE_PICTURE, [&] { return fs::exists(dir / c.name); });
    ASSERT_FALSE(Outputs().empty());
    EXPECT_EQ(Outputs().back().rfind(c.call, 0), 0u) << Outputs().back();
  }
  const std::string jpeg = Bytes(dir / "plot.JPG");
  ASSERT_GT(jpeg.size(), 3u);
  EXPECT_EQ(jpeg.substr(0, 3), std::string("\xFF\xD8\xFF", 3));
  EXPECT_EQ(JpegSize(jpeg), std::make_pair(320, 200));
  const std::string bitmap = Bytes(dir / "plot.bmp");
  ASSERT_GT(bitmap.size(), 26u);
  EXPECT_EQ(bitmap.substr(0, 2), "BM");
  EXPECT_EQ(Le32(bitmap, 18), 300);
  // A bitmap whose rows are stored from the top down has a negative height, so only its magnitude
  // is compared. The height takes bytes 22 to 25, which the size check above covers.
  EXPECT_EQ(std::abs(Le32(bitmap, 22)), 150);
  const std::string metafile = Bytes(dir / "plot.wmf");
  ASSERT_GT(metafile.size(), 4u);
  EXPECT_EQ(metafile.substr(0, 4), std::string("\xD7\xCD\xC6\x9A", 4));
  // The copies of the selected points went with the output windows.
  EXPECT_FALSE(fs::exists(plot->GetRedrawFiles().downcastPath));
}

TEST_F(PlotOutput, AnotherExtensionOrAFailedSaveIsToldToTheUser) {
  CXYPlot* plot = PlotWithACast();
  const fs::path png = tw::testing::SandboxDir() / "plot.png";
  driver.AnswerFileDialog(png.string());
  bool told = false;
  // The flag is set only when the text names both the file and the accepted extensions. A box with
  // another text leaves it false, and Output fails at its deadline.
  driver.AnswerBox("Castview", "The picture was not saved to *", [&](const std::string&, const std::string& text, UINT) {
    told = text.find("plot.png") != std::string::npos && text.find(".wmf, .bmp or .jpg") != std::string::npos;
    return IDOK;
  });
  Output(plot, ID_PLOT_SAVE_PICTURE, [&] { return told; });
  EXPECT_FALSE(fs::exists(png));
  // The extension is refused before any copy call reaches the charting layer. This has to be
  // checked before the second save, whose .jpg name is an accepted one.
  EXPECT_TRUE(Outputs().empty());

  // A save the charting layer cannot do is told too, not only traced.
  const fs::path nowhere = tw::testing::SandboxDir() / "no such folder" / "plot.jpg";
  driver.AnswerFileDialog(nowhere.string());
  bool failed = false;
  driver.AnswerBox("Castview", "The picture could not be saved to *", [&](const std::string&, const std::string&, UINT) {
    failed = true;
    return IDOK;
  });
  Output(plot, ID_PLOT_SAVE_PICTURE, [&] { return failed; });
  EXPECT_FALSE(fs::exists(nowhere));
}

TEST_F(PlotOutput, AFullPagePrintPassesNoSizeAndWritesAPdf) {
  const fs::path printed = tw::testing::SandboxDir() / "printed";
  // The folder must be there before the first look for PDF files, since iterating over a missing
  // directory throws.
  fs::create_directories(printed);
  ::setenv("TW_PRINT_DIR", printed.string().c_str(), 1);
  CXYPlotSetupData* s = ProfileSettings();
  s->m_OutputOptions.m_PrintOptionsView.m_PrintFullPage = 1;
  s->m_OutputOptions.m_PrintSizeFrom = 1;  // the entered size does not count on a full page
  s->m_OutputOptions.m_PrintOptionsView.m_OutputWidth = 100;
  s->m_OutputOptions.m_PrintOptionsView.m_OutputHeight = 80;
  CXYPlot* plot = OpenPlot(s);
  Feed(plot, Ramp(60));
  Tick(plot);
  driver.AnswerPrintDialog(1, false, "PDF printer");
  // Lists the folder anew at each call, so it can serve as the condition that Output keeps asking.
  auto pdfs = [&] {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(printed))
      if (entry.path().extension() == ".pdf") found.push_back(entry.path());
    return found;
  };
  // Waits for the file and the recorded call together, so the checks below do not depend on which
  // of them shows up first.
  Output(plot, ID_PLOT_PRINT, [&] { return !pdfs().empty() && !Outputs().empty(); });
  ASSERT_FALSE(Outputs().empty());
  // The two zeros stand where the entered 100 and 80 would be if the size counted.
  EXPECT_EQ(Outputs().front(), "PElaunchprintdialog(1, 0, 0)");
  ASSERT_EQ(pdfs().size(), 1u);
  EXPECT_EQ(Bytes(pdfs()[0]).substr(0, 5), "%PDF-");
  ::unsetenv("TW_PRINT_DIR");
}

TEST_F(PlotOutput, CopyUsesTheConfiguredFormatUnlessTheDialogChoosesAnother) {
  CXYPlot* plot = PlotWithACast();
  CXYPlotOutputOptions& options = plot->GetSettings()->m_OutputOptions;
  options.m_CopyToClipboardDefault = 2;
  options.m_DisplaySelectClipboardFormatDialog = 1;
  // The options were changed after the plot was opened, so they are handed to its graphics again
  // before the copy.
  plot->Graphics().ApplySettings(*plot->GetSettings(), false);
  auto holds = [](UINT format) { return !tw::mfc::ClipboardBytes(format).empty(); };

  // Closed without OK after choosing JPG: the configured bitmap.
  tw::mfc::SetClipboardBytes(CF_TEXT, "before");
  driver.OnDialog("Select Clipboard Format", [&](HWND dialog) {
    EXPECT_EQ(D::CheckState(dialog, IDC_CLIPBOARD_BITMAP), BST_CHECKED);
    // The choice is changed to JPG and then abandoned, so a bitmap on the clipboard can only come
    // from the configured format.
    driver.Click(dialog, IDC_CLIPBOARD_JPEG);
    ::SendMessage(dialog, WM_CLOSE, 0, 0);
  });
  Output(plot, ID_PLOT_COPY, [&] { return holds(CF_DIB); });
  EXPECT_FALSE(holds(tw::chart::kClipboardJpeg));

  // OK takes the choice.
  driver.OnDialog("Select Clipboard Format", [&](HWND dialog) {
    driver.Click(dialog, IDC_CLIPBOARD_JPEG);
    driver.Click(dialog, IDOK);
  });
  Output(plot, ID_PLOT_COPY, [&] { return holds(tw::chart::kClipboardJpeg); });
  // The bitmap of the first copy must be gone: a copy replaces what the clipboard held and does
  // not add to it.
  EXPECT_FALSE(holds(CF_DIB));

  // Without the dialog the configured format at once.
  options.m_DisplaySelectClipboardFormatDialog = 0;
  options.m_CopyToClipboardDefault = 0;
  plot->Graphics().ApplySettings(*plot->GetSettings(), false);
  Output(plot, ID_PLOT_COPY, [&] { return holds(CF_ENHMETAFILE); });
  // The list still holds the two earlier copies, so the last entry is the one to look at.
  EXPECT_EQ(Outputs().back().rfind("PEcopymetatoclipboard(", 0), 0u);
}

}  // namespace
}  // namespace CV2004
