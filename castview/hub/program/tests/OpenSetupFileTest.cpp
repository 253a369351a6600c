// File > Open Setup File in a running Castview: a file is taken whole
// (settings, its configuration, its displays, its title) or refused with
// its reason and nothing changed; what the screen shows is what Save writes.
#include <filesystem>
#include <memory>
#include <string>

#include "castview/hub/program/tests/ProgramTestSupport.h"
#include "platform/config/CTD.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"

namespace CV2004 {
namespace {

namespace fs = std::filesystem;
using tw::mfc::TestDriver;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;
using tw::testing::WriteFile;

// Writes two setup files with the program's own SaveCopyAs, starts Castview on the ship's one,
// then opens the cruise's one through the menu with a scripted file dialog. SetUp depends on its
// order: configurations are written first, displays and settings are arranged and saved, and
// memory is then emptied so that OnStartup has to read everything back from disk. Both tests
// therefore begin with one window and the ship's configuration; one expects the cruise file to
// replace them, the other expects a refusal. SavedAs turns the running state into text, so whole
// files can be compared and not just single fields.
class OpenSetupFile : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    MakeFrame();
    // A place of its own, whatever windows came before in this process.
    Frame()->MoveWindow(0, 0, 900, 700);
    // Both configurations are produced by the same steps, so the tests tell them apart by path and
    // not by content.
    m_shipConfiguration = WriteConfiguration(SandboxDir() / "ship" / "ship.xmlcon");
    m_castConfiguration = WriteConfiguration(SandboxDir() / "cruise" / "cast.xmlcon");
    // The setup Castview runs on: the ship's configuration, one display.
    m_shipSetup = (SandboxDir() / "ship" / "Castview.psa").string();
    ASSERT_EQ(Hub()->SelectConfigurationFile(m_shipConfiguration.c_str()), 0);
    Hub()->LockClients();
    ASSERT_NE(Hub()->ClientFromSettings(Fixed(RECT{100, 120, 0, 0})), nullptr);
    Hub()->UnlockClients();
    CurrentSetup().SetConfigurationFilePath(m_shipConfiguration);
    ASSERT_TRUE(GetProgramSetupManager()->SaveCopyAs(m_shipSetup));
    // The cruise's setup beside its configuration, which it names by its
    // bare name; other ports, another sampler, two displays.
    Hub()->LockClients();
    // The first display is still there, so this second one makes the cruise file hold two, while
    // the ship file saved above holds one.
    ASSERT_NE(Hub()->ClientFromSettings(Fixed(RECT{400, 120, 0, 0})), nullptr);
    Hub()->UnlockClients();
    // Despite its name this copy holds the ship's values; it is put back once the cruise file is
    // written, which undoes the changes made in between.
    CProgramSetupData cruise = CurrentSetup();
    // A bare name has no folder, so opening the file must look beside the .psa to arrive at the
    // full path the first test expects.
    CurrentSetup().SetConfigurationFilePath("cast.xmlcon");
    CurrentSetup().m_nRemoteBottleFireCommandPort = 51867;
    CurrentSetup().m_nRemoteBottleFireStatusPort = 51868;
    CurrentSetup().m_waterSampler.m_nNumberOfBottles = 24;
    CurrentSetup().m_nTimeoutAtStartup = 90;
    m_cruiseSetup = (SandboxDir() / "cruise" / "cruise.psa").string();
    ASSERT_TRUE(GetProgramSetupManager()->SaveCopyAs(m_cruiseSetup));
    CurrentSetup() = cruise;

    // As a Castview starts on the ship's setup.
    Hub()->EmptyClientsVector();
    // A default setup and an empty window list ensure that what the tests find afterwards came
    // from the ship file and not from the steps above.
    CurrentSetup() = CProgramSetupData();
    m_app.GetCommandLine().m_strPsaPath = m_shipSetup;
    ASSERT_EQ(GetProgramSetupManager()->OnStartup(), 1) << Log();
    TestDriver::PumpPending();
    ASSERT_EQ(Hub()->GetWindowCount(), 1);
  }
  static std::string WriteConfiguration(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::unique_ptr<CCTD> ctd(CreateCTDObject(CTD_264PLUS));
    tw::instruments::FillTypicalCalibration(*ctd);
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function returning
    // void.
    EXPECT_NE(WriteConFile(ctd.get(), path.string().c_str()), 0);
    return path.string();
  }
  static CClientManagerImp* Hub() { return Frame()->GetClientManager(); }
  static CFixedViewData* Fixed(RECT position) { return FixedDisplay({65, 81}, position); }
  static std::string Title() {
    CString text;
    Frame()->GetWindowText(text);
    return static_cast<const char*>(text);
  }
  void Open(const std::string& path) {
    // The answer is registered before the menu choice, since that choice brings up the file
    // dialog. A failed ASSERT below leaves only this helper; the calling test goes on.
    m_driver.AnswerFileDialog(path);
    ASSERT_TRUE(m_driver.ChooseMenu(Frame()->GetSafeHwnd(), "File|Open Setup File..."));
    TestDriver::PumpPending();
  }
  // The file Save As writes now, read back as text.
  std::string SavedAs(const std::string& name) {
    const std::string path = (SandboxDir() / name).string();
    m_driver.AnswerFileDialog(path);
    EXPECT_TRUE(m_driver.ChooseMenu(Frame()->GetSafeHwnd(), "File|Save Setup File As..."));
    TestDriver::PumpPending();
    return ReadFile(path);
  }
  static std::string Without(std::string text, const std::string& part) {
    // The search restarts at the beginning after each erase, so a match formed by joining the two
    // sides goes too: taking "ab" out of "aabb" leaves "ab", then nothing. The part must not be
    // empty, as it would be found at 0 without end.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part)) text.erase(at, part.size());
    return text;
  }

  std::string m_shipConfiguration, m_castConfiguration, m_shipSetup, m_cruiseSetup;
};

TEST_F(OpenSetupFile, TheFileIsTakenWholeWithItsConfigurationFoundBesideIt) {
  Open(m_cruiseSetup);
  EXPECT_NE(Title().find("cruise.psa"), std::string::npos) << Title();
  EXPECT_EQ(GetConfigCTD()->GetConFilePath(), m_castConfiguration);
  EXPECT_EQ(CurrentSetup().m_strConfigurationFilePath, m_castConfiguration);
  EXPECT_EQ(CurrentSetup().m_nRemoteBottleFireCommandPort, 51867);
  EXPECT_EQ(CurrentSetup().m_waterSampler.m_nNumberOfBottles, 24);
  // Two and not three: the file's displays replace the ship's one instead of joining it.
  EXPECT_EQ(Hub()->GetWindowCount(), 2);
  // Turning the bare configuration name into a full path does not count as a change by the user.
  EXPECT_FALSE(GetProgramSetupManager()->IsModified());

  // Saved unchanged: the same settings, the configuration by its full path.
  const std::string saved = SavedAs("again.psa");
  const std::string original = ReadFile(m_cruiseSetup);
  EXPECT_NE(saved.find("<ConfigurationFilePath value=\"" + m_castConfiguration + "\" />"), std::string::npos) << saved;
  auto settingsOnly = [](const std::string& text, const std::string& configuration) {
    // Cuts from the settings element up to the setup file's own path, which has to differ between
    // again.psa and cruise.psa. The configuration is then masked, so the full path in one text and
    // "cast.xmlcon" in the other both read CONFIGURATION.
    std::string part = text.substr(text.find("<Settings"), text.find("<SetupFilePath") - text.find("<Settings"));
    if (const std::size_t at = part.find(configuration); at != std::string::npos)
      part.replace(at, configuration.size(), "CONFIGURATION");
    return part;
  };
  EXPECT_EQ(settingsOnly(saved, m_castConfiguration), settingsOnly(original, "cast.xmlcon"));
  EXPECT_EQ(saved.substr(saved.find("<Clients")), original.substr(original.find("<Clients")));
}

TEST_F(OpenSetupFile, AFileNamingAMissingConfigurationIsRefusedAndNothingChanges) {
  // SetUp has already written the cruise file, so it still names this configuration after the
  // removal.
  fs::remove(m_castConfiguration);
  const std::string before = SavedAs("before.psa");
  const std::string title = Title();
  // The expected text holds the full path although the file gives only the bare name, so the
  // lookup beside the .psa must come before the refusal.
  m_driver.AnswerBox("Castview",
                     "The program setup file " + m_cruiseSetup + " was not opened: the instrument configuration file " +
                         m_castConfiguration + " that it names cannot be opened.",
                     IDOK);
  Open(m_cruiseSetup);
  EXPECT_EQ(m_driver.Boxes().size(), 1u) << "the refusal is told";
  EXPECT_EQ(Title(), title);
  EXPECT_EQ(GetConfigCTD()->GetConFilePath(), m_shipConfiguration);
  EXPECT_EQ(Hub()->GetWindowCount(), 1);
  // 49167 is the port under the ship's setup; 51867 here would mean that settings were taken
  // before the configuration was checked.
  EXPECT_EQ(CurrentSetup().m_nRemoteBottleFireCommandPort, 49167);
  const std::string after = SavedAs("after.psa");
  // Each saved text contains its own file name, so that name is removed from both before they are
  // compared.
  EXPECT_EQ(Without(after, "after.psa"), Without(before, "before.psa"));
}

}  // namespace
}  // namespace CV2004
