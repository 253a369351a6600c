// PortalkUSB's configuration panels over simulated loggers: what the TWL
// 83plus update sends, as the instrument recorded it, and how an update that
// fails part way stops there and says what was sent.
#include <filesystem>

#include "terminals/usbdevices/TWL83plusPanel.h"
#include "terminals/usbdevices/tests/ProgramHarness.h"

namespace usbtest {
namespace {

using namespace usbDevices;

class Twl83plusUpdate : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    GetTWL83plusSettings() = CTWL83plusSettings();
  }
  HWND Panel() { return dialog->GetRightPanel()->m_hWnd; }
  // Sets the panel as a person would; true when the update ran to its end.
  struct SChoice {
    int sampling = IDC_START_SAMPLING;
    std::string interval;
    int unit = UNIT_SECONDS;
    bool clearMemory = false;
  };
  void Choose(const SChoice& choice) {
    driver.Click(Panel(), IDC_START_SAMPLING);
    driver.SetText(Panel(), IDC_INTERVAL, choice.interval);
    driver.SelectCombo(Panel(), IDC_INTERVAL_UNIT, choice.unit);
    driver.Click(Panel(), choice.sampling);
    driver.Check(Panel(), IDC_CLEAR_MEMORY, choice.clearMemory ? BST_CHECKED : BST_UNCHECKED);
    driver.Check(Panel(), IDC_SET_TIME, BST_UNCHECKED);
  }
  bool Update() {
    if (!driver.Click(Panel(), IDC_UPDATE_CONFIGURATION)) return false;
    return PumpUntil([&] {
      auto* panel = dynamic_cast<CTWL83plusRightPanel*>(dialog->GetRightPanel());
      return panel && (!panel->GetUpdate() || !panel->GetUpdate()->GetThread() ||
                       !panel->GetUpdate()->GetThread()->IsThreadRunning()) &&
             !dialog->IsTaskRunning();
    });
  }
  static std::vector<std::string> Sent(tw::instruments::CUsbInstrument& instrument) {
    std::vector<std::string> texts;
    for (const auto& command : instrument.Instrument()->ConfigurationCommands()) texts.push_back(command.text);
    return texts;
  }
};

TEST_F(Twl83plusUpdate, EachChoiceSendsItsCommands) {
  struct {
    SChoice choice;
    std::vector<std::string> sent;
  } cases[] = {
      {{IDC_START_SAMPLING, ".5", UNIT_MINUTES}, {"SyncMode=0", "StartNow", "SampleInterval=0.5", "TxRealTime=0"}},
      {{IDC_START_SAMPLING, "10", UNIT_HOURS}, {"SyncMode=0", "StartNow", "SampleInterval=36000", "TxRealTime=0"}},
      {{IDC_DO_NOT_START, "10", UNIT_SECONDS}, {"Stop"}},
      {{IDC_SYNC_MODE, "10", UNIT_SECONDS}, {"SyncMode=1", "TxRealTime=0"}},
  };
  auto& instrument = Plug("TWL83plus", "0831234");
  Start();
  ASSERT_TRUE(Rescan());
  std::size_t before = 0;
  for (const auto& c : cases) {
    Choose(c.choice);
    ASSERT_TRUE(Update());
    const std::vector<std::string> all = Sent(instrument);
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), c.sent)
        << c.choice.interval << " " << c.choice.sampling;
    before = all.size();
  }
}

TEST_F(Twl83plusUpdate, ClearingMemorySendsInitLoggingTwiceAPauseAfterEachStatus) {
  auto& instrument = Plug("TWL83plus", "0831234");
  Start();
  ASSERT_TRUE(Rescan());
  Choose({IDC_DO_NOT_START, "", UNIT_SECONDS, true});
  driver.AnswerBox("", "Erase memory?", IDYES);
  ASSERT_TRUE(Update());
  const auto commands = instrument.Instrument()->ConfigurationCommands();
  ASSERT_EQ(Sent(instrument), (std::vector<std::string>{"InitLogging", "InitLogging", "Stop"}));
  EXPECT_GE(commands[1].ticks - commands[0].ticks, 100u);
}

TEST_F(Twl83plusUpdate, AFailedCommandStopsTheUpdateAndTheMessageSaysWhatWasSent) {
  struct {
    int failAt;
    std::vector<std::string> sent;
    std::string message;
  } cases[] = {
      {1, {"SyncMode=0"},
       "Update Configuration failed.  See error log.\n\nSent: nothing.\nFailed: SyncMode=0.\nNot sent: StartNow, "
       "SampleInterval=60, TxRealTime=0."},
      {2, {"SyncMode=0", "StartNow"},
       "Update Configuration failed.  See error log.\n\nSent: SyncMode=0.\nFailed: StartNow.\nNot sent: "
       "SampleInterval=60, TxRealTime=0."},
      {3, {"SyncMode=0", "StartNow", "SampleInterval=60"},
       "Update Configuration failed.  See error log.\n\nSent: SyncMode=0, StartNow.\nFailed: SampleInterval=60.\n"
       "Not sent: TxRealTime=0."},
  };
  auto& instrument = Plug("TWL83plus", "0831234");
  Start();
  ASSERT_TRUE(Rescan());
  std::size_t before = 0;
  for (const auto& c : cases) {
    Choose({IDC_START_SAMPLING, "1", UNIT_MINUTES});
    instrument.Instrument()->FailConfigurationCommand(c.failAt);
    driver.AnswerBox("PortalkUSB", c.message, IDOK);
    ASSERT_TRUE(Update());
    const std::vector<std::string> all = Sent(instrument);
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), c.sent) << c.failAt;
    before = all.size();
    EXPECT_EQ(LogCount("Update Configuration succeeded."), 0) << c.failAt;
  }
}

TEST_F(Twl83plusUpdate, ALongIntervalIsRefusedAndNothingSent) {
  auto& instrument = Plug("TWL83plus", "0831234");
  Start();
  ASSERT_TRUE(Rescan());
  Choose({IDC_START_SAMPLING, "123456789012", UNIT_HOURS});
  std::string said;
  driver.AnswerBox("", "*", [&](const std::string&, const std::string& text, UINT) {
    said = text;
    return IDOK;
  });
  ASSERT_TRUE(driver.Click(Panel(), IDC_UPDATE_CONFIGURATION));
  EXPECT_FALSE(said.empty());
  EXPECT_FALSE(dialog->IsTaskRunning());
  EXPECT_TRUE(Sent(instrument).empty());
  int seconds = 7;
  std::string message;
  EXPECT_EQ(ParseSampleInterval("123456789012", UNIT_HOURS, true, &seconds, &message), -1);
  EXPECT_EQ(seconds, 7);
}

}  // namespace
}  // namespace usbtest
