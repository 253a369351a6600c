// The calculation library as Castview's real-time link calls it: scans as
// the acquisition program sends them (the text, its line end and the NUL,
// the length counting all three), the cast's upload time set from the local
// time when archiving starts, and the shared state's counters.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

#include "platform/calc/Calc.h"
#include "platform/calc/SharedCalc.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/instruments/SimulatedCast.h"

namespace {

using namespace CalcCTD;

class RealTimeScans : public ::testing::Test {
 protected:
  void SetUp() override {
    m_ctd.reset(CreateCTDObject(CTD_264PLUS));
    tw::instruments::FillTypicalCalibration(*m_ctd);
    m_cast = std::make_unique<tw::instruments::CSimulatedCast>(*m_ctd);
    ASSERT_EQ(CCalc::SetupSharedCalc(m_ctd.get(), 0), 0);
  }
  void TearDown() override { CCalc::CleanupSharedCalc(); }
  // Scan i as it arrives from the pipe.
  std::string Piped(int i) const { return m_cast->ScanText(i) + std::string("\r\n", 3); }
  static int Calculate(const std::string& text) {
    return CCalc::CalculateShared(static_cast<int>(text.size()), text.c_str());
  }

  std::unique_ptr<CCTD> m_ctd;
  std::unique_ptr<tw::instruments::CSimulatedCast> m_cast;
};

TEST_F(RealTimeScans, AGoodScanGivesZeroAShortOrCorruptOneTwo) {
  EXPECT_EQ(Calculate(Piped(100)), kScanUsable);
  EXPECT_NEAR(CCalc::m_pSharedCalc->GetPressure(), m_cast->Water(100).pressure, 0.03);
  const std::string good = m_cast->ScanText(101);
  std::string corrupt = good;
  corrupt[4] = 'G';
  const std::string unusable[] = {good.substr(0, good.size() - 2) + std::string("\r\n", 3),
                                  corrupt + std::string("\r\n", 3), std::string("\r\n", 3), ""};
  for (const std::string& scan : unusable) {
    EXPECT_EQ(Calculate(scan), kScanUnusable) << scan;
    EXPECT_EQ(CCalc::m_pSharedCalc->GetPressure(), kBadFlag) << "nothing computed";
  }
  EXPECT_EQ(Calculate(Piped(102)), kScanUsable);
}

TEST_F(RealTimeScans, TheUploadTimeCountsFrom1988AndTheScanNumberFromTheReset) {
  // Archiving starts: the local time becomes the cast's upload time.
  const std::time_t now = 1700000000;  // 14 November 2023 22:13:20 UTC
  struct tm local {};
  gmtime_r(&now, &local);
  CCalc::SetUploadTime(CSharedCalc::TmToSeconds(local));
  CCalc::SetScanInterval(m_cast->Interval());
  CCalc::m_pSharedCalc->Reset();
  for (int i = 0; i < 48; ++i) ASSERT_EQ(Calculate(Piped(i)), kScanUsable);
  CSharedCalc* shared = CCalc::m_pSharedCalc;
  EXPECT_EQ(shared->m_nScanIndex, 47);
  EXPECT_DOUBLE_EQ(CSharedCalc::s_dUploadTime, 1700000000.0 - kSeconds1970To1988);
  EXPECT_NEAR(shared->GetScanTime1988(), 1700000000.0 - kSeconds1970To1988 + 47 * m_cast->Interval(), 1e-6);
  // Playback sets the counters it skipped over before its first scan.
  shared->m_nScanIndex = 9;
  shared->m_nSkippedCharacters = 10 * m_ctd->GetScanLen();
  shared->m_nSkipBetweenComputations = 3;
  ASSERT_EQ(Calculate(Piped(10)), kScanUsable);
  EXPECT_EQ(shared->m_nScanIndex, 10);
  EXPECT_EQ(shared->m_nSkipBetweenComputations, 3);
}

}  // namespace
