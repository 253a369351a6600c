// Plot windows in the hub's part of the program setup: a profile and a TS
// plot saved in a .psa open again from it where they were, with their kind
// and their settings; Erase All Plots erases both.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "castview/displays/XYPlot.h"
#include "castview/hub/tests/HubWindowFixture.h"
#include "platform/acq/tests/AcqLinkFixture.h"

namespace CV2004 {
namespace {

// Works on a real hub window with the real charting library, so that plots are saved and opened
// along the same road as in the program.
class PlotSettingsRestore : public HubWindowFixture {
 protected:
  void SetUp() override {
    HubWindowFixture::SetUp();
    CXYPlotGraphics::SetLibraryFile(std::string(TW_BIN_DIR) + "/libtw_chart.so");
  }
  void TearDown() override {
    // Goes back in the reverse order of SetUp: the hub and its windows are torn down while the
    // library path is still the test's, and only then is the default name restored.
    HubWindowFixture::TearDown();
    CXYPlotGraphics::SetLibraryFile("libtw_chart.so");
  }
  static CXYPlotSetupData* PlotSettings(int type, RECT rect) {
    // The record is allocated here and passed to Open by the tests, which do not delete it
    // afterwards.
    auto* s = new CXYPlotSetupData;
    s->m_PlotType = type;
    const bool ts = type == kPlotTypeTS;
    s->m_nNumberOfAxes = ts ? 2 : 3;
    // Each row is a variable and its unit. A TS plot takes temperature and salinity from the first
    // two rows, and the loop below stops before the third; a profile takes pressure, temperature
    // and salinity.
    const int ids[3][2] = {{ts ? kTemperatureID : kPressureID, ts ? 6 : 3}, {ts ? kSalinityID : kTemperatureID, ts ? -1 : 6},
                           {kSalinityID, -1}};
    for (int i = 0; i < s->m_nNumberOfAxes; ++i) s->m_Axes[i].SetCalc(Variable(ids[i][0], ids[i][1]));
    s->m_WindowRectangle = rect;
    std::snprintf(s->m_szTitle, sizeof s->m_szTitle, "%s", ts ? "TS" : "Profile");
    return s;
  }
  std::string Save(const std::string& name) {
    const std::string path = (tw::testing::SandboxDir() / name).string();
    // A failed save is reported here but does not stop the test; the path is returned either way.
    EXPECT_TRUE(GetProgramSetupManager()->SaveCopyAs(path));
    return path;
  }
};

TEST_F(PlotSettingsRestore, APsaWithAProfileAndATsPlotOpensThemAgain) {
  ASSERT_NE(Open(PlotSettings(kPlotTypeSingleYMultipleX, RECT{150, 120, 650, 470})), nullptr);
  ASSERT_NE(Open(PlotSettings(kPlotTypeTS, RECT{300, 200, 700, 600})), nullptr);
  // The places are taken before saving and compared by index later, so the test also requires that
  // the windows come back in the order in which they were opened.
  std::vector<RECT> places;
  for (CDisplayWindowBase* window : Windows()) places.push_back(ScreenRect(window));
  ASSERT_EQ(places.size(), 2u);
  const std::string path = Save("plots.psa");

  m_hub.EmptyClientsVector();
  tw::mfc::TestDriver::PumpPending();
  // Both counts must be zero before the file is opened. Otherwise the windows found afterwards
  // could be the old ones and would prove nothing about the restore.
  ASSERT_EQ(m_hub.GetWindowCount(), 0);
  ASSERT_EQ(GetPlotWindowCount(), 0);
  // The path has to be set first, since OpenPSAFile takes no argument and reads the file named in
  // the reading setup.
  GetProgramSetupManager()->GetReadingSetup().SetSetupFilePath(path);
  ASSERT_EQ(GetProgramSetupManager()->OpenPSAFile(), 0);
  tw::mfc::TestDriver::PumpPending();
  const std::vector<CDisplayWindowBase*> windows = Windows();
  ASSERT_EQ(windows.size(), 2u);
  const int types[] = {kPlotTypeSingleYMultipleX, kPlotTypeTS};
  const char* titles[] = {"Plot Display 1 - Profile", "Plot Display 2 - TS"};
  for (std::size_t i = 0; i < 2; ++i) {
    auto* plot = dynamic_cast<CXYPlot*>(windows[i]);
    ASSERT_NE(plot, nullptr) << i;
    EXPECT_EQ(plot->GetSettings()->m_PlotType, types[i]);
    EXPECT_STREQ(plot->GetTitle(), titles[i]);
    EXPECT_TRUE(plot->m_bReady.load()) << "takes records";
    const RECT now = ScreenRect(plot);
    EXPECT_EQ(now.left, places[i].left) << i;
    EXPECT_EQ(now.top, places[i].top) << i;
    EXPECT_EQ(now.right - now.left, places[i].right - places[i].left) << i;
  }
  EXPECT_EQ(dynamic_cast<CXYPlot*>(windows[1])->GetSettings()->m_nNumberOfAxes, 2);
}

TEST_F(PlotSettingsRestore, PlotsOpenedFromAPsaFollowAStandInCast) {
  acqtest::CStandInLink standIn;
  const int scans = 2000;
  const std::vector<std::string> streamed = standIn.StreamCast(CTD_264PLUS, scans);
  // The loop below indexes the scans up to this count, so a shorter stream must end the test here.
  ASSERT_EQ(streamed.size(), static_cast<std::size_t>(scans));
  for (const int type : {kPlotTypeSingleYMultipleX, kPlotTypeTS}) {
    CXYPlotSetupData* settings = PlotSettings(type, RECT{150, 120, 650, 470});
    settings->m_NumberOfSecondsBetweenPlotUpdates = 0.0;  // every scan
    settings->m_QueueSizeLimit = 1000;
    ASSERT_NE(Open(settings), nullptr);
  }
  const std::string path = Save("live-plots.psa");
  m_hub.EmptyClientsVector();
  tw::mfc::TestDriver::PumpPending();
  GetProgramSetupManager()->GetReadingSetup().SetSetupFilePath(path);
  ASSERT_EQ(GetProgramSetupManager()->OpenPSAFile(), 0);
  tw::mfc::TestDriver::PumpPending();
  std::vector<CXYPlot*> plots;
  for (CDisplayWindowBase* window : Windows()) plots.push_back(dynamic_cast<CXYPlot*>(window));
  ASSERT_EQ(plots.size(), 2u);
  // The cast gives null for a window that is not a plot, and everything below uses both pointers
  // without asking again.
  ASSERT_TRUE(plots[0] && plots[1]);

  ASSERT_EQ(m_hub.BeginNewCast(), 0);
  // Sends the timer message itself, so drawing goes on at the test's pace and does not depend on
  // when a real timer fires.
  auto tick = [&] {
    for (CXYPlot* plot : plots) plot->SendMessage(WM_TIMER, kPlotRedrawTimerId, 0);
    tw::mfc::TestDriver::PumpPending();
  };
  // Keeps ticking while it waits, because the ticks are what lets the plots take in their records.
  // It returns without a word after 60 seconds; the checks that follow have to show that something
  // is missing.
  auto waitFor = [&](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  for (int i = 0; i < scans; ++i) {
    // The scans come as fast as the plots take them: none is lost here.
    waitFor([&] { return !plots[0]->IsQueueBackedUp() && !plots[1]->IsQueueBackedUp(); });
    const std::string& scan = streamed[static_cast<std::size_t>(i)];
    m_hub.OnData(scan.c_str(), static_cast<int>(scan.size()));
    // Ticks at scans 0, 200, 400 and so on, so drawing is mixed with incoming data even if no
    // queue ever backs up.
    if (i % 200 == 0) tick();
  }
  waitFor([&] {
    return plots[0]->Graphics().GetPendingCount() == 0 && plots[1]->Graphics().GetPendingCount() == 0 &&
           !plots[0]->IsQueueBackedUp() && !plots[1]->IsQueueBackedUp();
  });
  // Gives points that are still on their way when the counts reach zero some more ticks to arrive
  // before the last points are compared.
  for (int i = 0; i < 20; ++i) tick();
  // Each plot's last point is the last scan's.
  for (CXYPlot* plot : plots) {
    const CXYPlotSetupData* settings = plot->GetSettings();
    // No scan has come since the last one, so the calculator still holds its values and can be
    // asked for what each axis should show.
    for (int axis = 0; axis < settings->m_nNumberOfAxes; ++axis)
      EXPECT_DOUBLE_EQ(plot->GetLastPoint().m_pValues[axis], CCastviewCalculator::GetValue(settings->m_Axes[axis].m_pCalc))
          << settings->m_PlotType << " axis " << axis;
  }
  // The profile plot holds the cast's points (a TS plot keeps far fewer).
  EXPECT_GT(plots[0]->Graphics().DowncastBuffer().GetCountInMemory() +
                plots[0]->Graphics().DowncastBuffer().GetTotalCountOnPages() +
                plots[0]->Graphics().UpcastBuffer().GetCountInMemory(),
            100);
  m_hub.EndOfCast();
}

TEST_F(PlotSettingsRestore, EraseAllPlotsErasesEveryPlot) {
  auto* first = dynamic_cast<CXYPlot*>(Open(PlotSettings(kPlotTypeSingleYMultipleX, RECT{150, 120, 650, 470})));
  auto* second = dynamic_cast<CXYPlot*>(Open(PlotSettings(kPlotTypeSingleYMultipleX, RECT{200, 150, 700, 500})));
  ASSERT_TRUE(first && second);
  tw::mfc::TestDriver::PumpPending();
  for (CXYPlot* plot : {first, second}) {
    for (int i = 0; i < 30; ++i) {
      // A new record for each call, handed over to the plot and not deleted here.
      auto* record = new CProcessedData(3);
      record->m_pValues[0] = 5.0 * i, record->m_pValues[1] = 10, record->m_pValues[2] = 35;
      plot->OnProcessedData(record);
    }
    plot->SendMessage(WM_TIMER, kPlotRedrawTimerId, 0);
    // Points must have reached the buffer through the timer message first, or the zero after
    // erasing would show nothing.
    ASSERT_GT(plot->Graphics().DowncastBuffer().GetCountInMemory(), 0);
  }
  m_hub.SendMessage(WM_COMMAND, ID_ERASE_ALL_PLOTS, 0);
  tw::mfc::TestDriver::PumpPending();
  // Both plots are checked after a single command, so erasing only the active or the first one
  // would fail.
  for (CXYPlot* plot : {first, second}) EXPECT_EQ(plot->Graphics().DowncastBuffer().GetCountInMemory(), 0);
}

}  // namespace
}  // namespace CV2004
