/*
 * Checks how the suite settings and the module base use the ini file, the diagnostics log and the
 * default setup file. The settings tests compare what the object holds with what the profile
 * functions find in the file, since the two can differ. The default setup tests put files in the
 * processing folder and watch which name the module picks and whether it keeps a file already
 * there. They count on starting without these files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/KnownFolders.h"
#include "platform/os/MessageBox.h"
#include "platform/os/Profile.h"
#include "platform/testing/Sandbox.h"
#include "processing/framework/Stepdeck.h"
#include "processing/framework/tests/KindStepdeck.h"
#include "processing/framework/StepdeckSettings.h"

namespace {

using tw::testing::ReadFile;
using tw::testing::WriteFile;

using stepdecktest::Boxes;
using stepdecktest::CKindStepdeck;

std::string LocalAppData() { return *tw::os::EnvironmentVariable("LOCALAPPDATA"); }
std::string ProcessingFolder() { return LocalAppData() + "/Tarnwell/TWLZezuDozuessing-Win32/"; }

// The default "<missing>" tells an absent key from an empty one. The buffer takes 511 characters
// and the closing null; a longer value would be cut.
std::string Ini(const char* section, const char* key, const std::string& file) {
  char value[512] = {};
  GetPrivateProfileString(section, key, "<missing>", value, sizeof value, file.c_str());
  return value;
}

TEST(SuiteSettings, KeysOfTheModuleSectionAndTheDiagnostics) {
  CStepdeckSettings settings;
  const std::string ini = settings.m_strIniPath;
  EXPECT_EQ(ini, LocalAppData() + "/Tarnwell/IniFiles/StepdeckSuite.ini");
  CKindStepdeck unitize(6);
  std::string setupPath;
  settings.ReadIniSettings(unitize, true, &setupPath);
  EXPECT_EQ(setupPath, "PSU not found");
  // The flags are added up: with each 0 or 1, a sum of 4 needs all of them on.
  EXPECT_EQ(settings.m_bConfirmPsuChanges + settings.m_bConfirmConChanges + settings.m_bOverwriteWarning +
                settings.m_bInconsistentWarning,
            4)
      << "missing options are on";
  // Missing diagnostics keys are written back with the values in use.
  EXPECT_EQ(Ini("Diagnostics", "Path for diagnostics log", ini), ProcessingFolder() + "StepdeckLog.txt");
  EXPECT_EQ(Ini("Diagnostics", "Keep diagnostics log for TWLZezuDozuessing", ini), "1");
  EXPECT_EQ(Ini("Diagnostics", "Level", ini), "2");

  // The value is compared with case: "Yes" is not "yes", so it reads as off below, just as "no"
  // does.
  WritePrivateProfileString("Data Conversion", "confirm .PSU changes", "Yes", ini.c_str());
  WritePrivateProfileString("Data Conversion", "overwrite output warning", "no", ini.c_str());
  WritePrivateProfileString("Data Conversion", "program setup path", "/s/u.psa", ini.c_str());
  WritePrivateProfileString("Diagnostics", "Level", "7", ini.c_str());
  WritePrivateProfileString("Options", "VistaStyleFileDialogs", "1", ini.c_str());
  CStepdeckSettings again;
  again.ReadIniSettings(unitize, true, &setupPath);
  EXPECT_EQ(setupPath, "/s/u.psa");
  EXPECT_EQ(again.m_bConfirmPsuChanges, 0) << "only \"yes\" is on";
  EXPECT_EQ(again.m_bOverwriteWarning, 0);
  EXPECT_EQ(again.m_bConfirmConChanges, 1);
  EXPECT_EQ(again.m_nLogLevel, 2);
  EXPECT_EQ(again.m_nVistaStyleFileDialogs, 1);
  // Diagnostics are written back only when a key is missing, so the object now holds 2 while the
  // file still says 7.
  EXPECT_EQ(Ini("Diagnostics", "Level", ini), "7") << "nothing was missing";
  // Writing replaces the level too: 5 set straight into the member reaches the file as 2.
  again.m_nLogLevel = 5;
  again.WriteDiagnostics();
  EXPECT_EQ(Ini("Diagnostics", "Level", ini), "2");

  // Each kind writes the keys it has.
  unitize.m_strSetupFilePath = "/s/v.psa";
  again.WriteIniSettings(unitize);
  EXPECT_EQ(Ini("Data Conversion", "program setup path", ini), "/s/v.psa");
  EXPECT_EQ(Ini("Data Conversion", "confirm .PSU changes", ini), "no");
  EXPECT_EQ(Ini("Data Conversion", "confirm .CON changes", ini), "yes");
  EXPECT_EQ(Ini("Data Conversion", "inconsistent data setup warning", ini), "yes");
  // Kind 15 has its own section and, of the four options, just the .PSU one. The object's
  // overwrite flag is 0, yet no key is written for it.
  CKindStepdeck split(15);
  again.WriteIniSettings(split);
  EXPECT_EQ(Ini("Split", "confirm .PSU changes", ini), "no");
  EXPECT_EQ(Ini("Split", "overwrite output warning", ini), "<missing>");
  EXPECT_EQ(Ini("Split", "confirm .CON changes", ini), "<missing>");
  EXPECT_EQ(Ini("Split", "inconsistent data setup warning", ini), "<missing>");
}

TEST(SuiteSettings, DiagnosticsLogStartsAndEndsWithTheModule) {
  CStepdeckSettings settings;
  settings.ReadDiagnostics();
  settings.StartLog("Data Conversion");
  settings.StopLog("Data Conversion");
  const std::string log = ReadFile(ProcessingFolder() + "StepdeckLog.txt");
  EXPECT_NE(log.find("Data Conversion is starting up, version 7.23.1"), std::string::npos) << log;
  EXPECT_NE(log.find("Data Conversion is shutting down."), std::string::npos) << log;
}

TEST(DefaultSetup, NumberedNameAvoidsExistingFiles) {
  CKindStepdeck deck(2);
  const std::string folder = ProcessingFolder();
  // Asking for a name creates no file, so the test writes each one itself. With true, existing
  // names are passed over, from Kind.psa to Kind_1.psa to Kind_2.psa; with false the plain name
  // comes back even when taken.
  EXPECT_EQ(deck.MakeDefaultSetupPath(true), folder + "Kind.psa");
  WriteFile(folder + "Kind.psa", "x");
  EXPECT_EQ(deck.MakeDefaultSetupPath(false), folder + "Kind.psa");
  EXPECT_EQ(deck.MakeDefaultSetupPath(true), folder + "Kind_1.psa");
  WriteFile(folder + "Kind_1.psa", "x");
  EXPECT_EQ(deck.MakeDefaultSetupPath(true), folder + "Kind_2.psa");
  EXPECT_EQ(deck.m_strSetupFilePath, folder + "Kind_2.psa");
}

TEST(DefaultSetup, CreatingADefaultSetupNeverReplacesAnExistingFile) {
  const std::string folder = ProcessingFolder();
  const std::string def = folder + "Kind.psa";
  bool created = false;
  {
    Boxes boxes;
    CKindStepdeck deck(2);
    ASSERT_EQ(deck.LoadOrCreateSetup("PSU not found", nullptr, created), 1);
    EXPECT_TRUE(created);
    EXPECT_EQ(deck.m_strSetupFilePath, def);
    EXPECT_EQ(boxes.shown, std::vector<std::string>{"Default program settup file|A default program setup file has been "
                                                    "created:\n\n" + def + "."});
  }
  // The user's setup under the default name is loaded when the named file is gone.
  {
    CKindStepdeck deck(2);
    deck.m_pPsu->m_InputDir = "/mine";
    ASSERT_EQ(deck.WritePsaFileXML(def), 1);
  }
  const std::string mine = ReadFile(def);
  {
    Boxes boxes;
    CKindStepdeck deck(2);
    // created is still true from the first load, so false here shows that the call clears it.
    ASSERT_EQ(deck.LoadOrCreateSetup("/gone/setup.psa", nullptr, created), 1);
    EXPECT_FALSE(created);
    EXPECT_EQ(deck.m_pPsu->m_InputDir, "/mine");
    EXPECT_EQ(ReadFile(def), mine);
    EXPECT_TRUE(boxes.shown.empty());
  }
  // A damaged file is replaced only when the user chose to overwrite it.
  WriteFile(def, "<damaged");
  struct Case {
    bool overwrite;
    std::string written;
  };
  // The order of the cases matters: refusing to overwrite leaves the damaged file in place and
  // sends the defaults to Kind_1.psa, and the second case needs that damaged file still there.
  for (const Case& c : {Case{false, folder + "Kind_1.psa"}, Case{true, def}}) {
    Boxes boxes;
    CKindStepdeck deck(2);
    // Static, because the lambda captures nothing and could not read an automatic variable of the
    // loop.
    static bool answer;
    answer = c.overwrite;
    ASSERT_EQ(deck.LoadOrCreateSetup(def, [](const std::string&) { return answer; }, created), 1);
    EXPECT_EQ(deck.m_strSetupFilePath, c.written);
    EXPECT_TRUE(created) << "defaults were written either way";
    if (!c.overwrite) {
      EXPECT_EQ(ReadFile(def), "<damaged");
    }
    // rfind from position 0 can match only at the very start, so this asks whether the file begins
    // with an XML declaration.
    EXPECT_EQ(ReadFile(c.written).rfind("<?xml", 0), 0u);
  }
}

}  // namespace
