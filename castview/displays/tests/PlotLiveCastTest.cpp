// A live plot over a cast of the acquisition stand-in: CastviewAcq started as
// a child over real pipes streams a simulated TWL 264plus's scans, which go
// through the calculator into the plot's queue thread, drawn by the
// user-interface thread's timer ticks while full redraws (direct and on the
// redraw thread) come in between, as a resize or a zoom asks for them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "castview/displays/XYPlotGraphicsThread.h"
#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ProgramSetupManager.h"
#include "platform/calc/Calc.h"
#include "platform/acq/tests/AcqLinkFixture.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/mfc/Wnd.h"
#include "platform/os/Messages.h"

namespace CV2004 {
namespace {

class CLivePlotWindow : public CWnd, public CXYPlotGraphicsOwner {
 public:
  CXYPlotGraphicsThread* graphics = nullptr;
  std::atomic<int> redrawing{0};
  std::atomic<bool> outputPending{false};
  SRedrawFiles files;
  CWnd* GetPlotWindow() override { return this; }
  void SetRedrawTimer(bool) override {}
  void SetRedrawing(bool on) override { redrawing.store(on ? 1 : 0); }
  bool IsOutputCommandPending() override { return outputPending.load(); }
  bool IsUpcastDetectionOn() override { return false; }
  SRedrawFiles& GetRedrawFiles() override { return files; }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) != kCommandSelectedPointsReady || !graphics) return CWnd::OnCommand(wParam, lParam);
    graphics->InitializeGraph(CXYPlotGraphicsBase::kRedrawFromFiles);
    redrawing.store(0);
    return TRUE;
  }
};

using PlotLiveCast = acqtest::AcqLink;

TEST_F(PlotLiveCast, AStandInCastDrawnWhileItIsRedrawn) {
  // The cast as CastviewAcq streams it.
  const int scans = 4000;
  const std::vector<std::string> streamed = StreamCast(CTD_264PLUS, scans);
  ASSERT_FALSE(streamed.empty());
  CCTD* ctd = m_configuration.get();

  ASSERT_TRUE(CProgramSetupManager::Create());
  CCastviewCalculator::SetCTD(ctd);
  ASSERT_EQ(CCastviewCalculator::SetupSharedCalc(), 0u);
  CXYPlotGraphics::SetLibraryFile(std::string(TW_BIN_DIR) + "/libtw_chart.so");

  CXYPlotSetupData settings;
  settings.m_nNumberOfAxes = 3;
  const int calcs[3][2] = {{65, 3}, {81, 6}, {70, -1}};
  for (int i = 0; i < 3; ++i) {
    CCalc* calc = CreateCalcObject(calcs[i][0]);
    if (calcs[i][1] >= 0) calc->SetUnitID(calcs[i][1]);
    settings.m_Axes[i].SetCalc(calc);
  }
  settings.m_Axes[0].m_dMaximumValue = 200;
  settings.m_Axes[1].m_dMaximumValue = 30;
  settings.m_Axes[2].m_dMinimumValue = 30, settings.m_Axes[2].m_dMaximumValue = 40;
  settings.m_QueueSizeLimit = 1000;
  settings.m_RedrawBufferSize = 300;  // older points go to the page files as the cast goes on
  int changed = 0;
  settings.InitializeAllCalcObjects(ctd, &changed);

  CLivePlotWindow window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, "Plot", WS_OVERLAPPEDWINDOW, 0, 0, 900, 700, nullptr, nullptr));
  {
    CXYPlotGraphicsThread graphics(settings, &window);
    window.graphics = &graphics;
    ASSERT_EQ(graphics.StartQueueThread(), 1);
    graphics.ApplySettings(settings, false);
    graphics.InitializeGraph(CXYPlotGraphicsBase::kRedrawFromMemory);

    // The scan road: each scan converted once, its plot record queued.
    std::atomic<int> queued{0};
    std::thread road([&] {
      for (int i = 0; i < scans; ++i) {
        const std::string& scan = streamed[static_cast<std::size_t>(i)];
        CCastviewCalculator::OnDataScan(scan.c_str(), static_cast<int>(scan.size()));
        auto* record = new CProcessedData(3);
        for (int a = 0; a < 3; ++a) record->m_pValues[a] = CCastviewCalculator::GetValue(settings.m_Axes[a].m_pCalc);
        while (graphics.IsQueueBackedUp()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        graphics.QueueProcessedData(record);
        queued.fetch_add(1);
      }
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (int tick = 0; std::chrono::steady_clock::now() < deadline; ++tick) {
      graphics.OnRedrawTimer();
      tw::os::PumpUntilIdle();
      if (tick % 40 == 10) graphics.InitializeGraph(CXYPlotGraphicsBase::kRedrawFromMemory);
      if (tick % 40 == 30) window.outputPending.store(!window.outputPending.load());
      if (queued.load() == scans && graphics.GetPendingCount() == 0 && !graphics.IsRedrawInProgress()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    road.join();
    // What is left in the queue thread's hands arrives on later ticks.
    for (int i = 0; i < 200 && graphics.GetPendingCount() > 0; ++i) graphics.OnRedrawTimer();
    graphics.JoinRedrawThread();
    tw::os::PumpUntilIdle();
    EXPECT_EQ(queued.load(), scans);
    const int kept = graphics.DowncastBuffer().GetCountInMemory() + graphics.DowncastBuffer().GetTotalCountOnPages() +
                     graphics.DowncastBuffer().GetCountInOverflow();
    EXPECT_GT(kept, 100) << "the cast's significant points are kept for redraws";
    EXPECT_LE(kept, scans);
    EXPECT_GT(graphics.DowncastBuffer().GetTotalCountOnPages(), 0);
    graphics.ReleaseOwnerThread();
    window.graphics = nullptr;
  }
  window.DestroyWindow();
  CXYPlotGraphics::SetLibraryFile("libtw_chart.so");
  CCastviewCalculator::SetCTD(nullptr);
  CProgramSetupManager::Cleanup();
}

}  // namespace
}  // namespace CV2004
