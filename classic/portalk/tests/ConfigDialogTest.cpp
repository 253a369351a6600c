// The configuration dialog through the headless driver, on Portalk's main
// window as the program makes it: the scenarios of its rules as one table,
// the faults it mends (Cancel going back to the very object in use, the
// upload list of each type its own, a new object taking the record's binary
// choice), the entries OK refuses, and the 22 types' numbers and names.
#include <gtest/gtest.h>

#include <functional>

#include "classic/portalk/config/frmConfig.h"
#include "classic/portalk/instruments/InstrumentTypes.h"
#include "classic/portalk/tests/PortalkFixture.h"
#include "platform/help/HtmlHelp.h"
#include "platform/testing/Sandbox.h"

using namespace portalk;
using portalktest::IniPath;
using portalktest::PortalkTest;
using tw::mfc::TestDriver;

namespace {

// Works the configuration dialog as a user would, from the Configure menu entry to OK or Cancel,
// and checks what is left afterwards. A test writes its settings file, starts the program, and
// hands Configure a script that runs while the dialog is open. Three things are compared
// throughout: the instrument object in use, the stored record of each type and the settings file
// on disk. The settings must be written before the start, and the answer to a message box must be
// set before the click that opens it.
class ConfigDialogTest : public PortalkTest {
 public:
  // For the scenarios' scripts, which are no members.
  using PortalkTest::driver;
  using PortalkTest::frame;
  using PortalkTest::MenuChecked;
  // Starts with a settings file whose program section and instrument
  // sections are `text` (none: the defaults).
  void StartWith(const std::string& text = {}) {
    // The heading line is put in front here, so callers give sections only. With empty text no
    // file is written and the program starts from its defaults.
    if (!text.empty()) tw::testing::WriteFile(IniPath(), "Portalk Initialization 6.12\r\n" + text);
    ASSERT_TRUE(Start());
  }
  // Chooses the Configure entry of `type` and works the dialog with `script`.
  void Configure(const std::string& type, const std::function<void(HWND)>& script) {
    bool shown = false;
    // The handler holds references to `shown` and `script`, so the dialog has to open and close
    // before this method returns. It is set before the menu command, which opens the dialog.
    driver.OnDialog("", [&](HWND d) {
      shown = true;
      script(d);
    });
    // The menu entries follow the instrument numbers, so the command is the first entry's plus the
    // number: TWL69plus is 8, TWL72 is 10 and TWL83 is 16.
    ASSERT_TRUE(driver.ChooseCommand(hwnd, IDM_CONFIGURE_FIRST + static_cast<UINT>(InstrumentNumberOf(type))));
    // Without this check a dialog that never opened would pass, since none of the script's
    // expectations would have run.
    EXPECT_TRUE(shown) << type;
    EXPECT_FALSE(::IsWindowVisible(frame->ConfigDialog().m_hWnd)) << type;
  }
  frmConfig& Dialog() { return frame->ConfigDialog(); }
  // Reads the disk at each call, so a test can compare the file before and after the dialog.
  std::string Ini() const { return tw::testing::ReadFile(IniPath()); }
  // The record as last stored, which differs from what the dialog shows until OK is clicked.
  const ConfigInfo& Stored(const std::string& type) const {
    return frame->InstConfig()[static_cast<std::size_t>(InstrumentNumberOf(type))];
  }
  static std::vector<std::string> Items(HWND d, int id) { return TestDriver::Items(d, id); }
};

// Compared as a whole, so the order counts too. 28800, 57600 and 115200 are not among the ordinary
// rates of a TWL 69plus, which makes a list left over from binary mode easy to tell.
const std::vector<std::string> kBinaryRates = {"1200",  "2400",  "4800",  "9600",  "19200",
                                               "28800", "38400", "57600", "115200"};

}  // namespace

// The dialog's rules, each a scenario from the menu to OK or Cancel.
TEST_F(ConfigDialogTest, ItsRulesAsScenarios) {
  struct SCase {
    const char* name;
    const char* ini;  // beyond the defaults
    const char* type;
    std::function<void(ConfigDialogTest&, HWND)> script;
    // Runs once the dialog is closed. Null marks a scenario that ends in Cancel and needs only the
    // check that the settings file is unchanged.
    std::function<void(ConfigDialogTest&)> after;
  };
  const SCase cases[] = {
      {"switching the type then Cancel changes nothing", "", "TWL83",
       [](ConfigDialogTest& t, HWND d) {
         // The type changes as soon as the dialog opens, not at OK, which is why Cancel has
         // something to undo.
         EXPECT_EQ(t.frame->CurInstrument->InstrType(), "TWL83");
         EXPECT_TRUE(t.driver.SetText(d, frmConfig::cbCOM, "5"));
         EXPECT_TRUE(t.driver.Click(d, IDCANCEL));
       },
       [](ConfigDialogTest& t) {
         EXPECT_EQ(t.frame->CurInstrument->InstrType(), "TWL69plus");
         // The port typed before Cancel must not be left in the configuration in use, so it is
         // compared with the stored record.
         EXPECT_EQ(t.frame->CurConfig(), t.Stored("TWL69plus"));
         EXPECT_EQ(t.frame->Program().LastInstType, "TWL69plus");
         EXPECT_TRUE(t.MenuChecked(IDM_CONFIGURE_FIRST + 8));
         EXPECT_FALSE(t.MenuChecked(IDM_CONFIGURE_FIRST + 16));
       }},
      {"the TWL 83-IM on RS-232 offers the binary rates while binary is checked",
       "[TWL83IM]\r\nOptIMValue=False\r\nOptRS232Value=True\r\nchkBinaryVisible=True\r\nchkBinaryValue= 1 \r\n"
       "cbBaudEnabled=False\r\ncbUpBaudEnabled=True\r\nUpBaudText=38400\r\n",
       "TWL83IM",
       [](ConfigDialogTest& t, HWND d) {
         // While binary is checked the plain baud box is empty, fixed at 9600 and disabled; the
         // choice moves to the upload box.
         EXPECT_EQ(Items(d, frmConfig::cbBaud), std::vector<std::string>{});
         EXPECT_EQ(TestDriver::Text(d, frmConfig::cbBaud), "9600");
         EXPECT_FALSE(TestDriver::IsEnabled(d, frmConfig::cbBaud));
         EXPECT_EQ(Items(d, frmConfig::cbUpBaud), kBinaryRates);
         EXPECT_TRUE(TestDriver::IsEnabled(d, frmConfig::cbUpBaud));
         EXPECT_TRUE(t.frame->CurInstrument->DumpBinary());
         // Tabs count from 0, so 1 is the second tab, which holds the binary box and the upload
         // rate.
         ASSERT_TRUE(t.driver.SelectTab(TestDriver::Control(d, frmConfig::tbsOptions), 1));
         // Unchecking takes effect at once and on several things: the upload list empties, its
         // rate falls back to 9600, the box is disabled and the instrument object leaves binary
         // mode.
         EXPECT_TRUE(t.driver.Check(d, frmConfig::chkBinary, BST_UNCHECKED));
         EXPECT_EQ(Items(d, frmConfig::cbUpBaud), std::vector<std::string>{});
         EXPECT_EQ(TestDriver::Text(d, frmConfig::cbUpBaud), "9600");
         EXPECT_FALSE(TestDriver::IsEnabled(d, frmConfig::cbUpBaud));
         EXPECT_FALSE(t.frame->CurInstrument->DumpBinary());
         // The modem hides the binary box and offers its four rates on the Baud menu only.
         ASSERT_TRUE(t.driver.SelectTab(TestDriver::Control(d, frmConfig::tbsOptions), 0));
         EXPECT_TRUE(t.driver.Click(d, frmConfig::OptIM));
         EXPECT_FALSE(t.Dialog().BinaryVisible());
         EXPECT_TRUE(t.frame->CurInstrument->IModem());
         // Nobody checked this box: choosing the modem turns it on.
         EXPECT_EQ(TestDriver::CheckState(d, frmConfig::OptAutoID), BST_CHECKED);
         EXPECT_FALSE(t.frame->MenuCommandEnabled(IDM_BAUD_FIRST + 1));
         EXPECT_TRUE(t.frame->MenuCommandEnabled(IDM_BAUD_FIRST + 2));
         EXPECT_TRUE(t.driver.Click(d, IDCANCEL));
       },
       nullptr},
      {"a TWL 72's baud pick of 4800 leaves the upload box, its cast uploads enable it", "", "TWL72",
       [](ConfigDialogTest& t, HWND d) {
         ASSERT_TRUE(t.driver.SelectTab(TestDriver::Control(d, frmConfig::tbsOptions), 1));
         // Read before the pick on the other tab, so the check does not depend on which rate the
         // defaults hold.
         const std::string upload = TestDriver::Text(d, frmConfig::cbUpBaud);
         ASSERT_TRUE(t.driver.SelectTab(TestDriver::Control(d, frmConfig::tbsOptions), 0));
         // 4800 is the exception: other picks are copied to the upload box, as 1200 is below, but
         // this one leaves the upload rate as it was.
         EXPECT_TRUE(t.driver.SelectCombo(d, frmConfig::cbBaud, "4800"));
         EXPECT_EQ(TestDriver::Text(d, frmConfig::cbUpBaud), upload);
         // Its switch is off before a status read: another pick is copied.
         EXPECT_TRUE(t.driver.SelectCombo(d, frmConfig::cbBaud, "1200"));
         EXPECT_EQ(TestDriver::Text(d, frmConfig::cbUpBaud), "1200");
         ASSERT_TRUE(t.driver.SelectTab(TestDriver::Control(d, frmConfig::tbsOptions), 1));
         // The two options set the upload type and the upload box together: the whole file is type
         // 0 with the box disabled, one cast is type 2 with it enabled.
         EXPECT_TRUE(t.driver.Click(d, frmConfig::Opt1File));
         EXPECT_FALSE(TestDriver::IsEnabled(d, frmConfig::cbUpBaud));
         EXPECT_EQ(t.frame->State().UploadType, 0);
         EXPECT_TRUE(t.driver.Click(d, frmConfig::Opt1Cast));
         EXPECT_TRUE(TestDriver::IsEnabled(d, frmConfig::cbUpBaud));
         EXPECT_EQ(t.frame->State().UploadType, 2);
         EXPECT_TRUE(t.driver.Click(d, IDCANCEL));
       },
       nullptr},
      {"serial numbers lose their spaces, an empty one is stored as -9", "", "TWL72",
       [](ConfigDialogTest& t, HWND d) {
         ASSERT_TRUE(t.driver.SelectTab(TestDriver::Control(d, frmConfig::tbsOptions), 1));
         EXPECT_TRUE(t.Dialog().SensorsVisible());
         // Spaces go from the middle as well as from the ends: " 12 3 4 " is stored as "1234".
         EXPECT_TRUE(t.driver.SetText(d, frmConfig::txtTSerial, " 12 3 4 "));
         EXPECT_TRUE(t.driver.SetText(d, frmConfig::txtCSerial, ""));
         // The box only tells the user. After it OK goes through, and the empty entry is stored as
         // -9.
         t.driver.AnswerBox("", "Temperature or conductivity sensor serial number not entered!", IDOK);
         EXPECT_TRUE(t.driver.Click(d, IDOK));
       },
       [](ConfigDialogTest& t) {
         EXPECT_EQ(t.Stored("TWL72").TempSerial, "1234");
         EXPECT_EQ(t.Stored("TWL72").CondSerial, "-9");
         EXPECT_NE(t.Ini().find("[TWL72]"), std::string::npos);
         // Searched as one text, so the two keys must also stand next to each other in this order.
         EXPECT_NE(t.Ini().find("TempSerial=1234\r\nCondSerial=-9\r\n"), std::string::npos);
         EXPECT_EQ(t.frame->CurInstrument->InstrType(), "TWL72");
         EXPECT_EQ(t.frame->Program().LastInstType, "TWL72");
         EXPECT_TRUE(t.MenuChecked(IDM_CONFIGURE_FIRST + 10));
         // The next opening shows what was stored.
         t.Configure("TWL72", [&t](HWND d) {
           EXPECT_EQ(TestDriver::Text(d, frmConfig::txtTSerial), "1234");
           EXPECT_EQ(TestDriver::Text(d, frmConfig::txtCSerial), "-9");
           EXPECT_TRUE(t.driver.Click(d, IDCANCEL));
         });
       }},
      {"help for the third tab of a type of base 4501 is topic 4504", "", "TWL83",
       [](ConfigDialogTest& t, HWND d) {
         // Requests from earlier scenarios would add to the count, which must be exactly 1 below.
         tw::help::ClearRequests();
         ASSERT_TRUE(t.driver.SelectTab(TestDriver::Control(d, frmConfig::tbsOptions), 2));
         EXPECT_TRUE(t.driver.Click(d, frmConfig::cmdHelp));
         ASSERT_EQ(tw::help::Requests().size(), 1u);
         EXPECT_EQ(tw::help::Requests()[0].command, HH_HELP_CONTEXT);
         // Index 2 is the third tab, and its topic is the type's base plus 3: 4501 + 3 = 4504.
         EXPECT_EQ(tw::help::Requests()[0].data, 4504u);
         EXPECT_NE(tw::help::Requests()[0].file.find("Portalk.chm"), std::string::npos);
         EXPECT_TRUE(t.driver.Click(d, IDCANCEL));
       },
       nullptr},
      {"Default asks, then shows the type's defaults, stored at OK only", "[TWL83]\r\nTempSerial=77\r\nBaud= 1200 \r\n",
       "TWL83",
       [](ConfigDialogTest& t, HWND d) {
         // The file has " 1200 " with spaces around it, which are dropped when it is read.
         EXPECT_EQ(TestDriver::Text(d, frmConfig::cbBaud), "1200");
         // The same question is answered both ways: Cancel leaves 1200 in the box, OK replaces it
         // with the default.
         t.driver.AnswerBox("", "Revert to the TWL83 default settings?", IDCANCEL);
         EXPECT_TRUE(t.driver.Click(d, frmConfig::cmdDefaults));
         EXPECT_EQ(TestDriver::Text(d, frmConfig::cbBaud), "1200");
         t.driver.AnswerBox("", "Revert to the TWL83 default settings?", IDOK);
         EXPECT_TRUE(t.driver.Click(d, frmConfig::cmdDefaults));
         // 16 is the number of the TWL83, the index of its record in both the default and the
         // stored configurations.
         EXPECT_EQ(TestDriver::Text(d, frmConfig::cbBaud),
                   std::to_string(t.frame->DefaultInstConfig()[16].Baud));
         // The box already shows the default while the record still has the file's 1200, so Cancel
         // could still bring that back.
         EXPECT_EQ(t.Stored("TWL83").Baud, 1200);
         EXPECT_TRUE(t.driver.Click(d, IDOK));
       },
       [](ConfigDialogTest& t) {
         EXPECT_EQ(t.Stored("TWL83").Baud, t.frame->DefaultInstConfig()[16].Baud);
         // The default replaces the serial number 77 from the file, which shows that the whole
         // record went back and not just the rate on view.
         EXPECT_EQ(t.Stored("TWL83").TempSerial, "-9");
       }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartWith(c.ini);
    // Read after the program has started and before the dialog opens, so a difference later can
    // only come from the dialog.
    const std::string before = Ini();
    Configure(c.type, [&](HWND d) { c.script(*this, d); });
    if (c.after) {
      c.after(*this);
    } else {
      EXPECT_EQ(Ini(), before) << "Cancel writes nothing";
    }
    // Closed as the program closes (its port too) before the next case starts.
    ::SendMessage(hwnd, WM_CLOSE, 0, 0);
    // Lets the messages that closing has posted run before the next case starts a program of its
    // own.
    TestDriver::PumpPending();
    // The window is closed, so the pointer to it is dropped and not kept for the next case.
    frame = nullptr;
    // StartWith writes no file for empty settings, so one left here would give the next case this
    // case's settings instead of the defaults.
    std::filesystem::remove(IniPath());
  }
}

// Cancel after the dialog switched types brings back the object that was
// current, with what it had read from the instrument.
TEST_F(ConfigDialogTest, CancelKeepsTheInstrumentObjectInUse) {
  StartWith("LastInstType=TWL72\r\n");
  // The address is kept because the test is about the very object: a new TWL72 with equal settings
  // would not do.
  AllInstruments* inUse = &frame->CurInstrument.Get();
  std::string status = "V 3.0 SN 1 ncasts = 1 samples = 2 logdata = no ";
  // Gives the object something no settings file holds. The version and the baud switch come from
  // this status alone, so a rebuilt object would have lost them.
  ASSERT_EQ(frame->CurInstrument->ParseStatus(status), 0);
  ASSERT_TRUE(frame->CurInstrument->SwitchBaud());
  Configure("TWL69plus", [this, inUse](HWND d) {
    // While the dialog is open two objects exist: the new type's is current, and the dialog keeps
    // the old one for Cancel.
    EXPECT_NE(&frame->CurInstrument.Get(), inUse);
    EXPECT_EQ(Dialog().OldInstrument(), inUse);
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  EXPECT_EQ(&frame->CurInstrument.Get(), inUse);
  EXPECT_EQ(frame->CurInstrument->Version(), "3.0");
  EXPECT_TRUE(frame->CurInstrument->SwitchBaud());
  // The object has gone back into use, so the dialog must no longer hold it.
  EXPECT_EQ(Dialog().OldInstrument(), nullptr);
  // The number has to go back with the object, or the program would take the cancelled type for
  // the chosen one.
  EXPECT_EQ(frame->State().NewInstNumber, InstrumentNumberOf("TWL72"));
  // OK keeps the new type and lets the old object go.
  Configure("TWL69plus", [this](HWND d) { EXPECT_TRUE(driver.Click(d, IDOK)); });
  EXPECT_EQ(frame->CurInstrument->InstrType(), "TWL69plus");
  // Empty here for another reason than after Cancel: the old object was let go, not put back.
  EXPECT_EQ(Dialog().OldInstrument(), nullptr);
  EXPECT_NE(Ini().find("LastInstType=TWL69plus\r\n"), std::string::npos);
}

// After a TWL 83-IM's binary rates, another type offers its own upload rates.
TEST_F(ConfigDialogTest, EachTypeShowsItsOwnUploadRates) {
  // The TWL83IM is set up to be binary and opened first, so that its nine rates are in the list
  // when the next type opens.
  StartWith("[TWL83IM]\r\nOptIMValue=False\r\nOptRS232Value=True\r\nchkBinaryVisible=True\r\nchkBinaryValue= 1 \r\n");
  Configure("TWL83IM", [this](HWND d) {
    EXPECT_EQ(Items(d, frmConfig::cbUpBaud), kBinaryRates);
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  Configure("TWL69plus", [this](HWND d) {
    std::vector<std::string> own;
    // The expected list comes from the instrument itself, so it follows the class if its rates
    // change.
    for (const int32_t baud : frame->CurInstrument->ValidBauds()) own.push_back(std::to_string(baud));
    EXPECT_EQ(Items(d, frmConfig::cbUpBaud), own);
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
}

// A new object takes the record's binary choice even when the check box
// already showed it (and so ran no reaction).
TEST_F(ConfigDialogTest, ANewObjectOfABinaryRecordIsBinary) {
  StartWith("[TWL83IM]\r\nOptIMValue=False\r\nOptRS232Value=True\r\nchkBinaryVisible=True\r\nchkBinaryValue= 1 \r\n"
            "[TWL83]\r\nchkBinaryVisible=True\r\nchkBinaryValue= 1 \r\n");
  // Opened and cancelled only to leave the binary box checked. The TWL83's record then asks for
  // the state the box already has, which sets off no change.
  Configure("TWL83IM", [this](HWND d) { EXPECT_TRUE(driver.Click(d, IDCANCEL)); });
  Configure("TWL83", [this](HWND d) {
    EXPECT_EQ(TestDriver::CheckState(d, frmConfig::chkBinary), BST_CHECKED);
    // A checked box alone is not enough: the object just made must have been told as well.
    EXPECT_TRUE(frame->CurInstrument->DumpBinary());
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  // Asked again after OK, since closing the dialog must keep the object and its binary mode.
  EXPECT_TRUE(frame->CurInstrument->DumpBinary());
  EXPECT_EQ(Stored("TWL83").chkBinaryValue, 1);
}

// A port or rate OK cannot take is told; the dialog stays open and nothing is stored.
TEST_F(ConfigDialogTest, OkRefusesPortsAndRatesItCannotTake) {
  // Each case changes one control. Ports fail as text or by range; rates fail as text, such as
  // "96OO" with two letters O, as a rate not in the list, or as one the type cannot upload at.
  const struct {
    const char* type;
    int control;
    const char* text;
    const char* message;
  } cases[] = {
      {"TWL69plus", frmConfig::cbCOM, "0", "The COMM port \"0\" is not a port number from 1 to 255."},
      {"TWL69plus", frmConfig::cbCOM, "COM1", "The COMM port \"COM1\" is not a port number from 1 to 255."},
      {"TWL69plus", frmConfig::cbCOM, "abc", "The COMM port \"abc\" is not a port number from 1 to 255."},
      {"TWL69plus", frmConfig::cbCOM, "256", "The COMM port \"256\" is not a port number from 1 to 255."},
      {"TWL69plus", frmConfig::cbBaud, "96OO", "The baud rate \"96OO\" is not a number."},
      {"TWL69plus", frmConfig::cbBaud, "1234",
       "The baud rate 1234 is not one of the rates 600, 1200, 2400, 4800, 9600, 19200, 38400."},
      {"TWL69", frmConfig::cbUpBaud, "4800",
       "The TWL69 cannot upload at 4800 baud: its upload rates are 600, 1200, 9600, 19200 and 38400."},
  };
  StartWith();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.text);
    // A copy of all the records, not a reference, so the comparison after OK is with the state
    // from before the dialog.
    const auto stored = frame->InstConfig();
    const std::string ini = Ini();
    Configure(c.type, [&](HWND d) {
      // The comparison serves as the tab number: the upload rate is on tab 1, the port and the
      // baud rate on tab 0.
      ASSERT_TRUE(driver.SelectTab(TestDriver::Control(d, frmConfig::tbsOptions), c.control == frmConfig::cbUpBaud));
      ASSERT_TRUE(driver.SetText(d, c.control, c.text));
      driver.AnswerBox("", c.message, IDOK);
      EXPECT_TRUE(driver.Click(d, IDOK));
      EXPECT_TRUE(::IsWindowVisible(d)) << "the dialog stays open";
      // Checked before Cancel, so it is the refused OK that stored nothing and not Cancel that put
      // things back.
      EXPECT_EQ(frame->InstConfig(), stored);
      // The dialog is still open after the refusal and has to be closed, or Configure would not
      // return.
      EXPECT_TRUE(driver.Click(d, IDCANCEL));
    });
    EXPECT_EQ(Ini(), ini);
  }
  // A port of its range and a rate of the list are taken.
  Configure("TWL69plus", [this](HWND d) {
    ASSERT_TRUE(driver.SetText(d, frmConfig::cbCOM, "12"));
    ASSERT_TRUE(driver.SelectCombo(d, frmConfig::cbBaud, "19200"));
    // The port is in range but cannot be opened here. That is told to the user, yet the choice is
    // stored all the same.
    driver.AnswerBox("", "Com port 12 is not available", IDOK);
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  // The record counts ports from 0, so the 12 typed in the box is stored as 11.
  EXPECT_EQ(Stored("TWL69plus").ComPort, 11);
  EXPECT_EQ(Stored("TWL69plus").Baud, 19200);
  // Nobody set the upload rate: picking 19200 as the baud rate copied it there.
  EXPECT_EQ(Stored("TWL69plus").UpBaud, 19200);
}
