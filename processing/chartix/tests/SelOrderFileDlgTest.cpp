// The selection-order file dialog worked click by click through the headless
// driver: the order of the clicks is the outcome, a range or a new folder
// starts over, and OK ends the dialog as cancelled with the list complete.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/mfc/Exception.h"
#include "platform/mfc/FileDialogSession.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"
#include "processing/chartix/SelOrderFileDlg.h"

using tw::mfc::FileDialogSession;

namespace {

std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (int i = 0; i < CSelOrderFileDlg::GetCount(); ++i) names.push_back(CSelOrderFileDlg::GetName(i).str());
  return names;
}

class SelOrderFileDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    folder = tw::testing::SandboxDir().string();
    for (const char* name : {"a.cnv", "b.cnv", "c.cnv", "d.cnv"}) tw::testing::WriteFile(folder + "/" + name, "x");
    std::filesystem::create_directory(folder + "/leg2");
    for (const char* name : {"x.cnv", "y.cnv"}) tw::testing::WriteFile(folder + "/leg2/" + name, "x");
  }

  // The dialog as the File Setup page opens it, worked by `script`.
  INT_PTR Run(std::function<void(FileDialogSession&)> script, bool vistaStyle = false) {
    std::vector<char> buffer(32768, '\0');
    CSelOrderFileDlg dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT,
                            "Converted Input Files (*.cnv)|*.cnv||", nullptr);
    dialog.SetBufferSize(32768);
    dialog.m_ofn.lpstrTitle = "Select One or More Input Files";
    dialog.m_ofn.lpstrFile = buffer.data();
    dialog.m_ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    dialog.m_ofn.lpstrInitialDir = folder.c_str();
    dialog.m_bVistaStyle = vistaStyle ? TRUE : FALSE;
    driver.OnFileDialog(std::move(script));
    const INT_PTR result = dialog.DoModal();
    if (result == IDOK) dialog.CollectSelection();
    return result;
  }

  tw::mfc::TestDriver driver;
  std::string folder;
};

// One step of the user's: "click a.cnv", "ctrl a.cnv", "shift a.cnv",
// "folder leg2", "type b.cnv" (a name or a path under the test's folder with "@/").
void Step(FileDialogSession& d, const std::string& step, const std::string& folder) {
  const std::size_t blank = step.find(' ');
  const std::string verb = step.substr(0, blank);
  std::string what = step.substr(blank + 1);
  if (what.rfind("@/", 0) == 0) what = folder + what.substr(1);
  if (verb == "click") EXPECT_TRUE(d.Click(what));
  else if (verb == "ctrl") EXPECT_TRUE(d.CtrlClick(what));
  else if (verb == "shift") EXPECT_TRUE(d.ShiftClick(what));
  else if (verb == "folder") EXPECT_TRUE(d.ChangeFolder(folder + "/" + what));
  else if (verb == "type") d.TypeFileName(what);
  else ADD_FAILURE() << "no step " << step;
}

struct SCase {
  const char* what;
  std::vector<std::string> steps;
  std::vector<std::string> names;
  const char* subfolder;
};

TEST_F(SelOrderFileDlgTest, TheNamesComeInTheOrderOfTheClicks) {
  const SCase cases[] = {
      {"Ctrl adds", {"click c.cnv", "ctrl a.cnv", "ctrl b.cnv"}, {"c.cnv", "a.cnv", "b.cnv"}, ""},
      {"Ctrl takes out", {"click c.cnv", "ctrl a.cnv", "ctrl b.cnv", "ctrl a.cnv"}, {"c.cnv", "b.cnv"}, ""},
      {"a plain click starts again", {"click c.cnv", "ctrl a.cnv", "click d.cnv"}, {"d.cnv"}, ""},
      // A range stops the tracking for good: the dialog's order (the last
      // clicked first, then the listing's) is the outcome.
      {"a Shift range", {"click c.cnv", "shift a.cnv", "ctrl d.cnv"}, {"d.cnv", "a.cnv", "b.cnv", "c.cnv"}, ""},
      {"a new folder starts a new list",
       {"click b.cnv", "ctrl a.cnv", "folder leg2", "click y.cnv", "ctrl x.cnv"},
       {"y.cnv", "x.cnv"},
       "/leg2"},
      // What was typed over the clicks is what the dialog returns.
      {"a typed name", {"click a.cnv", "type b.cnv"}, {"b.cnv"}, ""},
      {"a typed path elsewhere", {"click a.cnv", "type @/leg2/x.cnv"}, {"x.cnv"}, "/leg2"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    const INT_PTR result = Run([&](FileDialogSession& d) {
      for (const std::string& step : c.steps) Step(d, step, folder);
      EXPECT_TRUE(d.PressOk()) << "the dialog ends at once";
    });
    EXPECT_EQ(result, IDCANCEL) << "the hook presses Cancel";
    EXPECT_EQ(CSelOrderFileDlg::IsCompleted(), 1);
    EXPECT_EQ(Names(), c.names);
    EXPECT_EQ(CSelOrderFileDlg::GetFolder().str(), folder + c.subfolder);
  }
  try {
    CSelOrderFileDlg::GetName(CSelOrderFileDlg::GetCount());
    ADD_FAILURE() << "a name past the list is refused";
  } catch (CInvalidArgException* e) {
    e->Delete();
  }
}

TEST_F(SelOrderFileDlgTest, CancelLeavesNothingAndAnOkWithoutTheHookIsCollected) {
  EXPECT_EQ(Run([](FileDialogSession& d) {
              d.Click("b.cnv");
              d.PressCancel();
            }),
            IDCANCEL);
  EXPECT_EQ(CSelOrderFileDlg::IsCompleted(), 0);

  // A dialog of the newer style does not run the hook: OK ends it, and the
  // names come from its result, in its order.
  EXPECT_EQ(Run(
                [](FileDialogSession& d) {
                  d.Click("c.cnv");
                  d.CtrlClick("a.cnv");
                  d.PressOk();
                },
                true),
            IDOK);
  EXPECT_EQ(CSelOrderFileDlg::IsCompleted(), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.cnv", "c.cnv"}));
  EXPECT_EQ(CSelOrderFileDlg::GetFolder().str(), folder);

  // A new dialog is the current one and starts empty.
  CSelOrderFileDlg next(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT, "Converted Input Files (*.cnv)|*.cnv||", nullptr);
  EXPECT_EQ(CSelOrderFileDlg::IsCompleted(), 0);
  EXPECT_EQ(CSelOrderFileDlg::GetCount(), 0);
}

}  // namespace
