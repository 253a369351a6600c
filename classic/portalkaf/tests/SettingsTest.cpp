// PortalkAF.ini through real files: the first run and its setup, the round
// trip, a file it cannot read, empty parts of the port settings, the place of
// a minimised window, a shut-down with the module current, a folder of any
// length, and SetCat.
#include <gtest/gtest.h>

#include <cstdlib>

#include "classic/portalkaf/instruments/CtdClasses.h"
#include "classic/portalkaf/main/frmConfig.h"
#include "classic/portalkaf/main/InstrumentConfigFile.h"
#include "classic/portalkaf/main/frmPortalkSetup.h"
#include "classic/portalkaf/tests/FakeHost.h"
#include "classic/portalkaf/tests/PortalkAFFixture.h"
#include "platform/testing/Sandbox.h"

using namespace portalkaf;
using portalkaftest::CurrentFolder;
using portalkaftest::IniPath;
using portalkaftest::PortalkAFTest;
using portalkaftest::SIniRecords;
using tw::mfc::TestDriver;

namespace {

const std::string kSetupCaption =
    "The initialization file: PortalkAF.ini was not found in the Windows directory.  Please enter the following "
    "setup information.  \r\n\r\n**IMPORTANT: To complete setup, review the configuration setting for your "
    "instrument by selecting your instrument type from the Configure menu list. ";

}  // namespace

// The handler is registered before Start because the setup dialog comes up during the start and
// has to be answered there. The choices are left as offered, so the file written afterwards shows
// the defaults.
TEST_F(PortalkAFTest, TheFirstRunAsksForThePairAndWritesTheFileOfItsInstrument) {
  driver.OnDialog("PortalkAF Setup", [&](HWND setup) {
    EXPECT_EQ(TestDriver::Text(setup, frmPortalkSetup::lblCaption), kSetupCaption);
    EXPECT_EQ(TestDriver::Text(setup, frmPortalkSetup::lblSetup0), "Instrument  Type");
    EXPECT_EQ(TestDriver::Text(setup, frmPortalkSetup::cbSetup0), "AFM with TWL69");
    EXPECT_EQ(TestDriver::Items(setup, frmPortalkSetup::cbSetup0),
              (std::vector<std::string>{"TWL67plus V2", "AFM with TWL69", "AFM with TWL69plus", "AFM with TWL72",
                                        "AFM with TWL91", "AFM with no CTD", "TWL96 with TWL69",
                                        "TWL96 with TWL69plus", "TWL96 with TWL72", "TWL96 with TWL91",
                                        "TWL96 with no CTD"}));
    EXPECT_EQ(TestDriver::Text(setup, frmPortalkSetup::lblSetup1), "COM Port");
    EXPECT_EQ(TestDriver::Text(setup, frmPortalkSetup::cbSetup1), "1");
    EXPECT_EQ(TestDriver::Items(setup, frmPortalkSetup::cbSetup1).size(), 9u);
    // Its close box and Escape are refused.
    ::SendMessage(setup, WM_CLOSE, 0, 0);
    ::SendMessage(setup, WM_COMMAND, IDCANCEL, 0);
    // Anything the two refused messages may have posted is handled first, so that a delayed close
    // would show in the next check.
    TestDriver::PumpPending();
    EXPECT_TRUE(IsWindow(setup) && IsWindowVisible(setup));
    EXPECT_TRUE(driver.Click(setup, IDOK));
  });
  ASSERT_TRUE(Start());
  const std::string folder = CurrentFolder();
  // The file holds 15 records, one to a line: strings in quotes, numbers bare, booleans between #
  // signs. The port is counted from zero, so the dialog's COM port 1 is stored as 0. The later
  // tests pick records by this order: 0 is the CTD, 1 the auto-fire type, 3 the port, 4 the line
  // settings and 8 to 11 the window's place.
  EXPECT_EQ(IniText(), "\"TWL69\"\r\n\"AFM\"\r\n\"unknown\"\r\n0\r\n\"600,E,7\"\r\n\"unknown\"\r\n\"" + folder +
                           "TWL69.ini\"\r\n#FALSE#\r\n525\r\n1195\r\n11075\r\n7275\r\n\"" + folder + "\"\r\n\"" +
                           folder + "\"\r\n#TRUE#\r\n");
  EXPECT_EQ(frame->State().ConfigFileName, folder + "TWL69.ini");
  EXPECT_EQ(frame->CurrentInstrument->InstrType(), "TWL69");
  // This is the position of "AFM with TWL69" in the setup's list, where "TWL67plus V2" is 0.
  EXPECT_EQ(frame->State().ConfigIndex, 1);
}

TEST_F(PortalkAFTest, TheSetupsChoiceSetsThePairAndThePort) {
  driver.OnDialog("PortalkAF Setup", [&](HWND setup) {
    EXPECT_TRUE(driver.SetText(setup, frmPortalkSetup::cbSetup0, "TWL96 with TWL72"));
    EXPECT_TRUE(driver.SetText(setup, frmPortalkSetup::cbSetup1, "3"));
    EXPECT_TRUE(driver.Click(setup, IDOK));
  });
  // Index 2 is COM port 3. With an empty device name the port counts as not available, so the
  // start has to report it and still go on to write the chosen pair and port.
  tw::serial::SetPortDevice(2, "");
  driver.AnswerBox("", "Com port 3 is not available", IDOK);
  ASSERT_TRUE(Start());
  // The port table belongs to the process, not to the window, so the entry is taken back before it
  // can reach another test.
  tw::serial::ClearPortDevice(2);
  const std::vector<std::string> lines = IniLines();
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[0], "\"TWL72\"");
  EXPECT_EQ(lines[1], "\"TWL96\"");
  EXPECT_EQ(lines[3], "2");
  EXPECT_EQ(ConfigText(frame->CurrentInstrument->ConfigSet(1)), "TWL96 with TWL72 Configuration Options");
  EXPECT_EQ(frame->CurrentInstrument->port(), 2);
}

// This choice names a single instrument instead of a pair, so the setup has no auto-fire type to
// store and the field keeps its earlier value, which is empty here.
TEST_F(PortalkAFTest, TheTwl67plusV2ChoiceLeavesTheAutoFireTypeAsItWas) {
  driver.OnDialog("PortalkAF Setup", [&](HWND setup) {
    EXPECT_TRUE(driver.SetText(setup, frmPortalkSetup::cbSetup0, "TWL67plus V2"));
    EXPECT_TRUE(driver.Click(setup, IDOK));
  });
  ASSERT_TRUE(Start());
  EXPECT_EQ(frame->State().AutoFireTypeName, "") << "empty on a first run";
  EXPECT_EQ(IniLines()[0], "\"TWL67plus V2\"");
  EXPECT_EQ(frame->State().ConfigIndex, 0);
}

// The values are picked to strain the reader and writer: a comma inside a quoted path, quotes
// inside a quoted path, and a width with a fraction. A parser that split at commas or stopped at
// the first inner quote would lose part of them.
TEST_F(PortalkAFTest, TheSettingsFileReadsBackByteForByte) {
  SIniRecords records;
  records.type = "TWL69plus";
  records.autoFire = "TWL96";
  records.version = "1.4";
  records.settings = "19200,O,7";
  records.mode = "PROFILE";
  records.configFile = CurrentFolder() + "cruise, leg 2.ini";
  records.logging = "#TRUE#";
  records.left = "1500";
  records.top = "750";
  records.width = "9000.5";
  records.height = "6000";
  records.dataPath = "/data/\"cruise\"/";
  records.cycle = "#FALSE#";
  ASSERT_TRUE(StartWith(records));
  AllInstruments& instrument = *frame->CurrentInstrument;
  EXPECT_EQ(instrument.InstrType(), "TWL69plus");
  EXPECT_EQ(instrument.AutoFireType(), "TWL96");
  EXPECT_EQ(frame->AutoFireUnit->AutoFireType(), "TWL96");
  EXPECT_EQ(instrument.Version(), "1.4");
  EXPECT_EQ(instrument.Baud(), 19200);
  EXPECT_EQ(instrument.Parity(), "O");
  EXPECT_EQ(instrument.DataBits(), 7);
  EXPECT_EQ(instrument.Mode(), "PROFILE");
  EXPECT_TRUE(frame->PanelEnabled(8));
  EXPECT_TRUE(MenuChecked(IDM_DATA_LOG));
  EXPECT_FALSE(MenuChecked(IDM_CYCLE_ON));
  EXPECT_TRUE(MenuChecked(IDM_CYCLE_OFF));
  EXPECT_EQ(frame->State().DataPath, "/data/\"cruise\"/");
  CRect r;
  frame->GetWindowRect(&r);
  // The file's window units are fifteen to a pixel: 1500 / 15 = 100 for the left edge and 750 / 15
  // = 50 for the top.
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 50);
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "File|Exit"));
  TestDriver::PumpPending();
  EXPECT_FALSE(IsWindow(hwnd));
  // The window is gone after the exit, so the fixture's pointer is cleared before anything can use
  // it again.
  frame = nullptr;
  EXPECT_EQ(IniText(), records.Text());
}

TEST_F(PortalkAFTest, AFileItCannotReadIsToldAndTheFirstRunSetupFollows) {
  // One part and two parts: in both the data bits are missing, which makes the whole file
  // unreadable. Three parts that are present but empty are a different case and are accepted, as
  // the test with ",," shows.
  for (const std::string& settings : {std::string("9600"), std::string("9600,N")}) {
    SCOPED_TRACE(settings);
    SIniRecords records;
    records.settings = settings;
    // The file is put in place by hand and Start is called without records, so that the program
    // meets exactly this text.
    tw::testing::WriteFile(IniPath(), records.Text());
    driver.AnswerBox("", "Error reading " + IniPath() + "\r\n Delete this file to re-initialize", IDOK);
    driver.OnDialog("PortalkAF Setup", [&](HWND setup) { EXPECT_TRUE(driver.Click(setup, IDOK)); });
    ASSERT_TRUE(Start());
    EXPECT_EQ(frame->State().InstrumentVersion, "unknown") << "the setup's";
    EXPECT_EQ(IniLines()[4], "\"600,E,7\"") << "a new file written";
    ::DestroyWindow(hwnd);
    TestDriver::PumpPending();
    frame = nullptr;
  }
  // A cut file and a record of the wrong kind alike.
  const std::string whole = SIniRecords().Text();
  // The first text ends just before its first #FALSE# record. The second has COM1 as its fourth
  // record, where the port number belongs.
  for (const std::string& text : {whole.substr(0, whole.find("#FALSE#")), std::string("\"TWL69\"\r\n\"AFM\"\r\n\"v\"\r\nCOM1\r\n")}) {
    tw::testing::WriteFile(IniPath(), text);
    driver.AnswerBox("", "Error reading *", IDOK);
    driver.OnDialog("PortalkAF Setup", [&](HWND setup) { EXPECT_TRUE(driver.Click(setup, IDOK)); });
    ASSERT_TRUE(Start());
    EXPECT_EQ(IniLines().size(), 15u);
    ::DestroyWindow(hwnd);
    TestDriver::PumpPending();
    frame = nullptr;
  }
  // Two bad settings and two bad texts make four starts, so the setup came up exactly once for
  // each of them.
  EXPECT_EQ(driver.Dialogs().size(), 4u);
}

TEST_F(PortalkAFTest, EmptyPartsOfThePortSettingsChangeNothing) {
  SIniRecords records;
  // Two commas give three parts, enough for the file to be read; each empty part leaves the
  // instrument's own value in force instead of setting it to zero or to nothing.
  records.settings = ",,";
  ASSERT_TRUE(StartWith(records));
  EXPECT_EQ(frame->CurrentInstrument->Baud(), 600) << "the TWL 69's own";
  EXPECT_EQ(frame->CurrentInstrument->Parity(), "E");
  EXPECT_EQ(frame->CurrentInstrument->DataBits(), 7);
  EXPECT_TRUE(driver.Boxes().empty() || driver.Boxes().front().text.find("Error reading") == std::string::npos);
}

// The place in the records differs on purpose from the resting place 525, 1195, 11075, 7275, which
// a first run also writes. Writing back the old values, or the rectangle of the minimised or
// maximised window, would therefore fail the comparison.
TEST_F(PortalkAFTest, AMinimisedOrMaximisedWindowWritesTheRestingPlace) {
  for (const int show : {SW_MINIMIZE, SW_MAXIMIZE}) {
    SIniRecords records;
    records.left = "1500";
    records.top = "750";
    records.width = "9000";
    records.height = "6000";
    ASSERT_TRUE(StartWith(records));
    frame->ShowWindow(show);
    // Called directly, so that the file is written while the window is still in the state under
    // test.
    frame->WritePortalkInfo();
    const std::vector<std::string> lines = IniLines();
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 8, lines.begin() + 12),
              (std::vector<std::string>{"525", "1195", "11075", "7275"}));
    ::DestroyWindow(hwnd);
    TestDriver::PumpPending();
    frame = nullptr;
  }
}

TEST_F(PortalkAFTest, WithTheModuleCurrentAtShutDownTheCtdsSettingsAreKept) {
  SIniRecords records;
  // These settings differ both from the TWL69's own 600,E,7 and from the module's 4800,E,7, so the
  // line written at the end shows whose settings were taken.
  records.settings = "9600,N,8";
  ASSERT_TRUE(StartWith(records));
  // Nothing answers on COM1: the module is not found, but it is current.
  driver.AnswerBox("", "Unable to establish connection.", IDOK);
  // Connecting to the module makes it the current instrument and sets the CTD aside. The exit must
  // then take the type and the line settings from the CTD set aside, not from the current
  // instrument.
  frame->mnuCommConnect_Click(1);
  ASSERT_EQ(frame->CurrentInstrument->InstrType(), "AFM");
  EXPECT_EQ(frame->CurrentInstrument->Baud(), 4800);
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "File|Exit"));
  TestDriver::PumpPending();
  frame = nullptr;
  const std::vector<std::string> lines = IniLines();
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[0], "\"TWL69\"") << "the CTD kept aside names the pair";
  EXPECT_EQ(lines[1], "\"AFM\"");
  EXPECT_EQ(lines[3], "0");
  EXPECT_EQ(lines[4], "\"9600,N,8\"") << "the CTD's own line, not the module's 4800,E,7";
}

TEST_F(PortalkAFTest, TheSettingsFolderIsNeverCut) {
  const std::string deep = (tw::testing::SandboxDir() /
                            "a folder whose name runs on for more than forty characters" / "and deeper still")
                               .string();
  std::filesystem::create_directories(deep);
  const char* before = std::getenv("XDG_CONFIG_HOME");
  // The value is copied because the pointer from getenv may no longer hold after setenv. Later the
  // pointer is only tested for null, which tells a variable that was unset from one that was
  // empty.
  const std::string kept = before ? before : "";
  ::setenv("XDG_CONFIG_HOME", deep.c_str(), 1);
  ASSERT_TRUE(StartWith(SIniRecords()));
  EXPECT_EQ(frame->State().SettingsFilePath, deep + "/PortalkAF.ini");
  frame->WritePortalkInfo();
  EXPECT_TRUE(tw::os::FileExists(deep + "/PortalkAF.ini"));
  if (before) {
    ::setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
}

TEST_F(PortalkAFTest, AFailedWriteOfTheSettingsFileIsToldAndTheOldFileKept) {
  ASSERT_TRUE(StartWith(SIniRecords()));
  const std::string before = IniText();
  // Only the program's path is redirected, into a folder that does not exist. IniText still reads
  // the file at its usual place, which is how the old content can be compared afterwards.
  frame->State().SettingsFilePath = (tw::testing::SandboxDir() / "no such folder" / "PortalkAF.ini").string();
  driver.AnswerBox("", "File write error 76 file: " + frame->State().SettingsFilePath, IDOK);
  frame->WritePortalkInfo();
  EXPECT_EQ(BoxTexts().back(), "File write error 76 file: " + frame->State().SettingsFilePath);
  EXPECT_EQ(IniText(), before);
}

TEST_F(PortalkAFTest, SetCatMakesTheClassOfTheTypeWithTheAutoFireTypesTitle) {
  ASSERT_TRUE(StartWith(SIniRecords()));
  // A type that SetCat does not know ends as a TWL69, while the auto-fire type still goes into the
  // title.
  frame->SetCat("X", "TWL96");
  EXPECT_EQ(frame->CurrentInstrument->InstrType(), "TWL69");
  EXPECT_EQ(ConfigText(frame->CurrentInstrument->ConfigSet(1)), "TWL96 with TWL69 Configuration Options");
  // The index follows the CTD and not the module: TWL96 with TWL69 gives 1 just as AFM with TWL69
  // does, although the setup's list has the two at 6 and 1. Likewise the TWL96 without a CTD gives
  // 5 below.
  EXPECT_EQ(frame->State().ConfigIndex, 1);
  auto& form = static_cast<frmConfig&>(frame->ConfigForm());
  EXPECT_EQ(form.PageCaption(0), "CTD Communications");
  frame->SetCat("TWL67plus V2", "AFM");
  EXPECT_EQ(frame->State().ConfigIndex, 0);
  EXPECT_TRUE(form.FrameShown(frmConfig::frBattType0));
  frame->SetCat("AFMonly", "TWL96");
  EXPECT_EQ(frame->State().ConfigIndex, 5);
  EXPECT_EQ(TestDriver::CheckState(form.m_hWnd, optBottleClosureLogic0 + 2), BST_CHECKED);
  EXPECT_EQ(ConfigText(frame->CurrentInstrument->ConfigSet(1)), "TWL96 without CTD Configuration Options");
}

// The instrument's configuration file through the program: the start writes
// its defaults when there is none and reads it when there is; a file cut
// short gives what it holds and says where it stopped; a COM port that is no
// port is refused and the file keeps the one in force.
TEST_F(PortalkAFTest, TheConfigurationFileIsWrittenAtTheFirstStartAndReadAtTheNext) {
  SIniRecords records;
  ASSERT_TRUE(StartWith(records));
  const std::string path = frame->State().ConfigFileName;
  const std::string written = tw::testing::ReadFile(path);
  const std::string expected = path + ".expected";
  std::string error;
  // The expected file goes through the same writer as the program's, so the comparison tests which
  // values the start wrote, not how the format looks.
  ASSERT_TRUE(WriteConfigurationFile(DefaultConfiguration(*frame->CurrentInstrument), expected, &error)) << error;
  EXPECT_EQ(written, tw::testing::ReadFile(expected)) << "the class's defaults";
  ::DestroyWindow(hwnd);
  TestDriver::PumpPending();
  // Line 3 (the baud rate) and line 100 (a serial number) changed; read at the next start.
  portalkaftest::CFakeHost host;
  // The frame was destroyed above and its instrument cannot be used any more, so the defaults to
  // be changed come from a separate TWL69 on a fake host.
  TWL69 twl69(host);
  SInstrumentConfiguration changed = DefaultConfiguration(twl69);
  changed.baud = "9600";
  changed.temperatureSerial = "0815";
  ASSERT_TRUE(WriteConfigurationFile(changed, path, &error)) << error;
  ASSERT_TRUE(StartWith(records));
  // The form belongs to the new frame and has to be fetched again after each start.
  auto& form = static_cast<frmConfig&>(frame->ConfigForm());
  EXPECT_EQ(TestDriver::Text(form.m_hWnd, frmConfig::cbBaud), "9600");
  EXPECT_EQ(frame->CurrentInstrument->Baud(), 9600);
  EXPECT_EQ(form.Configuration().temperatureSerial, "0815");
  // A COM port that is no port: refused, the file keeps COM 1.
  driver.OnDialog("", [this](HWND d) {
    EXPECT_TRUE(driver.SetText(d, frmConfig::cbCOM0, "COM1"));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  // Both answers are lined up before the menu is chosen, because the dialog and the message box
  // run inside that call.
  driver.AnswerBox("", "Invalid COM Port", IDOK);
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Configure|AFM with TWL 69..."));
  EXPECT_EQ(TestDriver::Text(form.m_hWnd, frmConfig::cbCOM0), "1");
  // The file is read from disk again, since the form could show the old port while the refused
  // text had been saved.
  SInstrumentConfiguration read;
  int bad = 0;
  ASSERT_EQ(ReadConfigurationFile(path, &read, &bad), EConfigurationRead::kRead);
  EXPECT_EQ(read.comPort, "1");
  EXPECT_EQ(read.temperatureSerial, "0815") << "what the program did not show is kept";
  ::DestroyWindow(hwnd);
  TestDriver::PumpPending();
  // Cut after line 49: its first 49 lines are taken, and the user told.
  const std::string whole = tw::testing::ReadFile(path);
  std::size_t at = 0;
  for (int i = 0; i < 49; ++i) at = whole.find("\r\n", at) + 2;
  tw::testing::WriteFile(path, whole.substr(0, at));
  driver.AnswerBox("", "The configuration file " + path + " could not be read from line 50 on; the settings of the "
                                                          "lines before it were taken",
                   IDOK);
  ASSERT_TRUE(StartWith(records));
  EXPECT_EQ(TestDriver::Text(static_cast<frmConfig&>(frame->ConfigForm()).m_hWnd, frmConfig::cbBaud), "9600");
  EXPECT_EQ(BoxTexts().back(), "The configuration file " + path +
                                   " could not be read from line 50 on; the settings of the lines before it were taken");
}
