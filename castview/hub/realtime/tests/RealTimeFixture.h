#pragma once
// Castview's program made in the test process with a manual clock, and the
// real CastviewAcq as its child over real pipes. The test thread is the
// user-interface thread and pumps it; a clock thread moves the manual clock
// on quickly where the test's gate allows it and at about the real pace while
// an answer of CastviewAcq is awaited, so that the link's time-outs pass in
// moments while CastviewAcq has its real time to answer.
#include <signal.h>
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "castview/hub/dialogs/StartDataAcquisitionDialog.h"
#include "castview/hub/program/StatusWindow.h"
#include "castview/hub/program/tests/ProgramTestSupport.h"
#include "castview/hub/realtime/DataProviderPartitionRealTime.h"
#include "castview/hub/realtime/MonitorDialog.h"
#include "platform/acq/AcqSettings.h"
#include "platform/config/CTDImportExport.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/os/Clock.h"

namespace CV2004 {

// The companions of the cast as the test sees them.
class CRecordingCompanions : public CRealTimeHost {
 public:
  HWND GetDataProviderWindow() override { return nullptr; }
  HWND GetMainFrameWindow() override { return nullptr; }
  HWND GetStatusWindow() override { return nullptr; }
  void ShowStatusText(const std::string&) override {}
  void SetNotArchiving(bool) override {}
  std::string GetProgramFolder() override { return {}; }
  std::string GetTempFolder() override { return {}; }
  SAcqLaunchOptions GetLaunchOptions() override { return {}; }
  int GetAutoStopMinutes() override { return 0; }
  std::string GetCommandLineDataFilePath() override { return {}; }
  void SetAutoStopped() override {}
  bool IsAutoStopped() override { return false; }
  void SetNmeaTimeBase(const struct tm& time) override {
    ++timeBases;
    lastTimeBase = time;
  }
  void SetNmeaArchiveOffset(unsigned long scanCount) override { offsets.push_back(scanCount); }
  bool ShowTimeoutDialog(unsigned long code) override {
    timeoutCodes.push_back(code);
    return true;
  }
  void RetryTimeoutDialog() override { ++retries; }

  int timeBases = 0;
  struct tm lastTimeBase {};
  std::vector<unsigned long> offsets;
  std::vector<unsigned long> timeoutCodes;
  std::atomic<int> retries{0};
};

class RealTimeFixture : public ProgramFixture {
 public:
  CRecordingCompanions& Companions() { return m_companions; }
  using ProgramFixture::Count;
  using ProgramFixture::Log;

 protected:
  void SetUp() override {
    m_clock = std::make_unique<tw::os::ManualClock>();
    ProgramFixture::SetUp();
    m_app.SetCastviewAcqLogEnabled(1);
    m_app.SetCastviewAcqLogPath(AcqLogPath());
    m_app.SetCastviewAcqLogLevel(3);
    MakeFrame();
    ASSERT_NE(Provider(), nullptr);
    Provider()->GetRealTimeHost()->SetProgramFolder(tw::testing::BinPath("CastviewAcq").parent_path().string() + "/");
    Provider()->GetRealTimeHost()->SetCompanions(&m_companions);
    m_clockThread = std::thread([this] { MoveClock(); });
  }
  void TearDown() override {
    // Closing Castview runs on the manual clock too: the gate opens.
    SetGate([] { return true; });
    s_fast = true;
    ProgramFixture::TearDown();
    m_running = false;
    m_clockThread.join();
    if (m_lastChild > 0) {
      EXPECT_NE(kill(m_lastChild, 0), 0) << "CastviewAcq " << m_lastChild << " outlived Castview";
    }
    m_clock.reset();
    unsetenv(tw::acq::kSettingsVariable);
  }

  // While CastviewAcq's answer is awaited the clock goes at about the real
  // pace, so its time-outs hold as they would; else fast. The pace is
  // decided on the user-interface thread, which alone may look at Castview.
  void MoveClock() {
    while (m_running) {
      m_clock->Advance(s_fast ? kStepMs : 2);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  static void SetGate(std::function<bool()> gate) {
    s_gate = std::move(gate);
    UpdatePace();
  }
  static void UpdatePace() { s_fast = !s_gate || s_gate(); }
  // The clock waits for CastviewAcq's answers of the start-up and the stop;
  // the test says which of them may time out instead.
  struct SGateOptions {
    bool launchMayTimeOut;
    bool setupMayTimeOut;
    bool stopMayTimeOut;
  };
  static void GateOnAnswers(SGateOptions o = SGateOptions{false, false, false}) {
    SetGate([o] {
      CDataProviderPartitionRealTime* p = RealTime();
      if (!p) return true;
      if (p->HasState(kStateLaunching) && !p->StatusFlag(1)) return o.launchMayTimeOut;
      if (p->StatusFlag(1) && !p->StatusFlag(7) && !p->StatusFlag(16) && p->GetAcqProcessId() != 0)
        return o.setupMayTimeOut;
      if (p->StatusFlag(33) && !p->StatusFlag(35) && p->GetAcqProcessId() != 0) return false;
      if (p->HasState(kStateStopping) && !p->StatusFlag(3) && !p->StatusFlag(13) && p->GetAcqProcessId() != 0)
        return o.stopMayTimeOut;
      return true;
    });
  }


 public:
  static CDataProviderPartitionRealTime* RealTime() {
    CDataProvider* provider = Provider();
    return provider ? provider->GetRealTimePartition() : nullptr;
  }
  static std::string AcqLogPath() { return (tw::testing::SandboxDir() / "AcqLog.txt").string(); }
  static std::string AcqLog() { return tw::testing::ReadFile(AcqLogPath()); }
  static std::string Path(const std::string& name) { return (tw::testing::SandboxDir() / name).string(); }

  // A TWL 264plus configuration loaded by the hub and named by the setup.
  void LoadConfiguration(int type = CTD_264PLUS) {
    m_ctd.reset(CreateCTDObject(type));
    tw::instruments::FillTypicalCalibration(*m_ctd);
    const std::string path = Path("ship.xmlcon");
    ASSERT_NE(WriteConFile(m_ctd.get(), path.c_str()), 0);
    ASSERT_EQ(GetClientManager()->SelectConfigurationFile(path.c_str()), 0);
    CProgramSetupData& setup = CurrentSetup();
    setup.m_strConfigurationFilePath = path;
    setup.m_strDataFilePath = Path("cast.hex");
    setup.m_waterSampler.m_nType = 0;
    setup.m_nTimeoutAtStartup = 600;
    setup.m_headerForm.m_nHeaderChoice = 0;  // no header asked at a start
    setup.m_bOverwriteOutputFileWarning = 0;
  }
  void WriteAcqSettings(const std::string& settings) {
    tw::testing::WriteFile(Path("acq.ini"), settings);
    setenv(tw::acq::kSettingsVariable, Path("acq.ini").c_str(), 1);
  }
  // The start command as the menu runs it, its start dialog answered with Start.
  void Start() {
    m_driver.OnDialog("Start Real-Time Data Acquisition",
                      [&](HWND d) { EXPECT_TRUE(m_driver.Click(d, IDC_START_ACQUISITION)); });
    Provider()->OnRealtimeStartCommand();
  }
  // The cast has ended: no monitor, no CastviewAcq, the state 0.
  // Pumps, keeping the clock's pace, until `ready` holds.
  static bool PumpUntil(const std::function<bool()>& ready) { return ProgramFixture::PumpUntil(ready, UpdatePace); }
  static bool PumpUntilEnded() {
    return PumpUntil([] {
      CDataProviderPartitionRealTime* p = RealTime();
      return !p->HasRunningMonitor() && p->GetAcqProcessId() == 0 && p->GetState() == 0;
    });
  }
  bool PumpUntilChildRuns() {
    const bool runs = PumpUntil([] { return RealTime()->GetAcqProcessId() != 0; });
    if (runs) m_lastChild = static_cast<pid_t>(RealTime()->GetAcqProcessId());
    return runs;
  }
  static std::string MonitorText() {
    CMonitorDialog* dialog = GetMonitorDialog();
    return dialog ? tw::mfc::TestDriver::Text(dialog->GetSafeHwnd(), IDC_MONITOR_TEXT) : std::string();
  }

 protected:
  static constexpr uint64_t kStepMs = 100;
  std::unique_ptr<tw::os::ManualClock> m_clock;
  static inline std::function<bool()> s_gate;
  static inline std::atomic<bool> s_fast{true};
  std::atomic<bool> m_running{true};
  std::thread m_clockThread;
  CRecordingCompanions m_companions;
  std::unique_ptr<CCTD> m_ctd;
  pid_t m_lastChild = 0;
};

}  // namespace CV2004
