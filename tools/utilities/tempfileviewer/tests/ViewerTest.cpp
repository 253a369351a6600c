// The report viewer run as the programs of the suite start it, driven as a
// person drives it: its command line, closing with and without the question,
// deleting the report, saving a copy with the folder remembered, printing.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "platform/gdi/DC.h"
#include "platform/gdi/Print.h"
#include "platform/mfc/Input.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Profile.h"
#include "platform/testing/Sandbox.h"
#include "tools/utilities/tempfileviewer/ReportPrinter.h"
#include "tools/utilities/tempfileviewer/TWLTempFileViewer.h"
#include "tools/utilities/tempfileviewer/TempFileViewerResource.h"

namespace {

namespace fs = std::filesystem;
using tw::mfc::TestDriver;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;
using tw::testing::WriteFile;
using namespace TempFileViewer;

constexpr const char* kReport = "pressure [dbar] = 0.000\r\ndepth [salt water, m] = 0.000\r\ngravity [m s^-2] = 9.780318";

int PdfPages(const std::string& pdf) {
  const std::regex page(R"(/Type\s*/Page[^s])");
  return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

class Viewer : public ::testing::Test {
 protected:
  void SetUp() override {
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    report = WriteFile(SandboxDir() / "tmp" / "RKC1A2B3C.tmp", kReport);
  }
  void TearDown() override {
    if (hwnd && IsWindow(hwnd)) ::DestroyWindow(hwnd);
    TestDriver::PumpPending();
    tw::mfc::DestroyThreadWindows();
    app.reset();
  }
  // Starts the viewer with its command line; its report is up once the view's message ran.
  void Start(std::vector<std::string> arguments) {
    app = std::make_unique<CTWLTempFileViewerApp>();
    app->m_arguments = std::move(arguments);
    ASSERT_TRUE(app->InitInstance());
    frame = app->MainFrame();
    hwnd = frame->m_hWnd;
    TestDriver::PumpPending();
  }
  std::string Shown() const { return TestDriver::Text(frame->View()->m_hWnd, IDC_REPORT_TEXT); }
  bool Closed() const { return !IsWindow(hwnd); }
  std::string Caption() const {
    char text[256] = {};
    ::GetWindowText(hwnd, text, sizeof text);
    return text;
  }

  TestDriver driver;
  fs::path report;
  std::unique_ptr<CTWLTempFileViewerApp> app;
  CMainFrame* frame = nullptr;
  HWND hwnd = nullptr;
};

TEST_F(Viewer, TheCommandLineGivesTheFileTheCaptionAndTheProposedName) {
  tw::os::DebugOutputCapture debug;
  Start({"/path=" + report.string(), "/WINDOWTITLE=Reckona II Results", "/SaveFileName=\"cast 12.txt\"", "stray",
         "/Delete=1"});
  const CTempFileViewerCommandLineInfo& c = app->m_cmdInfo;
  EXPECT_EQ(c.m_strPath.str(), report.string()) << "a path with its own slashes stays whole";
  EXPECT_EQ(c.m_strSaveFileName.str(), "cast 12.txt");
  EXPECT_EQ(c.m_nDelete, 1);
  EXPECT_EQ(c.m_strIniFile.str(), kParameterMissing);
  EXPECT_EQ(Caption(), "Reckona II Results");
  EXPECT_EQ(Shown(), kReport);
  EXPECT_EQ(app->MainFrame()->View()->Lines().size(), 3u);
  const std::string said = debug.Joined();
  EXPECT_NE(said.find("IniFile\t<<PARAMETER_MISSING>>\r\n"), std::string::npos) << said;
  EXPECT_NE(said.find("Path\t" + report.string() + "\r\n"), std::string::npos) << said;
  EXPECT_NE(said.find("Path = " + report.string() + ". Size = 83.\n"), std::string::npos) << said;

  // The proposed name reaches the save dialog; cancelling keeps everything.
  driver.CancelFileDialog();
  ASSERT_TRUE(driver.ChooseMenu(hwnd, "Save and exit..."));
  ASSERT_EQ(driver.FileRequests().size(), 1u);
  EXPECT_EQ(driver.FileRequests()[0].fileName, "cast 12.txt");
  EXPECT_EQ(driver.FileRequests()[0].filter, "Text files (*.txt)|*.txt||");
  EXPECT_FALSE(driver.FileRequests()[0].open);
  EXPECT_FALSE(Closed());
  EXPECT_TRUE(fs::exists(report));
}

TEST_F(Viewer, WithoutATitleTheCaptionIsTheViewersOwnAndAMissingFileShowsNothing) {
  Start({"/Path=" + (SandboxDir() / "gone.tmp").string()});
  EXPECT_EQ(Caption(), kDefaultTitle);
  EXPECT_EQ(Shown(), "");
}

TEST_F(Viewer, ExitWithoutSavingDeletesTheReportWithoutAQuestion) {
  Start({"/Path=" + report.string(), "/Delete=1"});
  ASSERT_TRUE(driver.ChooseMenu(hwnd, "Exit without saving"));
  TestDriver::PumpPending();
  EXPECT_TRUE(Closed());
  EXPECT_FALSE(fs::exists(report));
  EXPECT_TRUE(driver.Boxes().empty());
}

TEST_F(Viewer, TheCloseBoxAsksAndCancelKeepsTheWindowAndTheFile) {
  Start({"/Path=" + report.string(), "/Delete=1", "/WindowTitle=Reckona II Results"});
  driver.AnswerBox("Reckona II Results", "Save to file?", IDCANCEL);
  ASSERT_TRUE(tw::mfc::CloseWindow(hwnd));
  EXPECT_FALSE(Closed());
  EXPECT_TRUE(fs::exists(report));

  driver.AnswerBox("Reckona II Results", "Save to file?", IDNO);
  ASSERT_TRUE(tw::mfc::CloseWindow(hwnd));
  EXPECT_TRUE(Closed());
  EXPECT_FALSE(fs::exists(report)) << "/Delete=1 removes the report on close";
}

TEST_F(Viewer, WithoutDeleteTheReportStays) {
  Start({"/Path=" + report.string()});
  ASSERT_TRUE(driver.ChooseMenu(hwnd, "Exit without saving"));
  TestDriver::PumpPending();
  EXPECT_TRUE(Closed());
  EXPECT_TRUE(fs::exists(report));
}

TEST_F(Viewer, SavingRemembersTheFolderAndTheNextRunStartsThere) {
  const std::string ini = (SandboxDir() / "Caller.ini").string();
  const fs::path folder = SandboxDir() / "cruise 7";
  fs::create_directories(folder);
  const std::vector<std::string> arguments{"/Path=" + report.string(), "/IniFile=" + ini, "/Section=Reports",
                                           "/Key=SaveFolder", "/Delete=1"};
  Start(arguments);
  driver.AnswerFileDialog((folder / "copy.txt").string());
  ASSERT_TRUE(driver.ChooseMenu(hwnd, "Save and exit..."));
  TestDriver::PumpPending();
  EXPECT_TRUE(Closed()) << "a saved copy ends the viewer";
  EXPECT_EQ(ReadFile(folder / "copy.txt"), kReport);
  EXPECT_FALSE(fs::exists(report));
  char value[512] = {};
  GetPrivateProfileString("Reports", "SaveFolder", "", value, sizeof value, ini.c_str());
  EXPECT_EQ(std::string(value), folder.string() + "/");
  EXPECT_TRUE(driver.FileRequests()[0].initialFolder.empty()) << "nothing was remembered yet";

  report = WriteFile(report, kReport);
  Start(arguments);
  driver.AnswerFileDialog((folder / "copy.txt").string());
  driver.AnswerBox("Save As", "copy.txt already exists.*", IDYES);
  ASSERT_TRUE(driver.ChooseMenu(hwnd, "Save and exit..."));
  ASSERT_EQ(driver.FileRequests().size(), 2u);
  EXPECT_EQ(driver.FileRequests()[1].initialFolder, folder.string() + "/");
}

TEST_F(Viewer, SavingWithoutASettingsFileRemembersNothingAndAFailedCopyIsReported) {
  Start({"/Path=" + report.string(), "/Section=Reports", "/Key=SaveFolder"});
  driver.AnswerFileDialog((SandboxDir() / "no such folder" / "copy.txt").string());
  driver.AnswerBox(kDefaultTitle, "Failed to save to file '*", IDOK);
  ASSERT_TRUE(driver.ChooseMenu(hwnd, "Save and exit..."));
  EXPECT_FALSE(Closed());
  ASSERT_EQ(driver.FileRequests().size(), 1u);
  EXPECT_TRUE(driver.FileRequests()[0].initialFolder.empty());

  // Yes on the close question saves first.
  driver.AnswerBox(kDefaultTitle, "Save to file?", IDYES);
  driver.AnswerFileDialog((SandboxDir() / "copy.txt").string());
  ASSERT_TRUE(tw::mfc::CloseWindow(hwnd));
  EXPECT_TRUE(Closed());
  EXPECT_EQ(ReadFile(SandboxDir() / "copy.txt"), kReport);
  EXPECT_TRUE(fs::exists(report));
}

TEST(ReportPages, AHundredLinesOnSixtyRowsMakeTwoHeadedPages) {
  const PageLayout layout = LayoutPage(80, 60);
  EXPECT_TRUE(layout.header);
  EXPECT_EQ(layout.rows, 52);
  EXPECT_EQ(layout.columns, 64);
  EXPECT_EQ(layout.leftChars, 8);
  EXPECT_EQ(layout.topLines, 4);
  std::vector<std::string> lines;
  for (int i = 1; i <= 100; ++i) lines.push_back("line " + std::to_string(i));
  const auto pages = Paginate(lines, layout);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].size(), 52u);
  EXPECT_EQ(pages[1].size(), 48u);
  EXPECT_EQ(pages[1].front(), "line 53");
  EXPECT_EQ(PageHeader("Report", 1, 2), "Report - Page 1 of 2");
  EXPECT_EQ(PageHeader("Report", 2, 2), "Report - Page 2 of 2");

  // Long lines are cut to the columns; a small page has no header or margins.
  const PageLayout small = LayoutPage(20, 30);
  EXPECT_FALSE(small.header);
  EXPECT_EQ(small.rows, 30);
  const auto cut = Paginate({std::string(45, 'x'), "", "end"}, small);
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0], (std::vector<std::string>{std::string(20, 'x'), std::string(20, 'x'), "xxxxx", "", "end"}));
}

// Printing through the menu: the printer's metrics give the rows of a page,
// and a report one and a bit pages long prints on two pages (and twice that
// for two copies).
TEST_F(Viewer, PrintingAReportOfMoreThanAPagePrintsTwoPages) {
  tw::gdi::PrintSetup setup;
  setup.outputPath = (SandboxDir() / "report.pdf").string();
  CDC probe;
  ASSERT_TRUE(probe.CreatePrinterDC(setup));
  TEXTMETRIC metrics{};
  probe.GetTextMetrics(&metrics);
  const PageLayout layout = LayoutPage(probe.GetDeviceCaps(HORZRES) / metrics.tmAveCharWidth,
                                       probe.GetDeviceCaps(VERTRES) / (metrics.tmHeight + metrics.tmExternalLeading));
  probe.DeleteDC();
  ASSERT_TRUE(layout.header);
  std::string text;
  for (int i = 1; i <= layout.rows + 10; ++i) text += "line " + std::to_string(i) + "\r\n";
  text.resize(text.size() - 2);
  WriteFile(report, text);

  Start({"/Path=" + report.string()});
  frame->m_printSetup = setup;
  driver.AnswerPrintDialog(1, false);
  ASSERT_TRUE(driver.ChooseMenu(hwnd, "Print"));
  EXPECT_EQ(PdfPages(ReadFile(setup.outputPath)), 2);
  EXPECT_TRUE(IsWindowEnabled(hwnd)) << "the window is enabled again after printing";

  driver.AnswerPrintDialog(2, true);
  ASSERT_TRUE(driver.ChooseMenu(hwnd, "Print"));
  EXPECT_EQ(PdfPages(ReadFile(setup.outputPath)), 4);

  // A cancelled print dialog prints nothing.
  fs::remove(setup.outputPath);
  driver.CancelChoice();
  ASSERT_TRUE(driver.ChooseMenu(hwnd, "Print"));
  EXPECT_FALSE(fs::exists(setup.outputPath));
}

}  // namespace
