// Castview's fixed and scrolled displays during a playback: the played
// cast's records reach them on the user-interface thread, and they show the
// same values as when the same scans arrive as a real-time cast does (the
// hub's records through the displays' queue threads).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

#include "castview/displays/FixedView.h"
#include "castview/displays/ScrolledView.h"
#include "castview/displays/SelCalcGrid.h"
#include "castview/hub/playback/tests/PlaybackFixture.h"

namespace CV2004 {
namespace {

using tw::instruments::ERawFormat;

constexpr int kPressureQuartz = 65, kConductivity = 12, kSalinity = 70;

CCalc* Variable(int calcID, int unitID, int ordinal = 0) {
  CCalc* calc = CreateCalcObject(calcID);
  if (unitID >= 0) calc->SetUnitID(unitID);
  calc->SetOrdinal(ordinal);
  return calc;
}

template <class Row>
void Add(CSelCalcData& settings, CCalc* calc, int digits) {
  auto* row = new Row;
  row->SetCalc(calc);
  row->m_nDecimalDigits = digits;
  settings.m_rows.Add(row);
}

std::string Cell(CUGCtrl* grid, int col, long row) { return grid->QuickGetText(col, row); }

class PlaybackDisplays : public PlaybackFixture {
 protected:
  // A fixed display of four variables and a scrolled display of three that
  // keeps `rows` scans, both in the hub.
  void MakeDisplays(int rows) {
    auto* fixedSettings = new CFixedViewData;
    Add<CSelCalcRow>(*fixedSettings, Variable(kPressureQuartz, 3), 3);
    Add<CSelCalcRow>(*fixedSettings, Variable(kTemperatureCalc, 6), 4);
    Add<CSelCalcRow>(*fixedSettings, Variable(kConductivity, -1), 5);
    Add<CSelCalcRow>(*fixedSettings, Variable(kSalinity, -1), 4);
    fixedSettings->m_nPixelX = 6;
    fixedSettings->m_nPixelY = 13;
    fixedSettings->m_dSecBetweenUpdate = 0.0;  // every scan
    auto* scrolledSettings = new CScrollViewData;
    Add<CSelCalcRow4ScrolledView>(*scrolledSettings, Variable(kScanCountCalc, -1), 0);
    Add<CSelCalcRow4ScrolledView>(*scrolledSettings, Variable(kPressureQuartz, 3), 3);
    Add<CSelCalcRow4ScrolledView>(*scrolledSettings, Variable(kTemperatureCalc, 6), 4);
    scrolledSettings->m_nTotalRows = rows;
    scrolledSettings->m_nPixelX = 6;
    scrolledSettings->m_nPixelY = 13;
    scrolledSettings->m_dSecBetweenUpdate = 0.0;
    m_fixed = CreateFixedDisplay(fixedSettings, RECT{0, 0, 0, 0}, Frame());
    m_scrolled = CreateScrolledDisplay(scrolledSettings, RECT{0, 300, 0, 0}, Frame());
    ASSERT_NE(m_fixed, nullptr);
    ASSERT_NE(m_scrolled, nullptr);
    m_nFixedIndex = GetClientManager()->AddDisplayWindow(m_fixed);
    m_nScrolledIndex = GetClientManager()->AddDisplayWindow(m_scrolled);
    ASSERT_TRUE(PumpUntil([&] { return m_fixed->m_bReady.load() && m_scrolled->m_bReady.load(); }));
    m_fixed->m_bNoPrompt = m_scrolled->m_bNoPrompt = 1;
  }
  // A display built anew from its settings replaces the old one in its
  // place (a playback's start initialises every variable): the hub's list
  // names the current ones.
  void FindDisplays() {
    m_fixed = dynamic_cast<CFixedView*>(GetClientManager()->GetDisplayWindow(m_nFixedIndex));
    m_scrolled = dynamic_cast<CScrolledView*>(GetClientManager()->GetDisplayWindow(m_nScrolledIndex));
  }
  // What the two displays show now: the fixed display's values, then every
  // row of the scrolled display.
  std::vector<std::string> Shown() {
    FindDisplays();
    std::vector<std::string> cells;
    if (!m_fixed || !m_scrolled) return cells;
    m_fixed->GetFixedGrid()->FillCells();
    for (int i = 0; i < kFixedVariables; ++i) {
      int row = 0, name = 0, value = 0;
      m_fixed->GetFixedGrid()->PlaceOf(i, row, name, value);
      cells.push_back(Cell(m_fixed->GetFixedGrid(), value, row));
    }
    CScrollGrid* grid = m_scrolled->GetScrollGrid();
    grid->FillCells();
    for (int row = 0; row < grid->GetRecordCount(); ++row)
      for (int col = 0; col < 3; ++col) cells.push_back(Cell(grid, col, row));
    return cells;
  }

  CFixedView* m_fixed = nullptr;
  CScrolledView* m_scrolled = nullptr;
  int m_nFixedIndex = -1, m_nScrolledIndex = -1;
  static constexpr int kFixedVariables = 4;
};

TEST_F(PlaybackDisplays, APlayedCastShowsWhatTheSameScansShowInRealTime) {
  tw::instruments::SCastPlan plan;
  plan.maxDepth = 3.0;
  plan.soakSeconds = 0.5;
  plan.descentRate = plan.ascentRate = 2.0;
  WriteCast(CTD_264PLUS, ERawFormat::kHex, "cast", plan);
  const int scans = m_cast->GetScanCount();
  ASSERT_LE(scans, CScrollViewData::kMaxTotalRows);
  MakeDisplays(scans);

  Start();
  ASSERT_TRUE(PumpUntilEnded());
  tw::mfc::TestDriver::PumpPending();
  const std::vector<std::string> played = Shown();
  // The displays built anew as the playback prepared (their variables
  // initialised for the file) took every scan.
  ASSERT_EQ(played.size(), 4u + 3u * static_cast<std::size_t>(scans));
  EXPECT_EQ(played[4].find_first_not_of(' '), played[4].find('1')) << "the first row is scan 1: " << played[4];
  EXPECT_NE(played[0], " ");
  EXPECT_EQ(played.back(), played[1]) << "the last row's temperature is the fixed display's";

  // The same scans as a real-time cast brings them: line end and
  // terminator included, the records through the displays' queue threads.
  CClientManager* hub = GetClientManager();
  ASSERT_EQ(hub->ReInitializeTheCalcLibrary(), 0u);
  // The displays built anew take records once they say they are ready.
  ASSERT_TRUE(PumpUntil([&] {
    FindDisplays();
    return m_fixed && m_scrolled && m_fixed->m_bReady.load() && m_scrolled->m_bReady.load();
  }));
  CCalc::SetUploadTime(Reader()->GetStartTime());
  CCalc::SetScanInterval(Reader()->GetScanInterval());
  ASSERT_EQ(hub->BeginNewCast(), 0);
  auto feed = [&](int i) {
    const std::string scan = m_cast->ScanText(i) + std::string("\r\n", 3);
    // A display that is backed up skips scans by design: each scan waits for the queues.
    ASSERT_TRUE(PumpUntil([&] { return hub->AreDisplayQueuesClear() != FALSE; }));
    hub->OnData(scan.c_str(), static_cast<int>(scan.size()));
  };
  for (int i = 0; i < scans; ++i) feed(i);
  // Every scan's row, the played ones among them as they were shown.
  auto same = [&] {
    const std::vector<std::string> now = Shown();
    return now.size() == 4u + 3u * static_cast<std::size_t>(scans) &&
           std::equal(now.begin(), now.begin() + 4, played.begin()) &&
           std::equal(now.end() - static_cast<std::ptrdiff_t>(played.size() - 4), now.end(), played.begin() + 4);
  };
  EXPECT_TRUE(PumpUntil(same));
  hub->EndOfCast();
}

}  // namespace
}  // namespace CV2004
