#pragma once
// Castview's program made in the test process with a manual clock, playing
// files that the simulated instruments wrote. The test thread is the
// user-interface thread and pumps it; a clock thread moves the manual clock
// on, so the reader's sleeps and the stop's waits pass in moments. A display
// in the hub keeps what every played scan gave it.
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "castview/hub/DisplayWindow.h"
#include "castview/hub/playback/DataProviderPartitionArchivedPlayback.h"
#include "castview/hub/playback/DataReaderThread.h"
#include "castview/hub/program/StatusWindow.h"
#include "castview/hub/program/tests/ProgramTestSupport.h"
#include "castview/hub/queue/ProcessedData.h"
#include "platform/calc/Calc.h"
#include "platform/config/CTDImportExport.h"
#include "platform/config/72PlusCTD.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/instruments/SimulatedCast.h"
#include "platform/os/Clock.h"

namespace CV2004 {

inline constexpr int kScanCountCalc = 72;
inline constexpr int kTemperatureCalc = 81;
inline constexpr int kPressureCalc = 1;

// A display that keeps the values of each record it is given.
class CRecordingDisplay : public CDisplayWindow {
 public:
  class CCalcs : public CCalcArrayInterface {
   public:
    int GetCalcCount() override { return static_cast<int>(calcs.size()); }
    CCalc* GetCalc(int index) override { return calcs[static_cast<std::size_t>(index)].get(); }
    std::vector<std::unique_ptr<CCalc>> calcs;
  };
  CRecordingDisplay() {
    for (int id : {kScanCountCalc, kTemperatureCalc}) {
      CCalc* calc = CreateCalcObject(id);
      CCastviewCalculator::RegisterCalc(calc);
      m_calcs.calcs.emplace_back(calc);
    }
    m_bReady = 1;
  }
  void OnProcessedData(CProcessedData* data) override {
    std::vector<double> values(data->GetValues(), data->GetValues() + data->GetCount());
    records.push_back(values);
    threads.push_back(std::this_thread::get_id());
    delete data;
  }
  void StopQueueThread() override {}
  void InitializeAllCalcObjects(CCTD* configuration) override {
    for (auto& calc : m_calcs.calcs) {
      calc->Initialize(configuration);
      CCastviewCalculator::RegisterCalc(calc.get());
    }
  }
  int BeginNewCast() override {
    ++begun;
    return 0;
  }
  void EndOfCast() override { ++ended; }
  void OnInputSettingsChange() override {}
  BOOL IsQueueBackedUp() override { return FALSE; }
  BOOL IsUpdateDue(int) override { return TRUE; }
  void QueueProcessedData(CProcessedData* data) override {
    ++queued;
    delete data;
  }
  CCalcArrayInterface* GetCalcArray() override { return &m_calcs; }
  bool IsXYPlot() const override { return plot; }
  // As a plot, a window that the hub's bottle lines (1338) reach.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_BOTTLE_FIRED && wParam) {
      bottles.emplace_back(reinterpret_cast<const CXYPlotLineAnnotation*>(wParam)->m_nNumber, records.size());
      return 1;
    }
    return CDisplayWindow::WindowProc(message, wParam, lParam);
  }

  std::vector<int> ScanNumbers() const {
    std::vector<int> numbers;
    for (const auto& r : records) numbers.push_back(r.empty() ? -1 : static_cast<int>(r[0]));
    return numbers;
  }

  std::vector<std::vector<double>> records;
  std::vector<std::thread::id> threads;
  int begun = 0, ended = 0, queued = 0;
  bool plot = false;
  // Each bottle line: the bottle and the records the display had by then.
  std::vector<std::pair<int, std::size_t>> bottles;

 private:
  CCalcs m_calcs;
};

// The playback dialog's answer for the start command (Start by default).
inline int g_playbackDialogAnswer = 4;
inline int AnswerPlaybackDialog(CWnd*, CProgramSetupData&, CConfigCTD&) { return g_playbackDialogAnswer; }

class PlaybackFixture : public ProgramFixture {
 protected:
  void SetUp() override {
    m_clock = std::make_unique<tw::os::ManualClock>();
    ProgramFixture::SetUp();
    MakeFrame();
    ASSERT_NE(Provider(), nullptr);
    m_clockThread = std::thread([this] {
      while (m_running) {
        m_clock->Advance(m_step.load());
        std::this_thread::sleep_for(std::chrono::microseconds(500));
      }
    });
    g_playbackDialogAnswer = 4;
    CDataProvider::SetPlaybackDialogRunner(&AnswerPlaybackDialog);
  }
  void TearDown() override {
    if (m_display) {
      GetClientManager()->SetDisplayWindowLocked(m_displayIndex, nullptr);
      if (m_display->GetSafeHwnd()) m_display->DestroyWindow();
    }
    ProgramFixture::TearDown();
    CDataProvider::SetPlaybackDialogRunner(nullptr);
    m_running = false;
    m_clockThread.join();
    m_clock.reset();
  }

  static std::string Path(const std::string& name) { return (tw::testing::SandboxDir() / name).string(); }

  // A configuration of the type with typical calibrations, written as
  // `stem`.xmlcon and loaded by the hub; the cast's files beside it. The
  // setup names both. The raw file's path.
  std::string WriteCast(int type, tw::instruments::ERawFormat format, const std::string& stem = "cast",
                        const tw::instruments::SCastPlan& plan = tw::instruments::SCastPlan()) {
    m_ctd.reset(CreateCTDObject(type));
    tw::instruments::FillTypicalCalibration(*m_ctd);
    ConfigureForFormat(format);
    const std::string conPath = Path(stem + ".xmlcon");
    EXPECT_NE(WriteConFile(m_ctd.get(), conPath.c_str()), 0);
    m_cast = std::make_unique<tw::instruments::CSimulatedCast>(*m_ctd, plan);
    std::string error;
    EXPECT_TRUE(m_cast->WriteFiles(Path(stem), format, &error)) << error;
    EXPECT_EQ(GetClientManager()->SelectConfigurationFile(conPath.c_str()), 0);
    CProgramSetupData& setup = CurrentSetup();
    setup.SetConfigurationFilePath(conPath);
    const std::string dataPath = tw::instruments::CSimulatedCast::DataPath(Path(stem), format);
    setup.m_playback.SetPlaybackFilePath(dataPath);
    return dataPath;
  }
  void ConfigureForFormat(tw::instruments::ERawFormat format) {
    if (format == tw::instruments::ERawFormat::kXml72Plus)
      if (auto* plus = dynamic_cast<C72PlusCTD*>(m_ctd.get())) plus->SetMode(0);
  }
  // A display in the hub that keeps what it is given.
  CRecordingDisplay& AddDisplay(bool plot = false) {
    m_display = std::make_unique<CRecordingDisplay>();
    if (plot) {
      m_display->plot = true;
      m_display->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 10, 10), Frame(), 4242);
    }
    m_displayIndex = GetClientManager()->AddDisplayWindow(m_display.get());
    return *m_display;
  }

  static CDataProviderPartitionArchivedPlayback* Playback() { return Provider()->GetPlaybackPartition(); }
  static CDataReaderThread* Reader() { return Playback() ? Playback()->GetReader() : nullptr; }
  // The start command as the menu runs it, the dialog answered with Start.
  static void Start() { Provider()->OnArchivedStart(); }
  static bool PumpUntilEnded() {
    return PumpUntil([] {
      return Playback()->GetState() == 0 && (!Reader() || !Reader()->IsThreadRunning());
    });
  }
  static std::string StatusLine() {
    CStatusWindow* status = GetStatusWindow();
    return status ? status->GetMessageLine() : std::string();
  }

  std::unique_ptr<tw::os::ManualClock> m_clock;
  std::atomic<uint64_t> m_step{100};
  std::atomic<bool> m_running{true};
  std::thread m_clockThread;
  std::unique_ptr<CCTD> m_ctd;
  std::unique_ptr<tw::instruments::CSimulatedCast> m_cast;
  std::unique_ptr<CRecordingDisplay> m_display;
  int m_displayIndex = -1;
};

}  // namespace CV2004
