// Plot windows over a cast of the acquisition stand-in: CastviewAcq started
// as a child over real pipes streams a simulated TWL 264plus's scans down
// and up again; the hub converts each once and queues it to a profile plot
// and a TS plot, whose queue threads and redraw timers draw the cast.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "castview/displays/XYPlot.h"
#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupManager.h"
#include "platform/acq/tests/AcqLinkFixture.h"
#include "platform/calc/Calc.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/WindowDC.h"
#include "platform/mfc/TestDriver.h"

namespace CV2004 {
namespace {

using D = tw::mfc::TestDriver;

class CCastHost : public CDisplayWindowHost {
 public:
  bool IsDataProviderStopped() override { return false; }
  bool HasDataProvider() override { return true; }
  std::string GetDataFileName() override { return "/cruise/cast07.hex"; }
};

CXYPlotSetupData* Plot(int type, std::initializer_list<std::array<double, 4>> axes) {
  auto* s = new CXYPlotSetupData;
  s->m_PlotType = type;
  s->m_nNumberOfAxes = static_cast<int>(axes.size());
  int i = 0;
  for (const auto& a : axes) {
    CCalc* calc = CreateCalcObject(static_cast<int>(a[0]));
    if (a[1] >= 0) calc->SetUnitID(static_cast<int>(a[1]));
    s->m_Axes[i].SetCalc(calc);
    s->m_Axes[i].m_dMinimumValue = a[2];
    s->m_Axes[i].m_dMaximumValue = a[3];
    ++i;
  }
  s->m_WindowRectangle = RECT{0, 0, 600, 400};
  s->m_QueueSizeLimit = 1000;
  s->m_NumberOfSecondsBetweenPlotUpdates = 0.0;  // every scan
  return s;
}

using PlotWindowLiveCast = acqtest::AcqLink;

TEST_F(PlotWindowLiveCast, AProfileAndATsPlotFollowTheCastDownAndUp) {
  // The simulated cast: a soak, 200 m down and up again at 24 scans a second.
  const int scans = 11000;
  const std::vector<std::string> streamed = StreamCast(CTD_264PLUS, scans);
  ASSERT_FALSE(streamed.empty());
  CCTD* ctd = m_configuration.get();

  ASSERT_TRUE(CProgramSetupManager::Create());
  CCastviewCalculator::SetCTD(ctd);
  ASSERT_EQ(CCastviewCalculator::SetupSharedCalc(), 0u);
  CXYPlotGraphics::SetLibraryFile(std::string(TW_BIN_DIR) + "/libtw_chart.so");
  CClientManagerImp hub;
  SetClientManager(&hub);
  CCastHost host;
  SetDisplayWindowHost(&host);
  CWnd hubWindow;
  ASSERT_TRUE(hubWindow.CreateEx(0, nullptr, "Hub", WS_POPUP | WS_VISIBLE, 0, 0, 900, 600, nullptr, nullptr));
  {
    CXYPlotSetupData* profileSettings = Plot(kPlotTypeSingleYMultipleX, {{{65, 3, 0, 250}}, {{81, 6, 0, 30}}, {{70, -1, 30, 40}}});
    profileSettings->m_EnableUpcastLineColors = 1;
    profileSettings->m_MinimumPressureToEnableUpcastColors = 10;
    profileSettings->m_PressureDecreaseToEnableUpcastColors = 5;
    CXYPlot* profile = CreateXYPlotDisplay(profileSettings, &hubWindow, FALSE);
    CXYPlotSetupData* tsSettings = Plot(kPlotTypeTS, {{{81, 6, 0, 30}}, {{70, -1, 30, 40}}});
    constexpr COLORREF kTrace = RGB(255, 0, 0);  // a colour nothing else of the plot has
    for (int i = 0; i < 2; ++i) tsSettings->m_Axes[i].m_nDowncastLineColor = static_cast<int>(kTrace);
    CXYPlot* ts = CreateXYPlotDisplay(tsSettings, &hubWindow, FALSE);
    ASSERT_NE(profile, nullptr);
    ASSERT_NE(ts, nullptr);
    for (CXYPlot* plot : {profile, ts}) {
      plot->ShowWindow(SW_SHOW);
      hub.AddDisplayWindow(plot);
    }
    D::PumpPending();
    ASSERT_TRUE(profile->m_bReady.load() && ts->m_bReady.load());
    ASSERT_EQ(hub.BeginNewCast(), 0);
    EXPECT_STREQ(profile->GetTitle(), "Plot Display 1 - /cruise/cast07.hex");

    auto tick = [&] {
      for (CXYPlot* plot : {profile, ts}) plot->SendMessage(WM_TIMER, kPlotRedrawTimerId, 0);
      D::PumpPending();
    };
    int upcastAt = -1;
    for (int i = 0; i < scans; ++i) {
      // The scans come as fast as the plots take them: none is lost here.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while ((profile->IsQueueBackedUp() || ts->IsQueueBackedUp()) && std::chrono::steady_clock::now() < deadline) {
        tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      const std::string& scan = streamed[static_cast<std::size_t>(i)];
      hub.OnData(scan.c_str(), static_cast<int>(scan.size()));
      if (upcastAt < 0 && profile->IsUpcastDetected()) upcastAt = i;
      if (i % 200 == 0) tick();
      if (i == 200) {
        // The TS plot's contours, computed on a thread of their own, are
        // drawn with what it holds by then; the rest of the cast comes after.
        const auto computed = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!ts->Graphics().ContoursComputed() && std::chrono::steady_clock::now() < computed) {
          tick();
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(ts->Graphics().ContoursComputed());
        for (int k = 0; k < 20 || ts->Graphics().IsRedrawInProgress(); ++k) tick();
      }
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((profile->Graphics().GetPendingCount() > 0 || ts->Graphics().GetPendingCount() > 0 ||
            profile->IsQueueBackedUp()) &&
           std::chrono::steady_clock::now() < deadline) {
      tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int i = 0; i < 20; ++i) tick();

    // The last point is the last scan's, the upcast was seen after the turn.
    const double pressure = CCastviewCalculator::GetValue(profile->GetSettings()->m_Axes[0].m_pCalc);
    EXPECT_DOUBLE_EQ(profile->GetLastPoint().m_pValues[0], pressure);
    EXPECT_GT(upcastAt, scans / 3) << "not while going down";
    EXPECT_GT(profile->Graphics().DowncastBuffer().GetCountInMemory(), 100);
    EXPECT_GT(profile->Graphics().UpcastBuffer().GetCountInMemory(), 100);
    const int tsPoints = ts->Graphics().DowncastBuffer().GetCountInMemory() + ts->Graphics().DowncastBuffer().GetTotalCountOnPages();
    EXPECT_GT(tsPoints, 50);
    EXPECT_EQ(ts->Graphics().UpcastBuffer().GetCountInMemory(), 0) << "the TS plot looks for no upcast";
    // The TS plot's picture holds the cast's trace, drawn piece by piece as
    // the scans came after its contours, not the newest piece alone (once a
    // redraw of what it holds, if one began, has ended).
    const auto redrawn = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int quiet = 0; quiet < 50 && std::chrono::steady_clock::now() < redrawn; ++quiet) {
      if (ts->Graphics().IsRedrawInProgress()) quiet = 0;
      tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(ts->Graphics().IsRedrawInProgress());
    const HWND tsChart = ts->Graphics().GetChart();
    ASSERT_NE(tsChart, nullptr);
    ::SendMessage(tsChart, WM_PAINT, 0, 0);
    const tw::gdi::Surface* picture = tw::gdi::ExistingWindowSurface(tsChart);
    ASSERT_NE(picture, nullptr);
    int left = picture->Width(), right = -1, top = picture->Height(), bottom = -1, inked = 0;
    for (int y = 0; y < picture->Height(); ++y)
      for (int x = 0; x < picture->Width(); ++x)
        if (picture->GetPixel(x, y) == kTrace) {
          ++inked;
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    EXPECT_GT(inked, 100);
    EXPECT_GT(right - left, 20) << "the trace's width in pixels";
    EXPECT_GT(bottom - top, 60) << "the trace's height in pixels";
  }
  tw::mfc::DestroyThreadWindows();
  D::PumpPending();
  SetDisplayWindowHost(nullptr);
  hub.Cleanup();
  SetClientManager(nullptr);
  CXYPlotGraphics::SetLibraryFile("libtw_chart.so");
  CCastviewCalculator::SetCTD(nullptr);
  CProgramSetupManager::Cleanup();
}

}  // namespace
}  // namespace CV2004
