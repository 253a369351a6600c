// The program setup file: its layout byte for byte, reading it back, the
// keys that a file may lack, broken files, start-up and saving.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupManager.h"
#include "platform/config/CTD.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"

namespace CV2004 {
namespace {

namespace fs = std::filesystem;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;
using tw::testing::WriteFile;

// A program around the manager that never pauses and keeps its settings
// file in the sandbox.
class CTestHost : public CProgramSetupHost {
 public:
  std::string GetIniFilePath() override { return (SandboxDir() / "Castview.ini").string(); }
  std::string GetProgramFolder() override { return (SandboxDir() / "program/").string(); }
  void Pause(DWORD) override {}
  // Counts the requests instead of showing a dialog, so a test can tell that the inputs were asked
  // for.
  void PostConfigureInputs() override { ++configureInputsPosted; }
  std::string GetCommandLinePsaPath() override { return commandLinePath; }
  int configureInputsPosted = 0;
  // Set by the test that starts with a setup on the command line; the other start-up tests leave
  // it alone and go by Castview.ini.
  std::string commandLinePath;
};

// The hub is an object without a window here, which is enough to select a configuration and take
// in the "Clients" element.
class ProgramSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hub is registered before the manager exists, because taking a setup goes through the hub
    // for the configuration and the display settings.
    SetClientManager(&m_hub);
    // Every box is taken with OK; each test reads back what was shown.
    m_driver.AnswerBox("", "", IDOK);
    ASSERT_TRUE(CProgramSetupManager::Create());
    Manager()->SetHost(&m_host);
    // A setup is taken only with an instrument configuration the hub can select.
    std::unique_ptr<CCTD> ctd(CreateCTDObject(CTD_264PLUS));
    tw::instruments::FillTypicalCalibration(*ctd);
    // WriteConFile returns 0 when it fails. A file that is missing here would show up later as
    // setups that are not applied.
    ASSERT_NE(WriteConFile(ctd.get(), ConfigurationPath().c_str()), 0);
  }
  void TearDown() override {
    // The manager goes first, while the hub is still registered; the hub, the host and the driver
    // are destroyed after TearDown.
    CProgramSetupManager::Cleanup();
    SetClientManager(nullptr);
  }
  static CProgramSetupManager* Manager() { return GetProgramSetupManager(); }
  // Gives 0 when the setup is in force, kSetupNotApplied when the file is there but cannot be
  // used, and kSetupPathNotValid when there is no such file. The path goes into the reading setup,
  // not the current one.
  LONG Open(const fs::path& path) {
    Manager()->GetReadingSetup().SetSetupFilePath(path.string());
    return Manager()->OpenPSAFile();
  }
  static std::string ConfigurationPath() { return (SandboxDir() / "ship.xmlcon").string(); }
  // A setup file whose Settings hold `settings` and the configuration, with
  // the hub's part of a default setup.
  static fs::path WriteSetup(const std::string& name, const std::string& settings) {
    // The hub's part is cut out of the stored default file, so a test spells out only the settings
    // it is about.
    const std::string golden = ReadFile(fs::path(TW_TEST_SOURCE_DIR) / "golden" / "default.psa");
    // The opening tag is searched with the blank that the writer puts before the bracket. The 10
    // added to `end` below is the length of the closing tag, which belongs to the copied piece.
    const std::size_t begin = golden.find("<Clients >"), end = golden.find("</Clients>");
    EXPECT_NE(end, std::string::npos);
    // The configuration path is added behind the given settings, since a setup without one would
    // end in kSetupNotApplied.
    return WriteFile(SandboxDir() / name, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<CastviewProgramSetup>"
                                          "<SoftwareVersion value=\"7.23.1\"/><Settings>" +
                                              settings + "<ConfigurationFilePath value=\"" + ConfigurationPath() +
                                              "\"/></Settings>" + golden.substr(begin, end + 10 - begin) +
                                              "</CastviewProgramSetup>\r\n");
  }

  tw::mfc::TestDriver m_driver;
  CClientManagerImp m_hub;
  CTestHost m_host;
};

TEST_F(ProgramSetup, ADefaultSetupIsWrittenByteForByteAndReadsBackEqual) {
  // The bare name leads into the sandbox: the same file is opened further down as SandboxDir() /
  // "default.psa".
  ASSERT_TRUE(Manager()->SaveCopyAs("default.psa"));
  const std::string golden = ReadFile(fs::path(TW_TEST_SOURCE_DIR) / "golden" / "default.psa");
  // Checked before the comparison, because two empty texts would also be equal.
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(ReadFile("default.psa"), golden);
  EXPECT_FALSE(Manager()->IsModified());

  // Without an instrument configuration it cannot be applied; with one it
  // reads back as it was written.
  EXPECT_EQ(Open(SandboxDir() / "default.psa"), kSetupNotApplied);
  Manager()->GetCurrentSetup().SetConfigurationFilePath(ConfigurationPath());
  ASSERT_TRUE(Manager()->SaveCopyAs("default.psa"));
  ASSERT_EQ(Open(SandboxDir() / "default.psa"), 0);
  // Starts from the defaults and gets just the two paths, so a setting that came back from the
  // file with another value shows as a difference.
  CProgramSetupData expected;
  expected.SetSetupFilePath((SandboxDir() / "default.psa").string());
  expected.SetConfigurationFilePath(ConfigurationPath());
  EXPECT_TRUE(Manager()->GetCurrentSetup() == expected);
  EXPECT_TRUE(Manager()->GetSavedSetup() == expected);
  EXPECT_TRUE(Manager()->ClientsWereRead());
  // Written again, it is the same file but for its own path.
  Manager()->GetCurrentSetup().SetSetupFilePath(kUntitledSetupFile);
  // The stored file comes from an untitled setup without a configuration, so both paths are put
  // back before the bytes are compared.
  Manager()->GetCurrentSetup().SetConfigurationFilePath("");
  ASSERT_TRUE(Manager()->SaveCopyAs("again.psa"));
  EXPECT_EQ(ReadFile("again.psa"), golden);
}

TEST_F(ProgramSetup, KeysAFileLacksTakeTheirDefaultsNotThoseOfTheFileReadBefore) {
  // The first file sets what the second lacks.
  const fs::path first = WriteSetup("first.psa",
                                    "<ArchiveData value=\"0\"/><EnablePumpControl value=\"1\"/>"
                                    "<NMEA_PC_SerialPort value=\"7\"/><NMEA_PC_BaudRate value=\"9600\"/>"
                                    "<ResetDeckUnitToState1 value=\"0\"/><DataFilePath value=\"/data/cast1.hex\"/>");
  ASSERT_EQ(Open(first), 0);
  // A reference, so after the second Open the checks below see the new values without fetching the
  // setup again.
  const CProgramSetupData& setup = Manager()->GetCurrentSetup();
  EXPECT_EQ(setup.m_bArchiveData, 0);
  EXPECT_EQ(setup.m_nNmeaPcSerialPort, 7);
  EXPECT_EQ(setup.m_strDataFilePath, "/data/cast1.hex");

  // Apart from the data path, none of the first file's options is repeated here, so a value
  // carried over would show, such as port 7 or the rate of 9600.
  const fs::path second = WriteSetup("second.psa", "<DataFilePath value=\"&lt;none selected&gt;\"/>"
                                                   "<CastviewAcqCommunications DataPort=\"49163\" StatusPort=\"49163\" "
                                                   "CommandPort=\"1\"/>");
  ASSERT_EQ(Open(second), 0);
  EXPECT_EQ(setup.m_bArchiveData, 1) << "the default, not the first file's 0";
  EXPECT_EQ(setup.m_bEnablePumpControl, 0);
  EXPECT_EQ(setup.m_nNmeaPcSerialPort, 0) << "a missing NMEA port reads as 0";
  EXPECT_EQ(setup.m_nNmeaPcBaudRate, 4800);
  EXPECT_EQ(setup.m_bResetDeckUnitToState1, 1);
  EXPECT_EQ(setup.m_strDataFilePath, "") << "the mark of no file is no file name";
  // The file gives 49163 for data and status alike and 1 for commands. The data port is kept; the
  // other two do not come back as written but as 49163 + 2 and 49163 + 1.
  EXPECT_EQ(setup.m_nAcqDataPort, 49163);
  EXPECT_EQ(setup.m_nAcqStatusPort, 49165);
  EXPECT_EQ(setup.m_nAcqCommandPort, 49164);
}

TEST_F(ProgramSetup, AnEmptyDataPathIsWrittenAsNoneSelectedAndAnEmptyConfigurationPathNotAtAll) {
  Manager()->GetCurrentSetup().SetConfigurationFilePath("");
  ASSERT_TRUE(Manager()->SaveCopyAs("a.psa"));
  std::string text = ReadFile("a.psa");
  // The mark stands escaped in the file, since a "<" may not appear inside an attribute value.
  // Reading turns it back into an empty path, as the test before this one shows.
  EXPECT_NE(text.find("<DataFilePath value=\"&lt;none selected&gt;\" />"), std::string::npos) << text;
  // The name is searched without brackets, so an element with an empty value would count as a
  // failure too.
  EXPECT_EQ(text.find("ConfigurationFilePath"), std::string::npos);
  Manager()->GetCurrentSetup().SetDataFilePath("/data/cast 7.hex");
  Manager()->GetCurrentSetup().SetConfigurationFilePath("/data/ctd.xmlcon");
  ASSERT_TRUE(Manager()->SaveCopyAs("b.psa"));
  text = ReadFile("b.psa");
  EXPECT_NE(text.find("<ConfigurationFilePath value=\"/data/ctd.xmlcon\" />"), std::string::npos);
  EXPECT_NE(text.find("<DataFilePath value=\"/data/cast 7.hex\" />"), std::string::npos);
}

TEST_F(ProgramSetup, BrokenFilesLeaveTheSavedSetupInForce) {
  ASSERT_EQ(Open(WriteSetup("good.psa", "<ArchiveData value=\"0\"/>")), 0);
  // A copy, not a reference, so that the later comparisons are with the state before the broken
  // files.
  const CProgramSetupData saved = Manager()->GetSavedSetup();
  struct Case {
    const char* name;
    std::string bytes;
    const char* caption;
    const char* text;
  };
  // The first file is sound XML with a foreign root element, the second ends before its elements
  // are closed. They fail at different stages and are told to the user under different captions.
  const Case cases[] = {
      {"wrong.psa", "<?xml version=\"1.0\"?>\r\n<DisplaySetup/>\r\n", "Castview - under construction",
       "*is not a program setup file for Castview.\nIts root element is \"DisplaySetup\".\n"
       "Expected \"CastviewProgramSetup\"."},
      {"broken.psa", "<?xml version=\"1.0\"?>\r\n<CastviewProgramSetup><Settings>\r\n", "Error parsing the XML file",
       "*Error on line *"},
  };
  for (const Case& c : cases) {
    const fs::path path = WriteFile(SandboxDir() / c.name, c.bytes);
    // Counted before each file, so that exactly one new box per file is required and an earlier
    // one is not taken for it.
    const std::size_t shown = m_driver.Boxes().size();
    EXPECT_EQ(Open(path), kSetupNotApplied) << c.name;
    ASSERT_EQ(m_driver.Boxes().size(), shown + 1) << c.name;
    const tw::os::ShownMessageBox box = m_driver.Boxes().back();
    EXPECT_EQ(box.caption, c.caption);
    const std::string text = c.text;
    // A leading star asks for a part of the text instead of the whole. "*Error on line *" searches
    // for what lies between the stars; in the first case there is no second star, find gives npos,
    // and the rest of the text is taken.
    if (text.front() == '*') {
      EXPECT_NE(box.text.find(text.substr(1, text.find('*', 1) - 1)), std::string::npos) << box.text;
    }
    // The failed read must not leak into either setup: both still equal the copy made before.
    EXPECT_TRUE(Manager()->GetCurrentSetup() == saved) << c.name;
    EXPECT_TRUE(Manager()->GetSavedSetup() == saved) << c.name;
  }
  // A file that is not there has a status of its own, apart from one that is there but cannot be
  // used.
  EXPECT_EQ(Open(SandboxDir() / "missing.psa"), kSetupPathNotValid);
}

TEST_F(ProgramSetup, StartUpCreatesTheDefaultFileThenANumberedOneForAVanishedPath) {
  // The folder in which start-up makes its default files. It depends on LOCALAPPDATA being set,
  // since getenv returns null for an unknown name.
  const fs::path folder = fs::path(std::getenv("LOCALAPPDATA")) / "Tarnwell" / "Castview";
  // OnStartup returns 1 when the program can go on and 0 when it has to stop; 0 is expected below
  // for a bad path on the command line.
  EXPECT_EQ(Manager()->OnStartup(), 1);
  EXPECT_TRUE(fs::is_regular_file(folder / "Castview.psa"));
  EXPECT_EQ(Manager()->GetCurrentSetup().m_strSetupFilePath, (folder / "Castview.psa").string());
  // The path of the new file is noted in Castview.ini, from which the next start takes it.
  EXPECT_NE(ReadFile(m_host.GetIniFilePath()).find("SetupFilePath=" + (folder / "Castview.psa").string()),
            std::string::npos);

  // Castview.ini names a file that is gone: a new default beside the first.
  WriteFile(m_host.GetIniFilePath(), "[Setup]\r\nSetupFilePath=" + (SandboxDir() / "gone.psa").string() + "\r\n");
  EXPECT_EQ(Manager()->OnStartup(), 1);
  // Castview.psa from the first start is still in the folder, so the new file takes a number
  // instead of replacing it.
  EXPECT_TRUE(fs::is_regular_file(folder / "Castview_1.psa"));
  EXPECT_EQ(Manager()->GetCurrentSetup().m_strSetupFilePath, (folder / "Castview_1.psa").string());
  ASSERT_FALSE(m_driver.Boxes().empty());
  EXPECT_EQ(m_driver.Boxes().back().text, "The path " + (SandboxDir() / "gone.psa").string() +
                                              " is not valid. A default program setup file has been created at " +
                                              (folder / "Castview_1.psa").string() + ".");
}

TEST_F(ProgramSetup, TheCommandLinesSetupIsOpenedOrRefused) {
  m_host.commandLinePath = WriteSetup("cast.psa", "<DelayWrite value=\"1\"/>").string();
  // Castview.ini plays no part here: the setup given on the command line is the one taken, and its
  // path becomes the current one.
  EXPECT_EQ(Manager()->OnStartup(), 1);
  EXPECT_EQ(Manager()->GetCurrentSetup().m_bDelayWrite, 1);
  EXPECT_EQ(Manager()->GetCurrentSetup().m_strSetupFilePath, m_host.commandLinePath);
  // A path that is not there is treated differently from one in Castview.ini: the user named it
  // for this start, so the start is refused and nothing is put in its place.
  m_host.commandLinePath = (SandboxDir() / "no such.psa").string();
  EXPECT_EQ(Manager()->OnStartup(), 0);
  const auto boxes = m_driver.Boxes();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().text, "Invalid PSA path on command line: " + m_host.commandLinePath);
  EXPECT_FALSE(fs::exists(fs::path(std::getenv("LOCALAPPDATA")) / "Tarnwell" / "Castview" / "Castview.psa"))
      << "no default file is made for a command line's setup";
}

TEST_F(ProgramSetup, AStartUpSetupThatCannotBeAppliedAsksForTheInputs) {
  const fs::path path = WriteFile(SandboxDir() / "other.psa", "<?xml version=\"1.0\"?>\r\n<Other/>\r\n");
  WriteFile(m_host.GetIniFilePath(), "[Setup]\r\nSetupFilePath=" + path.string() + "\r\n");
  // The file exists but has a foreign root element. The start goes on all the same, asks once for
  // the inputs and keeps the path of the file as the current one.
  EXPECT_EQ(Manager()->OnStartup(), 1);
  EXPECT_EQ(m_host.configureInputsPosted, 1);
  EXPECT_EQ(Manager()->GetCurrentSetup().m_strSetupFilePath, path.string());
}

TEST_F(ProgramSetup, ASaveThatFailsIsToldToTheUserAndChangesNothing) {
  // A folder that cannot take the file: read-only for an ordinary user, and a
  // file in place of the folder for anyone.
  std::vector<fs::path> targets{SandboxDir() / "not a folder" / "setup.psa"};
  // A plain file where the path needs a folder makes the save fail whatever rights the user has.
  WriteFile(SandboxDir() / "not a folder", "x");
  // Root may write in spite of the permission bits, so for root the read-only folder would not
  // make the save fail.
  if (geteuid() != 0) {
    fs::create_directory(SandboxDir() / "read-only");
    ::chmod((SandboxDir() / "read-only").c_str(), 0555);
    targets.push_back(SandboxDir() / "read-only" / "setup.psa");
  }
  Manager()->SetModified();
  for (const fs::path& target : targets) {
    Manager()->GetCurrentSetup().SetSetupFilePath(target.string());
    const std::size_t shown = m_driver.Boxes().size();
    EXPECT_FALSE(Manager()->OnFileSaveSetupFile()) << target;
    ASSERT_EQ(m_driver.Boxes().size(), shown + 1) << target;
    // Searching backwards from position 0 checks how the message begins; what may follow it, such
    // as a reason, is left open.
    EXPECT_EQ(m_driver.Boxes().back().text.rfind("Failed to save settings to '" + target.string() + "'.", 0), 0u)
        << m_driver.Boxes().back().text;
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(Manager()->IsModified()) << "the changes are still unsaved";
  }
}

TEST_F(ProgramSetup, SaveOfAnUntitledSetupAsksForAFileAndOpenTakesOne) {
  // Writing the member directly sets no mark, so the change is announced by hand on the next line.
  Manager()->GetCurrentSetup().m_bArchiveData = 0;
  Manager()->SetModified();
  const std::string chosen = (SandboxDir() / "ship.psa").string();
  m_driver.AnswerFileDialog(chosen);
  ASSERT_TRUE(Manager()->OnSaveSetupFileCommand());
  ASSERT_EQ(m_driver.FileRequests().size(), 1u);
  EXPECT_EQ(Manager()->GetCurrentSetup().m_strSetupFilePath, chosen);
  EXPECT_FALSE(Manager()->IsModified());
  // Each modal state entered for the dialog has to be left again; a count above 0 would mean that
  // the program still believes a dialog is open.
  EXPECT_EQ(m_hub.GetModalStateCount(), 0);
  // Saved again under its name, without a dialog.
  ASSERT_TRUE(Manager()->OnSaveSetupFileCommand());
  // Still one request: the setup has a name now, so the second save went straight to its file.
  EXPECT_EQ(m_driver.FileRequests().size(), 1u);

  // Changed in memory without SetModified, so the setup does not count as unsaved and opening asks
  // no question. The 0 in the file then replaces the 1.
  Manager()->GetCurrentSetup().m_bArchiveData = 1;
  m_driver.AnswerFileDialog(chosen);
  Manager()->OnFileOpenSetupFile();
  EXPECT_EQ(Manager()->GetCurrentSetup().m_bArchiveData, 0) << "as the file has it";
}

TEST_F(ProgramSetup, OpeningAnotherSetupOffersTheUnsavedChangesFirst) {
  // (The fixture's first answer goes to the box of a path that is not there.)
  EXPECT_EQ(Open(SandboxDir() / "missing.psa"), kSetupPathNotValid);
  const fs::path first = WriteSetup("first.psa", "<ArchiveData value=\"0\"/>");
  const fs::path second = WriteSetup("second.psa", "<ArchiveData value=\"1\"/>");
  const std::string question = "Save changes to program setup file?";
  // The file starts with 0 and the setup in memory is changed to 1, so what first.psa holds
  // afterwards tells whether the change was saved. Cancel keeps the first setup open and unsaved,
  // No opens the second and drops the change, Yes saves the first and then opens the second.
  struct Case {
    int answer;
    bool opened;
    int firstHolds;  // the archive flag first.psa holds afterwards
  } cases[] = {{IDCANCEL, false, 0}, {IDNO, true, 0}, {IDYES, true, 1}};
  for (const Case& c : cases) {
    // Written anew in each round, so that a save in one round cannot decide the outcome of the
    // next.
    WriteSetup("first.psa", "<ArchiveData value=\"0\"/>");
    ASSERT_EQ(Open(first), 0);
    // Set after Open, since reading a file replaces the options of the current setup.
    Manager()->GetCurrentSetup().m_nConfirmProgramSetupChange = kPromptToSaveSetupChanges;
    Manager()->GetCurrentSetup().m_bArchiveData = 1;
    Manager()->SetModified();
    // Both answers are prepared before the command, because the question and the file dialog run
    // inside it.
    m_driver.AnswerBox("Castview", question, c.answer);
    m_driver.AnswerFileDialog(second.string());
    Manager()->OnFileOpenSetupFile();
    EXPECT_EQ(m_driver.Boxes().back().text, question);
    EXPECT_EQ(Manager()->GetCurrentSetup().m_strSetupFilePath, (c.opened ? second : first).string()) << c.answer;
    EXPECT_NE(ReadFile(first).find("<ArchiveData value=\"" + std::to_string(c.firstHolds) + "\""), std::string::npos)
        << c.answer;
  }
  // Without the question, the save option keeps the changes; no option drops them.
  for (const int confirm : {kSaveSetupChangesOnExit, 0}) {
    WriteSetup("first.psa", "<ArchiveData value=\"0\"/>");
    ASSERT_EQ(Open(first), 0);
    Manager()->GetCurrentSetup().m_nConfirmProgramSetupChange = confirm;
    Manager()->GetCurrentSetup().m_bArchiveData = 1;
    Manager()->SetModified();
    // OpenRecentPSA is given its path and needs no file dialog, so an unchanged count shows that
    // the question was not asked.
    const std::size_t shown = m_driver.Boxes().size();
    Manager()->OpenRecentPSA(second.string());
    EXPECT_EQ(m_driver.Boxes().size(), shown);
    EXPECT_EQ(Manager()->GetCurrentSetup().m_strSetupFilePath, second.string());
    // With the save option the 1 has reached first.psa before the second file was opened; with 0
    // the change is lost and the file keeps its 0.
    EXPECT_NE(ReadFile(first).find(confirm ? "<ArchiveData value=\"1\"" : "<ArchiveData value=\"0\""), std::string::npos)
        << confirm;
  }
}

TEST_F(ProgramSetup, TheOptionCommands) {
  CProgramSetupData& setup = Manager()->GetCurrentSetup();
  struct Case {
    int value;
    bool enabled, checked;
  };
  // With 1 or 3 the item is disabled and unchecked, although 3 contains the 2 that checks it when
  // it stands alone.
  for (const Case& c : {Case{0, true, false}, Case{2, true, true}, Case{1, false, false}, Case{3, false, false}}) {
    setup.m_nConfirmProgramSetupChange = c.value;
    EXPECT_EQ(Manager()->IsAlwaysSaveEnabled(), c.enabled) << c.value;
    EXPECT_EQ(Manager()->IsAlwaysSaveChecked(), c.checked) << c.value;
  }
  // The command takes the 1 out of 3 and leaves the 2, so the saving of changes stays on while the
  // question is switched off.
  setup.m_nConfirmProgramSetupChange = 3;
  Manager()->OnConfirmProgramSetupChange();
  EXPECT_EQ(setup.m_nConfirmProgramSetupChange, 2);
  EXPECT_TRUE(Manager()->IsModified());
  // A value that is neither 0 nor 1 becomes 1 at the first command, where a plain negation would
  // give 0. From then on the command switches between 1 and 0.
  setup.m_bCheckScanLength = 5;
  Manager()->OnCheckScanLength();
  EXPECT_EQ(setup.m_bCheckScanLength, 1);
  Manager()->OnCheckScanLength();
  EXPECT_EQ(setup.m_bCheckScanLength, 0);
}

}  // namespace
}  // namespace CV2004

namespace CV2004 {
namespace {

// Catches in a string what WriteReport prints to a stdio stream, with no file involved.
std::string Report(const CProgramSetupData& setup, int section) {
  char* text = nullptr;
  std::size_t size = 0;
  FILE* stream = open_memstream(&text, &size);
  setup.WriteReport(stream, nullptr, section);
  // The buffer and its size are certain only after a flush or a close, so the stream is closed
  // before they are read.
  std::fclose(stream);
  std::string result(text, size);
  // open_memstream allocates the buffer with malloc and leaves it to the caller, who frees it once
  // the string has its copy.
  std::free(text);
  return result;
}

TEST(ProgramSetupReport, TheOptionsAndTheAcquisitionSections) {
  CProgramSetupData setup;
  // With 2 the report says NO to the question and YES to saving on exit; the other lines show
  // defaults, apart from the last, which is set next.
  setup.m_nConfirmProgramSetupChange = 2;
  setup.m_bMaximizedPlotMayCoverCastview = 1;
  const std::string separator(45, '-');
  // The whole section is compared, so a line that is added, lost or moved makes the test fail.
  EXPECT_EQ(Report(setup, 1), separator + "\nOptions:\n"
                                          "   Prompt to save program setup changes: NO\n"
                                          "   Automatically save program setup changes on exit: YES\n"
                                          "   Confirm instrument configuration change: YES\n"
                                          "   Confirm display setup changes: YES\n"
                                          "   Confirm output file overwrite: YES\n"
                                          "   Check scan length: YES\n"
                                          "   Compare serial numbers: YES\n"
                                          "   Maximized plot may cover Castview: YES\n");
  setup.SetDataFilePath("/data/cast1.hex");
  const std::string acquisition = Report(setup, 0);
  // Here the beginning is compared, and one later piece is searched for below; the rest of the
  // section is left open.
  EXPECT_EQ(acquisition.rfind(separator + "\nData Acquisition:\n"
                                          "   Archive data:                    YES\n"
                                          "   Delay archiving:                 NO\n"
                                          "   Data archive:                    /data/cast1.hex\n"
                                          "   Timeout (seconds) at startup:    60\n"
                                          "   Timeout (seconds) between scans: 20\n",
                              0),
            0u);
  EXPECT_NE(acquisition.find("TCP/IP - port numbers:\n   Data acquisition:\n      Data port:            49163\n"),
            std::string::npos);
  // This section number prints nothing at all, not even the separator line.
  EXPECT_EQ(Report(setup, 2), "");
}

}  // namespace
}  // namespace CV2004
