/*
 * Gives each plot window test a working surround: a calculator over a configured CTD, a hub, a
 * host whose answers the test can change, the chart library and a real parent window. SetUp puts
 * pointers to the fixture's own members into program-wide settings, and TearDown takes them out
 * again before those members die. The helpers build settings, open a plot and wait until it is
 * ready, hand it records and run its redraw timer by hand. A test therefore goes from settings to
 * an open plot, then feeds points, ticks and looks at the result.
 */
#pragma once
// A hub, a calculator over a TWL 264plus, the charting layer and a hub
// window of 900 x 600 pixels at (0, 0) for the plot window tests.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "castview/displays/XYPlot.h"
#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupManager.h"
#include "platform/calc/Calc.h"
#include "platform/config/264PlusCTD.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/mfc/TestDriver.h"
#include "platform/testing/Sandbox.h"

namespace CV2004::plottest {

// Answers the plot's questions from public fields, so a test can stop, pause or start the data in
// the middle of its run.
class CPlotTestHost : public CDisplayWindowHost {
 public:
  bool stopped = true, paused = false, provider = false;
  std::string dataFile;
  std::vector<RECT> centred;
  bool IsDataProviderStopped() override { return stopped; }
  bool IsDataProviderPaused() override { return paused; }
  bool HasDataProvider() override { return provider; }
  std::string GetDataFileName() override { return dataFile; }
  std::string tempFolder;
  // An empty folder name means the base class's own folder; a test sets a name only to make the
  // plot's folder a bad one.
  std::string GetTempFolder() override { return tempFolder.empty() ? CDisplayWindowHost::GetTempFolder() : tempFolder; }
  // Only notes where the window stood when centring was asked for; the window is not moved.
  void CenterWindow(CWnd* window) override {
    RECT r{};
    window->GetWindowRect(&r);
    centred.push_back(r);
  }
};

// A plot whose scans come with a pressure the test gives.
class CPressurePlot : public CXYPlot {
 public:
  using CXYPlot::CXYPlot;
  double pressure = 0.0;
  // Runs the upcast detection on one record at once, without the queue or the timer.
  void Take(CProcessedData* record) { DetectUpcast(record); }

 protected:
  double CurrentScanPressure() override { return pressure; }
};

class PlotWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Whatever the driver meets without a prepared answer fails the test, but lets it run on.
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    m_ctd.reset(CreateCTDObject(CTD_264PLUS));
    tw::instruments::FillTypicalCalibration(*m_ctd);
    SetScansToAverage(24);
    ASSERT_TRUE(CProgramSetupManager::Create());
    CCastviewCalculator::SetCTD(m_ctd.get());
    ASSERT_EQ(CCastviewCalculator::SetupSharedCalc(), 0u);
    SetClientManager(&hub);
    SetDisplayWindowHost(&host);
    CXYPlotGraphics::SetLibraryFile(std::string(TW_BIN_DIR) + "/libtw_chart.so");
    ASSERT_TRUE(hubWindow.CreateEx(0, nullptr, "Hub", WS_POPUP | WS_VISIBLE, 0, 0, 900, 600, nullptr, nullptr));
  }
  void TearDown() override {
    // Windows go first and their last messages are run while the hub, the host and the calculator
    // are still in place.
    tw::mfc::DestroyThreadWindows();
    tw::mfc::TestDriver::PumpPending();
    SetDisplayWindowHost(nullptr);
    hub.Cleanup();
    SetClientManager(nullptr);
    CCastviewCalculator::SetCTD(nullptr);
    CProgramSetupManager::Cleanup();
    CXYPlotGraphics::SetLibraryFile("libtw_chart.so");
  }

  void SetScansToAverage(int scans) {
    // A CTD of another type is left as it is.
    if (auto* ctd = dynamic_cast<C264PlusCTD*>(m_ctd.get())) ctd->SetnScansToAvg(scans);
  }

  // Pressure, temperature and salinity over 0-500, 0-30 and 30-40.
  static CXYPlotSetupData* ProfileSettings() {
    auto* s = new CXYPlotSetupData;
    s->m_nNumberOfAxes = 3;
    const int calcs[3][2] = {{65, 3}, {81, 6}, {70, -1}};
    const double ranges[3][2] = {{0, 500}, {0, 30}, {30, 40}};
    for (int i = 0; i < 3; ++i) {
      CCalc* calc = CreateCalcObject(calcs[i][0]);
      // A negative unit, as for salinity here, leaves the calc the unit it was created with.
      if (calcs[i][1] >= 0) calc->SetUnitID(calcs[i][1]);
      s->m_Axes[i].SetCalc(calc);
      s->m_Axes[i].m_dMinimumValue = ranges[i][0];
      s->m_Axes[i].m_dMaximumValue = ranges[i][1];
    }
    s->m_WindowRectangle = RECT{0, 0, 600, 400};
    return s;
  }

  void Shown(CXYPlot* plot) {
    ASSERT_NE(plot, nullptr);
    plot->ShowWindow(SW_SHOW);
    plot->UpdateWindow();
    tw::mfc::TestDriver::PumpPending();
    ASSERT_TRUE(plot->m_bReady.load());
  }
  CXYPlot* OpenPlot(CXYPlotSetupData* settings) {
    CXYPlot* plot = CreateXYPlotDisplay(settings, &hubWindow, FALSE);
    // A failed assertion in Shown ends only Shown, so the pointer comes back even when it is null.
    Shown(plot);
    return plot;
  }
  CPressurePlot* OpenPressurePlot(CXYPlotSetupData* settings) {
    auto* plot = new CPressurePlot(settings, FALSE);
    if (!plot->CreateInHub(&hubWindow)) {
      delete plot;
      return nullptr;
    }
    Shown(plot);
    return plot;
  }
  // Records handed to the plot directly, as during playback.
  static void Feed(CXYPlot* plot, const std::vector<std::array<double, 3>>& points) {
    for (const auto& p : points) {
      // The record is allocated for the plot and not deleted here.
      auto* record = new CProcessedData(3);
      for (int i = 0; i < 3; ++i) record->m_pValues[i] = p[static_cast<std::size_t>(i)];
      plot->OnProcessedData(record);
    }
  }
  // Record 39 is 195, 12.2 and 34.78, so a ramp of 40 stays inside the ranges of ProfileSettings
  // and causes no paging.
  static std::vector<std::array<double, 3>> Ramp(int count) {
    std::vector<std::array<double, 3>> points;
    for (int i = 0; i < count; ++i) points.push_back({5.0 * i, 20.0 - 0.2 * i, 34.0 + 0.02 * i});
    return points;
  }
  // One tick of the redraw timer.
  static void Tick(CXYPlot* plot) {
    // The message is handled before SendMessage returns, so no test waits for a real timer.
    plot->SendMessage(WM_TIMER, kPlotRedrawTimerId, 0);
    tw::mfc::TestDriver::PumpPending();
  }

  // Members die in reverse order: the hub window first, the driver last.
  tw::mfc::TestDriver driver;
  std::unique_ptr<CCTD> m_ctd;
  CClientManagerImp hub;
  CPlotTestHost host;
  CWnd hubWindow;
};

}  // namespace CV2004::plottest
