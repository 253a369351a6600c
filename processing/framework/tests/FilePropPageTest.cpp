// The File Setup page driven through the headless renderer: the start
// checks, the save question on every way out, the input and output choices,
// typed paths, opening setup files and selecting configurations.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/config/CTDImportExport.h"
#include "platform/mfc/Resources.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/Profile.h"
#include "platform/testing/Sandbox.h"
#include "processing/framework/FilePropPage.h"
#include "processing/framework/HeadPropPage.h"
#include "processing/framework/ModuleKinds.h"
#include "processing/framework/StepdeckPropSheet.h"
#include "processing/framework/StepdeckSettings.h"
#include "processing/framework/tests/CnvHeaders.h"
#include "processing/framework/tests/PageStepdeck.h"

namespace {

namespace fs = std::filesystem;
using P = CFilePropPage;
using tw::mfc::TestDriver;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;
using tw::testing::WriteFile;

using fwtest::CPageStepdeck;
using fwtest::kDerive;
using fwtest::kTextOut;

std::string In(const std::string& name) { return (SandboxDir() / name).string(); }

// Input files the header checks accept, in `folder` of the sandbox.
void WriteInputs(const std::string& folder, const std::vector<std::string>& names, const std::string& body = "data") {
  // The body follows the header directly. Some tests pass "stop" or "hold" as the body to steer
  // the test module's run; the header is the same for those files.
  for (const std::string& name : names) WriteFile(SandboxDir() / folder / name, fwtest::CnvHeader() + body);
}

// A setup file of `kind`: the defaults (everything in the sandbox) with `edit`.
std::string WriteSetup(const std::string& name, int kind, const std::function<void(CStepdeckPsu&)>& edit) {
  CPageStepdeck module(kind);
  // The defaults come first so that `edit` overrides them; whatever a test does not set stays as
  // SetDefaultFileSetup left it.
  module.m_pPsu->SetDefaultFileSetup(SandboxDir().string());
  edit(*module.m_pPsu);
  // EXPECT and not ASSERT: a fatal check returns without a value, which a function returning a
  // string cannot do. A failed write is recorded and the test goes on with the path.
  EXPECT_TRUE(module.WritePsaFileXML(In(name)));
  return In(name);
}

// The setup a file holds.
std::unique_ptr<CPageStepdeck> ReadSetup(const std::string& path, int kind = kTextOut) {
  // A fresh module reads the file, so the tests compare what is on disk and not what the module
  // under test still holds in memory.
  auto module = std::make_unique<CPageStepdeck>(kind);
  EXPECT_EQ(module->ReadPsaFileXML(path, 0), 1) << path;
  return module;
}

void WriteConfiguration(int type, const std::string& name) {
  std::unique_ptr<CCTD> ctd(CreateCTDObject(type));
  // Names such as "sub/b.con" lie in a folder that does not exist yet, so it is made before the
  // file is written.
  fs::create_directories(fs::path(In(name)).parent_path());
  ASSERT_TRUE(WriteConFile(ctd.get(), In(name).c_str()));
}

// Finds the page through a control that sits on it: the parent of the status line is the page's
// own window, which the driver needs to reach the page's controls.
HWND PageOf(HWND sheet) { return GetParent(TestDriver::Control(sheet, P::IDC_STATUS)); }

// Plays one module window from opening to closing. A test queues the answers to boxes and file
// dialogs on `driver` before the step that raises them, since such a step does not return until
// its dialog is closed, and reads the recorded boxes after Run. Anything the driver did not expect
// counts as a failure.
struct Window {
  Window() {
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  }
  // Runs the module's window over `setup` with the script.
  void Run(CPageStepdeck& module, const std::string& setup, std::function<void(HWND sheet, HWND page)> script) {
    ASSERT_EQ(module.SetProgramSetupFile(setup.c_str(), 1), 1);
    // The sheet is recognised by its title, the module's display name. The handler is registered
    // before the module runs because Run returns only after the window has closed; the script must
    // therefore close the window itself.
    driver.OnDialog(Stepdeck::GetModuleDisplayName(module.GetKind()),
                    [script](HWND sheet) { script(sheet, PageOf(sheet)); });
    module.GetInterface()->Run(0, 0, 0);
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> shown;
    for (const auto& box : driver.Boxes()) shown.push_back(box.caption + "|" + box.text);
    return shown;
  }
  TestDriver driver;
};

void RunToEnd(CPageStepdeck& module) {
  // Keeps the message loop turning while the worker thread runs, until the handle is null again. A
  // run that was refused leaves it null, so the condition holds from the start.
  TestDriver::RunLoopUntil([&] { return module.m_hThread == nullptr; });
}

TEST(FilePropPage, StartChecksTellWhatIsMissingAndOpenTheChoiceThatMendsIt) {
  WriteInputs("in", {"a.cnv"});
  struct Case {
    const char* what;
    int kind;
    std::function<void(CStepdeckPsu&)> edit;
    std::string box;
    // The choice the check opens: a file dialog's title, or the folder browser's.
    std::string fileDialog, folderDialog;
  };
  // Each case spoils one thing and leaves the rest as the defaults have it. The two configuration
  // cases use kDerive, the kind that needs a configuration. The last case needs real input files:
  // without them the start would end at the input check and not reach the output directory.
  const Case cases[] = {
      {"configuration file missing", kDerive, [](CStepdeckPsu& s) { s.m_InstrumentPath = In("none.xmlcon"); },
       "Instrument Configuration File Not Found|" + In("none.xmlcon") + " cannot be found.",
       "Select Instrument Configuration File", ""},
      {"configuration is a folder", kDerive, [](CStepdeckPsu& s) { s.m_InstrumentPath = In("in"); },
       "Instrument Configuration File Not Selected|" + In("in") + " is a directory.",
       "Select Instrument Configuration File", ""},
      {"input directory missing", kTextOut, [](CStepdeckPsu& s) { s.m_InputDir = In("gone"); },
       "Input Directory Not Found|" + In("gone") + " cannot be found.", "Select One or More Input Files", ""},
      {"no input files", kTextOut, [](CStepdeckPsu&) {}, "Cannot Start Process|Input files have not been selected.",
       "Select One or More Input Files", ""},
      {"output directory missing", kTextOut,
       [](CStepdeckPsu& s) {
         s.m_InputDir = In("in");
         s.m_InputFileArray = {"a.cnv"};
         s.m_OutputDir = In("gone");
       },
       "Output Directory Not Found|" + In("gone") + " cannot be found.", "", "Select Output Directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string setup = WriteSetup("start.psa", c.kind, c.edit);
    Window w;
    w.driver.AnswerBox("", "", IDOK);
    // The refused start opens the matching choice by itself. Cancelling it leaves the setup as
    // broken as before, so no run may follow.
    if (!c.fileDialog.empty()) w.driver.CancelFileDialog();
    if (!c.folderDialog.empty()) w.driver.CancelFolderDialog();
    CPageStepdeck module(c.kind);
    w.Run(module, setup, [&](HWND sheet, HWND) {
      ASSERT_TRUE(w.driver.ChooseCommand(sheet, ID_SD_START));
      w.driver.Click(sheet, IDCANCEL);
    });
    // The missing configuration is told once, by the check, not again by Select.
    EXPECT_EQ(w.Boxes(), std::vector<std::string>{c.box});
    if (!c.fileDialog.empty()) {
      ASSERT_EQ(w.driver.FileRequests().size(), 1u);
      EXPECT_EQ(w.driver.FileRequests()[0].title, c.fileDialog);
    }
    if (!c.folderDialog.empty()) {
      ASSERT_EQ(w.driver.FolderRequests().size(), 1u);
      EXPECT_EQ(w.driver.FolderRequests()[0].title, c.folderDialog);
      EXPECT_EQ(w.driver.FolderRequests()[0].initialFolder, module.m_strStartupDir);
    }
    EXPECT_EQ(module.m_nStartIndex, 0);
    EXPECT_EQ(module.m_hThread, nullptr);
  }
}

// The ways out of the window and what the setup file holds afterwards.
TEST(FilePropPage, SaveQuestionOnEveryWayOut) {
  // f2.cnv is written on its own with the body that stops the run, so a run over the five files
  // ends at the third.
  WriteInputs("", {"f0.cnv", "f1.cnv", "f3.cnv", "f4.cnv"});
  WriteInputs("", {"f2.cnv"}, "stop");
  WriteInputs("old", {"o.cnv"});
  const std::vector<std::string> five = {"f0.cnv", "f1.cnv", "f2.cnv", "f3.cnv", "f4.cnv"};
  // The loaded list: one file in "old", or the five of which the third stops a run.
  const auto setupOf = [&](bool runList) {
    // `runList` is captured by value because the returned lambda outlives the call of setupOf; the
    // other names belong to the test and live long enough for a reference.
    return [&, runList](CStepdeckPsu& s) {
      s.m_InputDir = runList ? SandboxDir().string() : In("old");
      s.m_InputFileArray = runList ? five : std::vector<std::string>{"o.cnv"};
      s.m_OutputDir = In("out");
      s.m_NameAppend = "_a";
    };
  };
  // Changes made in the window.
  const auto rename = [](Window& w, HWND page) { w.driver.SetText(page, P::IDC_NAME_APPEND, "_b", P::IDC_OUTPUT_DIR); };
  // After the wait the module holds resume index 2: f0.cnv and f1.cnv are done, and f2.cnv, which
  // stopped the run, has index 2.
  const auto stopInThird = [](Window& w, HWND sheet, CPageStepdeck& m) {
    w.driver.ChooseCommand(sheet, ID_SD_START);
    RunToEnd(m);
  };
  struct Case {
    const char* what;
    bool runList;
    std::function<void(Window&, HWND sheet, HWND page, CPageStepdeck&)> change;
    UINT close;      // IDOK (the OK button) or ID_SD_EXIT, or IDCANCEL
    int answer;      // to the save question; 0 when none is asked
    bool staysOpen;  // Cancel to the question keeps the window
    std::string nameAppend;
    int lastProcessed;
    std::vector<std::string> list;
  };
  // The files are saved with "_a" and the window changes that to "_b", so the value read back
  // tells whether the setup was written. The resume index goes a way of its own: it is kept even
  // when the question is answered with No, but only for the list the file itself holds. With one
  // file in the saved list, an index of 2 would point past its end.
  const Case cases[] = {
      {"unchanged, Exit", false, nullptr, ID_SD_EXIT, 0, false, "_a", 0, {"o.cnv"}},
      {"changed, Yes", false, [&](Window& w, HWND, HWND page, CPageStepdeck&) { rename(w, page); }, IDOK, IDYES, false, "_b",
       0, {"o.cnv"}},
      {"changed, No", false, [&](Window& w, HWND, HWND page, CPageStepdeck&) { rename(w, page); }, ID_SD_EXIT, IDNO, false,
       "_a", 0, {"o.cnv"}},
      {"changed, Cancel", false, [&](Window& w, HWND, HWND page, CPageStepdeck&) { rename(w, page); }, ID_SD_EXIT, IDCANCEL,
       true, "_a", 0, {"o.cnv"}},
      {"changed, Cancel button", false, [&](Window& w, HWND, HWND page, CPageStepdeck&) { rename(w, page); }, IDCANCEL, 0,
       false, "_a", 0, {"o.cnv"}},
      // A stopped run over the loaded list keeps its resume index on every way out.
      {"resume index changed, Exit", true,
       [&](Window& w, HWND sheet, HWND, CPageStepdeck& m) { stopInThird(w, sheet, m); },
       ID_SD_EXIT, 0, false, "_a", 2, five},
      {"resume index and name changed, No", true,
       [&](Window& w, HWND sheet, HWND page, CPageStepdeck& m) {
         // The rename makes the setup differ, so the question comes up. No drops "_b" while the
         // index 2 from the run still reaches the file.
         rename(w, page);
         stopInThird(w, sheet, m);
       },
       ID_SD_EXIT, IDNO, false, "_a", 2, five},
      // A list chosen in the window is not kept, nor is its resume index.
      {"list changed in the window and stopped, Cancel", false,
       [&](Window& w, HWND sheet, HWND page, CPageStepdeck& m) {
         // The names come in mixed order and the page sorts them, which puts f2.cnv back at index
         // 2, where the run stops.
         w.driver.AnswerFileDialog({In("f4.cnv"), In("f2.cnv"), In("f0.cnv"), In("f1.cnv"), In("f3.cnv")});
         w.driver.AnswerBox("Input Directory Has Changed", "", IDNO);
         w.driver.Click(page, P::IDC_INPUT_SELECT);
         EXPECT_EQ(m.m_pPsu->m_InputFileArray, five);
         stopInThird(w, sheet, m);
       },
       IDCANCEL, 0, false, "_a", 0, {"o.cnv"}},
      {"list changed in the window and stopped, No", false,
       [&](Window& w, HWND sheet, HWND page, CPageStepdeck& m) {
         w.driver.AnswerFileDialog({In("f0.cnv"), In("f1.cnv"), In("f2.cnv"), In("f3.cnv"), In("f4.cnv")});
         w.driver.AnswerBox("Input Directory Has Changed", "", IDNO);
         w.driver.Click(page, P::IDC_INPUT_SELECT);
         stopInThird(w, sheet, m);
       },
       ID_SD_EXIT, IDNO, false, "_a", 0, {"o.cnv"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string setup = WriteSetup("s.psa", kTextOut, setupOf(c.runList));
    fs::remove_all(SandboxDir() / "out");
    // The folder must exist, since a start with a missing output directory is refused; emptying it
    // keeps one case's output from reaching the next.
    fs::create_directories(SandboxDir() / "out");
    Window w;
    CPageStepdeck module;
    bool open = false;
    w.Run(module, setup, [&](HWND sheet, HWND page) {
      if (c.change) c.change(w, sheet, page, module);
      if (c.answer != 0) {
        // Only cases that expect the question get an answer for it. In the others a question would
        // be reported as unexpected and fail the test.
        w.driver.AnswerBox("Program Setup Has Changed", "Do you want to save your changes to s.psa?", c.answer);
      }
      if (c.close == ID_SD_EXIT) {
        w.driver.ChooseCommand(sheet, ID_SD_EXIT);
      } else {
        w.driver.Click(sheet, static_cast<int>(c.close));
      }
      // ContinueModal is false once the sheet has been told to close. It is asked here, inside the
      // script, while the sheet still exists.
      open = module.m_pSheet->ContinueModal() != FALSE;
      // Cancel to the question leaves the window up; this second way out asks nothing and saves
      // nothing, so the file still holds "_a".
      if (open) w.driver.Click(sheet, IDCANCEL);
    });
    EXPECT_EQ(open, c.staysOpen);
    const auto saved = ReadSetup(setup);
    EXPECT_EQ(saved->m_pPsu->m_NameAppend, c.nameAppend);
    EXPECT_EQ(saved->m_pPsu->m_LastProcessed, c.lastProcessed);
    EXPECT_EQ(saved->m_pPsu->m_InputFileArray, c.list);
  }
}

TEST(FilePropPage, ChangesToKeepThatCannotBeWrittenKeepTheWindowOpen) {
  const std::string setup = WriteSetup("s.psa", kTextOut, [](CStepdeckPsu& s) { s.m_NameAppend = "_a"; });
  fs::create_directories(SandboxDir() / "taken.psa");
  Window w;
  CPageStepdeck module;
  bool open = false;
  w.Run(module, setup, [&](HWND sheet, HWND page) {
    // Changed only after the setup was loaded from s.psa, so reading succeeds and the save alone
    // fails.
    module.m_strSetupFilePath = In("taken.psa");  // a folder stands where the file goes
    w.driver.SetText(page, P::IDC_NAME_APPEND, "_b", P::IDC_OUTPUT_DIR);
    // Yes leads to the failed write, the failed write to the error box, and that to a Save As
    // dialog. With the dialog cancelled the change is still unsaved, so the exit must not go
    // through.
    w.driver.AnswerBox("Program Setup Has Changed", "", IDYES);
    w.driver.AnswerBox("Program Setup File Error", "", IDOK);
    w.driver.CancelFileDialog();
    w.driver.ChooseCommand(sheet, ID_SD_EXIT);
    open = module.m_pSheet->ContinueModal() != FALSE;
    w.driver.Click(sheet, IDCANCEL);
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(w.driver.FileRequests().at(0).title, "Save Program Setup File As");
}

TEST(FilePropPage, InputSelectionSortsNamesFillsTheRowsAndTheHeaderViewPage) {
  WriteInputs("in", {"b.cnv", "a.cnv", "B.cnv"});
  WriteFile(SandboxDir() / "in" / "bad.cnv", "no header");
  const std::string setup = WriteSetup("s.psa", kTextOut, [](CStepdeckPsu& s) {
    s.m_InputDir = In("in");
    s.m_OutputDir = In("in");
  });
  Window w;
  CPageStepdeck module(kTextOut, true);
  // One queued answer per click on Select below, used in order: one file, three files, and the
  // file without a header, whose refusal brings the error box.
  w.driver.AnswerFileDialog(In("in/a.cnv"));
  w.driver.AnswerFileDialog({In("in/b.cnv"), In("in/a.cnv"), In("in/B.cnv")});
  w.driver.AnswerFileDialog({In("in/bad.cnv")});
  w.driver.AnswerBox("Input File Error", "", IDOK);
  w.Run(module, setup, [&](HWND sheet, HWND page) {
    CStepdeckPropSheet* s = module.m_pSheet;
    EXPECT_EQ(s->GetPageCount(), 1) << "no input files, no Header View page";
    // One file: the output file row proposes its name with the output extension.
    ASSERT_TRUE(w.driver.Click(page, P::IDC_INPUT_SELECT));
    EXPECT_TRUE(TestDriver::IsVisible(page, P::IDC_OUTPUT_FILE));
    EXPECT_TRUE(TestDriver::IsVisible(page, P::IDC_OUTPUT_FILE_LABEL));
    EXPECT_EQ(TestDriver::Text(page, P::IDC_OUTPUT_FILE), "a.cnv");
    EXPECT_EQ(module.m_pPsu->m_OutputFile, "a.cnv");
    EXPECT_EQ(s->GetPageCount(), 2);
    ASSERT_TRUE(w.driver.SelectTab(sheet, 1));
    // The Header View page is found through its file list, once its tab has been shown. The handle
    // stays in use after the return to the first tab, for the refresh check further down.
    HWND head = GetParent(TestDriver::Control(sheet, CHeadPropPage::IDC_FILE_LIST));
    EXPECT_EQ(TestDriver::Items(head, CHeadPropPage::IDC_FILE_LIST), std::vector<std::string>{"a.cnv"});
    ASSERT_TRUE(w.driver.SelectTab(sheet, 0));
    // Two or more: names sorted with case, no output file.
    ASSERT_TRUE(w.driver.Click(page, P::IDC_INPUT_SELECT));
    // Sorting compares character codes: 'B' is 66, 'a' 97 and 'b' 98, so the capital letter comes
    // first.
    const std::vector<std::string> sorted = {"B.cnv", "a.cnv", "b.cnv"};
    EXPECT_EQ(TestDriver::Items(page, P::IDC_INPUT_LIST), sorted);
    EXPECT_EQ(TestDriver::Selection(page, P::IDC_INPUT_LIST), 0);
    EXPECT_EQ(TestDriver::Text(page, P::IDC_INPUT_COUNT), "Input files, 3 selected");
    EXPECT_EQ(module.m_pPsu->m_InputFileArray, sorted);
    EXPECT_FALSE(TestDriver::IsVisible(page, P::IDC_OUTPUT_FILE));
    EXPECT_FALSE(TestDriver::IsVisible(page, P::IDC_OUTPUT_FILE_LABEL));
    EXPECT_EQ(module.m_pPsu->m_OutputFile, "");
    EXPECT_EQ(TestDriver::Items(head, CHeadPropPage::IDC_FILE_LIST), sorted) << "a page shown once is refreshed";
    // A choice of which no file passes changes nothing.
    ASSERT_TRUE(w.driver.Click(page, P::IDC_INPUT_SELECT));
    EXPECT_EQ(module.m_pPsu->m_InputFileArray, sorted);
    // No files left: the page goes; files again: it comes back filled.
    ASSERT_TRUE(w.driver.ChooseCommand(sheet, ID_SD_DEFAULT_FILE));
    EXPECT_EQ(s->GetPageCount(), 1);
    w.driver.AnswerFileDialog({In("in/b.cnv"), In("in/a.cnv")});
    // The defaults have moved the output folder away from "in", so choosing files there raises the
    // question.
    w.driver.AnswerBox("Input Directory Has Changed", "", IDNO);
    ASSERT_TRUE(w.driver.Click(page, P::IDC_INPUT_SELECT));
    ASSERT_EQ(s->GetPageCount(), 2);
    ASSERT_TRUE(w.driver.SelectTab(sheet, 1));
    // Looked up again, because the page was taken out of the sheet and the old handle need not
    // name the new page.
    head = GetParent(TestDriver::Control(sheet, CHeadPropPage::IDC_FILE_LIST));
    EXPECT_EQ(TestDriver::Items(head, CHeadPropPage::IDC_FILE_LIST), (std::vector<std::string>{"a.cnv", "b.cnv"}));
    w.driver.Click(sheet, IDCANCEL);
  });
  ASSERT_EQ(w.driver.FileRequests().size(), 4u);
  const auto& request = w.driver.FileRequests()[0];
  EXPECT_EQ(request.title, "Select One or More Input Files");
  EXPECT_EQ(request.filter, "Converted Input Files (*.cnv)|*.cnv||");
  EXPECT_TRUE(request.multiple);
  EXPECT_EQ(request.initialFolder, In("in"));
}

TEST(FilePropPage, InputFolderChangeOffersTheOutputFolderOnlyWhenTheyDiffer) {
  WriteInputs("a", {"x.cnv"});
  WriteInputs("b", {"y.cnv"});
  WriteInputs("c", {"z.cnv"});
  const std::string setup = WriteSetup("s.psa", kTextOut, [](CStepdeckPsu& s) {
    s.m_InputDir = In("a");
    s.m_OutputDir = In("a");
  });
  Window w;
  CPageStepdeck module;
  const std::string question = "Input Directory Has Changed|Do you want to change the output directory to ";
  w.Run(module, setup, [&](HWND, HWND page) {
    struct Step {
      std::string file;
      int answer;  // 0: not asked
      std::string input, output;
    };
    // The new input folder is compared with the output folder. Start is a and a: choosing in b
    // differs from output a, so the page asks, and Yes gives b and b. Choosing in b again finds
    // both equal and asks nothing. Choosing in c asks, and No gives c and b.
    const Step steps[] = {
        {"b/y.cnv", IDYES, In("b"), In("b")},  // asked: folders differ
        {"b/y.cnv", 0, In("b"), In("b")},      // same folder: not asked
        {"c/z.cnv", IDNO, In("c"), In("b")},   // asked, declined
    };
    for (const Step& step : steps) {
      SCOPED_TRACE(step.file);
      w.driver.AnswerFileDialog(In(step.file));
      if (step.answer != 0) w.driver.AnswerBox("Input Directory Has Changed", "", step.answer);
      ASSERT_TRUE(w.driver.Click(page, P::IDC_INPUT_SELECT));
      EXPECT_EQ(module.m_pPsu->m_InputDir, step.input);
      EXPECT_EQ(TestDriver::Text(page, P::IDC_INPUT_DIR), step.input);
      EXPECT_EQ(module.m_pPsu->m_OutputDir, step.output);
      EXPECT_EQ(TestDriver::Text(page, P::IDC_OUTPUT_DIR), step.output);
    }
    // A typed folder opens the selection there at once; nothing chosen brings the old one back.
    w.driver.CancelFileDialog();
    // The last argument names the control that the focus goes to; leaving the edit is what makes
    // the page judge the typed path. The dialog's answer is therefore queued before the text is
    // set.
    ASSERT_TRUE(w.driver.SetText(page, P::IDC_INPUT_DIR, In("a"), P::IDC_NAME_APPEND));
    EXPECT_EQ(w.driver.FileRequests().back().initialFolder, In("a"));
    EXPECT_EQ(TestDriver::Text(page, P::IDC_INPUT_DIR), In("c"));
    w.driver.AnswerBox("Cannot Select Input Files", "Directory " + In("gone") + " cannot be found.", IDOK);
    ASSERT_TRUE(w.driver.SetText(page, P::IDC_INPUT_DIR, In("gone"), P::IDC_NAME_APPEND));
    EXPECT_EQ(TestDriver::Text(page, P::IDC_INPUT_DIR), In("c"));
    // The output folder: typed, refused, and through the folder browser.
    ASSERT_TRUE(w.driver.SetText(page, P::IDC_OUTPUT_DIR, In("a"), P::IDC_NAME_APPEND));
    EXPECT_EQ(module.m_pPsu->m_OutputDir, In("a"));
    w.driver.AnswerBox("Cannot Select Output Directory", "Directory " + In("gone") + " cannot be found.", IDOK);
    ASSERT_TRUE(w.driver.SetText(page, P::IDC_OUTPUT_DIR, In("gone"), P::IDC_NAME_APPEND));
    EXPECT_EQ(TestDriver::Text(page, P::IDC_OUTPUT_DIR), In("a"));
    EXPECT_EQ(module.m_pPsu->m_OutputDir, In("a"));
    w.driver.AnswerFolderDialog(In("c"));
    ASSERT_TRUE(w.driver.Click(page, P::IDC_OUTPUT_SELECT));
    EXPECT_EQ(w.driver.FolderRequests().back().initialFolder, In("a"));
    EXPECT_EQ(module.m_pPsu->m_OutputDir, In("c"));
    EXPECT_EQ(TestDriver::Text(page, P::IDC_OUTPUT_DIR), In("c"));
    // A typed folder going to OK or Cancel is left alone.
    ASSERT_TRUE(w.driver.SetText(page, P::IDC_OUTPUT_DIR, In("gone"), IDCANCEL));
    EXPECT_EQ(module.m_pPsu->m_OutputDir, In("c"));
    w.driver.Click(GetParent(page), IDCANCEL);
  });
  std::vector<std::string> asked;
  // The list also holds the two refusals of the missing folder, so boxes are picked by the
  // question's opening words. What follows them is the proposed folder and the question mark; the
  // repeated choice of b adds none.
  for (const std::string& box : w.Boxes()) {
    if (box.rfind(question, 0) == 0) asked.push_back(box.substr(question.size()));
  }
  EXPECT_EQ(asked, (std::vector<std::string>{In("b") + "?", In("c") + "?"}));
}

TEST(FilePropPage, PathsTypedDuringARunLeaveTheSetupAlone) {
  WriteInputs("", {"h.cnv"}, "hold");
  WriteInputs("other", {"o.cnv"});
  WriteConfiguration(CTD_69, "a.xmlcon");
  const std::string setup = WriteSetup("s.psa", kDerive, [](CStepdeckPsu& s) {
    s.m_InstrumentPath = In("a.xmlcon");
    s.m_InputFileArray = {"h.cnv"};
  });
  Window w;
  CPageStepdeck module(kDerive);
  w.Run(module, setup, [&](HWND sheet, HWND page) {
    // The run goes on whatever fails here.
    struct Release {
      // Set by the destructor, so the run is let go even when the script is left early; otherwise
      // it would stay held and could not end. The flag is atomic because two threads share it.
      std::atomic<int>& flag;
      ~Release() { flag = 1; }
    } release{module.m_nRelease};
    EXPECT_TRUE(w.driver.ChooseCommand(sheet, ID_SD_START));
    // Waits until the run is held at h.cnv. The second condition ends the wait when the run has
    // finished or did not start, as m_nHeld might then stay 0.
    TestDriver::RunLoopUntil([&] { return module.m_nHeld != 0 || module.m_hThread == nullptr; });
    // The folder exists, so outside a run it would be accepted for input and output. That the old
    // paths come back, without a box, is therefore due to the run.
    for (int id : {P::IDC_INPUT_DIR, P::IDC_OUTPUT_DIR, P::IDC_CONFIG}) {
      EXPECT_TRUE(w.driver.SetText(page, id, In("other"), P::IDC_SETUP_PATH));
    }
    EXPECT_EQ(TestDriver::Text(page, P::IDC_INPUT_DIR), SandboxDir().string());
    EXPECT_EQ(TestDriver::Text(page, P::IDC_CONFIG), In("a.xmlcon"));
    EXPECT_EQ(module.m_pPsu->m_InputDir, SandboxDir().string());
    EXPECT_EQ(module.m_pPsu->m_OutputDir, SandboxDir().string());
    // Released by hand here, because RunToEnd waits for the thread and the destructor acts only
    // after that, at the end of the script.
    module.m_nRelease = 1;
    RunToEnd(module);
    EXPECT_EQ(TestDriver::Text(page, P::IDC_STATUS), "Processing complete");
    w.driver.Click(sheet, IDCANCEL);
  });
  EXPECT_TRUE(w.Boxes().empty());
}

TEST(FilePropPage, TypedSetupPathCountsOnlyForOpenAndSaveAs) {
  const std::string setup = WriteSetup("s.psa", kTextOut, [](CStepdeckPsu& s) { s.m_NameAppend = "_s"; });
  const std::string other = WriteSetup("other.psa", kTextOut, [](CStepdeckPsu& s) { s.m_NameAppend = "_o"; });
  fs::create_directories(SandboxDir() / "keep");
  Window w;
  CPageStepdeck module;
  w.Run(module, setup, [&](HWND sheet, HWND page) {
    // Elsewhere: the path comes back without a word.
    ASSERT_TRUE(w.driver.SetText(page, P::IDC_SETUP_PATH, other, P::IDC_NAME_APPEND));
    // The focus went to another edit, so the typed path was dropped, although the file exists and
    // would have passed the checks.
    EXPECT_EQ(TestDriver::Text(page, P::IDC_SETUP_PATH), setup);
    EXPECT_TRUE(w.Boxes().empty());
    // Open starts from a typed file that passes.
    w.driver.AnswerFileDialog(other);
    ASSERT_TRUE(w.driver.SetText(page, P::IDC_SETUP_PATH, other));
    ASSERT_TRUE(w.driver.Click(page, P::IDC_OPEN));
    EXPECT_EQ(w.driver.FileRequests().back().fileName, other);
    EXPECT_EQ(module.m_strSetupFilePath, other);
    EXPECT_EQ(module.m_pPsu->m_NameAppend, "_o");
    // Refused typed paths: told, and the previous path comes back.
    struct Refusal {
      std::string typed;
      UINT button;
      std::string box;
    };
    // Each row fails on a single point. The .bak file is created below, so it is its extension
    // that counts and not its absence, and ".psa" in the middle of the name does not help. The
    // last row names no file at all: a path without extension is taken as a folder to save in.
    const Refusal refusals[] = {
        {In("none.psa"), P::IDC_OPEN, "Cannot Open Program Setup File|File " + In("none.psa") + " cannot be found."},
        {In("gone/x.psa"), P::IDC_OPEN, "Cannot Open Program Setup File|Directory " + In("gone") + " cannot be found."},
        {In("s.psa.bak"), P::IDC_OPEN,
         "Cannot Open Program Setup File|File " + In("s.psa.bak") + " does not have a '.psa' or '.psu' extension."},
        {In("x.txt"), P::IDC_SAVE_AS,
         "Cannot 'Save As' Program Setup File|File " + In("x.txt") + " does not have a '.psa' extension."},
        {In("gone/x.psa"), P::IDC_SAVE_AS, "Cannot 'Save As' Program Setup File|Directory " + In("gone") +
                                               " cannot be found."},
        {In("gone"), P::IDC_SAVE_AS, "Cannot 'Save As' Program Setup File|Directory " + In("gone") + " cannot be found."},
    };
    WriteFile(SandboxDir() / "s.psa.bak", "x");
    for (const Refusal& r : refusals) {
      SCOPED_TRACE(r.typed);
      const size_t boxes = w.driver.Boxes().size();
      w.driver.AnswerBox("", "", IDOK);
      w.driver.CancelFileDialog();  // the button's own dialog, from the current path
      ASSERT_TRUE(w.driver.SetText(page, P::IDC_SETUP_PATH, r.typed));
      ASSERT_TRUE(w.driver.Click(page, static_cast<int>(r.button)));
      ASSERT_EQ(w.Boxes().size(), boxes + 1);
      EXPECT_EQ(w.Boxes().back(), r.box);
      EXPECT_EQ(TestDriver::Text(page, P::IDC_SETUP_PATH), other);
      const auto& request = w.driver.FileRequests().back();
      // Open proposes the full current path, Save As the same path without its extension, hence
      // the added ".psa" in the comparison.
      EXPECT_EQ(r.button == P::IDC_OPEN ? request.fileName : request.fileName + ".psa", other);
    }
    // Save As from a typed folder: no name proposed, the folder to start in.
    w.driver.AnswerFileDialog(In("keep/new.psa"));
    ASSERT_TRUE(w.driver.SetText(page, P::IDC_SETUP_PATH, In("keep")));
    ASSERT_TRUE(w.driver.Click(page, P::IDC_SAVE_AS));
    EXPECT_EQ(w.driver.FileRequests().back().fileName, "");
    EXPECT_EQ(w.driver.FileRequests().back().initialFolder, In("keep"));
    EXPECT_EQ(w.driver.FileRequests().back().title, "Save Program Setup File As");
    EXPECT_EQ(module.m_strSetupFilePath, In("keep/new.psa"));
    EXPECT_EQ(TestDriver::Text(page, P::IDC_SETUP_PATH), In("keep/new.psa"));
    EXPECT_EQ(module.m_pSheet->RecentFiles().front(), In("keep/new.psa"));
    w.driver.Click(sheet, IDCANCEL);
  });
  EXPECT_EQ(ReadSetup(In("keep/new.psa"))->m_pPsu->m_NameAppend, "_o");
}

TEST(FilePropPage, OpenLoadsAGoodFileAndKeepsTheSetupForABadOne) {
  WriteInputs("other", {"o.cnv"});
  const std::string setup = WriteSetup("s.psa", kTextOut, [](CStepdeckPsu& s) { s.m_NameAppend = "_s"; });
  const std::string other = WriteSetup("other.psa", kTextOut, [](CStepdeckPsu& s) {
    // Having an input file, this setup brings the second page of the sheet; s.psa has none, so the
    // count is 2 after this file is opened and 1 again after s.psa.
    s.m_InputDir = In("other");
    s.m_InputFileArray = {"o.cnv"};
    s.m_NameAppend = "_o";
  });
  const std::string foreign = WriteSetup("foreign.psa", 3, [](CStepdeckPsu&) {});
  WriteFile(SandboxDir() / "broken.psa", "<?xml version=\"1.0\"?>\n<ASCII_Out>");
  Window w;
  CPageStepdeck module(kTextOut, true);
  w.Run(module, setup, [&](HWND sheet, HWND page) {
    // A good file: loaded, shown, first of the recent files.
    w.driver.AnswerFileDialog(other);
    ASSERT_TRUE(w.driver.Click(page, P::IDC_OPEN));
    const auto& request = w.driver.FileRequests().back();
    EXPECT_EQ(request.title, "Open Program Setup File");
    EXPECT_EQ(request.filter, "Ascii Program Setup File (*.psa)|*.psa|Program Setup File (*.psu)|*.psu||");
    EXPECT_EQ(request.defaultExtension, ".psa");
    EXPECT_EQ(request.fileName, setup);
    EXPECT_EQ(TestDriver::Text(page, P::IDC_SETUP_PATH), other);
    EXPECT_EQ(TestDriver::Text(page, P::IDC_INPUT_DIR), In("other"));
    EXPECT_EQ(TestDriver::Text(page, P::IDC_NAME_APPEND), "_o");
    EXPECT_EQ(TestDriver::Text(page, P::IDC_INPUT_COUNT), "Input files, 1 selected");
    EXPECT_EQ(TestDriver::Text(page, P::IDC_STATUS), "Not processing");
    EXPECT_EQ(module.m_pSheet->GetPageCount(), 2);
    EXPECT_EQ(module.m_pSheet->RecentFiles().front(), other);
    // Bad files: told by the loader; the setup and its path stay.
    for (const std::string& bad : {foreign, In("broken.psa")}) {
      w.driver.AnswerFileDialog(bad);
      w.driver.AnswerBox("", "", IDOK);
      ASSERT_TRUE(w.driver.Click(page, P::IDC_OPEN));
      EXPECT_EQ(module.m_strSetupFilePath, other);
      EXPECT_EQ(TestDriver::Text(page, P::IDC_SETUP_PATH), other);
      EXPECT_EQ(module.m_pPsu->m_NameAppend, "_o");
      // The flag has to be 0 again: the old setup is still in force, and a failed opening must not
      // count as a failed load of it.
      EXPECT_EQ(module.m_bSetupLoadFailed, 0);
    }
    // A changed setup asks first; Cancel abandons the opening.
    ASSERT_TRUE(w.driver.SetText(page, P::IDC_NAME_APPEND, "_c", P::IDC_OUTPUT_DIR));
    w.driver.AnswerFileDialog(setup);
    w.driver.AnswerBox("Program Setup Has Changed", "Do you want to save your changes to other.psa?", IDCANCEL);
    ASSERT_TRUE(w.driver.Click(page, P::IDC_OPEN));
    EXPECT_EQ(module.m_strSetupFilePath, other);
    // The recent file (second on the list) opens the same way, after the question.
    ASSERT_EQ(module.m_pSheet->RecentFiles().at(1), setup);
    w.driver.AnswerBox("Program Setup Has Changed", "", IDNO);
    // s.psa was opened first and other.psa after it, so the newest is at index 0 and s.psa at
    // index 1. The refused files did not enter the list. The command's number is that of the first
    // entry plus the index.
    ASSERT_TRUE(w.driver.ChooseCommand(sheet, ID_SD_RECENT_FIRST + 1));
    EXPECT_EQ(module.m_strSetupFilePath, setup);
    EXPECT_EQ(TestDriver::Text(page, P::IDC_NAME_APPEND), "_s");
    EXPECT_EQ(module.m_pSheet->GetPageCount(), 1);
    EXPECT_EQ(module.m_pSheet->RecentFiles().front(), setup);
    // The file first on the list already leaves the settings file as it is (no new file renamed over it).
    const auto inode = [] {
      // The word struct is needed, since the function stat hides the type of the same name. A file
      // written anew and renamed into place has another inode number, so equal numbers mean that
      // the settings file was not replaced.
      struct stat info {};
      EXPECT_EQ(::stat(CStepdeckSettings::FindIniPath().c_str(), &info), 0);
      return info.st_ino;
    };
    const auto before = inode();
    module.m_pSheet->AddRecentFile(setup);
    EXPECT_EQ(inode(), before);
    EXPECT_EQ(module.m_pSheet->RecentFiles().front(), setup);
    w.driver.Click(sheet, IDOK);
  });
  const std::vector<std::string> boxes = w.Boxes();
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0], "Wrong Type of Program Setup File|" + foreign + " is a program setup file for the " +
                          Stepdeck::GetModuleDisplayName(3) + " program.");
  EXPECT_EQ(boxes[1].substr(0, boxes[1].find('|')), "Program Setup File Error");
  EXPECT_EQ(ReadSetup(other)->m_pPsu->m_NameAppend, "_o") << "No kept the file as it was";
}

TEST(FilePropPage, ConfigurationSelectAcceptedAndRefused) {
  WriteConfiguration(CTD_69, "a.xmlcon");
  WriteConfiguration(CTD_72, "sub/b.con");
  WriteFile(SandboxDir() / "junk.xmlcon", "not a configuration");
  WriteInputs("", {"c.cnv"});
  const std::string setup = WriteSetup("s.psa", kDerive, [](CStepdeckPsu& s) {
    s.m_InstrumentPath = In("a.xmlcon");
    s.m_InputFileArray = {"c.cnv"};
  });
  Window w;
  CPageStepdeck module(kDerive);
  w.Run(module, setup, [&](HWND sheet, HWND page) {
    // m_Reasons gets one number per configuration put to the module: 1 for the setup's own at
    // start-up, 3 for one chosen or typed on the page, and 2 for the override in the next test.
    EXPECT_EQ(module.m_Reasons, std::vector<int>{1}) << "the setup's configuration at start-up";
    EXPECT_EQ(module.m_ConfigCTD.m_selCTD_ID, CTD_69);
    EXPECT_TRUE(TestDriver::IsEnabled(page, P::IDC_CONFIG_MODIFY));
    // Accepted: the new file, its folder for input and output, no input files.
    w.driver.AnswerFileDialog(In("sub/b.con"));
    ASSERT_TRUE(w.driver.Click(page, P::IDC_CONFIG_SELECT));
    const auto& request = w.driver.FileRequests().back();
    EXPECT_EQ(request.fileName, In("a.xmlcon"));
    EXPECT_EQ(request.filter, "Instrument Configuration Files (*.xmlcon, *.con)|*.xmlcon;*.con||");
    EXPECT_EQ(module.m_Reasons, (std::vector<int>{1, 3}));
    EXPECT_EQ(module.m_ConfigCTD.m_selCTD_ID, CTD_72);
    EXPECT_EQ(TestDriver::Text(page, P::IDC_CONFIG), In("sub/b.con"));
    EXPECT_EQ(module.m_pPsu->m_InputDir, In("sub"));
    EXPECT_EQ(module.m_pPsu->m_OutputDir, In("sub"));
    // The input list is emptied with the change of folder: c.cnv lay in the old one.
    EXPECT_EQ(TestDriver::Text(page, P::IDC_INPUT_COUNT), "Input files, 0 selected");
    EXPECT_TRUE(TestDriver::IsEnabled(page, P::IDC_INPUT_SELECT));
    // Refused: the previous configuration again, in memory and on the page.
    module.m_pPage->m_accept = 0;
    w.driver.AnswerFileDialog(In("a.xmlcon"));
    ASSERT_TRUE(w.driver.Click(page, P::IDC_CONFIG_SELECT));
    // The third entry shows that the module was asked. Putting the previous configuration back
    // adds no fourth, so going back is not asked about.
    EXPECT_EQ(module.m_Reasons, (std::vector<int>{1, 3, 3}));
    EXPECT_EQ(module.m_ConfigCTD.m_selCTD_ID, CTD_72);
    EXPECT_EQ(module.m_pPsu->m_InstrumentPath, In("sub/b.con"));
    EXPECT_EQ(TestDriver::Text(page, P::IDC_CONFIG), In("sub/b.con"));
    EXPECT_EQ(module.m_pPsu->m_InputDir, In("sub"));
    // Typed into the edit: refused with the reason, or selected at once.
    module.m_pPage->m_accept = 1;
    const char* caption = "Cannot Select Instrument Configuration File";
    // The typed path is checked for its extension, then its existence, then its content.
    // "none.CON" gets past the first check, which ignores case, and is refused only because the
    // file is missing.
    w.driver.AnswerBox(caption, "File " + In("a.txt") + " does not have a '.xmlcon' or '.con' extension.", IDOK);
    ASSERT_TRUE(w.driver.SetText(page, P::IDC_CONFIG, In("a.txt"), P::IDC_NAME_APPEND));
    w.driver.AnswerBox(caption, "File " + In("none.CON") + " cannot be found.", IDOK);
    ASSERT_TRUE(w.driver.SetText(page, P::IDC_CONFIG, In("none.CON"), P::IDC_NAME_APPEND));
    w.driver.AnswerBox(caption, In("junk.xmlcon") + "\n\n*", IDOK);
    ASSERT_TRUE(w.driver.SetText(page, P::IDC_CONFIG, In("junk.xmlcon"), P::IDC_NAME_APPEND));
    EXPECT_EQ(TestDriver::Text(page, P::IDC_CONFIG), In("sub/b.con"));
    EXPECT_EQ(module.m_ConfigCTD.m_selCTD_ID, CTD_72);
    ASSERT_TRUE(w.driver.SetText(page, P::IDC_CONFIG, In("a.xmlcon"), P::IDC_NAME_APPEND));
    EXPECT_EQ(module.m_ConfigCTD.m_selCTD_ID, CTD_69);
    EXPECT_EQ(module.m_pPsu->m_InstrumentPath, In("a.xmlcon"));
    // One more 3, for a.xmlcon: the three refused paths were stopped before the module was asked.
    EXPECT_EQ(module.m_Reasons, (std::vector<int>{1, 3, 3, 3}));
    // The match check box is the setup's flag.
    ASSERT_TRUE(w.driver.Click(page, P::IDC_MATCH));
    EXPECT_EQ(module.m_pPsu->m_InstrumentMatch, 1);
    w.driver.AnswerBox("Program Setup Has Changed", "", IDNO);
    w.driver.ChooseCommand(sheet, ID_SD_EXIT);
  });
  EXPECT_EQ(ReadSetup(setup, kDerive)->m_pPsu->m_InstrumentPath, In("a.xmlcon"));
}

TEST(FilePropPage, ConfigurationAtStartUp) {
  WriteConfiguration(CTD_69, "a.xmlcon");
  WriteConfiguration(CTD_72, "b.xmlcon");
  WriteInputs("", {"c.cnv"});
  const std::string setup = WriteSetup("s.psa", kDerive, [](CStepdeckPsu& s) { s.m_InstrumentPath = In("a.xmlcon"); });
  {
    // The /C override replaces the setup's and counts as confirmed.
    Window w;
    CPageStepdeck module(kDerive);
    ASSERT_EQ(module.GetInterface()->SetConfigurationFile(In("b.xmlcon").c_str()), 1);
    w.Run(module, setup, [&](HWND sheet, HWND page) {
      EXPECT_EQ(TestDriver::Text(page, P::IDC_CONFIG), In("b.xmlcon"));
      EXPECT_EQ(module.m_pPage->m_bConfigConfirmed, 1);
      w.driver.ChooseCommand(sheet, ID_SD_EXIT);
    });
    // A lone 2: the setup's own a.xmlcon was not put to the module first.
    EXPECT_EQ(module.m_Reasons, std::vector<int>{2});
    EXPECT_EQ(module.m_ConfigCTD.m_selCTD_ID, CTD_72);
  }
  {
    // Refused: the module cannot run.
    Window w;
    CPageStepdeck module(kDerive);
    // Set before Run, because the refusal must already hold when the start-up configuration is put
    // to the module. No sheet opens, so Window::Run with its sheet handler is not used.
    module.m_nAccept = 0;
    ASSERT_EQ(module.GetInterface()->SetConfigurationFile(In("b.xmlcon").c_str()), 1);
    w.driver.AnswerBox("Derive", "This program must be shutdown.", IDOK);
    ASSERT_EQ(module.SetProgramSetupFile(setup.c_str(), 1), 1);
    EXPECT_EQ(module.GetInterface()->Run(0, 0, 0), 0);
  }
  {
    // Input files but no configuration in the setup.
    const std::string bare = WriteSetup("bare.psa", kDerive, [](CStepdeckPsu& s) { s.m_InstrumentPath = In("none.con"); });
    Window w;
    CPageStepdeck module(kDerive);
    // An input file is given from outside while the configuration path leads nowhere. The message
    // box takes the place of the window, and Run returns 0.
    ASSERT_EQ(module.GetInterface()->SetInputFiles(In("c.cnv").c_str()), 1);
    w.driver.AnswerBox(Stepdeck::GetModuleDisplayName(kDerive),
                       "This program must be shutdown. Your program setup file\ndoes not contain a complete "
                       "instrument configuration path.",
                       IDOK);
    ASSERT_EQ(module.SetProgramSetupFile(bare.c_str(), 1), 1);
    EXPECT_EQ(module.GetInterface()->Run(0, 0, 0), 0);
    EXPECT_EQ(w.driver.Boxes().size(), 1u);
  }
  {
    // No configuration and no input files: the window opens without Modify and input Select.
    const std::string bare = In("bare.psa");
    // bare.psa comes from the block above, so this block has to stay behind it. Without input
    // files from outside the same setup does open, and the user can still select a configuration.
    Window w;
    CPageStepdeck module(kDerive);
    w.Run(module, bare, [&](HWND sheet, HWND page) {
      EXPECT_FALSE(TestDriver::IsEnabled(page, P::IDC_CONFIG_MODIFY));
      EXPECT_FALSE(TestDriver::IsEnabled(page, P::IDC_INPUT_SELECT));
      EXPECT_TRUE(TestDriver::IsEnabled(page, P::IDC_CONFIG_SELECT));
      w.driver.Click(sheet, IDCANCEL);
    });
  }
}

TEST(FilePropPage, MatchedConfigurationOfAnInputFile) {
  WriteFile(SandboxDir() / "cast1.XMLCON", "x");
  WriteFile(SandboxDir() / "cast1.con", "x");
  WriteFile(SandboxDir() / "cast2.con", "x");
  const std::string dir = SandboxDir().string();
  // cast1 has both files: .xmlcon wins over .con, and its case does not matter. cast2 has only the
  // .con. cast3 has neither, so the configuration passed in as the third argument comes back
  // unchanged.
  EXPECT_EQ(P::MatchedConfiguration(dir, "cast1.hex", "setup.xmlcon"), In("cast1.XMLCON"));
  EXPECT_EQ(P::MatchedConfiguration(dir, "cast2.hex", "setup.xmlcon"), In("cast2.con"));
  EXPECT_EQ(P::MatchedConfiguration(dir, "cast3.hex", "setup.xmlcon"), "setup.xmlcon");
}

TEST(FilePropPage, ADamagedSetupOverwrittenAtStartUpWritesTheSettingsAndTheModuleDefaults) {
  const std::string damaged = In("damaged.psa");
  WriteFile(damaged, "<damaged");
  const std::string ini = CStepdeckSettings::FindIniPath();
  const char* section = Stepdeck::GetModuleDisplayName(kTextOut);
  // The path reaches the module through the settings file and not through SetProgramSetupFile,
  // which is why Window::Run is not used here.
  WritePrivateProfileString(section, "program setup path", damaged.c_str(), ini.c_str());
  Window w;
  CPageStepdeck module;
  w.driver.AnswerBox("Program Setup File Error", "Error on line 1 *", IDOK);
  w.driver.OnDialog("Error reading program setup file", [&](HWND box) { EXPECT_TRUE(w.driver.Click(box, IDYES)); });
  w.driver.OnDialog(section, [&](HWND sheet) {
    // Both were written as the window opened, before any way out writes the settings again.
    EXPECT_EQ(module.m_pPage->m_nIniDefaultsWritten, 1);
    char confirm[16] = {};
    GetPrivateProfileString(section, "confirm .PSU changes", "", confirm, sizeof confirm, ini.c_str());
    EXPECT_STREQ(confirm, "yes");
    EXPECT_EQ(ReadFile(damaged).rfind("<?xml", 0), 0u) << "the defaults took the damaged file's place";
    EXPECT_TRUE(w.driver.Click(sheet, IDCANCEL));
  });
  module.GetInterface()->Run(0, 0, 0);
  EXPECT_EQ(w.Boxes().size(), 1u) << "no message of a new file: the file was there";
}

TEST(FilePropPage, TheSheetHasTheModulesIcon) {
  Window w;
  CPageStepdeck module;
  w.Run(module, WriteSetup("s.psa", kTextOut, [](CStepdeckPsu&) {}), [&](HWND sheet, HWND) {
    const HICON icon = tw::mfc::FindIconResource(module.IconResource());
    ASSERT_NE(icon, nullptr);
    // WM_GETICON with 1 asks for the big icon and with 0 for the small one; the sheet must answer
    // both with the module's icon.
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessage(sheet, WM_GETICON, 1, 0)), icon);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessage(sheet, WM_GETICON, 0, 0)), icon);
    EXPECT_TRUE(w.driver.Click(sheet, IDCANCEL));
  });
  EXPECT_NE(CPageStepdeck(kDerive).IconResource(), module.IconResource()) << "each module its own";
}

#if defined(__GNUC__)
// The place of a virtual function in its class's table: the Itanium C++ ABI
// (GCC and Clang) keeps its byte offset plus one in the member pointer.
template <class Member>
std::ptrdiff_t Slot(Member member) {
  // The layout relied on is two words: the first holds the offset plus one, the second the
  // adjustment of the object pointer. A member pointer of another size stops the build instead of
  // giving wrong numbers.
  static_assert(sizeof(Member) == 2 * sizeof(std::ptrdiff_t));
  std::ptrdiff_t offset = 0;
  std::memcpy(&offset, &member, sizeof offset);
  // With pointers of 8 bytes a first word of 17 gives (17 - 1) / 8 = 2, the third place in the
  // table.
  return (offset - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

TEST(FilePropPage, TheModuleSlotsComeInTheirOrder) {
  // Listed in the order of the table. A virtual function inserted, removed or moved among these
  // shifts the places after it, and code built against the old order would call the wrong one.
  const std::ptrdiff_t slots[] = {
      Slot(&P::CheckInputFiles),   Slot(&P::SavePsuCopy),          Slot(&P::RestorePsuCopy),
      Slot(&P::PsuObjectsEqual),   Slot(&P::LastProcessedChanged), Slot(&P::ClearLastProcessed),
      Slot(&P::CheckInputFile),    Slot(&P::UpdateDataPage),       Slot(&P::CanStartProcessing),
      Slot(&P::WriteIniDefaults),  Slot(&P::ConfirmConfigurationChange), Slot(&P::OnModifyConfiguration),
      Slot(&P::ReadIniSettings),   Slot(&P::WriteIniSettings),     Slot(&P::ApplyProgramSetup),
  };
  // Each place must be the first one plus i, which proves both the order and that no other virtual
  // function lies between them.
  for (std::size_t i = 1; i < std::size(slots); ++i) EXPECT_EQ(slots[i], slots[0] + static_cast<std::ptrdiff_t>(i)) << i;
  EXPECT_GT(slots[0], Slot(&CPropertyPage::OnSetActive)) << "after those of the property page";
}
#endif

}  // namespace
