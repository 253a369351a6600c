// The open dialog worked click by click: what a program's hook hears and
// reads from it, an OK that the hook refuses, and the result in the order of
// the file-name text.
#include <gtest/gtest.h>

#include "platform/mfc/Afx.h"
#include "platform/mfc/FileDialogSession.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"

namespace {

// What the hook heard: each notification with the file-name text, the
// folder and the file path it read back.
std::vector<std::string> g_heard;
bool g_refuseOk = false;

std::string Read(HWND dialog, UINT message) {
  char text[MAX_PATH] = {};
  const int need = static_cast<int>(::SendMessage(dialog, message, sizeof text, reinterpret_cast<LPARAM>(text)));
  return need > 0 && need <= static_cast<int>(sizeof text) ? std::string(text) : std::string("?");
}

UINT_PTR RecordingHook(HWND hookDialog, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    g_heard.push_back(std::string("init ") + reinterpret_cast<OPENFILENAME*>(lParam)->lpstrTitle);
    return 0;
  }
  if (message != WM_NOTIFY) return 0;
  const auto* note = reinterpret_cast<const OFNOTIFY*>(lParam);
  HWND dialog = ::GetParent(hookDialog);
  EXPECT_EQ(note->hdr.hwndFrom, dialog);
  const std::string spec = Read(dialog, CDM_GETSPEC);
  switch (note->hdr.code) {
    case CDN_INITDONE: g_heard.push_back("done"); break;
    case CDN_SELCHANGE: g_heard.push_back("selection " + spec); break;
    case CDN_FOLDERCHANGE:
      g_heard.push_back("folder " + Read(dialog, CDM_GETFOLDERPATH) + " path " + Read(dialog, CDM_GETFILEPATH));
      break;
    case CDN_FILEOK:
      g_heard.push_back(std::string("ok ") + note->lpOFN->lpstrFile);
      if (g_refuseOk) {
        ::SetWindowLongPtr(hookDialog, DWLP_MSGRESULT, 1);
        ::PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                      reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDCANCEL)));
        return 1;
      }
      break;
    default: break;
  }
  return 0;
}

class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    folder = tw::testing::SandboxDir().string();
    for (const char* name : {"a.cnv", "b.cnv", "c.cnv", "d.cnv", "notes.txt"})
      tw::testing::WriteFile(folder + "/" + name, "x");
    std::filesystem::create_directory(folder + "/sub");
    tw::testing::WriteFile(folder + "/sub/e.cnv", "x");
    g_heard.clear();
    g_refuseOk = false;
  }

  // An open dialog for several .cnv files of `folder` with the recording hook.
  BOOL Run(std::vector<char>& buffer) {
    OPENFILENAME ofn;
    ofn.lpstrFilter = "Converted Input Files (*.cnv)\0*.cnv\0\0";
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.lpstrInitialDir = folder.c_str();
    ofn.lpstrTitle = "Select One or More Input Files";
    ofn.Flags = OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_ENABLEHOOK;
    ofn.lpfnHook = &RecordingHook;
    return GetOpenFileName(&ofn);
  }

  tw::mfc::TestDriver driver;
  std::string folder;
};

TEST_F(FileDialogTest, TheHookHearsEveryClickAndReadsTheSelectionNewestFirst) {
  driver.OnFileDialog([&](tw::mfc::FileDialogSession& d) {
    EXPECT_EQ(d.Listing(), (std::vector<std::string>{"a.cnv", "b.cnv", "c.cnv", "d.cnv"})) << "the filter's files";
    d.Click("c.cnv");
    d.CtrlClick("a.cnv");
    d.CtrlClick("b.cnv");
    d.CtrlClick("a.cnv");  // taken out again
    d.Click("b.cnv");
    d.ShiftClick("d.cnv");
    EXPECT_EQ(d.Selection(), (std::vector<std::string>{"d.cnv", "b.cnv", "c.cnv"}));
    EXPECT_TRUE(d.PressOk());
  });
  std::vector<char> buffer(4096, '\0');
  EXPECT_TRUE(Run(buffer));
  EXPECT_EQ(g_heard, (std::vector<std::string>{
                         "init Select One or More Input Files",
                         "done",
                         "folder " + folder + " path " + folder + "/",
                         "selection c.cnv",
                         "selection \"a.cnv\" \"c.cnv\"",
                         "selection \"b.cnv\" \"a.cnv\" \"c.cnv\"",
                         "selection \"b.cnv\" \"c.cnv\"",
                         "selection b.cnv",
                         "selection \"d.cnv\" \"b.cnv\" \"c.cnv\"",
                         "ok " + folder,
                     }));
  // The result in the text's order: the folder, then the names.
  EXPECT_EQ(std::string(buffer.data()), folder);
  const char* names = buffer.data() + folder.size() + 1;
  EXPECT_STREQ(names, "d.cnv");
  EXPECT_STREQ(names + 6, "b.cnv");
  EXPECT_STREQ(names + 12, "c.cnv");
}

TEST_F(FileDialogTest, ANewFolderEmptiesTheSelectionAndARefusedOkCanEndTheDialogAsCancelled) {
  g_refuseOk = true;
  driver.OnFileDialog([&](tw::mfc::FileDialogSession& d) {
    d.Click("a.cnv");
    d.ChangeFolder(folder + "/sub");
    EXPECT_TRUE(d.Selection().empty());
    EXPECT_EQ(d.Listing(), std::vector<std::string>{"e.cnv"});
    d.Click("e.cnv");
    EXPECT_TRUE(d.PressOk()) << "the hook pressed Cancel";
    EXPECT_EQ(d.Result(), IDCANCEL);
  });
  std::vector<char> buffer(4096, '\0');
  EXPECT_FALSE(Run(buffer));
  ASSERT_GE(g_heard.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(g_heard.end() - 3, g_heard.end()),
            (std::vector<std::string>{"folder " + folder + "/sub path " + folder + "/sub/a.cnv",
                                      "selection e.cnv", "ok " + folder + "/sub/e.cnv"}));
}

TEST_F(FileDialogTest, AChoiceGivenAtOnceIsTypedAndItsOkChecked) {
  // A renderer's ready choice: its folder shown, its names typed; a missing
  // file keeps the dialog open with the platform's box.
  driver.AnswerFileDialog(std::vector<std::string>{folder + "/sub/e.cnv", folder + "/sub/missing.cnv"});
  driver.AnswerBox("Select One or More Input Files",
                   folder + "/sub/missing.cnv\nFile not found.\nCheck the file name and try again.", IDOK);
  driver.AnswerFileDialog(std::vector<std::string>{folder + "/c.cnv", folder + "/a.cnv"});
  std::vector<char> buffer(4096, '\0');
  EXPECT_TRUE(Run(buffer));
  EXPECT_EQ(g_heard.back(), "ok " + folder);
  EXPECT_STREQ(buffer.data() + folder.size() + 1, "c.cnv");
  // Too small a buffer fails the dialog with the size it needs.
  driver.AnswerFileDialog(folder + "/a.cnv");
  std::vector<char> small(8, '\0');
  EXPECT_FALSE(Run(small));
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
}

TEST_F(FileDialogTest, AStepTheDialogCannotDoAndADialogLeftOpenAreUnexpected) {
  std::vector<std::string> unexpected;
  driver.onUnexpected = [&](const std::string& what) { unexpected.push_back(what); };
  driver.OnFileDialog([&](tw::mfc::FileDialogSession& d) {
    EXPECT_FALSE(d.Click("notes.txt")) << "not listed by the filter";
    EXPECT_FALSE(d.ChangeFolder(folder + "/none"));
  });
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT, "Converted Input Files (*.cnv)|*.cnv||");
  dialog.m_ofn.lpstrInitialDir = folder.c_str();
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  ASSERT_EQ(unexpected.size(), 3u);
  EXPECT_NE(unexpected[2].find("still open after its script"), std::string::npos) << unexpected[2];
}

}  // namespace

namespace {

// Filters as the suite's dialogs give them: patterns separated by ";", with
// or without blanks, a list written in the description, an empty pattern
// field. The description stays as it is; every pattern counts.
TEST(FileFilter, EveryPatternOfAnEntryCountsWhateverTheDescriptionSays) {
  using tw::mfc::ParseFileFilter;
  const auto entries = ParseFileFilter(
      "Instrument Configuration Files (*.xmlcon, *.con)|*.xmlcon;*.con|Hex, Binary, or XML Data files "
      "(*.hex;*.dat;*.xml)|*.hex; *.dat; *.xml|Nothing given||");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].description, "Instrument Configuration Files (*.xmlcon, *.con)");
  EXPECT_EQ(entries[0].patterns, (std::vector<std::string>{"*.xmlcon", "*.con"}));
  EXPECT_EQ(entries[1].patterns, (std::vector<std::string>{"*.hex", "*.dat", "*.xml"}));
  EXPECT_EQ(entries[2].patterns, std::vector<std::string>{"*"});
  EXPECT_TRUE(ParseFileFilter("").empty());
  EXPECT_EQ(ParseFileFilter("ASCII program setup files (*.psa)|*.psa||").size(), 1u);
}

// The listing under each filter of the suite's file dialogs that offered
// less than they say: a file of every kind they name is listed.
TEST(FileFilter, TheDialogsListEveryFileTheirFilterNames) {
  tw::mfc::TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  const std::string folder = tw::testing::SandboxDir().string();
  for (const char* name : {"ship.xmlcon", "old.con", "cast.hex", "cast.dat", "cast.xml", "CAST2.HEX", "notes.txt"})
    tw::testing::WriteFile(folder + "/" + name, "x");
  struct SCase {
    const char* filter;
    std::vector<std::string> listed;
  } cases[] = {
      {"Instrument Configuration Files (*.xmlcon, *.con)|*.xmlcon;*.con||", {"old.con", "ship.xmlcon"}},
      {"Binary or Hex Input Files (*.dat, *.hex)|*.dat; *.hex||", {"CAST2.HEX", "cast.dat", "cast.hex"}},
      {"Hex, Binary, or XML Data files (*.hex;*.dat;*.xml)|*.hex; *.dat; *.xml||",
       {"CAST2.HEX", "cast.dat", "cast.hex", "cast.xml"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.filter);
    std::vector<std::string> listed;
    driver.OnFileDialog([&](tw::mfc::FileDialogSession& d) {
      listed = d.Listing();
      d.PressCancel();
    });
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, c.filter);
    dialog.m_ofn.lpstrInitialDir = folder.c_str();
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(listed, c.listed);
  }
}

}  // namespace
