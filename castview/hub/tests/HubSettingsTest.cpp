// The hub's part of the program setup: the display windows' settings
// written and read back through real .psa files, the list cut where the file
// ends it, displays the instrument can no longer show left out, windows
// without settings not counted, a record that cannot be written failing
// the save, and the way back to the windows saved last.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "castview/hub/tests/HubWindowFixture.h"
#include "libs/xml/TWLXML.h"

namespace CV2004 {
namespace {

using tw::testing::ReadFile;
using tw::testing::SandboxDir;
using tw::testing::WriteFile;

// Settings whose record the writer refuses (an element name with blanks).
class CUnwritableSettings : public CFixedViewData {
 public:
  // The clone has this same type, so a copy taken by the hub refuses to be written just as the
  // original does.
  CDisplaySettings* Clone() override { return new CUnwritableSettings(*this); }
  LONG WriteXML(TWLXML::COutputNode* node) override { return node->OpenChild("not a name"); }
};

// Reads the "Clients" element of a program setup into the hub alone.
class CClientsOnly : public TWLXML::IDocObj {
 public:
  explicit CClientsOnly(CClientManager* hub) : m_pHub(hub) {}
  // The status of the child read is passed on unchanged, so a failure deep inside the display list
  // reaches the test with its own code.
  LONG ReadXML(TWLXML::CInputNode* node) override { return node->ReadChildObject("Clients", m_pHub); }
  LONG WriteXML(TWLXML::COutputNode*) override { return TWLXML::XML_E_FAIL; }

 private:
  // Not owned. ReadClients makes this object on its stack and points it at the hub of the fixture,
  // which lives longer.
  CClientManager* m_pHub;
};

// The tests work on real text: Save writes a setup, Replace alters what ReadFile returned, and
// ReadClients or OpenPSAFile reads the result back.
class HubSettings : public HubWindowFixture {
 protected:
  // Returns the path even if saving failed, because EXPECT_TRUE records the failure and goes on;
  // the caller then compares whatever the file holds.
  std::string Save(const std::string& name) {
    const std::string path = (SandboxDir() / name).string();
    EXPECT_TRUE(GetProgramSetupManager()->SaveCopyAs(path));
    return path;
  }
  // Does not go through OpenPSAFile, so a test sees the raw status of the read and can count the
  // settings that still wait in the hub.
  LONG ReadClients(const std::string& path) {
    std::unique_ptr<TWLXML::CReadDoc> doc(TWLXML::CDocFactory::CreateReadDoc(1));
    EXPECT_EQ(doc->Open(path.c_str()), 0);
    CClientsOnly clients(&m_hub);
    const LONG status = doc->GetRootNode("CastviewProgramSetup", &clients);
    doc->Close();
    return status;
  }
  // Drops what stands before the hub's element, so that two files can be compared on the hub's
  // part alone. If the element is missing, find gives npos and substr throws.
  static std::string ClientsPart(const std::string& text) { return text.substr(text.find("<Clients")); }
  // Changes the first match from `at` onwards. A missing text is a failure, so a test cannot go on
  // unnoticed with an unaltered file; ASSERT_NE needs a void function and leaves this helper, not
  // the calling test.
  static void Replace(std::string& text, const std::string& from, const std::string& to, std::size_t at = 0) {
    const std::size_t found = text.find(from, at);
    ASSERT_NE(found, std::string::npos) << from;
    text.replace(found, from.size(), to);
  }
};

TEST_F(HubSettings, AProgramSetupWithThreeDisplaysOpensThemAgainWhereTheyWere) {
  // With right and bottom at 0 the rectangle gives a corner but no size, so the expected places
  // are measured below from the windows as they opened.
  ASSERT_NE(Open(Fixed(RECT{140, 160, 0, 0})), nullptr);
  ASSERT_NE(Open(Fixed(RECT{600, 160, 0, 0})), nullptr);
  ASSERT_NE(Open(Scrolled(RECT{140, 450, 0, 0})), nullptr);
  std::vector<RECT> places;
  for (CDisplayWindowBase* window : Windows()) places.push_back(ScreenRect(window));
  ASSERT_EQ(places.size(), 3u);

  const std::string path = Save("three.psa");
  const std::string text = ReadFile(path);
  EXPECT_NE(text.find("<DisplaySettings Size=\"3\" >"), std::string::npos) << text;
  for (const char* display : {"<Display index=\"0\" Type=\"1\" >", "<Display index=\"1\" Type=\"1\" >",
                              "<Display index=\"2\" Type=\"2\" >"})
    EXPECT_NE(text.find(display), std::string::npos) << display;
  EXPECT_LT(text.find("</DisplaySettings>"), text.find("<TextexportSettings")) << "the display list comes first";

  // The hub is emptied first, so the windows found after the read can come from nowhere but the
  // file.
  m_hub.EmptyClientsVector();
  EXPECT_EQ(m_hub.GetWindowCount(), 0);
  // OpenPSAFile takes no argument; it finds its path in the reading setup, which therefore has to
  // be filled in before the call.
  GetProgramSetupManager()->GetReadingSetup().SetSetupFilePath(path);
  ASSERT_EQ(GetProgramSetupManager()->OpenPSAFile(), 0);
  tw::mfc::TestDriver::PumpPending();
  const std::vector<CDisplayWindowBase*> windows = Windows();
  ASSERT_EQ(windows.size(), 3u);
  // Numbers run separately for each kind of display: the third window is "Scrolled Display 1", not
  // 3.
  const char* titles[] = {"Fixed Display 1", "Fixed Display 2", "Scrolled Display 1"};
  for (std::size_t i = 0; i < windows.size(); ++i) {
    EXPECT_EQ(Title(windows[i]), titles[i]);
    const RECT now = ScreenRect(windows[i]);
    EXPECT_EQ(now.left, places[i].left) << titles[i];
    EXPECT_EQ(now.top, places[i].top) << titles[i];
    EXPECT_EQ(now.right - now.left, places[i].right - places[i].left) << titles[i];
  }
  EXPECT_NE(dynamic_cast<CScrolledView*>(windows[2]), nullptr);
  EXPECT_EQ(m_hub.GetPendingSettingsCount(), 0) << "the settings read went into the windows";
  EXPECT_EQ(m_hub.GetSavedSettingsCount(), 3);
  EXPECT_EQ(ClientsPart(ReadFile(Save("again.psa"))), ClientsPart(text)) << "written again, the same";
}

// Size promises three records and the file holds two. The read fails at the third, yet the two
// records before it stay pending in the hub.
TEST_F(HubSettings, ASizeBeyondTheDisplaysPresentKeepsThoseReadAndReadsNoRecordAfterThem) {
  Open(Fixed(RECT{140, 160, 0, 0}));
  Open(Scrolled(RECT{140, 450, 0, 0}));
  std::string text = ReadFile(Save("two.psa"));
  Replace(text, "<DisplaySettings Size=\"2\" >", "<DisplaySettings Size=\"3\" >");
  // Plants a path in a record behind the display list. Finding the hub's path still empty
  // afterwards shows that reading ended before that record.
  Replace(text, "<File value=\"\" />", "<File value=\"/data/shared.txt\" />");
  const std::string path = WriteFile(SandboxDir() / "three of two.psa", text).string();
  m_hub.EmptyClientsVector();

  EXPECT_EQ(ReadClients(path), TWLXML::XML_E_NO_ELEMENT) << "the failure of the missing third";
  EXPECT_EQ(m_hub.GetPendingSettingsCount(), 2);
  EXPECT_EQ(m_hub.GetTextOutputClientsData()->m_SharedFileOutputData.GetFilePath(), "")
      << "the records after the list are not read";

  // Settings that were not read make no window and are let go.
  EXPECT_FALSE(m_hub.LoadClientsFromSettings(FALSE, ConfigurationPath().c_str()));
  EXPECT_EQ(m_hub.GetPendingSettingsCount(), 0);
  EXPECT_EQ(m_hub.GetWindowCount(), 0);
}

TEST_F(HubSettings, ADisplayTheInstrumentCanNoLongerShowIsLeftOutWithItsLogLineAndTheOthersOpen) {
  // The middle display has no variable left for this instrument.
  std::vector<std::unique_ptr<CDisplaySettings>> owned;
  // The unique_ptrs own the settings for the length of the test; the list handed to the hub holds
  // plain pointers to them.
  owned.emplace_back(Fixed(RECT{140, 160, 0, 0}));
  owned.emplace_back(new CFixedViewData);
  owned.emplace_back(Scrolled(RECT{140, 450, 0, 0}));
  std::vector<CDisplaySettings*> list;
  for (const auto& settings : owned) list.push_back(settings.get());
  // The setting without rows gives no window, but the hub goes on to the one after it: three
  // settings, two windows.
  EXPECT_EQ(m_hub.CreateClientsFromSettings(list), 1);
  tw::mfc::TestDriver::PumpPending();
  const std::vector<CDisplayWindowBase*> windows = Windows();
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_EQ(Title(windows[0]), "Fixed Display 1");
  EXPECT_EQ(Title(windows[1]), "Scrolled Display 1");
  EXPECT_NE(ReadFile(LogPath()).find("Failed to create a client from the settings and selected CTD"), std::string::npos)
      << ReadFile(LogPath());
}

// The bare window stands between two real ones. An index taken from the window list would give the
// scrolled display 2 instead of 1, and a Size of 3 over two records would make a later read fail
// with XML_E_NO_ELEMENT.
TEST_F(HubSettings, AWindowWithoutSettingsIsNotCountedInTheSetup) {
  Open(Fixed(RECT{140, 160, 0, 0}));
  // Null settings make GetCurrentSettings return null, which is the case the save has to pass
  // over.
  CBareDisplay bare(nullptr);
  ASSERT_TRUE(bare.CreateEx(0, nullptr, "Bare", WS_CAPTION | WS_VISIBLE, 300, 300, 200, 100, m_hub.GetSafeHwnd(), nullptr));
  m_hub.AddDisplayWindow(&bare);
  Open(Scrolled(RECT{140, 450, 0, 0}));
  ASSERT_EQ(m_hub.GetWindowCount(), 3);

  const std::string text = ReadFile(Save("two of three.psa"));
  EXPECT_NE(text.find("<DisplaySettings Size=\"2\" >"), std::string::npos);
  EXPECT_NE(text.find("<Display index=\"0\" Type=\"1\" >"), std::string::npos);
  EXPECT_NE(text.find("<Display index=\"1\" Type=\"2\" >"), std::string::npos) << "no gap where the bare window is";
  EXPECT_EQ(text.find("<Display index=\"2\""), std::string::npos);
}

TEST_F(HubSettings, ADisplayRecordThatCannotBeWrittenFailsTheSaveAndKeepsTheOldFile) {
  Open(Fixed(RECT{140, 160, 0, 0}));
  const std::string path = Save("kept.psa");
  // The bytes of the good save are kept, to show that the failed one below leaves the file as it
  // was.
  const std::string before = ReadFile(path);

  CBareDisplay bare(new CUnwritableSettings);
  ASSERT_TRUE(bare.CreateEx(0, nullptr, "Bare", WS_CAPTION | WS_VISIBLE, 300, 300, 200, 100, m_hub.GetSafeHwnd(), nullptr));
  m_hub.AddDisplayWindow(&bare);
  // Answered in advance, because the box appears inside the save call and the fixture turns what
  // the driver did not expect into a test failure.
  m_driver.AnswerBox("Castview", "", IDOK);
  // OnFileSaveSetupFile takes its target from the current setup, so that is pointed at the
  // existing file first.
  GetProgramSetupManager()->GetCurrentSetup().SetSetupFilePath(path);
  EXPECT_FALSE(GetProgramSetupManager()->OnFileSaveSetupFile()) << "a partial setup is not a saved one";
  ASSERT_FALSE(m_driver.Boxes().empty());
  EXPECT_EQ(m_driver.Boxes().back().text, "Failed to save settings to '" + path + "'.");
  EXPECT_EQ(ReadFile(path), before);
}

TEST_F(HubSettings, RestoreMakesTheWindowsSavedLastAgain) {
  Open(Fixed(RECT{140, 160, 0, 0}));
  Open(Scrolled(RECT{140, 450, 0, 0}));
  // This is the state to come back to: two windows and no shared output file. The changed path and
  // the third window that follow have to vanish again.
  Save("saved.psa");
  m_hub.GetTextOutputClientsData()->m_SharedFileOutputData.SetFilePath("/data/changed.txt");
  Open(Fixed(RECT{600, 160, 0, 0}));
  ASSERT_EQ(m_hub.GetWindowCount(), 3);

  m_hub.OnRestore(ConfigurationPath().c_str());
  tw::mfc::TestDriver::PumpPending();
  const std::vector<CDisplayWindowBase*> windows = Windows();
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_EQ(Title(windows[0]), "Fixed Display 1");
  EXPECT_EQ(Title(windows[1]), "Scrolled Display 1");
  EXPECT_EQ(m_hub.GetTextOutputClientsData()->m_SharedFileOutputData.GetFilePath(), "") << "the output settings too";
}

}  // namespace
}  // namespace CV2004
