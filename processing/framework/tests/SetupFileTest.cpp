/*
 * Saves and loads program setup files, both the XML form and the older binary one, and checks the
 * fields, the remembered path and the exact message boxes. Most tests work on a module object made
 * in the test program; FillSetup gives it values to save, and OldSetup builds the bytes of a
 * binary file. One test loads a module library through COM and goes through its interface, and the
 * last selects an instrument configuration. Plain file names and SandboxDir() paths mean the same
 * files here, so the working directory has to be the sandbox.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/Com.h"
#include "platform/config/CTDImportExport.h"
#include "platform/os/MessageBox.h"
#include "platform/testing/Sandbox.h"
#include "processing/framework/IStepdeck.h"
#include "processing/framework/ModuleKinds.h"
#include "processing/framework/tests/module/TestModuleClass.h"
#include "processing/framework/Stepdeck.h"
#include "processing/framework/tests/KindStepdeck.h"
#include "processing/framework/tests/SetupBytes.h"

namespace {

using tw::testing::ReadFile;
using tw::testing::SandboxDir;
using tw::testing::WriteFile;

using stepdecktest::Boxes;
using stepdecktest::CKindStepdeck;

// The path and one file name hold &, <, > and quotes, which XML must escape, so a round trip
// through a file also tests the escaping.
void FillSetup(CStepdeckPsu& psu) {
  psu.m_InstrumentPath = "/data/ctd & co/<deck>.xmlcon";
  psu.m_InstrumentMatch = 1;
  psu.m_InputDir = "/data/in";
  psu.m_InputFileArray = std::vector<std::string>{"Cast1.hex", "cast \"2\".hex"};
  psu.m_OutputDir = "/data/out";
  psu.m_NameAppend = "_a";
  psu.m_OutputFile = "";
  psu.m_LastProcessed = 1;
}

using stepdecktest::Bytes;

// Version, name and file setup of an old file; kinds 6, 7, 12 with the configuration.
Bytes OldSetup(const char* name, bool configuration) {
  // Numbers are stored low byte first and each string follows a length byte: i32(1) gives 01 00 00
  // 00, and "A.hex" is 05 and its five letters.
  Bytes f;
  f.i32(1).str(name);
  // These two fields stand between the name and the input folder. The flag must suit the kind that
  // reads the file, or each later field is read from the wrong place.
  if (configuration) f.str("/cfg/deck.con").i32(1);
  // The count 2 must match the number of names after it. The closing 1 is loaded as
  // m_LastProcessed.
  f.str("/old/in").u16(2).str("A.hex").str("b.hex").str("/old/out").str("_x").str("").i32(1);
  return f;
}

TEST(SetupFile, PsaRoundTripsWithKeysInOrderAndConfigurationOnlyWhereTaken) {
  CKindStepdeck deck(6);
  FillSetup(*deck.m_pPsu);
  Boxes boxes;
  ASSERT_EQ(deck.WritePsaFileXML("u.psa"), 1);
  EXPECT_EQ(deck.m_strSetupFilePath, "u.psa");
  EXPECT_EQ(deck.m_bSetupSaved, 1);
  const std::string text = ReadFile("u.psa");
  std::size_t at = text.find("<Data_Conversion");
  for (const char* key : {"Version value=\"7.23.1\"", "ServerName value=\"Data Conversion\"", "InstrumentPath",
                          "InstrumentMatch", "InputDir", "InputFileArray size=\"2\" GrowBy=\"-1\"", "ArrayItem",
                          "OutputDir", "NameAppend", "OutputFile", "LastProcessed value=\"1\""}) {
    // Each search starts where the last key was found, so a key written too early is not found and
    // the test fails. A missing root element leaves at as npos, which makes the first search fail
    // as well.
    const std::size_t next = text.find(key, at);
    ASSERT_NE(next, std::string::npos) << key << "\n" << text;
    at = next;
  }
  // A fresh object that FillSetup never touched, so that equal fields can only have come from the
  // file.
  CKindStepdeck back(6);
  ASSERT_EQ(back.ReadPsuFile("u.psa", 1), 1);
  EXPECT_TRUE(back.m_pPsu->FileSetupEquals(*deck.m_pPsu));
  EXPECT_EQ(back.m_pPsu->m_LastProcessed, 1);
  EXPECT_EQ(back.m_bSetupSaved, 1);
  EXPECT_TRUE(back.IsPsaFile());
  // A module without a configuration writes neither configuration key.
  CKindStepdeck plain(3);
  FillSetup(*plain.m_pPsu);
  // The upper-case extension must still count as a .psa file in IsPsaFile below.
  ASSERT_EQ(plain.WritePsaFileXML("p.PSA"), 1);
  EXPECT_EQ(ReadFile("p.PSA").find("Instrument"), std::string::npos);
  EXPECT_TRUE(plain.IsPsaFile());
  EXPECT_TRUE(boxes.shown.empty());
}

TEST(SetupFile, ASaveNeverWritesIntoTheFileThatWasThere) {
  // The new setup is completed beside the old one and renamed over it, so a
  // save that fails half-way cannot damage the old file: a second name of the
  // old file still holds the old bytes after the save.
  CKindStepdeck deck(6);
  FillSetup(*deck.m_pPsu);
  ASSERT_EQ(deck.WritePsaFileXML("keep.psa"), 1);
  const std::string before = ReadFile("keep.psa");
  // A hard link is a second name for the same file, not a copy. Writing into keep.psa in place
  // would change old-name.psa too; renaming a new file over keep.psa leaves the old bytes under
  // the other name.
  ASSERT_EQ(::link("keep.psa", "old-name.psa"), 0);
  // Something has to change, or the old and the new file would hold the same bytes and the
  // comparison below would show nothing.
  deck.m_pPsu->m_LastProcessed = 7;
  ASSERT_EQ(deck.WritePsaFileXML("keep.psa"), 1);
  EXPECT_EQ(ReadFile("old-name.psa"), before);
  EXPECT_NE(ReadFile("keep.psa"), before);
  int files = 0;  // nothing half-written is left beside them
  // Adds 1 for each regular file. keep.psa and old-name.psa make 2; a temporary file left behind
  // would make 3.
  for (const auto& entry : std::filesystem::directory_iterator(".")) files += entry.is_regular_file();
  EXPECT_EQ(files, 2);
}

TEST(SetupFile, MissingKeysKeepTheirValuesAndForeignOrBrokenFilesAreRefused) {
  CKindStepdeck deck(2);
  FillSetup(*deck.m_pPsu);
  ASSERT_EQ(deck.WritePsaFileXML("t.psa"), 1);
  std::string text = ReadFile("t.psa");
  const std::size_t last = text.find("<LastProcessed");
  // Takes out the whole line with its line break: with the element at 100 and the break at 130, 31
  // characters go.
  text.erase(last, text.find('\n', last) + 1 - last);
  WriteFile("nolast.psa", text);
  Boxes boxes;
  CKindStepdeck back(2);
  // Differs from the 1 that FillSetup saved, so a 4 after the load is the value kept from before.
  back.m_pPsu->m_LastProcessed = 4;
  // A missing element does not fail the load: it returns 1 with the other fields taken, names the
  // element in a box and marks the setup as unsaved.
  EXPECT_EQ(back.ReadPsaFileXML("nolast.psa", 1), 1);
  EXPECT_EQ(back.m_pPsu->m_LastProcessed, 4);
  EXPECT_EQ(back.m_pPsu->m_InputDir, "/data/in");
  EXPECT_EQ(back.m_bSetupSaved, 0) << "closing offers to save";
  EXPECT_EQ(back.GetXMLErrorText(), "LastProcessed");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0], "Program Setup File Serialization Error|1 errors occurred when reading the file\n\n"
                            "nolast.psa.\n\nMissing or bad elements:\n\nLastProcessed.\n\nThese have been replaced by "
                            "default values.");

  // Another module's file, one of no module, and XML that does not parse.
  CKindStepdeck unitize(6);
  ASSERT_EQ(unitize.WritePsaFileXML("u.psa"), 1);
  WriteFile("odd.psa", "<?xml version=\"1.0\"?>\n<Nothing><Version value=\"1\"/></Nothing>\n");
  WriteFile("bad.psa", "<?xml version=\"1.0\"?>\n<ASCII_Out>\n<InputDir value=\"x\">\n");
  boxes.shown.clear();
  // The load above left this at 0. Set to 1 again, it shows that a refused file does not touch it.
  back.m_bSetupSaved = 1;
  EXPECT_EQ(back.ReadPsuFile("u.psa", 1), 0);
  EXPECT_EQ(back.m_bSetupSaved, 1);
  EXPECT_EQ(back.m_bSetupLoadFailed, 1);
  EXPECT_EQ(back.ReadPsuFile("odd.psa", 1), 0);
  EXPECT_EQ(back.ReadPsuFile("bad.psa", 1), 0);
  // With 0 as the second argument the failure shows no box, which is why four refusals give three
  // boxes.
  EXPECT_EQ(back.ReadPsuFile("none.psa", 0), 0) << "silent at start-up";
  ASSERT_EQ(boxes.shown.size(), 3u);
  // A root element belonging to another module leads to that program's name in the message; one
  // that belongs to no module is quoted beside the expected one.
  EXPECT_EQ(boxes.shown[0], "Wrong Type of Program Setup File|u.psa is a program setup file for the Data Conversion "
                            "program.");
  EXPECT_EQ(boxes.shown[1], "Program Setup File Error|File odd.psa has root element Nothing. Expected ASCII_Out.");
  // Just the beginning is compared, as the rest depends on where and how the parser gave up.
  EXPECT_EQ(boxes.shown[2].rfind("Program Setup File Error|Error on line ", 0), 0u) << boxes.shown[2];
  EXPECT_EQ(back.m_pPsu->m_LastProcessed, 4);
}

TEST(SetupFile, HugeListSizeInAPsaNeverSizesTheList) {
  CKindStepdeck deck(2);
  FillSetup(*deck.m_pPsu);
  ASSERT_EQ(deck.WritePsaFileXML("t.psa"), 1);
  std::string text = ReadFile("t.psa");
  const std::size_t size = text.find("size=\"2\"");
  ASSERT_NE(size, std::string::npos);
  // The 8 characters replaced are size="2" itself. The new size is the largest 32-bit signed
  // number, while the file still holds two names; the list is then reported as a bad element and
  // the load goes on.
  text.replace(size, 8, "size=\"2147483647\"");
  WriteFile("huge.psa", text);
  Boxes boxes;
  CKindStepdeck back(2);
  EXPECT_EQ(back.ReadPsaFileXML("huge.psa", 1), 1);
  EXPECT_EQ(back.GetXMLErrorText(), "InputFileArray");
  EXPECT_TRUE(back.m_pPsu->m_InputFileArray.empty()) << "the list keeps its value";
}

TEST(SetupFile, OldBinaryFileIsReadAndConvertedBesideItNeverOverAnother) {
  // Bytes after the common fields do not disturb the load.
  WriteFile("x.psu", OldSetup("Data Conversion", true).b + "module fields");
  WriteFile("x.psa", "taken");
  Boxes boxes;
  CKindStepdeck deck(6);
  ASSERT_EQ(deck.ReadPsuFile("x.psu", 1), 1);
  const CStepdeckPsu& psu = *deck.m_pPsu;
  EXPECT_EQ(psu.m_InstrumentPath, "/cfg/deck.con");
  EXPECT_EQ(psu.m_InstrumentMatch, 1);
  EXPECT_EQ(psu.m_InputDir, "/old/in");
  EXPECT_EQ(psu.m_InputFileArray, (std::vector<std::string>{"A.hex", "b.hex"}));
  EXPECT_EQ(psu.m_OutputDir, "/old/out");
  EXPECT_EQ(psu.m_NameAppend, "_x");
  EXPECT_EQ(psu.m_LastProcessed, 1);
  EXPECT_EQ(ReadFile("x.psa"), "taken");
  // x.psa exists, so the converted setup goes to the first numbered name, which counts from 0.
  EXPECT_EQ(deck.m_strSetupFilePath, "x_0.psa");
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{"Program Setup File New Format|x.psu\n\thas been converted to\n"
                                                   "x_0.psa."}));
  CKindStepdeck converted(6);
  ASSERT_EQ(converted.ReadPsuFile("x_0.psa", 1), 1);
  EXPECT_TRUE(converted.m_pPsu->FileSetupEquals(psu));

  // With every name taken nothing is written, and the load still succeeds.
  WriteFile("y.psu", OldSetup("Data Conversion", true).b);
  WriteFile("y.psa", "taken");
  // With y.psa and y_0.psa to y_999.psa all taken, the search gives up instead of trying
  // y_1000.psa. The module then keeps the old file's path and shows no notice.
  for (int i = 0; i < 1000; ++i) WriteFile("y_" + std::to_string(i) + ".psa", "taken");
  boxes.shown.clear();
  CKindStepdeck full(6);
  EXPECT_EQ(full.ReadPsuFile("y.psu", 1), 1);
  EXPECT_EQ(full.m_strSetupFilePath, "y.psu");
  EXPECT_TRUE(boxes.shown.empty());

  // The bottle summary's older name is its own; wide text is converted.
  Bytes wide;
  // FF and then FFFE mark a wide string, whose own length byte 3 counts characters of two bytes
  // each. In the result 'i' and E9 keep their values as single bytes, and 4E2D, which has no
  // single-byte form, becomes '?'.
  wide.i32(1).str("Rosette Summary").str("/cfg/b.con").i32(0).u8(0xFF).u16(0xFFFE).u8(3).u16('i').u16(0xE9).u16(0x4E2D);
  wide.u16(0).str("").str("").str("").i32(0);
  WriteFile("r.psu", wide.b);
  CKindStepdeck bottle(12);
  EXPECT_EQ(bottle.ReadPsuFile("r.psu", 0), 1);
  EXPECT_EQ(bottle.m_pPsu->m_InputDir, std::string("i\xE9?"));
  EXPECT_EQ(bottle.m_strSetupFilePath, "r.psa");
  EXPECT_TRUE(boxes.shown.empty()) << "the notice is silent at start-up";
}

TEST(SetupFile, DamagedOrForeignOldFilesAreRefusedWithTheirMessages) {
  // Sound up to the input folder, so what a case adds is read from the file list's count onward.
  // In the list case the count FFFF says that a 32-bit count follows, here 2147483647, with one
  // name behind it.
  const std::string head = Bytes().i32(1).str("ASCII Out").str("/in").b;
  struct Case {
    const char* what;
    std::string bytes;
    std::string message;
  };
  // The version and the name are judged before the rest: version 0 is told as an older release,
  // and a known name of another module as that program's file. "ASCII Out" somewhere in the bytes
  // is not enough, as the case with 20 letters before it shows.
  const std::vector<Case> cases = {
      {"string of 4 GB", head + Bytes().u8(0xFF).u16(0xFFFF).i32(-16).b, "Program Setup File Serialization Error|Cannot read f.psu."},
      {"string of 60 KB", head + Bytes().u8(0xFF).u16(0xF000).b + "abc", "Program Setup File Serialization Error|Cannot read f.psu."},
      {"wide string of 2 G characters", head + Bytes().u8(0xFF).u16(0xFFFE).u8(0xFF).u16(0xFFFF).i32(0x7FFFFFFF).b,
       "Program Setup File Serialization Error|Cannot read f.psu."},
      {"list of 2 G names", head + Bytes().u16(0xFFFF).i32(0x7FFFFFFF).str("a").b,
       "Program Setup File Serialization Error|Cannot read f.psu."},
      {"short file", head, "Program Setup File Serialization Error|Cannot read f.psu."},
      {"older release", Bytes().i32(0).str("ASCII Out").b + std::string(40, '\0'),
       "Program Setup File Error|f.psu is an older version\nof the program setup file. "},
      {"no display name", std::string(20, 'z') + "ASCII Out", "Wrong Type of File|f.psu is not a program setup file."},
      {"other module", OldSetup("Derive", true).b, "Wrong Type of Program Setup File|f.psu is a program setup file for "
                                                   "the Derive program."},
  };
  for (const Case& c : cases) {
    WriteFile("f.psu", c.bytes);
    Boxes boxes;
    CKindStepdeck deck(2);
    // Several cases hold a readable "/in" before the damage, yet "kept" must survive: the fields
    // are taken over only once the common part has been read whole.
    deck.m_pPsu->m_InputDir = "kept";
    EXPECT_EQ(deck.ReadPsuFile("f.psu", 1), 0) << c.what;
    EXPECT_EQ(boxes.shown, std::vector<std::string>{c.message}) << c.what;
    EXPECT_EQ(deck.m_pPsu->m_InputDir, "kept") << c.what;
    EXPECT_FALSE(std::filesystem::exists("f.psa")) << c.what;
  }
}

TEST(SetupFile, ModuleLoadsOldAndNewSetupsThroughItsInterface) {
  // The class must be registered before CoCreateInstance can find it by its identifier.
  ASSERT_EQ(tw::com::RegisterModule(tw::testing::TestHelperPath("StepdeckTestModule.so").string()), S_OK);
  CLSID clsid = kStepdeckTestModuleClsid;
  IStepdeck* module = nullptr;
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IStepdeck, reinterpret_cast<void**>(&module)),
            S_OK);
  WriteFile("old.psu", OldSetup("ASCII Out", false).b);
  Boxes boxes;
  EXPECT_EQ(module->SetProgramSetupFile((SandboxDir() / "old.psu").c_str(), 1), 1);
  EXPECT_EQ(module->GetFileIndex(), 1);
  EXPECT_TRUE(std::filesystem::exists("old.psa"));
  // Cleared so that the 1 read back below must come from old.psa, the file converted a moment ago.
  module->SetStartFileIndex(0);
  EXPECT_EQ(module->SetProgramSetupFile("old.psa", 0), 1);
  EXPECT_EQ(module->GetFileIndex(), 1);
  // Each failure shows two boxes, first the reason and then that the program must end. The second
  // argument picks the wording of the latter: 1 blames the '/P' option, 0 the INI file.
  EXPECT_EQ(module->SetProgramSetupFile("missing.psa", 1), 0);
  EXPECT_EQ(module->SetProgramSetupFile("missing.psu", 0), 0);
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{
                             "Program Setup File New Format|" + (SandboxDir() / "old.psu").string() +
                                 "\n\thas been converted to\n" + (SandboxDir() / "old.psa").string() + ".",
                             "Program Setup File Error|Error opening file " + (SandboxDir() / "missing.psa").string() +
                                 ".\n\nThe system cannot find the file specified.",
                             "Command Line Error, '/P' Option|Must terminate the ASCII Out program.",
                             "Program Setup File Error|" + (SandboxDir() / "missing.psu").string() +
                                 " cannot be opened for reading, contact Tarnwell.",
                             "Program Setup File Error|Must terminate the ASCII Out program.\nAn invalid PSA file has "
                             "been specified in the INI file.",
                         }));
  module->Release();
}

TEST(SetupFile, ConfigurationOverrideIsSelectedThroughTheConfigurationLibrary) {
  std::unique_ptr<CCTD> ctd(CreateCTDObject(CTD_69));
  ASSERT_TRUE(WriteConFile(ctd.get(), "deck.xmlcon"));
  WriteFile("junk.xmlcon", "not a configuration");
  Boxes boxes;
  CKindStepdeck deck(6);
  // The name is given relative to the working directory but remembered as a full path. The
  // instrument type checked below shows that the file was also read, not just found.
  EXPECT_EQ(deck.GetInterface()->SetConfigurationFile("deck.xmlcon"), 1);
  EXPECT_EQ(deck.m_strConfigurationOverride, (SandboxDir() / "deck.xmlcon").string());
  EXPECT_EQ(deck.m_ConfigCTD.m_selCTD_ID, CTD_69);
  // One file exists but is no configuration, the other does not exist; each has its own message,
  // and neither replaces the override chosen before.
  EXPECT_EQ(deck.GetInterface()->SetConfigurationFile("junk.xmlcon"), 0);
  EXPECT_EQ(deck.GetInterface()->SetConfigurationFile("gone.xmlcon"), 0);
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{
                             "Command Line Error, '/C' Option|Must terminate the Data Conversion program.\njunk.xmlcon "
                             "is not a valid instrument configuration file.",
                             "Command Line Error, '/C' Option|Must terminate the Data Conversion program.\ngone.xmlcon "
                             "is not a file.",
                         }));
  EXPECT_EQ(deck.m_strConfigurationOverride, (SandboxDir() / "deck.xmlcon").string());
}

}  // namespace
