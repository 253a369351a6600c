// The configuration dialog through the headless driver, on PortalkAF's main
// window as the program makes it: its showing for each Configure entry, the
// page-0 reactions, the help contexts, OK, Cancel, Default and Save As with
// real configuration files, a quote refused as it is typed, and the Browse
// button reading a simulated CTD's .con file.
#include <gtest/gtest.h>

#include <functional>

#include "classic/portalkaf/main/PortalkAFResources.h"
#include "classic/portalkaf/main/frmConfig.h"
#include "classic/portalkaf/tests/PortalkAFFixture.h"
#include "platform/config/CTD.h"
#include "platform/config/CTDImportExport.h"
#include "platform/config/SensorKinds.h"
#include "platform/help/HtmlHelp.h"
#include "platform/instruments/Calibration.h"
#include "platform/testing/Sandbox.h"

using namespace portalkaf;
using portalkaftest::CurrentFolder;
using portalkaftest::PortalkAFTest;
using portalkaftest::SIniRecords;
using tw::mfc::TestDriver;

namespace {

class ConfigDialogTest : public PortalkAFTest {
 public:
  using PortalkAFTest::driver;
  using PortalkAFTest::frame;
  void StartAs(const std::string& type = "TWL69", const std::string& autoFire = "AFM") {
    SIniRecords records;
    records.type = type;
    records.autoFire = autoFire;
    ASSERT_TRUE(StartWith(records));
  }
  // Chooses Configure entry `index` and works the dialog with `script`.
  void Configure(int index, const std::function<void(HWND)>& script) {
    bool shown = false;
    driver.OnDialog("", [&](HWND d) {
      shown = true;
      script(d);
    });
    ASSERT_TRUE(driver.ChooseCommand(hwnd, IDM_TWLCONF_FIRST + static_cast<UINT>(index)));
    EXPECT_TRUE(shown) << index;
    EXPECT_FALSE(::IsWindowVisible(Dialog().m_hWnd)) << index;
  }
  frmConfig& Dialog() { return static_cast<frmConfig&>(frame->ConfigForm()); }
  // The page in front, as a click on its tab.
  void Page(HWND d, int page) { EXPECT_TRUE(driver.SelectTab(TestDriver::Control(d, frmConfig::tbsOptions), page)); }
  static std::string Text(HWND d, int id) { return TestDriver::Text(d, id); }
  static bool Checked(HWND d, int id) { return TestDriver::CheckState(d, id) == BST_CHECKED; }
  std::string File(const std::string& type) { return tw::testing::ReadFile(CurrentFolder() + type + ".ini"); }
};

}  // namespace

// Each pair as its entry shows it: the captions of the tabs, the pages that
// can be opened, the number of bottles the sampler holds, the battery frames,
// and the mode without a CTD chosen on every showing.
TEST_F(ConfigDialogTest, EachEntryShowsItsPair) {
  struct SCase {
    int index;
    const char* type;
    const char* caption;
    const char* page0;
    const char* page2;
    const char* page4;
    bool page4Available;
    std::size_t bottles;
    bool battery0, battery1, mode2;
  };
  const SCase cases[] = {
      {0, "TWL67plus V2", "TWL 67plus V2 Configuration Options", "TWL67plus Communications", "AFM Bottle Closure Logic",
       "AFM Communication Settings", false, 24, true, false, false},
      {1, "TWL69", "AFM with TWL69 Configuration Options", "CTD Communications", "AFM Bottle Closure Logic",
       "AFM Communication Settings", true, 24, false, true, false},
      {5, "AFMonly", "AFM without CTD Configuration Options", "CTD Communications", "AFM Bottle Closure Logic",
       "AFM Communication Settings", true, 24, false, true, true},
      {9, "TWL91", "TWL96 with TWL91 Configuration Options", "TWL91 Communications", "TWL 96 Bottle Closure Logic",
       "TWL 96 Communication Settings", true, 6, false, false, false},
      {10, "AFMonly", "TWL96 without CTD Configuration Options", "CTD Communications", "TWL 96 Bottle Closure Logic",
       "TWL 96 Communication Settings", true, 6, false, false, true},
  };
  StartAs();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.index);
    if (c.index == 0) driver.AnswerBox("", "Temperature or conductivity sensor serial number not entered!", IDOK);
    Configure(c.index, [&](HWND d) {
      CString caption;
      Dialog().GetWindowText(caption);
      EXPECT_EQ(caption.str(), c.caption);
      EXPECT_EQ(Dialog().PageCaption(0), c.page0);
      EXPECT_EQ(Dialog().PageCaption(3), "Bottle Closure  Pressures/Times");
      EXPECT_EQ(Dialog().PageAvailable(4), c.page4Available);
      if (c.page4Available) {
        EXPECT_EQ(Dialog().PageCaption(2), c.page2);
        EXPECT_EQ(Dialog().PageCaption(4), c.page4);
      }
      EXPECT_EQ(TestDriver::Items(d, cmbNtoFire).size(), c.bottles);
      EXPECT_EQ(Dialog().FrameShown(frmConfig::frBattType0), c.battery0);
      EXPECT_EQ(Dialog().FrameShown(frmConfig::frBattType1), c.battery1);
      EXPECT_EQ(Checked(d, optBottleClosureLogic0 + 2), c.mode2);
      EXPECT_TRUE(driver.Click(d, IDOK));
    });
    EXPECT_EQ(frame->CurrentInstrument->InstrType(), c.type);
    EXPECT_TRUE(MenuChecked(IDM_TWLCONF_FIRST + static_cast<UINT>(c.index)));
  }
  // Without a CTD the elapsed-time mode comes back even when the file chose another.
  SInstrumentConfiguration upcast = Dialog().Configuration();
  upcast.closureModes = {false, true, false, false, false};
  std::string error;
  ASSERT_TRUE(WriteConfigurationFile(upcast, CurrentFolder() + "AFMonly.ini", &error)) << error;
  Configure(1, [&](HWND d) { EXPECT_TRUE(driver.Click(d, IDOK)); });
  Configure(10, [&](HWND d) {
    EXPECT_TRUE(Checked(d, optBottleClosureLogic0 + 2));
    EXPECT_FALSE(Checked(d, optBottleClosureLogic0 + 1));
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
}

// The same entry again keeps what was typed; another entry resets the dialog
// to its pair's defaults, then reads that pair's file.
TEST_F(ConfigDialogTest, TheSameEntryKeepsItsValuesAnotherReadsItsFile) {
  StartAs();
  Configure(1, [&](HWND d) {
    Page(d, 3);
    EXPECT_TRUE(driver.SetText(d, txtbottlepos0 + 3, "7"));
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  // Cancel brings back what was there.
  Configure(1, [&](HWND d) {
    EXPECT_EQ(Text(d, txtbottlepos0 + 3), "4");
    Page(d, 3);
    EXPECT_TRUE(driver.SetText(d, txtbottlepos0 + 3, "7"));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  Configure(1, [&](HWND d) {
    EXPECT_EQ(Text(d, txtbottlepos0 + 3), "7");
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  // A TWL 72 file with its own rate.
  SInstrumentConfiguration twl72 = Dialog().Configuration();
  twl72.instrumentType = "TWL72";
  twl72.baud = "2400";
  std::string error;
  ASSERT_TRUE(WriteConfigurationFile(twl72, CurrentFolder() + "TWL72.ini", &error)) << error;
  Configure(3, [&](HWND d) {
    EXPECT_EQ(Text(d, frmConfig::cbBaud), "2400");
    EXPECT_EQ(Text(d, txtbottlepos0 + 3), "7") << "the file's";
    // The TWL 72 shows its sensors' serial numbers, which are empty.
    driver.AnswerBox("", "Temperature or conductivity sensor serial number not entered!", IDOK);
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  EXPECT_EQ(frame->CurrentInstrument->Baud(), 2400);
  EXPECT_EQ(frame->State().ConfigFileName, CurrentFolder() + "TWL72.ini");
}

// The page-0 reactions: the two COM boxes kept equal, the old firmware's
// rates, the TWL 72's upload methods and the upload rate told at once.
TEST_F(ConfigDialogTest, ThePageZeroReactions) {
  StartAs();
  Configure(1, [&](HWND d) {
    EXPECT_TRUE(driver.SetText(d, frmConfig::cbCOM0, "4"));
    EXPECT_EQ(Text(d, frmConfig::cbCOM1), "4");
    Page(d, 4);
    EXPECT_TRUE(driver.SetText(d, frmConfig::cbCOM1, "3"));
    Page(d, 0);
    EXPECT_EQ(Text(d, frmConfig::cbCOM0), "3");
    EXPECT_TRUE(driver.SetText(d, frmConfig::cbUpBaud, "38400"));
    EXPECT_EQ(frame->CurrentInstrument->UploadBaud(), 38400);
    EXPECT_TRUE(driver.SetText(d, frmConfig::cbUpBaud, "fast"));
    EXPECT_EQ(frame->CurrentInstrument->UploadBaud(), 38400) << "a text that is no number changes nothing";
    const int32_t old = frame->CurrentInstrument->OldBaud();
    EXPECT_TRUE(driver.Click(d, frmConfig::OptVerLess));
    EXPECT_FALSE(TestDriver::IsEnabled(d, frmConfig::cbUpBaud));
    EXPECT_EQ(Text(d, frmConfig::cbBaud), std::to_string(old));
    EXPECT_EQ(Text(d, frmConfig::cbUpBaud), std::to_string(old));
    EXPECT_EQ(frame->CurrentInstrument->Baud(), old);
    // A rate picked follows into the upload rate while the box is off.
    EXPECT_TRUE(driver.SelectCombo(d, frmConfig::cbBaud, "4800"));
    EXPECT_EQ(Text(d, frmConfig::cbUpBaud), "4800");
    EXPECT_TRUE(driver.Click(d, frmConfig::OptVerGreat));
    EXPECT_TRUE(TestDriver::IsEnabled(d, frmConfig::cbUpBaud));
    EXPECT_FALSE(Checked(d, frmConfig::OptVerLess));
    EXPECT_EQ(Text(d, frmConfig::cbUpBaud), "4800");
    EXPECT_TRUE(driver.Click(d, frmConfig::OptByCast));
    EXPECT_EQ(Dialog().UploadMethod(), 3);
    // OK opens the port chosen, which this machine has not.
    driver.AnswerBox("", "Com port 3 is not available", IDOK);
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  EXPECT_EQ(frame->CurrentInstrument->port(), 2);
  Configure(3, [&](HWND d) {
    for (const auto& [option, enabled] : std::vector<std::pair<int, bool>>{{frmConfig::Opt1File, false},
                                                                           {frmConfig::Opt1Cast, true},
                                                                           {frmConfig::OptByScanRange, false},
                                                                           {frmConfig::OptByCastRange, true}}) {
      EXPECT_TRUE(driver.Click(d, option));
      EXPECT_EQ(TestDriver::IsEnabled(d, frmConfig::cbUpBaud), enabled) << option;
    }
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
}

// The help topic of each page: the logger's own three, the module's pages by
// the module's base number, none on a page the pair has not.
TEST_F(ConfigDialogTest, HelpGivesEachPagesContext) {
  StartAs("TWL67plus V2", "AFM");
  const int32_t module = frame->AutoFireUnit->HelpFileBaseContext();
  std::vector<DWORD_PTR> logger, ctd;
  tw::help::ClearRequests();
  Configure(0, [&](HWND d) {
    for (int page = 0; page < 5; ++page) {
      Dialog().SelectPage(page);
      if (Dialog().SelectedPage() == page) {
        EXPECT_TRUE(driver.Click(d, frmConfig::cmdHelp));
      }
    }
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  for (const tw::help::HelpRequest& request : tw::help::Requests()) {
    EXPECT_EQ(request.command, HH_HELP_CONTEXT);
    EXPECT_NE(request.file.find("PortalkAF.chm"), std::string::npos);
    logger.push_back(request.data);
  }
  // Pages 2 and 4 cannot be opened for the logger.
  EXPECT_EQ(logger, (std::vector<DWORD_PTR>{502, 503, 504}));
  tw::help::ClearRequests();
  DWORD_PTR own = 0;
  Configure(1, [&](HWND d) {
    own = static_cast<DWORD_PTR>(frame->CurrentInstrument->HelpFileBaseContext() + 1);
    for (int page = 0; page < 5; ++page) {
      Dialog().SelectPage(page);
      if (Dialog().SelectedPage() == page) {
        EXPECT_TRUE(driver.Click(d, frmConfig::cmdHelp));
      }
    }
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  for (const tw::help::HelpRequest& request : tw::help::Requests()) ctd.push_back(request.data);
  // Page 1 is the logger's: not open for a CTD with the module.
  EXPECT_EQ(ctd, (std::vector<DWORD_PTR>{own, static_cast<DWORD_PTR>(module + 2), static_cast<DWORD_PTR>(module + 3),
                                         static_cast<DWORD_PTR>(module + 1)}));
}

// OK keeps the change in the pair's file; Cancel leaves the file and the
// dialog as they were, after another pair too; Default asks and brings back
// the design values and the pair's defaults; Save As asks before it writes
// over a file that holds something.
TEST_F(ConfigDialogTest, OkCancelDefaultAndSaveAs) {
  StartAs();
  const std::string before = File("TWL69");
  Configure(1, [&](HWND d) {
    Page(d, 3);
    EXPECT_TRUE(driver.SelectCombo(d, cmbNtoFire, "6"));
    EXPECT_TRUE(driver.SetText(d, txtbottlepos0 + 2, "9"));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  const std::string changed = File("TWL69");
  SInstrumentConfiguration read;
  int bad = 0;
  ASSERT_EQ(ReadConfigurationFile(CurrentFolder() + "TWL69.ini", &read, &bad), EConfigurationRead::kRead);
  EXPECT_EQ(read.bottlesToClose, "6");
  EXPECT_EQ(read.positions[2], "9");
  EXPECT_NE(changed, before);
  // Cancel after a change and after another pair.
  Configure(1, [&](HWND d) {
    Page(d, 3);
    EXPECT_TRUE(driver.SelectCombo(d, cmbNtoFire, "12"));
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  Configure(3, [&](HWND d) { EXPECT_TRUE(driver.Click(d, IDCANCEL)); });
  EXPECT_EQ(File("TWL69"), changed);
  EXPECT_FALSE(std::filesystem::exists(CurrentFolder() + "TWL72.ini"));
  EXPECT_EQ(frame->CurrentInstrument->InstrType(), "TWL69");
  EXPECT_TRUE(MenuChecked(IDM_TWLCONF_FIRST + 1));
  EXPECT_EQ(frame->State().ConfigFileName, CurrentFolder() + "TWL69.ini");
  // Default: asked, Cancel keeps everything; OK brings the defaults back, nothing written.
  Configure(1, [&](HWND d) {
    EXPECT_EQ(Text(d, cmbNtoFire), "6");
    driver.AnswerBox("", "Revert to the TWL69 default settings?", IDCANCEL);
    EXPECT_TRUE(driver.Click(d, frmConfig::cmdDefaults));
    EXPECT_EQ(Text(d, cmbNtoFire), "6");
    driver.AnswerBox("", "Revert to the TWL69 default settings?", IDOK);
    EXPECT_TRUE(driver.Click(d, frmConfig::cmdDefaults));
    EXPECT_EQ(Text(d, cmbNtoFire), "24");
    EXPECT_EQ(Text(d, txtbottlepos0 + 2), "3");
    EXPECT_EQ(File("TWL69"), changed);
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  // Save As: onto an empty file nothing is asked; onto a full one No keeps the dialog open.
  const std::string empty = (tw::testing::SandboxDir() / "empty.ini").string();
  const std::string full = (tw::testing::SandboxDir() / "full.ini").string();
  tw::testing::WriteFile(empty, "");
  tw::testing::WriteFile(full, "x");
  Configure(1, [&](HWND d) {
    driver.AnswerFileDialog(full);
    driver.AnswerBox("", "Overwrite existing file?", IDNO);
    EXPECT_TRUE(driver.Click(d, frmConfig::cmdSaveAs));
    EXPECT_TRUE(::IsWindowVisible(d));
    EXPECT_EQ(tw::testing::ReadFile(full), "x");
    driver.AnswerFileDialog(empty);
    EXPECT_TRUE(driver.Click(d, frmConfig::cmdSaveAs));
  });
  EXPECT_EQ(tw::testing::ReadFile(empty), changed);
  EXPECT_EQ(frame->State().ConfigFileName, empty);
  EXPECT_EQ(frame->State().ConfigPath, tw::testing::SandboxDir().string() + "/");
}

// A double quote typed into a serial number is refused at once, the text as
// it was and the user told; OK with the logger's sensors empty warns and saves.
TEST_F(ConfigDialogTest, AQuoteIsRefusedAsItIsTyped) {
  StartAs("TWL67plus V2", "AFM");
  Configure(0, [&](HWND d) {
    EXPECT_TRUE(driver.SetText(d, frmConfig::txtTSerial, "0815"));
    driver.AnswerBox("", "A double quote (\") cannot be part of this text: the configuration file cannot keep it", IDOK);
    EXPECT_TRUE(driver.SetText(d, frmConfig::txtTSerial, "08\"15"));
    EXPECT_EQ(Text(d, frmConfig::txtTSerial), "0815");
    driver.AnswerBox("", "Temperature or conductivity sensor serial number not entered!", IDOK);
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  SInstrumentConfiguration read;
  int bad = 0;
  ASSERT_EQ(ReadConfigurationFile(CurrentFolder() + "TWL67plus V2.ini", &read, &bad), EConfigurationRead::kRead);
  EXPECT_EQ(read.temperatureSerial, "0815");
}

// Browse on the module's closure page reads the TWL 69's .con file into A0 to A2.
TEST_F(ConfigDialogTest, BrowseReadsTheCoefficientsOfTheConFile) {
  StartAs();
  std::unique_ptr<CCTD> ctd(CreateCTDObject(CTD_69));
  tw::instruments::FillTypicalCalibration(*ctd);
  const std::string path = (tw::testing::SandboxDir() / "twl69.con").string();
  ASSERT_NE(WriteConFile(ctd.get(), path.c_str()), 0);
  Configure(1, [&](HWND d) {
    Page(d, 2);
    driver.AnswerFileDialog(path);
    EXPECT_TRUE(driver.Click(d, cmdBrowse1));
    EXPECT_EQ(Text(d, txtConFile1), path);
    EXPECT_FALSE(Text(d, txtA0).empty());
    EXPECT_FALSE(Text(d, txtA1).empty());
    EXPECT_FALSE(Text(d, txtA2).empty());
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
}
