// PortalkAF2's deployment settings: the fifteen configuration classes with
// their defaults, their program setup files (byte for byte against golden
// files), comparisons, reports, the consistency check and the conversion of
// the older settings files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/GoldenFile.h"
#include "terminals/autofire/tests/OldSettingsLines.h"
#include "platform/testing/Sandbox.h"
#include "terminals/autofire/OldSettingsFile.h"
#include "terminals/autofire/SettingsHoldfast.h"
#include "terminals/autofire/SettingsImportExport.h"
#include "terminals/autofire/SettingsVariants.h"
#include "tools/utilities/diagnostics/Diagnostics.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace {

namespace fs = std::filesystem;
using namespace ptaf;
using autofire_test::Joined;
using autofire_test::OldLines;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;
using tw::testing::WriteFile;

// TW_TEST_SOURCE_DIR is a string literal supplied as a compile definition, so the golden files are
// found whatever folder the tests run in.
const fs::path kGolden = fs::path(TW_TEST_SOURCE_DIR) / "golden";

// Each test runs with the diagnostics open on a log file in the sandbox. Several tests read that
// log back, because a null or false result alone does not tell which check refused the input.
class Settings : public ::testing::Test {
 protected:
  // The log has to be open before the test body runs: messages are asserted by their text through
  // Log(), which reads the file at this path.
  void SetUp() override {
    logPath = (SandboxDir() / "settings.log").string();
    TWUtility::CDiagnostics::Initialize(logPath.c_str(), 3, 1);
  }
  void TearDown() override { TWUtility::CDiagnostics::Cleanup(); }
  std::string Log() { return ReadFile(logPath); }
  // Every .psa the tests keep is well-formed XML.
  static void ExpectWellFormed(const fs::path& file) {
    // With --noout, xmllint prints no document and reports through its exit code, 0 meaning that
    // the file parsed. This checks well-formedness only, not the element names or their order. The
    // tool must be installed at this absolute path.
    const tw::testsupport::ProgramRun run = tw::testsupport::RunProgram("/usr/bin/xmllint", {"--noout", file.string()});
    EXPECT_EQ(run.exitCode, 0) << file << "\n" << run.err;
  }
  static std::string ReportOf(const CSettings& settings) {
    std::ostringstream out;
    settings.Report(out);
    return out.str();
  }

  std::string logPath;
};

// Create returns a raw pointer that the caller owns. A null for an unknown type passes through as
// an empty pointer, so tests that loop over types check the result before using it.
std::unique_ptr<CSettings> Make(int type) { return std::unique_ptr<CSettings>(CSettings::Create(type)); }

// Each row of the table is checked on a fresh object, which is then changed and reset, so that
// construction and SetDefaults are held to the same values.
TEST_F(Settings, EveryTypeHasItsClassItsRowAndItsDefaults) {
  struct SCase {
    int type;
    int maxBottles, realTime, baud, upload, dataBits;
    char parity;
    int closure, bottom, block, format;
  };
  // A new configuration type needs its own row here, since the loop covers just what the table
  // lists. As an example, row 1 reads: 24 bottles, 9600 real time, 600 baud, 19200 upload, 7 data
  // bits, even parity, closure option 1, no bottom bottle, blocks of 500, format 0.
  const SCase cases[] = {
      {0, 24, 9600, 9600, 9600, 8, 'N', 1, 1, 200, 0},        {1, 24, 9600, 600, 19200, 7, 'E', 1, 0, 500, 0},
      {2, 24, 9600, 9600, 9600, 8, 'N', 1, 0, 250, 0},        {3, 24, 9600, 600, 19200, 7, 'E', 1, 0, 300, 0},
      {4, 24, 9600, 9600, 9600, 8, 'N', 1, 0, 0, 0},          {5, 24, 4800, 4800, 4800, 7, 'E', 2, 0, 0, 0},
      {6, 6, 9600, 600, 19200, 7, 'E', 1, 0, 500, 0},         {7, 6, 9600, 9600, 9600, 8, 'N', 1, 0, 250, 0},
      {8, 6, 9600, 600, 19200, 7, 'E', 1, 0, 300, 0},         {9, 6, 9600, 9600, 9600, 8, 'N', 1, 0, 0, 0},
      {10, 6, 4800, 4800, 4800, 7, 'E', 2, 0, 0, 0},          {11, 24, 9600, 9600, 9600, 8, 'N', 1, 0, 100000, 1},
      {12, 6, 9600, 9600, 9600, 8, 'N', 1, 0, 100000, 1},     {13, 24, 9600, 9600, 9600, 8, 'N', 1, 0, 100000, 0},
      {14, 6, 9600, 9600, 9600, 8, 'N', 1, 0, 100000, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.type);
    const std::unique_ptr<CSettings> s = Make(c.type);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_ConfigurationType, c.type);
    EXPECT_EQ(s->m_MaxBottles, c.maxBottles);
    EXPECT_EQ(s->m_NumberOfBottles, c.maxBottles);
    EXPECT_EQ(s->m_RealTimeBaudRate, c.realTime);
    EXPECT_EQ(s->m_BaudRate, c.baud);
    EXPECT_EQ(s->m_UploadBaudRate, c.upload);
    EXPECT_EQ(s->m_DataBits, c.dataBits);
    EXPECT_EQ(s->m_Parity, c.parity);
    EXPECT_EQ(s->m_BottleClosureOption, c.closure);
    EXPECT_EQ(s->m_BottomBottleEnabled, c.bottom);
    EXPECT_EQ(s->m_UploadBlockSize, c.block);
    EXPECT_EQ(s->m_UploadFormat, c.format);
    EXPECT_EQ(s->m_BatteryType, 2);
    EXPECT_EQ(s->m_FirmwareVersion, 1);
    // Index 35 exists and holds its own number even for a type of six bottles. The bottle array
    // therefore does not shrink with m_MaxBottles, and a count above the maximum still finds
    // positions to work with.
    EXPECT_EQ(s->m_Bottles[35].m_Position, 35);
    EXPECT_EQ(s->CheckConsistency(), 0u) << "the defaults are fit for deployment";
    // SetDefaults keeps the type, the path and the port.
    s->m_SetupFilePath = "a.psa";
    s->m_ComPort = 3;
    s->m_BaudRate = 1200;
    s->m_XMLConPath = "x.xmlcon";
    s->m_HeaderForm.SetPrompt(0, "Ship:");
    s->SetDefaults();
    EXPECT_EQ(s->m_SetupFilePath, "a.psa");
    EXPECT_EQ(s->m_ComPort, 3);
    EXPECT_EQ(s->m_BaudRate, c.baud);
    EXPECT_EQ(s->m_XMLConPath, "");
    EXPECT_EQ(s->m_HeaderForm.GetPrompt(0), std::string(""));
  }
  // The valid types run from 0 to 14, so 15 and -1 are the nearest values outside at either end.
  EXPECT_EQ(Make(15), nullptr);
  EXPECT_EQ(Make(-1), nullptr);
  // Unlike Create, this lookup has no failure result: an unknown type gives the row of the
  // Holdfast.
  EXPECT_STREQ(ConfigurationTypeOf(99).name, "TWL 67plus V2 Holdfast with TWL 2plus");
  // The second argument selects the device: 2 names the sampler and 1 the CTD. Type 10 has an
  // empty name for device 1, so callers must be ready for an empty string.
  EXPECT_EQ(GetDeviceName(13, 2), "AFM");
  EXPECT_EQ(GetDeviceName(12, 1), "TWL 69plusV2");
  EXPECT_EQ(GetDeviceName(10, 1), "");
  EXPECT_EQ(GetDeviceName(0, 2), "TWL 67plus V2 Holdfast");
  EXPECT_EQ(GetDeviceName(14, 2), "TWL 96 Sipper");
}

// Sets every setting the type keeps to a value other than its default.
void FillKept(CSettings& s) {
  // What a family keeps (the Holdfast keeps its line, configuration and CTD options).
  SCtdFamily keeps{"Holdfast", true, false, false, true, true, true, true, false, false, ECtdComparison::kNone,
                   EOldIniImport::kNothing};
  // Types derived from CSettingsSamplerWithCtd describe themselves through Family(). For another
  // class the cast gives null and the Holdfast description above stays in force. Settings whose
  // flag is false are left at their defaults.
  if (const auto* variant = dynamic_cast<const CSettingsSamplerWithCtd*>(&s)) keeps = variant->Family();
  // The maximum is 6 or 24, so this gives 5, the same number of bottles that the loop below fills.
  s.m_NumberOfBottles = std::min(s.m_MaxBottles, 5);
  // Bottle 0 gets position 4 and 1000.5, bottle 4 gets position 0 and 600.5. The positions stay
  // distinct while differing from the default order, apart from the middle one, and the values
  // fall as an upcast requires.
  for (int i = 0; i < 5; ++i) {
    s.m_Bottles[static_cast<std::size_t>(i)].m_Position = 4 - i;
    s.m_Bottles[static_cast<std::size_t>(i)].m_FireAt = 1000.5 - 100 * i;  // six digits, as "%1.5e" keeps them
  }
  s.m_HeaderForm.SetPrompt(0, "Ship:");
  // The ampersand and the angle brackets must be escaped in the XML and restored on reading. Using
  // prompt 4 with prompts 1 to 3 empty also shows that a prompt returns to its own index and does
  // not move up.
  s.m_HeaderForm.SetPrompt(4, "Cast & <station>");
  s.m_HeaderOptionFM = 1;
  s.m_BatteryType = 0;
  if (keeps.closureLogic) {
    s.m_BottleClosureOption = 1;
    // The bottom bottle flag decides which pressure element a Holdfast file holds and whether it
    // holds the stationary time, so it is set together with the values that depend on it.
    s.m_BottomBottleEnabled = 1;
    s.m_PressureToEnableBottomBottle = 750.5;
    s.m_PressureDecreaseToDetermineUpcast = 12;
    s.m_StationaryTimeOnBottom = 3;
    s.m_BottomPressureWindow = 7;
  }
  if (keeps.baudRate) {
    s.m_BaudRate = 38400;
    s.m_RealTimeBaudRate = 19200;
  }
  if (keeps.uploadBaud) s.m_UploadBaudRate = 38400;
  if (keeps.lineFraming) {
    s.m_DataBits = 8;
    s.m_Parity = 'O';
  }
  if (keeps.instrumentConfiguration) {
    s.m_XMLConPath = "/data/cfg/CTD 7.xmlcon";
    s.m_FirmwareVersion = 0;
  }
  if (keeps.uploadOption) s.m_UploadOption = 3;
  if (keeps.ctdOptions) {
    s.m_HeaderOptionCTD = 1;
    s.m_UploadBlockSize = 5000;
  }
  if (keeps.uploadFormat) s.m_UploadFormat = 0;
}

TEST_F(Settings, EveryTypeReadsBackWhatItWrote) {
  // The loop runs to kConfigurationTypeCount, so a newly added type is covered here without a
  // change to this test.
  for (int type = 0; type < kConfigurationTypeCount; ++type) {
    SCOPED_TRACE(type);
    const std::unique_ptr<CSettings> written = Make(type);
    FillKept(*written);
    const std::string path = (SandboxDir() / ("type" + std::to_string(type) + ".psa")).string();
    ASSERT_TRUE(WriteSettingsFile(*written, path));
    ExpectWellFormed(path);
    std::unique_ptr<CSettings> read = ReadSettingsFile(path);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_ConfigurationType, type);
    EXPECT_EQ(read->m_DisplayVersion, "2.1.4");
    // Equality is asked in both directions because IsEqualTo is a method of the left object and
    // applies that object's rules.
    EXPECT_TRUE(read->IsEqualTo(*written));
    EXPECT_TRUE(written->IsEqualTo(*read));
    EXPECT_EQ(read->m_HeaderForm.GetPrompt(4), std::string("Cast & <station>"));
    // Both sides are conditions. Types 4, 5, 9 and 10 have no CTD options, so FillKept leaves
    // their block size at the default 0; for the others the 5000 it sets must come back from the
    // file.
    EXPECT_EQ(read->m_UploadBlockSize == 5000, type != 4 && type != 5 && type != 9 && type != 10)
        << "kept by every type with CTD options, the TWL 72plus too";
    // A clone is equal; a changed bottle position is not.
    std::unique_ptr<CSettings> clone(read->Clone());
    EXPECT_TRUE(clone->IsEqualTo(*read));
    // FillKept gave this bottle position 3. The new one is 20 for a type of 24 bottles and 20 % 6
    // = 2 for a type of six, so it differs from 3 and stays within range in both cases.
    clone->m_Bottles[1].m_Position = 20 % clone->m_MaxBottles;
    EXPECT_FALSE(clone->IsEqualTo(*read));
    // Type 1 is compared with type 2 and the rest with type 1, so the two objects are of different
    // types in every round.
    EXPECT_FALSE(Make(type == 1 ? 2 : 1)->IsEqualTo(*read)) << "another type is never equal";
  }
}

// The consequences of which settings a family keeps.
TEST_F(Settings, WhatEachFamilyComparesAndKeeps) {
  // Builds two objects with the same defaults, changes the second and tells whether the first sees
  // a difference. True means that the setting counts in the comparison for that type; false means
  // that it is ignored or that the change left it equal.
  const auto differ = [](int type, const std::function<void(CSettings&)>& change) {
    const std::unique_ptr<CSettings> a = Make(type), b = Make(type);
    change(*b);
    return !a->IsEqualTo(*b);
  };
  // The real-time baud rate counts unless the closure option is 2.
  EXPECT_TRUE(differ(kAFM72, [](CSettings& s) { s.m_RealTimeBaudRate = 4800; }));
  // The control case: with no change at all the two objects are equal, so a true result elsewhere
  // comes from the change made.
  EXPECT_FALSE(differ(kAFM72, [](CSettings&) {}));
  {
    std::unique_ptr<CSettings> a = Make(kAFM72), b = Make(kAFM72);
    // The option is set to 2 on both sides. If one side alone had it, the options themselves would
    // differ and nothing would be shown about the baud rate.
    a->m_BottleClosureOption = b->m_BottleClosureOption = 2;
    b->m_RealTimeBaudRate = 4800;
    EXPECT_TRUE(a->IsEqualTo(*b));
  }
  EXPECT_FALSE(differ(kAFMNoCTD, [](CSettings& s) { s.m_RealTimeBaudRate = 4800; }));
  // The TWL 72's upload baud rate counts only for firmware 3.0 or later.
  EXPECT_TRUE(differ(kAFM72, [](CSettings& s) { s.m_UploadBaudRate = 600; }));
  {
    std::unique_ptr<CSettings> a = Make(kAFM72), b = Make(kAFM72);
    // Firmware 0 stands for a version before 3.0 and the default 1 for 3.0 or later. With 0 on
    // both sides, upload rates of 19200 and 600 compare as equal.
    a->m_FirmwareVersion = b->m_FirmwareVersion = 0;
    b->m_UploadBaudRate = 600;
    EXPECT_TRUE(a->IsEqualTo(*b));
  }
  EXPECT_TRUE(differ(kAFM91, [](CSettings& s) { s.m_Parity = 'E'; }));
  EXPECT_TRUE(differ(kAFM69plus, [](CSettings& s) { s.m_UploadBlockSize = 99; }));
  EXPECT_TRUE(differ(kAFM72plus, [](CSettings& s) { s.m_UploadFormat = 1; })) << "the AFM's TWL 72plus";
  EXPECT_FALSE(differ(kSipper72plus, [](CSettings& s) { s.m_UploadFormat = 1; })) << "the Sipper's, as its TWL 72";
  EXPECT_FALSE(differ(kSipper69, [](CSettings& s) { s.m_BatteryType = 0; })) << "a Sipper keeps no battery";
  EXPECT_TRUE(differ(kAFM69, [](CSettings& s) { s.m_XMLConPath = "b.xmlcon"; }));
  // The default path is empty already, so this change leaves the objects equal.
  EXPECT_FALSE(differ(kAFM69, [](CSettings& s) { s.m_XMLConPath = ""; }));
  // A bottle that fires when stationary compares by its position alone.
  {
    std::unique_ptr<CSettings> a = Make(kAFM69), b = Make(kAFM69);
    // The default closure option is 1, the upcast, where the bottle that fires when stationary is
    // the first. The fire value of bottle 0 is therefore ignored, while that of bottle 1 still
    // counts.
    a->m_BottomBottleEnabled = b->m_BottomBottleEnabled = 1;
    b->m_Bottles[0].m_FireAt = 5;
    EXPECT_TRUE(a->IsEqualTo(*b)) << "the bottom bottle of an upcast";
    b->m_Bottles[1].m_FireAt = 5;
    EXPECT_FALSE(a->IsEqualTo(*b));
  }
  {
    // The bottom bottle is enabled in the Holdfast's defaults, so the first comparison ignores
    // bottle 0's fire value without further setup. Once the flag is cleared on both sides, the
    // same 5 against 0 makes them unequal.
    std::unique_ptr<CSettings> a = Make(kHoldfast2plus), b = Make(kHoldfast2plus);
    b->m_Bottles[0].m_FireAt = 5;
    b->m_XMLConPath = "";
    a->m_XMLConPath = "";
    EXPECT_TRUE(a->IsEqualTo(*b)) << "the Holdfast's bottom bottle";
    a->m_BottomBottleEnabled = b->m_BottomBottleEnabled = 0;
    EXPECT_FALSE(a->IsEqualTo(*b));
    a->m_XMLConPath = "/Data/A.XMLCON";
    b->m_XMLConPath = "/data/a.xmlcon";
    // Back to the default, so that the upper and lower case of the path is the one difference
    // left.
    b->m_Bottles[0].m_FireAt = 0;
    EXPECT_TRUE(a->IsEqualTo(*b)) << "paths compare without regard to case";
  }
}

TEST_F(Settings, WhatAFileOfEachFamilyHoldsAndDoesNot) {
  // Every call writes to the same family.psa, so the text is returned at once and not the path. An
  // empty `change` writes the defaults of the type.
  const auto fileOf = [&](int type, const std::function<void(CSettings&)>& change = nullptr) {
    const std::unique_ptr<CSettings> s = Make(type);
    if (change) change(*s);
    const std::string path = (SandboxDir() / "family.psa").string();
    EXPECT_TRUE(WriteSettingsFile(*s, path));
    return ReadFile(path);
  };
  EXPECT_EQ(fileOf(kAFMNoCTD).find("<BottleClosureLogic"), std::string::npos);
  EXPECT_EQ(fileOf(kSipper69).find("<BatteryType>"), std::string::npos);
  EXPECT_NE(fileOf(kAFM69plusV2).find("<UploadFormat>1</UploadFormat>"), std::string::npos);
  EXPECT_EQ(fileOf(kAFM72plus).find("<UploadOption>"), std::string::npos);
  // For the Holdfast the bottom bottle flag selects the element that carries the pressure:
  // PressureToEnableBottomBottle when enabled, PressureToDetermineUpcast when not. The stationary
  // time is left out in the second case.
  const std::string holdfast = fileOf(kHoldfast2plus);
  EXPECT_EQ(holdfast.find("BottleClosureOption"), std::string::npos);
  EXPECT_EQ(holdfast.find("HeaderOptionFM"), std::string::npos);
  EXPECT_NE(holdfast.find("<PressureToEnableBottomBottle>"), std::string::npos);
  const std::string disabled = fileOf(kHoldfast2plus, [](CSettings& s) { s.m_BottomBottleEnabled = 0; });
  EXPECT_NE(disabled.find("<PressureToDetermineUpcast>"), std::string::npos);
  EXPECT_EQ(disabled.find("<StationaryTimeOnBottom>"), std::string::npos);
}

// Writes a file whose text is `psa`, and reads it.
std::unique_ptr<CSettings> ReadText(const std::string& name, const std::string& psa) {
  return ReadSettingsFile(WriteFile(SandboxDir() / name, psa).string());
}

// An empty version leaves the DisplayVersion attribute out altogether, which is how the tests make
// a file without a version. The body is inserted as it stands, so it must be well-formed and bring
// its own line ends.
std::string Psa(int type, const std::string& version, const std::string& body) {
  return "<?xml version=\"1.0\"?>\r\n<PortalkAF_Setup ConfigurationType=\"" + std::to_string(type) +
         "\"" + (version.empty() ? "" : " DisplayVersion=\"" + version + "\"") + ">\r\n" + body +
         "</PortalkAF_Setup>\r\n";
}

TEST_F(Settings, AFileThatIsNotARightSetupFileGivesNoSettings) {
  // The lambda is called on the spot. It writes the default settings and returns the path, so
  // `good` holds the text of a valid file from which each bad one below is made by a single
  // change.
  const std::string good = ReadFile([&] {
    const std::unique_ptr<CSettings> s = Make(kAFM72plus);
    const std::string path = (SandboxDir() / "good.psa").string();
    EXPECT_TRUE(WriteSettingsFile(*s, path));
    return path;
  }());
  std::string wrongRoot = good;
  // The start and end tags are both renamed, so the document stays well-formed and the root name
  // is its one fault. \"PortalkAF_Setup\" and its replacement both have 15 characters, and the
  // leading \"<\" or \"</\" is kept.
  for (const char* tag : {"<PortalkAF_Setup", "</PortalkAF_Setup"}) {
    const std::size_t at = wrongRoot.find(tag);
    ASSERT_NE(at, std::string::npos);
    wrongRoot.replace(at, std::strlen(tag), std::string(tag).replace(std::strlen(tag) - 15, 15, "Castview_Setup1"));
  }
  EXPECT_EQ(ReadText("root.psa", wrongRoot), nullptr);
  for (const char* type : {"15", "-1"}) {
    std::string unknown = good;
    // The 22 characters are the whole attribute with its quotes. The search relies on kAFM72plus
    // being type 13; with another number find would give npos and replace would throw
    // std::out_of_range.
    unknown.replace(unknown.find("ConfigurationType=\"13\""), 22, std::string("ConfigurationType=\"") + type + "\"");
    EXPECT_EQ(ReadText("type.psa", unknown), nullptr) << type;
  }
  EXPECT_NE(Log().find("Failed to read settings - wrong 'ConfigurationType' attribute"), std::string::npos) << Log();
  EXPECT_EQ(ReadSettingsFile((SandboxDir() / "none.psa").string()), nullptr);
  // Cutting the text in half leaves elements open, so the parser itself must fail, and that too
  // has to end in a null result.
  EXPECT_EQ(ReadText("broken.psa", good.substr(0, good.size() / 2)), nullptr);
}

TEST_F(Settings, TheVersionDecidesWhetherTheHeaderFormIsRead) {
  struct SCase {
    const char* version;
    int compared;
  };
  // Versions are compared with 2.1.3: 1 is later, 0 the same, -1 earlier, and -9999 means that the
  // text is not three numbers. 2.10.0 is later because its second number is 10, not 1.
  const SCase cases[] = {{"2.1.4", 1}, {"2.1.3", 0}, {"2.1.2", -1}, {"1.9.9", -1}, {"3.0.0", 1},
                         {"2.10.0", 1}, {"2.1", -9999}, {"", -9999}, {"two.one.three", -9999}};
  for (const SCase& c : cases) EXPECT_EQ(CSettings::CompareVersion(c.version), c.compared) << c.version;

  // The body has no UploadBlockSize, which lets the loop below check that the default of 100000
  // stays when the file gives none.
  const std::string body =
      "<BaudRate>9600</BaudRate><RealTimeBaudRate>9600</RealTimeBaudRate>"
      "<BottleClosureLogic><BottleClosureOption>2</BottleClosureOption></BottleClosureLogic>"
      "<HeaderOptionCTD>1</HeaderOptionCTD><HeaderOptionFM>0</HeaderOptionFM>"
      "<Prompt index=\"0\" value=\"Ship:\"/><BatteryType>1</BatteryType>"
      "<Bottles><NumberOfBottles>1</NumberOfBottles><Bottle SequenceNumber=\"1\"><Position>3</Position>"
      "<FireAt>2.5</FireAt></Bottle></Bottles>\r\n";
  for (const SCase& c : cases) {
    if (std::string(c.version) == "2.1.4" || std::string(c.version) == "3.0.0") continue;
    SCOPED_TRACE(c.version);
    const std::unique_ptr<CSettings> s = ReadText("version.psa", Psa(kAFM72plus, c.version, body));
    ASSERT_NE(s, nullptr);
    // The unreadable versions give -9999, which is below zero, so they are treated like an old
    // file: it still opens, but its prompts are passed over.
    EXPECT_EQ(s->m_HeaderForm.GetPrompt(0), std::string(c.compared >= 0 ? "Ship:" : ""));
    // Positions are counted from 1 in the file and from 0 in memory, so the 3 in the body becomes
    // 2.
    EXPECT_EQ(s->m_Bottles[0].m_Position, 2);
    EXPECT_EQ(s->m_UploadBlockSize, 100000) << "the TWL 72plus keeps its block size when the file holds none";
  }
  EXPECT_NE(Log().find("Error reading psa file - FileVersion attribute is not valid."), std::string::npos);
  // A missing HeaderOptionCTD is no header for the TWL 72plus, a failure for the TWL 72.
  std::string withoutHeader = body;
  // 36 is the length of the whole element: 17 characters for the start tag, 1 for the digit and 18
  // for the end tag.
  withoutHeader.erase(withoutHeader.find("<HeaderOptionCTD>1</HeaderOptionCTD>"), 36);
  const std::unique_ptr<CSettings> plus = ReadText("plus.psa", Psa(kAFM72plus, "2.1.4", withoutHeader));
  ASSERT_NE(plus, nullptr);
  EXPECT_EQ(plus->m_HeaderOptionCTD, 2);
}

TEST_F(Settings, WhatAFileGivesIsCheckedBeforeItIsUsed) {
  const auto base = [](int type) {
    const std::unique_ptr<CSettings> s = Make(type);
    const std::string path = (SandboxDir() / "base.psa").string();
    EXPECT_TRUE(WriteSettingsFile(*s, path));
    return ReadFile(path);
  };
  // Changes the first occurrence alone. If `from` is not in the text the test is marked as failed;
  // without that check, an unchanged file could pass for an edited one.
  const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  // The search goes on behind the inserted text, so a replacement that contains `from` cannot be
  // found again and the loop ends.
  const auto replacedAll = [](std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
    return text;
  };
  const std::string afm72 = base(kAFM72);
  // A number that is not one fails the read; it is never taken as 0.
  EXPECT_EQ(ReadText("n1.psa", replaced(afm72, "<BaudRate>600</BaudRate>", "<BaudRate>fast</BaudRate>")), nullptr);
  EXPECT_NE(Log().find("Failed to read psa file - the value of BaudRate is not a number."), std::string::npos);
  // Digits followed by other characters are refused as a whole. The next case is all digits but
  // does not fit a 32-bit int, and it must fail instead of wrapping round to some other baud rate.
  EXPECT_EQ(ReadText("n2.psa", replaced(afm72, "<Position>1</Position>", "<Position>1x</Position>")), nullptr);
  EXPECT_EQ(ReadText("n3.psa", replaced(afm72, "<BaudRate>600</BaudRate>", "<BaudRate>99999999999</BaudRate>")), nullptr);
  // A configuration path longer than its field is refused, not cut.
  const std::string longPath = "/data/" + std::string(260, 'c') + ".xmlcon";
  // The path has 6 + 260 + 7 = 273 characters, more than the 259 allowed. The one below has 6 +
  // 200 + 7 = 213 and must be read unchanged.
  EXPECT_EQ(ReadText("long.psa", replaced(afm72, "<XMLConPath></XMLConPath>", "<XMLConPath>" + longPath + "</XMLConPath>")),
            nullptr);
  EXPECT_NE(Log().find("Failed to read psa file - XMLConPath is longer than 259 characters."), std::string::npos);
  const std::string fits = "/data/" + std::string(200, 'c') + ".xmlcon";
  const std::unique_ptr<CSettings> fitting =
      ReadText("fits.psa", replaced(afm72, "<XMLConPath></XMLConPath>", "<XMLConPath>" + fits + "</XMLConPath>"));
  ASSERT_NE(fitting, nullptr);
  EXPECT_EQ(fitting->m_XMLConPath, fits);
  // A missing required element fails; a missing bottle value leaves the bottle as it was.
  EXPECT_EQ(ReadText("battery.psa", replaced(afm72, "<BatteryType>2</BatteryType>", "")), nullptr);
  const std::unique_ptr<CSettings> sipper = ReadText("sipper.psa", base(kSipper72));
  EXPECT_NE(sipper, nullptr) << "a Sipper's file holds no battery";
  const std::unique_ptr<CSettings> halfBottle =
      ReadText("bottle.psa", replaced(afm72, "<Position>2</Position>", ""));
  ASSERT_NE(halfBottle, nullptr);
  // The element taken out was that of the second bottle, so index 1 keeps the default position 1,
  // which the file would have written as 2.
  EXPECT_EQ(halfBottle->m_Bottles[1].m_Position, 1);
  // A Holdfast whose bottom bottle is enabled reads its pressure by that name only.
  EXPECT_EQ(ReadText("holdfast.psa", replacedAll(base(kHoldfast2plus), "PressureToEnableBottomBottle>",
                                                 "PressureToDetermineUpcast>")),
            nullptr);
  // The number of bottles: outside 1 to 36 the maximum; 12 in a Sipper's file stays 12.
  for (const auto& [count, expected] : {std::pair{"0", 6}, {"37", 6}, {"12", 12}}) {
    // The bottles 7 to 12 are added for every count, so the text differs in the count alone. A
    // count of 12 is above the Sipper's maximum but within the array, so it is kept and left for
    // CheckConsistency to report as too many bottles.
    std::string text = replaced(base(kSipper69), "<NumberOfBottles>6</NumberOfBottles>",
                                std::string("<NumberOfBottles>") + count + "</NumberOfBottles>");
    std::string bottles;
    for (int i = 7; i <= 12; ++i)
      bottles += "<Bottle SequenceNumber=\"" + std::to_string(i) + "\"><Position>" + std::to_string(i) +
                 "</Position><FireAt>0</FireAt></Bottle>";
    text = replaced(text, "</Bottles>", bottles + "</Bottles>");
    const std::unique_ptr<CSettings> s = ReadText("count.psa", text);
    ASSERT_NE(s, nullptr) << count;
    EXPECT_EQ(s->m_NumberOfBottles, expected) << count;
  }
}

TEST_F(Settings, TheSetupFilesOfTheAfmWithTwl72AndOfTheHoldfastByteForByte) {
  for (const auto& [type, name] : {std::pair{kAFM72, "AFM_with_TWL_72.psa"}, {kHoldfast2plus, "Holdfast.psa"}}) {
    const std::unique_ptr<CSettings> s = Make(type);
    s->m_HeaderForm.SetPrompt(0, "Ship:");
    s->m_HeaderForm.SetPrompt(2, "Station:");
    s->m_Bottles[3].m_FireAt = 1234.5;
    const fs::path path = SandboxDir() / name;
    ASSERT_TRUE(WriteSettingsFile(*s, path.string()));
    const std::string bytes = ReadFile(path);
    // The comparison is of bytes, so line ends, attribute order and number format are all part of
    // the contract. The checks that follow name the details that are easiest to lose, so that a
    // failure points at its cause.
    tw::testing::ExpectSameAsGoldenFile(bytes, kGolden / name);
    ExpectWellFormed(kGolden / name);
    EXPECT_EQ(bytes.find("HeaderChoice"), std::string::npos);
    // 1234.5 is written with a three-digit exponent, whereas printf on Linux gives 1.23450e+03.
    // The writer has to add the extra zero to keep to this form.
    EXPECT_NE(bytes.find("<FireAt>1.23450e+003</FireAt>"), std::string::npos);
    EXPECT_NE(bytes.find("\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find("ConfigurationType=\"") < bytes.find("DisplayVersion=\"2.1.4\""), true);
    EXPECT_EQ(bytes.find("DisplayVersion=\"2.1.4\"") < bytes.find("FileVersion=\"2.1.0.4\""), true);
  }
}

TEST_F(Settings, TheReportOfEachFamily) {
  // One type stands for each kind of report. Each has its own golden file, so a change in wording
  // shared by several reports means updating several files.
  const std::pair<int, const char*> families[] = {
      {kAFM69, "report_AFM_69.txt"},         {kAFM72, "report_AFM_72.txt"},
      {kAFM69plus, "report_AFM_69plus.txt"}, {kAFM69plusV2, "report_AFM_69plusV2.txt"},
      {kAFM72plus, "report_AFM_72plus.txt"}, {kAFM91, "report_AFM_91.txt"},
      {kAFMNoCTD, "report_AFM_No_CTD.txt"},  {kSipper72, "report_Sipper_72.txt"},
      {kHoldfast2plus, "report_Holdfast.txt"},
  };
  for (const auto& [type, golden] : families) {
    SCOPED_TRACE(golden);
    const std::unique_ptr<CSettings> s = Make(type);
    s->m_PressureDecreaseToDetermineUpcast = 12.3456789;
    s->m_HeaderForm.SetPrompt(0, "Ship:");
    s->m_HeaderForm.SetPrompt(2, "Station:");
    s->m_Bottles[1].m_FireAt = 2.5;
    tw::testing::ExpectSameAsGoldenFile(ReportOf(*s), kGolden / golden);
  }
  // The other closure logics and an inconsistent sequence.
  const std::unique_ptr<CSettings> s = Make(kAFM69);
  std::string text;
  s->m_BottleClosureOption = 0;
  s->m_BottomBottleEnabled = 1;
  // On a downcast the values have to rise. 300 followed by 200 breaks that, which brings the
  // warning and its reason into the report while the settings themselves are still printed in
  // full.
  s->m_Bottles[0].m_FireAt = 300;
  s->m_Bottles[1].m_FireAt = 200;
  text = ReportOf(*s);
  EXPECT_NE(text.find("    Close on downcast.\n    Bottom bottle enabled: YES.\n"
                      "    Pressure to enable bottom bottle: 500 [db].\n"
                      "    Stationary time on bottom: 5 [minutes].\n    Bottom pressure window:10 [db].\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("* WARNING: Settings are not consistent for deployment.\n* Downcast pressures must increase.\n"),
            std::string::npos);
  // On a downcast the bottom bottle is the last of the sequence, here number 24, and not the first
  // as on an upcast. The report shows no pressure for it because its fire value is not used.
  EXPECT_NE(text.find("        Sequence# 24: position = 24; fire when stationary.\n"), std::string::npos);
  s->m_BottleClosureOption = 3;
  text = ReportOf(*s);
  EXPECT_NE(text.find("    Close when stationary.\n    Time to hold in pressure window: 10 [minutes].\n"
                      "    Pressure window size: 10 [db].\n    Minimum change between bottles: 10 [db].\n"
                      "    Enable pressure for first bottle: 500 [db].\n"),
            std::string::npos);
  s->m_BottleClosureOption = 4;
  EXPECT_NE(ReportOf(*s).find("    Close on elapsed time; record CTD data.\n"), std::string::npos);
  // m_FireAt has no unit of its own: the 300 printed as a pressure under closure option 0 is read
  // as minutes under option 4. Changing the option without changing the values therefore changes
  // their meaning.
  EXPECT_NE(ReportOf(*s).find("        Sequence# 1: position = 1; fire at elapsed time 300 [minutes].\n"),
            std::string::npos);
}

TEST_F(Settings, TheConsistencyCheck) {
  // `bits` is the complete expected result, not just a bit that must be present, so a case also
  // fails when the check reports something in addition.
  struct SCase {
    const char* name;
    int type;
    std::function<void(CSettings&)> set;
    unsigned bits;
  };
  // The number of bottles is set to the length of the list, so the defaults after it take no part
  // in the check. The list is captured by value because the returned function is called after this
  // one has ended.
  const auto values = [](std::vector<double> v) {
    return [v](CSettings& s) {
      s.m_NumberOfBottles = static_cast<int>(v.size());
      for (std::size_t i = 0; i < v.size(); ++i) s.m_Bottles[i].m_FireAt = v[i];
    };
  };
  // The closure option and the bottom bottle flag are set first and `more` runs last, so a case
  // can add to or override them. Everything is captured by copy, since the function is stored in
  // the table.
  const auto option = [](int closure, int bottom, std::function<void(CSettings&)> more) {
    return [=](CSettings& s) {
      s.m_BottleClosureOption = closure;
      s.m_BottomBottleEnabled = bottom;
      more(s);
    };
  };
  // Equal neighbours are judged differently: 100, 100 fails on a downcast but passes on an upcast,
  // and times 5, 5 pass. The bottom bottle is left out of the order: with 300, 100 on a downcast
  // the last is skipped, with 0, 300, 200 on an upcast the first.
  const std::vector<SCase> cases = {
      {"downcast 100, 100", kAFM69, option(0, 0, values({100, 100})), kDowncastPressuresMustIncrease},
      {"downcast 100, 200", kAFM69, option(0, 0, values({100, 200})), 0},
      {"upcast 100, 100", kAFM69, option(1, 0, values({100, 100})), 0},
      {"upcast 100, 200", kAFM69, option(1, 0, values({100, 200})), kUpcastPressuresMustDecrease},
      {"times 5, 5", kAFM69, option(2, 0, values({5, 5})), 0},
      {"times 5, 4", kAFM69, option(4, 0, values({5, 4})), kTimesMustIncrease},
      {"times -5, 10, 20", kAFM69, option(2, 0, values({-5, 10, 20})), kNegativeTime},
      {"upcast pressures below the surface pass", kAFM69, option(1, 0, values({-1, -2})), 0},
      {"downcast bottom bottle, two bottles", kAFM69, option(0, 1, values({300, 100})), 0},
      {"upcast bottom bottle 0, 300, 200", kAFM69, option(1, 1, values({0, 300, 200})), 0},
      {"upcast bottom bottle 0, 200, 300", kAFM69, option(1, 1, values({0, 200, 300})), kUpcastPressuresMustDecrease},
      {"bottom window 30", kAFM69,
       option(1, 1, [](CSettings& s) { s.m_BottomPressureWindow = 30; }), kBottomWindowRange},
      {"bottom time 0.5", kAFM69,
       option(0, 1, [](CSettings& s) {
         s.m_StationaryTimeOnBottom = 0.5;
         // The shared setup gives falling values, which a downcast would refuse as well. Rising
         // values from 0 to 23 leave the stationary time of 0.5 as the one thing to report.
         for (int i = 0; i < 24; ++i) s.m_Bottles[static_cast<std::size_t>(i)].m_FireAt = i;
       }),
       kBottomTimeRange},
      {"upcast pressure 0", kAFM69, option(1, 0, [](CSettings& s) { s.m_PressureToEnableBottomBottle = 0; }),
       kPressureToEnableRange},
      {"upcast decrease 101", kAFM69, option(1, 0, [](CSettings& s) { s.m_PressureDecreaseToDetermineUpcast = 101; }),
       kPressureDecreaseRange},
      {"hold time 0.5", kAFM69, option(3, 0, [](CSettings& s) { s.m_TimeToHoldInPressureWindow = 0.5; }),
       kHoldTimeRange},
      {"minimum change 0", kAFM69, option(3, 0, [](CSettings& s) { s.m_MinimumChangeBetweenBottles = 0; }), 0},
      {"window 0 and first 7000", kAFM69, option(3, 0, [](CSettings& s) {
         // Two settings are out of range at once, and both bits have to appear in the result: the
         // check does not stop at the first finding.
         s.m_PressureWindowSize = 0;
         s.m_EnablePressureForFirstBottle = 7000;
       }),
       kPressureWindowRange | kFirstBottlePressureRange},
      {"same positions", kAFM69, [](CSettings& s) { s.m_Bottles[5].m_Position = 2; }, kSamePositions},
      {"seven bottles on a Sipper", kSipper69, [](CSettings& s) { s.m_NumberOfBottles = 7; },
       kTooManyBottles | kPositionOutOfRange},
      {"seven bottles on a Sipper, one doubled", kSipper69,
       [](CSettings& s) {
         s.m_NumberOfBottles = 7;
         // The seventh bottle has position 6 by default, outside the Sipper's 0 to 5, which gives
         // the out-of-range bit in the case before. Moving it to 0 puts it in range but doubles
         // bottle 0, so the other bit takes its place.
         s.m_Bottles[6].m_Position = 0;
       },
       kTooManyBottles | kSamePositions},
      {"position 25 on an AFM", kAFM69, [](CSettings& s) { s.m_Bottles[0].m_Position = 24; }, kPositionOutOfRange},
      {"position 0 in a file", kAFM69, [](CSettings& s) { s.m_Bottles[0].m_Position = -1; }, kPositionOutOfRange},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<CSettings> s = Make(c.type);
    // The values fall from 24 to 1 and are set before the case makes its own change. Writing 24 of
    // them is within the array for a Sipper too, whose count of 6 decides how many are looked at.
    for (int i = 0; i < 24; ++i) s->m_Bottles[static_cast<std::size_t>(i)].m_FireAt = 24 - i;  // a sound upcast
    c.set(*s);
    EXPECT_EQ(s->CheckConsistency(), c.bits);
  }
  const std::unique_ptr<CSettings> s = Make(kAFM69);
  // The wording depends on the object as well as on the bit: the same bit speaks of the upcast or
  // of the bottom bottle according to the flag, and the ranges for bottles and positions use the
  // maximum of the type.
  EXPECT_EQ(s->ConsistencyMessage(kPressureToEnableRange), "Pressure to enable upcast range is 1 - 12000 decibars.");
  s->m_BottomBottleEnabled = 1;
  EXPECT_EQ(s->ConsistencyMessage(kPressureToEnableRange),
            "Pressure to enable bottom bottle range is 1 - 12000 decibars.");
  EXPECT_EQ(s->ConsistencyMessage(kTooManyBottles), "Number of bottles range is 1 - 24.");
  EXPECT_EQ(Make(kSipper72)->ConsistencyMessage(kPositionOutOfRange), "Bottle position range is 1 - 6.");
  EXPECT_EQ(s->ConsistencyMessage(kHoldTimeRange), "Time to hold in pressure window range is 1 - 60 minutes.");
  // A message belongs to one bit. 3 has two bits set, so it gives an empty text, and a caller with
  // several findings has to ask for each bit in turn.
  EXPECT_EQ(s->ConsistencyMessage(3), "");

  // A NaN and a value too large for a double read from a file: they open
  // (so that the user can mend them) and the check refuses them.
  for (const char* value : {"nan", "1e999"}) {
    SCOPED_TRACE(value);
    const std::unique_ptr<CSettings> written = Make(kAFM72plus);
    written->m_BottleClosureOption = 2;
    const std::string path = (SandboxDir() / "value.psa").string();
    ASSERT_TRUE(WriteSettingsFile(*written, path));
    std::string text = ReadFile(path);
    // rfind finds the last bottle, index 23, and 8 is the length of the start tag, so `at` is
    // where the number begins. The replacement runs up to the end tag.
    const std::size_t at = text.rfind("<FireAt>") + 8;
    text.replace(at, text.find("</FireAt>", at) - at, value);
    const std::unique_ptr<CSettings> read = ReadText("value.psa", text);
    ASSERT_NE(read, nullptr);
    // \"nan\" reads as a NaN and \"1e999\" overflows to infinity, and isfinite is false for both.
    // A NaN makes every ordering comparison false, so order checks alone cannot be relied on to
    // catch it.
    EXPECT_FALSE(std::isfinite(read->m_Bottles[23].m_FireAt));
    EXPECT_EQ(read->CheckConsistency(), kFireValueNotANumber);
    read->m_SetupFilePath = (SandboxDir() / "value.psa").string();
    // IsSettingsModified compares with the file named by m_SetupFilePath, which ReadText has just
    // overwritten with the edited text. Since a NaN is not equal to itself under ==, the
    // comparison must treat two of them as the same, or the settings would count as modified for
    // ever.
    EXPECT_FALSE(IsSettingsModified(*read)) << "a NaN read back is the same value";
  }
}


TEST_F(Settings, OlderSettingsFilesConvertIntoEachFamily) {
  struct SCase {
    const char* instrument;
    const char* sampler;
    int type;
    int baud, uploadBaud, realTime, dataBits;
    char parity;
    int firmware, uploadOption, headerCtd, headerFM, battery, bottles;
  };
  // The device words are matched without regard to case, and the Holdfast is recognised by its
  // instrument alone. Where a type does not keep a setting, the expected value is its default and
  // not the file's: the Sipper rows show battery 2 and the Holdfast row a real-time rate of 9600.
  const SCase cases[] = {
      {"TWL72", "AFM", kAFM72, 9600, 19200, 4800, 7, 'O', 0, 3, 2, 1, 0, 24},
      {"TWL69", "TWL96", kSipper69, 9600, 19200, 4800, 7, 'O', 1, 3, 2, 1, 2, 6},
      {"twl69plus", "afm", kAFM69plus, 9600, 9600, 4800, 8, 'N', 1, 3, 2, 1, 0, 24},
      {"TWL91", "AFM", kAFM91, 9600, 9600, 4800, 7, 'O', 1, 0, 0, 1, 0, 24},
      {"AFMonly", "TWL96", kSipperNoCTD, 4800, 4800, 4800, 7, 'E', 1, 0, 0, 1, 2, 6},
      {"TWL67plus V2", "anything", kHoldfast2plus, 9600, 9600, 9600, 8, 'N', 0, 3, 2, 0, 0, 24},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.instrument);
    const fs::path path = WriteFile(SandboxDir() / "old.ini", Joined(OldLines(c.instrument, c.sampler)));
    std::vector<std::string> lines;
    // The conversion has a fixed order: read the lines, find the type from them, create an object
    // of that type, then import the same lines into it. ASSERT stops the test when a step fails,
    // as the next one needs its result.
    ASSERT_EQ(ReadOldSettingsFile(path.string(), &lines), kOldFileRead);
    ASSERT_EQ(OldSettingsConfigurationType(lines), c.type);
    const std::unique_ptr<CSettings> s = Make(c.type);
    ASSERT_EQ(s->ImportOldIni(lines), 1);
    EXPECT_EQ(s->m_BaudRate, c.baud);
    EXPECT_EQ(s->m_UploadBaudRate, c.uploadBaud);
    EXPECT_EQ(s->m_RealTimeBaudRate, c.realTime);
    EXPECT_EQ(s->m_DataBits, c.dataBits);
    EXPECT_EQ(s->m_Parity, c.parity);
    EXPECT_EQ(s->m_FirmwareVersion, c.firmware);
    EXPECT_EQ(s->m_UploadOption, c.uploadOption);
    EXPECT_EQ(s->m_HeaderOptionCTD, c.headerCtd);
    EXPECT_EQ(s->m_HeaderOptionFM, c.headerFM);
    EXPECT_EQ(s->m_BatteryType, c.battery);
    EXPECT_EQ(s->m_NumberOfBottles, c.bottles) << "a count of 0 gives the maximum";
    // A sampler without a CTD cannot close by pressure, so it keeps closure option 2 and no bottom
    // bottle whatever the old file says.
    EXPECT_EQ(s->m_BottleClosureOption, c.type == kSipperNoCTD ? 2 : 1);
    EXPECT_EQ(s->m_BottomBottleEnabled, c.type == kSipperNoCTD ? 0 : 1) << "#TRUE# reads as a flag";
    EXPECT_EQ(s->m_HeaderForm.GetPrompt(0), std::string("Ship:"));
    EXPECT_EQ(s->m_HeaderForm.GetPrompt(2), std::string("Operator:"));
    EXPECT_EQ(s->m_Bottles[1].m_Position, 1);
    EXPECT_EQ(s->m_Bottles[1].m_FireAt, 990.5);
  }
  // The words name no type; the XML instruments had no such files.
  EXPECT_EQ(OldSettingsConfigurationType(OldLines("TWL69", "Carousel")), -1);
  EXPECT_EQ(OldSettingsConfigurationType(OldLines("TWL99", "AFM")), -1);
  // ImportOldIni gives 0 for a type that has no older format, even when the lines themselves are
  // valid for another type.
  EXPECT_EQ(Make(kAFM69plusV2)->ImportOldIni(OldLines("TWL69", "AFM")), 0);
  EXPECT_EQ(Make(kSipper72plus)->ImportOldIni(OldLines("TWL69", "AFM")), 0);
}

TEST_F(Settings, OlderSettingsFilesThatCannotBeConvertedAreRefused) {
  std::vector<std::string> lines;
  EXPECT_EQ(ReadOldSettingsFile((SandboxDir() / "none.ini").string(), &lines), kOldFileCannotBeOpened);
  std::vector<std::string> old = OldLines("TWL72", "AFM");
  // A valid file has exactly 104 lines. This leaves 103; the two lines added below bring it to
  // 105, so both sides of the limit are tried.
  old.pop_back();
  EXPECT_EQ(ReadOldSettingsFile(WriteFile(SandboxDir() / "103.ini", Joined(old)).string(), &lines), kOldFileNotValid);
  old.push_back("#TRUE#\r\n");
  old.push_back("extra\r\n");
  EXPECT_EQ(ReadOldSettingsFile(WriteFile(SandboxDir() / "105.ini", Joined(old)).string(), &lines), kOldFileNotValid);
  // The import counts the lines itself and does not depend on ReadOldSettingsFile having refused
  // them, since it can be called with lines from elsewhere.
  EXPECT_EQ(Make(kAFM72)->ImportOldIni(old), 0) << "105 lines";
  // A line too long for its field is refused, never cut into the next value.
  old = OldLines("TWL72", "AFM");
  // Index 4 is the fifth line, which is the number the log message gives. The path has 6 + 300 + 4
  // = 310 characters against a limit of 259.
  old[4] = "/data/" + std::string(300, 'c') + ".con\r\n";
  EXPECT_EQ(ReadOldSettingsFile(WriteFile(SandboxDir() / "long.ini", Joined(old)).string(), &lines), kOldFileNotValid);
  EXPECT_NE(Log().find("long.ini' is not valid: line 5 is longer than 259 characters."), std::string::npos) << Log();
  // A number that is not one, and a choice without any flag set.
  old = OldLines("TWL72", "AFM");
  old[2] = "fast\r\n";
  EXPECT_EQ(Make(kAFM72)->ImportOldIni(old), 0);
  old = OldLines("TWL72", "AFM");
  // The closure option is stored as a group of flags on separate lines. Clearing the one that is
  // set leaves no choice, which is refused instead of being replaced by a default.
  old[42] = "#FALSE#\r\n";
  EXPECT_EQ(Make(kAFM72)->ImportOldIni(old), 0) << "no closure option";
  EXPECT_EQ(Make(kAFMNoCTD)->ImportOldIni(old), 1) << "no closure option is read without a CTD";
  old = OldLines("TWL72", "AFM");
  // The battery is a group of flags too. A missing choice matters just to types that keep a
  // battery, so the same lines fail for the AFM and convert for the Sipper.
  old[101] = "#FALSE#\r\n";
  EXPECT_EQ(Make(kAFM72)->ImportOldIni(old), 0) << "no battery";
  EXPECT_EQ(Make(kSipper72)->ImportOldIni(old), 1) << "a Sipper has none";
}

TEST_F(Settings, ATwl72plusBlockSizeSurvivesAndTheSettingsAreNotModified) {
  const std::unique_ptr<CSettings> s = Make(kAFM72plus);
  s->m_UploadBlockSize = 5000;
  s->m_SetupFilePath = (SandboxDir() / "plus.psa").string();
  ASSERT_TRUE(WriteSettingsFile(*s, s->m_SetupFilePath));
  const std::unique_ptr<CSettings> read = ReadSettingsFile(s->m_SetupFilePath);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->m_UploadBlockSize, 5000);
  // The saved file is found through this path, so it has to be set before IsSettingsModified is
  // asked.
  read->m_SetupFilePath = s->m_SetupFilePath;
  EXPECT_FALSE(IsSettingsModified(*read));
  read->m_UploadBlockSize = 4000;
  EXPECT_TRUE(IsSettingsModified(*read));
  read->m_SetupFilePath = (SandboxDir() / "missing.psa").string();
  // The block size goes back to the saved 5000, so the missing file is the one reason left for the
  // settings to count as modified.
  read->m_UploadBlockSize = 5000;
  EXPECT_TRUE(IsSettingsModified(*read)) << "a file that cannot be read";
  // A file older than 2.1.3 counts as modified.
  std::string text = ReadFile(s->m_SetupFilePath);
  text.replace(text.find("2.1.4"), 5, "2.1.2");
  read->m_SetupFilePath = WriteFile(SandboxDir() / "old.psa", text).string();
  EXPECT_TRUE(IsSettingsModified(*read));
}

TEST_F(Settings, AFailedWriteLeavesTheEarlierFileAsItWas) {
  const std::unique_ptr<CSettings> s = Make(kAFM72);
  const fs::path folder = SandboxDir() / "setups";
  fs::create_directory(folder);
  const fs::path path = folder / "setup.psa";
  ASSERT_TRUE(WriteSettingsFile(*s, path.string()));
  const std::string earlier = ReadFile(path);
  // The second write must have different content, or an overwritten file could not be told from
  // one left alone.
  s->m_BaudRate = 1200;
  // Root is not bound by folder permissions, so the write would succeed and this part is skipped
  // for it.
  if (geteuid() != 0) {
    // A folder that takes no new file.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(WriteSettingsFile(*s, path.string()));
    // The permissions are restored at once. Otherwise the next write would fail for this reason
    // too, without ever reaching the size limit it is meant to test.
    fs::permissions(folder, fs::perms::owner_all);
  }
  // A write that fails part way (the file size limit, which binds root too).
  struct sigaction ignore {}, before {};
  // Going over the file size limit raises SIGXFSZ, which by default ends the process. With the
  // signal ignored, the write call returns an error instead, and the writer has to notice it.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &before);
  rlimit limit{}, saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  limit = saved;
  // Just the soft limit is lowered, to 512 bytes, less than a setup file of 24 bottles needs. The
  // hard limit is copied unchanged, so the process may raise the soft one again without special
  // rights.
  limit.rlim_cur = 512;
  setrlimit(RLIMIT_FSIZE, &limit);
  // The result is kept and checked after the limit and the signal handler are restored. The limit
  // applies to the whole process, so the log and the test's own output to a file would be cut off
  // as well.
  const bool written = WriteSettingsFile(*s, path.string());
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &before, nullptr);
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadFile(path), earlier);
  std::vector<std::string> names;
  // The listing must hold the setup file and nothing else, which shows that a failed write also
  // removes whatever it had begun.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"setup.psa"}) << "no temporary file is left";
  // A folder that is a file.
  EXPECT_FALSE(WriteSettingsFile(*s, (WriteFile(SandboxDir() / "file", "x") / "setup.psa").string()));
}

}  // namespace
