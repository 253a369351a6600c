// Portalk.ini through real files in the test's folder: the defaults' bytes
// survive a round trip, the reader's edge cases, texts holding "[" and
// "Mode=", what the normalised defaults are, and the program's messages when
// the file cannot be read or written.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "classic/portalk/config/PortalkIni.h"
#include "classic/portalk/instruments/InstrumentTypes.h"
#include "classic/portalk/main/frmPortalkSetup.h"
#include "classic/portalk/tests/PortalkFixture.h"

using namespace portalk;
using portalktest::IniPath;
using portalktest::PortalkTest;
using tw::mfc::TestDriver;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;
using tw::testing::WriteFile;

namespace {

// Stands in the first line of a written file as "6.12": the first number, a point, then the other
// two run together. The files made by hand below carry the same line.
const classic::SProgramVersion kVersion{6, 1, 2};

// Gives every known type a full, normalised record, so that a read into it shows which values the
// file changed and which it left alone. DataPath is fixed because it is among the bytes the first
// test compares.
SPortalkSettings Defaults() {
  SPortalkSettings settings;
  settings.program.DataPath = "/data/";
  // Records are stored by the type's own number, not by its place in the list; Record() looks them
  // up by the same number.
  for (const SInstrumentType& type : InstrumentTypes())
    settings.InstConfig[static_cast<std::size_t>(type.number)] = NormalisedDefault(type.defaults);
  return settings;
}

// Returns a reference into `s`, so a change goes to the settings themselves and the reference
// lives no longer than they do. The index is not checked here: `type` must be the name of a known
// type.
ConfigInfo& Record(SPortalkSettings& s, const char* type) {
  return s.InstConfig[static_cast<std::size_t>(InstrumentNumberOf(type))];
}

}  // namespace

TEST(PortalkIni, TheDefaultsWrittenReadAndWrittenAgainAreTheSameBytes) {
  const std::string path = (SandboxDir() / "Portalk.ini").string();
  const SPortalkSettings defaults = Defaults();
  ASSERT_EQ(WritePortalkIni(path, defaults, kVersion), EIniWrite::kWritten);
  const std::string bytes = ReadFile(path);
  // The written form: the version line, program keys, numbers with their
  // sign position and trailing blank, flags as words, 22 sections.
  EXPECT_EQ(bytes.rfind("Portalk Initialization 6.12\r\nLastInstType=TWL69plus\r\nMainLeft= 525 \r\nMainTop= 1195 \r\n"
                        "MainWidth= 11075 \r\nMainHeight= 7275 \r\nDataPath=/data/\r\nCycleBaud= 1 \r\n"
                        "[TWL64Interface]\r\nBaud= 19200 \r\nUpBaud= 0 \r\nParity=N\r\nDatabits= 8 \r\nComPort= 0 \r\n",
                        0),
            0u);
  EXPECT_NE(bytes.find("\r\nOptVerLessCaption= \r\n"), std::string::npos) << "a caption of one blank";
  // The search minds case: the second key begins with a small "o", and that spelling is part of
  // the file's form.
  EXPECT_NE(bytes.find("\r\nOptParityOEnabled=False\r\noptParityOValue=False\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("Header=\r\nTempSerial=-9\r\nCondSerial=-9\r\n[TWL64Modem]\r\n"), std::string::npos);
  std::size_t sections = 0, headers = 0;
  // Counting "\r\n[" finds only brackets that open a line, so one inside a value does not count.
  // The first section is counted too, as the program keys stand before it.
  for (std::size_t at = bytes.find("\r\n["); at != std::string::npos; at = bytes.find("\r\n[", at + 1)) ++sections;
  for (std::size_t at = bytes.find("Header="); at != std::string::npos; at = bytes.find("Header=", at + 1)) ++headers;
  EXPECT_EQ(sections, 22u);
  // 13 header lines for each of 22 sections, 286 in all, empty ones included.
  EXPECT_EQ(headers, 22u * 13);

  SPortalkSettings read;  // empty records: everything comes from the file
  ASSERT_EQ(ReadPortalkIni(path, read), EIniRead::kRead);
  const std::string again = (SandboxDir() / "again.ini").string();
  ASSERT_EQ(WritePortalkIni(again, read, kVersion), EIniWrite::kWritten);
  // Since `read` began empty, a key that the writer puts out and the reader passes over shows here
  // as a difference in the bytes, unless its value is the empty record's own.
  EXPECT_EQ(ReadFile(again), bytes);
  EXPECT_EQ(read.program, defaults.program);
  EXPECT_TRUE(Record(read, "TWL66plus").OptRS485Enabled);
  EXPECT_EQ(Record(read, "TWL72").BaudText, "600");
}

TEST(PortalkIni, TheDefaultsThatDisagreeWithThemselvesAreNormalisedAsTheProgramStarts) {
  // TWL 72: baud 9600 beside the baud text "600"; TWL 67: N and 8 beside the
  // options for E and 7; TWL 86: upload baud 0; TWL 71: two upload choices.
  const ConfigInfo twl72 = NormalisedDefault(InstrumentTypeOf(InstrumentNumberOf("TWL72")).defaults);
  // The baud text wins over the number beside it: 9600 with "600" becomes 600.
  EXPECT_EQ(twl72.Baud, 600);
  EXPECT_EQ(twl72.Parity, "E");
  EXPECT_EQ(twl72.Databits, 7);
  const ConfigInfo twl67 = NormalisedDefault(InstrumentTypeOf(InstrumentNumberOf("TWL67")).defaults);
  EXPECT_EQ(twl67.Baud, 9600);
  EXPECT_EQ(twl67.Parity, "E");
  EXPECT_EQ(twl67.Databits, 7);
  const ConfigInfo twl86 = NormalisedDefault(InstrumentTypeOf(InstrumentNumberOf("TWL86")).defaults);
  EXPECT_EQ(twl86.UpBaud, 0) << "left as the class gives it";
  EXPECT_EQ(twl86.UpBaudText, "9600");
  const ConfigInfo twl71 = NormalisedDefault(InstrumentTypeOf(InstrumentNumberOf("TWL71")).defaults);
  EXPECT_TRUE(twl71.OptByScanRangeValue && twl71.Opt1FileValue) << "left as the class gives it";
  for (const SInstrumentType& type : InstrumentTypes()) {
    const ConfigInfo record = NormalisedDefault(type.defaults);
    EXPECT_NE(record.Parity, "O") << type.typeName;
    // ComPort counts from 0, so each type starts on COM1.
    EXPECT_EQ(record.ComPort, 0) << type.typeName;
    EXPECT_EQ(std::to_string(record.Baud), record.BaudText) << type.typeName;
  }
}

TEST(PortalkIni, TheReadersEdgeCases) {
  const std::string path = (SandboxDir() / "Portalk.ini").string();
  WriteFile(path,
            "Portalk Initialization 6.12\r\n"
            "LastInstType=TWL83\r\n"
            "CycleBaud= 0 \r\n"
            "DataPath=/data[2013]/run [a]/\r\n"
            "[Unknown]\r\n"
            "Baud= 4800 \r\n"
            "[TWL69plus]\r\n"
            "Baud=  9600  \r\n"
            "UpBaud=19200\r\n"
            "OptRS485Enabled=True\r\n"
            "Header=Ship:\r\nHeader=Mode=ctd [deep]\r\nHeader=3\r\nHeader=4\r\nHeader=5\r\nHeader=6\r\nHeader=7\r\n"
            "Header=8\r\nHeader=9\r\nHeader=10\r\nHeader=11\r\nHeader=12\r\nHeader=13\r\nHeader=14\r\n"
            "TempSerial=12[3]\r\n"
            "[TWL81]\r\n"
            "Header=only\r\n");
  SPortalkSettings settings = Defaults();
  // Copied before the read changes `settings`: it is the measure for records the file does not
  // name, and the start of the second read below.
  const SPortalkSettings defaults = settings;
  ASSERT_EQ(ReadPortalkIni(path, settings), EIniRead::kRead);
  EXPECT_EQ(settings.program.LastInstType, "TWL83");
  EXPECT_EQ(settings.program.CycleBaud, 0);
  EXPECT_EQ(settings.program.DataPath, "/data[2013]/run [a]/");
  EXPECT_EQ(settings.program.MainLeft, 525) << "a missing key keeps its default";
  EXPECT_EQ(Record(settings, "TWL64Interface").Baud, 4800) << "a section of no type is the first type's";
  const ConfigInfo& p = Record(settings, "TWL69plus");
  EXPECT_EQ(p.Baud, 9600);
  EXPECT_EQ(p.BaudText, "9600") << "the baud text has no blanks";
  EXPECT_EQ(p.UpBaudText, "19200");
  EXPECT_TRUE(p.OptRS485Enabled);
  EXPECT_EQ(p.Mode, "PROFILE") << "a prompt holding Mode= is a prompt";
  EXPECT_EQ(p.Header[1], "Mode=ctd [deep]");
  EXPECT_EQ(p.Header[11], "12");
  // Of the 14 header lines, "1" to "12" would be slots 0 to 11; the lines "13" and "14" are
  // dropped, and slot 12 keeps its empty default.
  EXPECT_EQ(p.Header[12], "") << "12 header lines are kept";
  EXPECT_EQ(p.TempSerial, "12[3]");
  EXPECT_EQ(p.FormCaption, "TWL 69plus Configuration Options") << "missing keys keep their defaults";
  EXPECT_EQ(Record(settings, "TWL81").Header[0], "only") << "each section counts its own header lines";
  // The cast is there only because Record() takes a reference that is not const. `defaults` is
  // itself const, so nothing may be written through it.
  EXPECT_EQ(Record(settings, "TWL91"), Record(const_cast<SPortalkSettings&>(defaults), "TWL91"));

  // Written and read back, the texts with "[" and "Mode=" are as they were.
  ASSERT_EQ(WritePortalkIni(path, settings, kVersion), EIniWrite::kWritten);
  SPortalkSettings again = defaults;
  ASSERT_EQ(ReadPortalkIni(path, again), EIniRead::kRead);
  // Comparing the two as file text covers every section at once.
  EXPECT_EQ(PortalkIniText(again, kVersion), PortalkIniText(settings, kVersion));
  EXPECT_EQ(again.program, settings.program);
}

TEST(PortalkIni, AValueThatCannotBeConvertedFailsTheReadKeepingWhatCameBefore) {
  struct Case {
    // One bad value each: an empty number, a number with a letter after it, a word for a number, a
    // number refused for ComPort, and a flag that is neither True nor False.
    const char* line;
  } cases[] = {{"CycleBaud=\r\n"}, {"MainLeft=12x\r\n"}, {"[TWL69]\r\nDatabits=eight\r\n"},
               {"[TWL69]\r\nComPort= 300 \r\n"}, {"[TWL69]\r\nOptRS232Value=Maybe\r\n"}};
  for (const Case& c : cases) {
    const std::string path = (SandboxDir() / "Portalk.ini").string();
    WriteFile(path, std::string("Portalk Initialization 6.12\r\nLastInstType=TWL91\r\n") + c.line + "MainTop= 5 \r\n");
    SPortalkSettings settings = Defaults();
    EXPECT_EQ(ReadPortalkIni(path, settings), EIniRead::kFailed) << c.line;
    // The reader fills the caller's settings as it goes and does not undo them on failure, so they
    // are then part file, part earlier values. A caller that wants plain defaults has to set them
    // again.
    EXPECT_EQ(settings.program.LastInstType, "TWL91") << c.line;
    EXPECT_EQ(settings.program.MainTop, 1195) << "nothing after the failure is read";
  }
  SPortalkSettings settings;
  // No file is a result of its own, apart from a file that fails: the program starts quietly on
  // the first and shows a message and the setup on the second.
  EXPECT_EQ(ReadPortalkIni((SandboxDir() / "none.ini").string(), settings), EIniRead::kMissing);
}

TEST_F(PortalkTest, FirstStartWritesTheDefaultRecords) {
  // The test puts no file in the folder first. A box or dialog nobody expected would fail the test
  // through the fixture's onUnexpected.
  ASSERT_TRUE(Start());
  const std::string bytes = ReadFile(IniPath());
  EXPECT_NE(bytes.find("[TWL69plus]\r\nBaud= 9600 \r\nUpBaud= 9600 \r\nParity=N\r\nDatabits= 8 \r\n"), std::string::npos);
  // The text matches only a Baud of 0 with UpBaud after it. An UpBaud of 0 is followed by Parity
  // and is allowed, as in the TWL64Interface defaults.
  EXPECT_EQ(bytes.find("Baud= 0 \r\nUpBaud"), std::string::npos) << "no empty record is written";
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(PortalkTest, AFileThatCannotBeReadGivesTheMessageAndTheFirstRunSetup) {
  WriteFile(IniPath(), "Portalk Initialization 6.12\r\nLastInstType=TWL83\r\nCycleBaud=\r\n");
  // Answers are set up before Start(), because the box and the dialog come up while it is still
  // running.
  driver.AnswerBox("", "Error reading " + IniPath() + ".\r\n Initializing to defaults.", IDOK);
  driver.OnDialog("Portalk Setup", [&](HWND setup) {
    // The file's TWL83 was read before the failure, yet the setup offers the first type: what a
    // failed read left behind is not used.
    EXPECT_EQ(TestDriver::Text(setup, frmPortalkSetup::kType), "TWL64Interface");
    EXPECT_EQ(TestDriver::Text(setup, frmPortalkSetup::kPort), "1");
    EXPECT_EQ(TestDriver::Text(setup, frmPortalkSetup::kText), frmPortalkSetup::kExplanation);
    EXPECT_TRUE(driver.SelectCombo(setup, frmPortalkSetup::kType, "TWL89"));
    // The list shows port numbers from 1, while ComPort and SetPortDevice count from 0: "3" here
    // is 2 in both.
    EXPECT_TRUE(driver.SelectCombo(setup, frmPortalkSetup::kPort, "3"));
    EXPECT_TRUE(driver.Click(setup, IDOK));
  });
  driver.AnswerBox("", "Com port 3 is not available", IDOK);
  tw::serial::SetPortDevice(2, "");
  ASSERT_TRUE(Start());
  EXPECT_EQ(frame->CurInstrument->InstrType(), "TWL89");
  EXPECT_EQ(frame->CurConfig().ComPort, 2);
  SPortalkSettings written;
  // Read into empty settings, so the values checked next can only come from the file the program
  // wrote.
  ASSERT_EQ(ReadPortalkIni(IniPath(), written), EIniRead::kRead);
  EXPECT_EQ(written.program.LastInstType, "TWL89");
  EXPECT_EQ(Record(written, "TWL89").ComPort, 2);
  // The fixture's TearDown clears port 0 only, so this test clears the port it set.
  tw::serial::ClearPortDevice(2);
}

TEST_F(PortalkTest, ClosingTheFirstRunSetupEndsTheProgram) {
  WriteFile(IniPath(), "Portalk Initialization 6.12\r\nMainLeft=left\r\n");
  driver.AnswerBox("", "Error reading *", IDOK);
  // Its close box: the program ends.
  driver.OnDialog("Portalk Setup", [&](HWND setup) { ::SendMessage(setup, WM_CLOSE, 0, 0); });
  // Load() gives false when the setup is closed without a choice, and Start() passes that on.
  EXPECT_FALSE(Start());
}

TEST_F(PortalkTest, AFailedSaveSaysSoAndKeepsTheOldFile) {
  ASSERT_TRUE(Start());
  const std::string before = ReadFile(IniPath());
  ASSERT_FALSE(before.empty());
  // Makes the settings differ from the file; otherwise a save that went through would leave the
  // same bytes and the comparison below would prove nothing.
  frame->Program().LastInstType = "TWL81";
  // A full disk: no byte may be written.
  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit tiny = old;
  // Files may grow to 100 bytes, far less than the settings need, so the write fails partway. Only
  // the soft limit is lowered, which lets the process raise it again afterwards.
  tiny.rlim_cur = 100;
  // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
  // ignored, the write returns an error that the program can report.
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &tiny);
  driver.AnswerBox("", "Error saving" + IniPath(), IDOK);
  frame->SaveIniFile();
  // The limit holds for the whole process, so it is lifted before anything else writes a file.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  // The old file must be whole, neither emptied nor cut at the limit.
  EXPECT_EQ(ReadFile(IniPath()), before);
  // The folder gone: the file cannot even be made.
  const std::filesystem::path folder = std::filesystem::path(IniPath()).parent_path();
  const std::filesystem::path aside = SandboxDir() / "aside";
  // Moved, not deleted, so that the old file can be compared once the folder is back.
  std::filesystem::rename(folder, aside);
  driver.AnswerBox("", "Can't open the initialization file!", IDOK);
  frame->SaveIniFile();
  std::filesystem::rename(aside, folder);
  EXPECT_EQ(ReadFile(IniPath()), before);
  // Exactly one box for each failed save, in the order they were made.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Error saving" + IniPath(), "Can't open the initialization file!"}));
}
