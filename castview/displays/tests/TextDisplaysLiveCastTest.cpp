// The fixed and scrolled displays over a cast of the acquisition stand-in:
// the displays are opened from a program setup (.psa) as Castview's start
// opens them, CastviewAcq started as a child over real pipes streams a
// simulated TWL 264plus's scans, and the hub converts each and queues it to
// the displays' queue threads. Their grids then hold the calculator's values
// of the latest scan, and the windows look as kept and pass the layout check.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "castview/displays/FixedView.h"
#include "castview/displays/ScrolledView.h"
#include "castview/hub/tests/HubWindowFixture.h"
#include "platform/acq/tests/AcqLinkFixture.h"
#include "platform/screen/LayoutCheck.h"
#include "platform/testing/GoldenImage.h"

namespace CV2004 {
namespace {

class TextDisplaysLiveCast : public HubWindowFixture {
 protected:
  // The two displays saved in a program setup, closed, and opened again from it.
  void OpenDisplaysFromProgramSetup() {
    CFixedViewData* fixed = Fixed(RECT{140, 100, 0, 0});
    CScrollViewData* scrolled = Scrolled(RECT{140, 400, 0, 0});
    fixed->m_dSecBetweenUpdate = scrolled->m_dSecBetweenUpdate = 0.0;  // every scan
    scrolled->m_nTotalRows = 12;
    scrolled->m_nDisplayRows = 12;
    ASSERT_NE(Open(fixed), nullptr);
    ASSERT_NE(Open(scrolled), nullptr);
    const std::string path = (tw::testing::SandboxDir() / "live.psa").string();
    ASSERT_TRUE(GetProgramSetupManager()->SaveCopyAs(path));
    m_hub.EmptyClientsVector();
    GetProgramSetupManager()->GetReadingSetup().SetSetupFilePath(path);
    ASSERT_EQ(GetProgramSetupManager()->OpenPSAFile(), 0);
    tw::mfc::TestDriver::PumpPending();
    m_fixed = dynamic_cast<CFixedView*>(m_hub.GetDisplayWindow(0));
    m_scrolled = dynamic_cast<CScrolledView*>(m_hub.GetDisplayWindow(1));
    ASSERT_NE(m_fixed, nullptr);
    ASSERT_NE(m_scrolled, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return m_fixed->m_bReady.load() && m_scrolled->m_bReady.load(); }));
    m_fixed->m_bNoPrompt = m_scrolled->m_bNoPrompt = 1;
  }
  static bool PumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool ok = false;
    while (!(ok = done()) && std::chrono::steady_clock::now() < deadline) {
      tw::mfc::TestDriver::PumpPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    tw::mfc::TestDriver::PumpPending();
    return ok;
  }
  // The text of each variable's value for the calculator's results now.
  template <class Grid>
  static std::vector<std::string> CalculatorTexts(Grid* grid, CSelCalcData* settings) {
    std::vector<std::string> texts;
    for (int i = 0; i < settings->GetCalcCount(); ++i)
      texts.push_back(grid->FormatValue(i, CCastviewCalculator::GetValue(settings->GetCalc(i))).GetString());
    return texts;
  }
  // The fixed display's value cells, and the scrolled display's last row.
  std::vector<std::string> FixedCells() {
    CFixedGrid* grid = m_fixed->GetFixedGrid();
    grid->FillCells();
    std::vector<std::string> cells;
    for (int i = 0; i < m_fixed->GetCurrentSettings()->GetCalcCount(); ++i) {
      int row = 0, name = 0, value = 0;
      grid->PlaceOf(i, row, name, value);
      cells.push_back(grid->QuickGetText(value, row));
    }
    return cells;
  }
  std::vector<std::string> ScrolledLastRow() {
    CScrollGrid* grid = m_scrolled->GetScrollGrid();
    grid->FillCells();
    std::vector<std::string> cells;
    const long last = grid->GetRecordCount() - 1;
    if (last < 0) return cells;
    for (int col = 0; col < m_scrolled->GetCurrentSettings()->GetCalcCount(); ++col)
      cells.push_back(grid->QuickGetText(col, last));
    return cells;
  }

  acqtest::CStandInLink m_standIn;
  CFixedView* m_fixed = nullptr;
  CScrolledView* m_scrolled = nullptr;
};

TEST_F(TextDisplaysLiveCast, EachDisplayShowsTheCalculatorsValuesOfTheLatestScan) {
  constexpr int kScans = 240;
  const std::vector<std::string> streamed = m_standIn.StreamCast(CTD_264PLUS, kScans);
  ASSERT_EQ(streamed.size(), static_cast<std::size_t>(kScans));
  OpenDisplaysFromProgramSetup();
  ASSERT_EQ(m_hub.BeginNewCast(), 0);
  for (const std::string& scan : streamed) {
    // A display that is backed up skips scans by design; here each waits,
    // so that the scrolled display's rows are the cast's last scans.
    ASSERT_TRUE(PumpUntil([&] { return m_hub.AreDisplayQueuesClear() != FALSE; }));
    const std::string line = scan + "\r\n";
    m_hub.OnData(line.c_str(), static_cast<int>(line.size()));
  }
  auto* fixedSettings = dynamic_cast<CSelCalcData*>(m_fixed->GetCurrentSettings());
  auto* scrolledSettings = dynamic_cast<CSelCalcData*>(m_scrolled->GetCurrentSettings());
  ASSERT_NE(fixedSettings, nullptr);
  ASSERT_NE(scrolledSettings, nullptr);
  const std::vector<std::string> fixedExpected = CalculatorTexts(m_fixed->GetFixedGrid(), fixedSettings);
  const std::vector<std::string> scrolledExpected = CalculatorTexts(m_scrolled->GetScrollGrid(), scrolledSettings);
  ASSERT_EQ(fixedExpected.size(), 3u);
  EXPECT_TRUE(PumpUntil([&] { return FixedCells() == fixedExpected && ScrolledLastRow() == scrolledExpected; }))
      << ::testing::PrintToString(fixedExpected) << ::testing::PrintToString(FixedCells())
      << ::testing::PrintToString(scrolledExpected) << ::testing::PrintToString(ScrolledLastRow());
  EXPECT_EQ(m_scrolled->GetScrollGrid()->GetRecordCount(), 12);
  m_hub.EndOfCast();

  const std::filesystem::path golden = std::filesystem::path(TW_TEST_SOURCE_DIR) / "golden";
  tw::testing::ExpectWindowLooksAsKept(m_fixed->GetSafeHwnd(), golden, "live_fixed_display");
  tw::testing::ExpectWindowLooksAsKept(m_scrolled->GetSafeHwnd(), golden, "live_scrolled_display");
  // As the screen renderer draws them, nothing is cut or covered.
  EXPECT_EQ(tw::screen::FindLayoutFaults(m_fixed->GetSafeHwnd()), std::vector<std::string>());
  EXPECT_EQ(tw::screen::FindLayoutFaults(m_scrolled->GetSafeHwnd()), std::vector<std::string>());
}

}  // namespace
}  // namespace CV2004
