// PortalkAF's connection over pseudo-terminals: the paced output, the waits
// on the manual clock (each with its own deadline), the search through the
// baud rates on a silent line, and the module and its CTD of a simulated
// sampler stack in the test's process, DTR choosing who listens.
#include <gtest/gtest.h>

#include <unistd.h>

#include <mutex>

#include "classic/portalkaf/main/frmConfig.h"
#include "classic/portalkaf/tests/SamplerStackFixture.h"
#include "platform/serial/LineEvents.h"
#include "platform/serial/SuperCom.h"

using namespace portalkaf;
using portalkaftest::PortalkAFTest;
using portalkaftest::SamplerStackTest;
using portalkaftest::SIniRecords;
using tw::mfc::TestDriver;

namespace {

// The line settings and modem lines the serial layer applies to a device.
class CLineLog {
 public:
  explicit CLineLog(const std::string& device) : device_(tw::serial::RealDevicePath(device)) {
    tw::serial::RegisterLineEventSink(device_, [this](const tw::serial::SLineEventRecord& event) {
      std::lock_guard<std::mutex> lock(lock_);
      events_.push_back(event);
    });
  }
  ~CLineLog() { tw::serial::UnregisterLineEventSink(device_); }
  std::vector<tw::serial::SLineEventRecord> Events() {
    std::lock_guard<std::mutex> lock(lock_);
    return events_;
  }
  // The rates applied, in order.
  std::vector<long> Bauds() {
    std::vector<long> bauds;
    for (const auto& e : Events())
      if (e.event == tw::serial::ELineEvent::kLineSettings) bauds.push_back(e.line.baud);
    return bauds;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(lock_);
    events_.clear();
  }

 private:
  std::string device_;
  std::mutex lock_;
  std::vector<tw::serial::SLineEventRecord> events_;
};

std::string Drain(tw::serial::CPseudoTerminal& line) {
  std::string got;
  char buffer[512];
  for (;;) {
    const ssize_t n = ::read(line.Master(), buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

// A window whose timer runs `action` once, `delay` ms after it is set.
struct CTimerAction : CWnd {
  std::function<void()> action;
  void OnTimer(UINT_PTR id) override {
    KillTimer(id);
    if (action) action();
  }
  void After(UINT delay, std::function<void()> what) {
    if (!m_hWnd) CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0);
    action = std::move(what);
    SetTimer(1, delay, nullptr);
  }
};

SIniRecords Pair(const std::string& type, const std::string& settings, const std::string& autoFire = "AFM") {
  SIniRecords records;
  records.type = type;
  records.settings = settings;
  records.autoFire = autoFire;
  return records;
}

}  // namespace

TEST_F(PortalkAFTest, OutputStringPacesEveryCharacterAndAddsACarriageReturnWhileLogging) {
  ASSERT_TRUE(StartWith(SIniRecords()));
  Drain(line);
  std::string text = "ds";
  DWORD start = GetTickCount();
  frame->OutputString(text);
  EXPECT_EQ(GetTickCount() - start, 40u) << "20 ms after every character, the last too";
  EXPECT_EQ(Drain(line), "ds");
  frame->State().Logging = true;
  frame->OutputString(text);
  EXPECT_EQ(text, "ds\r") << "the caller's text itself";
  EXPECT_EQ(Drain(line), "ds\r");
  std::string empty;
  frame->OutputString(empty);
  EXPECT_EQ(Drain(line), "\r");
  frame->State().Logging = false;
  std::string nothing;
  start = GetTickCount();
  frame->OutputString(nothing);
  EXPECT_EQ(GetTickCount() - start, 0u);
  // A parameter command: LF and CR after it, 10 ms a character, then 200 ms.
  std::string pon = "pon";
  start = GetTickCount();
  frame->SendParameter(pon);
  EXPECT_EQ(pon, "pon\n\r");
  EXPECT_EQ(GetTickCount() - start, 250u);
  EXPECT_EQ(Drain(line), "pon\n\r");
  frame->mnuDisconnect_Click();
  driver.AnswerBox("", "There is no com port open", IDOK);
  frame->OutputString(text);
  EXPECT_EQ(Drain(line), "");
}

TEST_F(PortalkAFTest, AReplyWaitEndsAtThePromptOrOneToTwoIntervalsAfterTheLastLine) {
  ASSERT_TRUE(StartWith(SIniRecords()));
  // Nothing comes: the first tick ends it.
  DWORD start = GetTickCount();
  frame->AwaitResponse(2);
  EXPECT_EQ(GetTickCount() - start, 2000u);
  EXPECT_TRUE(frame->State().TimeUp);
  // Lines keep it going; it ends at the first tick after a silent interval.
  CTimerAction writer;
  int written = 0;
  std::function<void()> next = [&] {
    ASSERT_EQ(::write(line.Master(), "line\r", 5), 5);
    if (++written < 3) writer.After(1500, next);
  };
  writer.After(500, next);
  start = GetTickCount();
  frame->AwaitResponse(2);
  const DWORD lastLine = 500 + 1500 + 1500;
  EXPECT_EQ(written, 3);
  EXPECT_GT(GetTickCount() - start - lastLine, 2000u);
  EXPECT_LE(GetTickCount() - start - lastLine, 4000u);
  EXPECT_FALSE(frame->State().PromptSeen);
  // The prompt ends it at once, however long the reply took.
  writer.After(700, [&] { ASSERT_EQ(::write(line.Master(), "ok\r\nS>", 6), 6); });
  start = GetTickCount();
  frame->AwaitResponse(2);
  EXPECT_LT(GetTickCount() - start, 800u);
  EXPECT_TRUE(frame->State().PromptSeen);
  writer.DestroyWindow();
}

TEST_F(PortalkAFTest, ANestedWaitEndsOnlyItself) {
  ASSERT_TRUE(StartWith(SIniRecords()));
  CTimerAction inner;
  DWORD innerEnd = 0;
  inner.After(500, [&] {
    frame->AwaitResponse(1);
    innerEnd = GetTickCount();
  });
  const DWORD start = GetTickCount();
  frame->AwaitResponse(2);
  EXPECT_EQ(innerEnd - start, 1500u);
  EXPECT_EQ(GetTickCount() - start, 2000u) << "the outer wait kept its own tick";
  // A delay inside a delay alike.
  inner.After(100, [&] {
    frame->wait(300);
    innerEnd = GetTickCount();
  });
  const DWORD outer = GetTickCount();
  frame->wait(1000);
  EXPECT_EQ(innerEnd - outer, 400u);
  EXPECT_EQ(GetTickCount() - outer, 1000u);
  inner.DestroyWindow();
  // A wait above 32 s is a fault of its caller: refused, not waited.
  const DWORD before = GetTickCount();
  frame->AwaitResponse(33);
  EXPECT_EQ(GetTickCount(), before);
}

TEST_F(PortalkAFTest, TheSearchStepsThroughTheRatesAndRestoresThePort) {
  CLineLog log(line.SlaveName());
  ASSERT_TRUE(StartWith(Pair("TWL69", "38400,N,8")));
  log.Clear();
  Drain(line);
  driver.AnswerBox("", "Unable to establish connection.", IDOK);
  frame->mnuCommConnect_Click(0);
  EXPECT_EQ(log.Bauds(), (std::vector<long>{300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 38400}))
      << "seven steps, the eighth back at the start, then the saved state";
  EXPECT_EQ(frame->CurrentInstrument->Baud(), 38400);
  EXPECT_EQ(Drain(line), std::string(72, '\r')) << "eight passes of nine wake-ups";
  EXPECT_TRUE(frame->State().ConnectAborted);
  EXPECT_FALSE(frame->State().Connected);
  EXPECT_FALSE(frame->Progress().Visible());
  // A rate that is not in the list is followed by the first.
  frame->CurrentInstrument->Baud(57600);
  frame->ToggleBaud();
  EXPECT_EQ(frame->CurrentInstrument->Baud(), 300);
  // "Connect at default baud only": one pass at the rate it has.
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Communications|Options|Connect at default baud only"));
  log.Clear();
  driver.AnswerBox("", "Unable to establish connection.", IDOK);
  frame->mnuCommConnect_Click(0);
  EXPECT_EQ(Drain(line), std::string(9, '\r'));
  EXPECT_EQ(log.Bauds(), (std::vector<long>{300}));
  EXPECT_EQ(frame->CurrentInstrument->Baud(), 300);
}

TEST_F(PortalkAFTest, TheTwl67plusV2TriesTheOtherDataBitsOnThePortOnceMore) {
  CLineLog log(line.SlaveName());
  ASSERT_TRUE(StartWith(Pair("TWL67plus V2", "9600,N,8")));
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Communications|Options|Connect at default baud only"));
  auto& form = static_cast<frmConfig&>(frame->ConfigForm());
  ASSERT_EQ(form.DataBitsOption(), 8);
  log.Clear();
  Drain(line);
  driver.AnswerBox("", "Unable to establish connection.", IDOK);
  frame->mnuCommConnect_Click(0);
  EXPECT_EQ(Drain(line), std::string(18, '\r')) << "its pass and the extra one";
  std::vector<int> dataBits;
  for (const auto& e : log.Events())
    if (e.event == tw::serial::ELineEvent::kLineSettings) dataBits.push_back(e.line.dataBits);
  EXPECT_EQ(dataBits, (std::vector<int>{7, 8})) << "the extra pass at 7 data bits, then the port restored";
  EXPECT_EQ(form.DataBitsOption(), 8) << "a failed retry leaves the choice as it was";
  EXPECT_EQ(frame->CurrentInstrument->DataBits(), 8);
}

TEST_F(SamplerStackTest, ConnectAfmRaisesDtrAndFindsTheModuleWhileTheCtdStaysSilent) {
  StartStack(Pair("TWL69", "9600,N,8"));
  driver.AnswerBox("", "Connected sucessfully at 4800,7,1,E", IDOK);
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Communications|Connect AFM or TWL 96"));
  EXPECT_TRUE(frame->State().Connected);
  EXPECT_EQ(frame->CurrentInstrument->InstrType(), "AFM");
  EXPECT_EQ(frame->SavedCTD->InstrType(), "TWL69");
  EXPECT_TRUE(instrument->Line().Dtr());
  EXPECT_EQ(frame->PanelText(1), "AFM");
  EXPECT_EQ(frame->PanelText(4), "4800,7,1,E");
  EXPECT_TRUE(frame->MenuCommandEnabled(IDM_UTILITIES_PROGRAM));
  EXPECT_FALSE(frame->MenuCommandEnabled(IDM_COMM_BAUD));
  EXPECT_TRUE(instrument->TextCtd()->Commands().empty()) << "the CTD heard nothing";
  EXPECT_FALSE(instrument->FiringController()->Commands().empty());
  for (const auto& r : Stack().Requests()) {
    EXPECT_EQ(r.device, "AFM");
    EXPECT_TRUE(r.dtr);
    EXPECT_EQ(r.line.baud, 4800);
  }
  EXPECT_EQ(instrument->Line().Statistics().misheard, 0u);
}

TEST_F(SamplerStackTest, ConnectCtdDropsDtrAndFindsTheCtdAndNoByteReachesTheWrongDevice) {
  // A TWL 69 at the line of its class (which a connection hands it from the
  // configuration's settings).
  options.line.line.baud = 600;
  options.line.line.dataBits = 7;
  options.line.line.parity = 'E';
  StartStack(Pair("TWL69", "600,E,7"));
  for (int round = 0; round < 3; ++round) {
    driver.AnswerBox("", "Connected sucessfully at 4800,7,1,E", IDOK);
    frame->mnuCommConnect_Click(1);
    EXPECT_TRUE(frame->State().Connected) << round;
    // The parity as the connection handed it over from the configuration: "e" after the first.
    driver.AnswerBox("", round == 0 ? "Connected sucessfully at 600,7,1,E" : "Connected sucessfully at 600,7,1,e", IDOK);
    frame->mnuCommConnect_Click(0);
    EXPECT_TRUE(frame->State().Connected) << round;
    EXPECT_EQ(frame->CurrentInstrument->InstrType(), "TWL69");
    EXPECT_FALSE(instrument->Line().Dtr());
  }
  // What PortalkAF typed reached the device it addressed.
  std::string cr = "\r";
  frame->OutputString(cr);
  frame->wait(200);
  EXPECT_EQ(instrument->Line().Statistics().misheard, 0u) << "no byte at a line nobody listened at";
  bool sawAfm = false, sawCtd = false;
  for (const auto& r : Stack().Requests()) {
    if (r.device == "AFM") {
      sawAfm = true;
      EXPECT_TRUE(r.dtr);
      EXPECT_EQ(tw::serial::DescribeLine(r.line), "4800 7E1");
    } else {
      sawCtd = true;
      EXPECT_EQ(r.device, "TWL69");
      EXPECT_FALSE(r.dtr);
      EXPECT_EQ(tw::serial::DescribeLine(r.line), "600 7E1");
    }
  }
  EXPECT_TRUE(sawAfm);
  EXPECT_TRUE(sawCtd);
  EXPECT_EQ(frame->SavedCTD->port(), 0) << "the port went back to the CTD";
}

TEST_F(SamplerStackTest, ConnectCtdWithATwl91PowersItThroughTheModuleFirst) {
  options.ctd = "TWL91";
  StartStack(Pair("TWL91", "9600,N,8"));
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Communications|Options|Connect at default baud only"));
  std::vector<std::string> captions;
  driver.AnswerBox("", "Connected sucessfully at 4800,7,1,E", [&](const std::string&, const std::string&, UINT) {
    char text[128] = {};
    ::GetWindowText(frame->Progress().m_hWnd, text, sizeof text);
    captions.push_back(text);
    return IDOK;
  });
  // The TWL 91 answers in lines without a prompt: its search ends unanswered.
  driver.AnswerBox("", "Unable to establish connection.", [&](const std::string&, const std::string&, UINT) {
    char text[128] = {};
    ::GetWindowText(frame->Progress().m_hWnd, text, sizeof text);
    captions.push_back(text);
    return IDOK;
  });
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Communications|Connect CTD"));
  EXPECT_EQ(captions, (std::vector<std::string>{"AFM Attempting to connect", "TWL91 Attempting to connect"}));
  const std::vector<std::string> module = instrument->FiringController()->Commands();
  ASSERT_GE(module.size(), 2u);
  EXPECT_EQ(module[module.size() - 2], "pon") << "after the module was found (the line's CR then an empty line)";
  EXPECT_EQ(module.back(), "");
  EXPECT_TRUE(instrument->TextCtd()->Powered());
  EXPECT_EQ(frame->CurrentInstrument->InstrType(), "TWL91") << "the CTD current at the end";
  EXPECT_FALSE(instrument->Line().Dtr());
}

TEST_F(SamplerStackTest, AfterAShutDownWithTheModuleCurrentTheNextStartFindsTheCtdAtOnce) {
  options.ctd = "TWL69plus";
  StartStack(Pair("TWL69plus", "9600,N,8"));
  driver.AnswerBox("", "Connected sucessfully at 4800,7,1,E", IDOK);
  frame->mnuCommConnect_Click(1);
  ASSERT_EQ(frame->CurrentInstrument->InstrType(), "AFM");
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "File|Exit"));
  TestDriver::PumpPending();
  frame = nullptr;
  Restart();
  EXPECT_EQ(frame->CurrentInstrument->Baud(), 9600);
  std::vector<std::string> labels;
  // The set-up's line from the configuration file the first run wrote, its parity as the dialog hands it over.
  driver.AnswerBox("", "Connected sucessfully at 9600,8,1,n", [&](const std::string&, const std::string&, UINT) {
    labels.push_back(TestDriver::Text(frame->Progress().m_hWnd, classic::frmProgress::lblConnect));
    return IDOK;
  });
  frame->mnuCommConnect_Click(0);
  EXPECT_TRUE(frame->State().Connected);
  EXPECT_EQ(labels, (std::vector<std::string>{"Trying 9600 Baud ...."})) << "in its first pass";
}
