// The per-scan calculator over the real calculation library and a TWL
// 264plus configuration with a simulated cast's scans.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>
#include <string>

#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ProgramSetupManager.h"
#include "castview/hub/queue/ProcessedData.h"
#include "platform/calc/Calc.h"
#include "platform/calc/SharedCalc.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/instruments/SimulatedCast.h"
#include "platform/mfc/Afx.h"
#include "platform/mfc/TestDriver.h"

namespace CV2004 {
namespace {

// The caller owns the result. It is not registered yet, so a test can choose whether the
// calculator is to know it.
std::unique_ptr<CCalc> Variable(int calcID, int unitID, int ordinal = 0) {
  std::unique_ptr<CCalc> calc(CreateCalcObject(calcID));
  calc->SetUnitID(unitID);
  calc->SetOrdinal(ordinal);
  return calc;
}

constexpr int kTemperature = 81, kPressure = 65, kBottlesFired = 8, kBottlePosition = 148;
constexpr int kITS90 = 6, kIPTS68 = 5, kDecibars = 3;

class Calculator : public ::testing::Test {
 protected:
  void SetUp() override {
    m_ctd.reset(CreateCTDObject(CTD_264PLUS));
    tw::instruments::FillTypicalCalibration(*m_ctd);
    m_cast = std::make_unique<tw::instruments::CSimulatedCast>(*m_ctd);
    ASSERT_TRUE(CProgramSetupManager::Create());
    // The configuration has to be set before SetupSharedCalc, which otherwise returns
    // kNoConfiguration.
    CCastviewCalculator::SetCTD(m_ctd.get());
    ASSERT_EQ(CCastviewCalculator::SetupSharedCalc(), 0u);
  }
  void TearDown() override {
    // A test's status window is a local that is gone by now, so the calculator has to forget its
    // handle; the configuration pointer is dropped before m_ctd is destroyed.
    CCastviewCalculator::SetStatusWindow(nullptr);
    CCastviewCalculator::SetCTD(nullptr);
    CProgramSetupManager::Cleanup();
  }
  int Scan(int i) {
    // The length 3 takes in the literal's terminating null as well as CR and LF, so the size
    // passed on counts that null as part of the scan.
    const std::string text = m_cast->ScanText(i) + std::string("\r\n", 3);
    return CCastviewCalculator::OnDataScan(text.c_str(), static_cast<int>(text.size()));
  }

  std::unique_ptr<CCTD> m_ctd;
  std::unique_ptr<tw::instruments::CSimulatedCast> m_cast;
};

TEST_F(Calculator, OneValuePerVariableSharedByEveryConsumerThatWantsIt) {
  auto first = Variable(kTemperature, kITS90);
  auto second = Variable(kTemperature, kITS90);
  auto other = Variable(kTemperature, kIPTS68);
  auto pressure = Variable(kPressure, kDecibars);
  auto unregistered = Variable(kPressure, kDecibars, 0);
  // Differs from the registered pressure by its unit alone, which is enough to make it a variable
  // of its own.
  unregistered->SetUnitID(48);  // psi: not registered here
  ASSERT_TRUE(CCastviewCalculator::RegisterCalc(first.get()));
  ASSERT_TRUE(CCastviewCalculator::RegisterCalc(second.get()));
  EXPECT_EQ(CCastviewCalculator::GetRegisteredCount(), 1) << "the second consumer reads the first one's value";
  ASSERT_TRUE(CCastviewCalculator::RegisterCalc(other.get()));
  ASSERT_TRUE(CCastviewCalculator::RegisterCalc(pressure.get()));
  EXPECT_EQ(CCastviewCalculator::GetRegisteredCount(), 3);

  // Two kinds of "no value" are told apart: a registered variable that is not computed yet gives
  // kMissingValue, while an unregistered or null one gives 0.0.
  EXPECT_EQ(CCastviewCalculator::GetValue(first.get()), kMissingValue) << "before the first scan";
  EXPECT_EQ(CCastviewCalculator::GetValue(unregistered.get()), 0.0);
  EXPECT_EQ(CCastviewCalculator::GetValue(nullptr), 0.0);

  ASSERT_EQ(Scan(100), 0);
  const double t90 = CCastviewCalculator::GetValue(first.get());
  EXPECT_NEAR(t90, m_cast->Water(100).temperature90, 0.01);
  EXPECT_EQ(CCastviewCalculator::GetValue(second.get()), t90);
  // The two temperature scales differ by the factor 1.00024: 10 degrees on ITS-90 read 10.0024 on
  // IPTS-68. This also shows that the unit is part of what keeps two values apart.
  EXPECT_NEAR(CCastviewCalculator::GetValue(other.get()), t90 * 1.00024, 1e-6);
  EXPECT_NEAR(CCastviewCalculator::GetValue(pressure.get()), m_cast->Water(100).pressure, 0.03);
  EXPECT_EQ(CCastviewCalculator::GetSharedPressure(), CCastviewCalculator::GetValue(pressure.get()));
  // The shared count stands at 0 after the first scan processed, whatever index the simulated cast
  // was asked for, here 100.
  EXPECT_EQ(CCastviewCalculator::GetSharedScanCount(), 0);

  // An unusable scan: nothing is computed, the last values stand.
  const std::string broken("\r\n", 3);
  // Three bytes without any data give the result 2, where a good scan gives 0.
  EXPECT_EQ(CCastviewCalculator::OnDataScan(broken.c_str(), static_cast<int>(broken.size())), 2);
  EXPECT_EQ(CCastviewCalculator::GetValue(first.get()), t90);
}

TEST_F(Calculator, VariablesThatDifferAboveTheLowEightBitsKeepValuesOfTheirOwn) {
  // Keyed on the low 8 bits alone, these would share one value and show
  // each other's numbers: the key holds every bit.
  CCalc a(kTemperature), b(kTemperature + 256);
  // The identifiers are 81 and 337. The low 8 bits of 337 are 337 - 256 = 81, so only the higher
  // bits separate the two keys.
  EXPECT_NE(CCastviewCalculator::MakeCalcKey(&a), CCastviewCalculator::MakeCalcKey(&b));
  auto temperature = Variable(kTemperature, kITS90);
  ASSERT_TRUE(CCastviewCalculator::RegisterCalc(temperature.get()));
  ASSERT_EQ(Scan(10), 0);
  // b was not registered, so 0.0 is the answer for an unknown variable; a key cut to 8 bits would
  // find the temperature here.
  EXPECT_EQ(CCastviewCalculator::GetValue(&b), 0.0) << "not the value of identifier 81";
}

TEST_F(Calculator, TheBottleVariablesNeedAWaterSampler) {
  auto fired = Variable(kBottlesFired, 0);
  auto position = Variable(kBottlePosition, 0);
  // The variable itself accepts this configuration. The refusal below comes from the calculator's
  // own check, which also looks at the water sampler in the current setup.
  ASSERT_TRUE(fired->IsSupported(m_ctd.get()));
  ASSERT_TRUE(position->IsSupported(m_ctd.get()));
  EXPECT_FALSE(CCastviewCalculator::IsSupported(fired.get()));
  EXPECT_FALSE(CCastviewCalculator::IsSupported(position.get()));
  // Changed in place without a new SetupSharedCalc: the next IsSupported call already sees the
  // sampler type.
  GetProgramSetupManager()->GetCurrentSetup().m_waterSampler.m_nType = 1;
  EXPECT_TRUE(CCastviewCalculator::IsSupported(fired.get()));
  EXPECT_TRUE(CCastviewCalculator::IsSupported(position.get()));
}

TEST_F(Calculator, ASubstituteIsRegisteredForAVariableTheConfigurationLacks) {
  auto strainGauge = Variable(64, kDecibars);  // the 264plus has a quartz sensor
  EXPECT_FALSE(CCastviewCalculator::RegisterCalc(strainGauge.get()));
  // The substitute is a new object that the caller owns. It comes back registered, as its value
  // can be read after the scan without a RegisterCalc call.
  std::unique_ptr<CCalc> substitute(CCastviewCalculator::FindSubstituteCalc(strainGauge.get()));
  ASSERT_NE(substitute, nullptr);
  ASSERT_EQ(Scan(50), 0);
  EXPECT_NEAR(CCastviewCalculator::GetValue(substitute.get()), m_cast->Water(50).pressure, 0.03);
}

TEST_F(Calculator, WithoutAConfigurationSetupFails) {
  CCastviewCalculator::SetCTD(nullptr);
  EXPECT_EQ(CCastviewCalculator::SetupSharedCalc(), kNoConfiguration);
}

// A window that keeps the bad-scan counts it is posted.
class CCountWindow : public CWnd {
 public:
  std::vector<WPARAM> counts;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The count travels in wParam. The message still goes on to the base class, so the window
    // otherwise behaves as usual.
    if (message == WM_BAD_SCAN_COUNT) counts.push_back(wParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST_F(Calculator, TheStatusWindowIsToldEveryBadScanAndTheRestart) {
  CCountWindow status;
  ASSERT_TRUE(status.CreateEx(0, nullptr, "Status", WS_OVERLAPPEDWINDOW, 0, 0, 100, 50, nullptr, nullptr));
  CCastviewCalculator::SetStatusWindow(status.GetSafeHwnd());
  CCastviewCalculator::CountBadScan();
  CCastviewCalculator::CountBadScan();
  // A new setup starts the bad-scan count again and reports it, which is the 0 after 1 and 2.
  ASSERT_EQ(CCastviewCalculator::SetupSharedCalc(), 0u);
  // The counts wait in the message queue until it is pumped; without this the list would still be
  // empty.
  tw::mfc::TestDriver::PumpPending();
  EXPECT_EQ(status.counts, (std::vector<WPARAM>{1, 2, 0}));
  status.DestroyWindow();
}

TEST(SecondsToTm, TheCalendarFrom1988) {
  struct Case {
    double seconds;
    int year, month, day, hour, minute, second;
  };
  // Seconds count from the start of 1988, tm_year from 1900 and tm_mon from 0. As 1988 is a leap
  // year, 1989 begins after 366 days, and day 59 (31 + 28) is 29 February. 3661.9 seconds are one
  // hour, one minute and 1.9 seconds.
  const Case cases[] = {
      {0, 88, 0, 1, 0, 0, 0},
      {86400.0 * 366, 89, 0, 1, 0, 0, 0},
      {86400.0 * 59, 88, 1, 29, 0, 0, 0},
      {86400.0 * 59 + 3661.9, 88, 1, 29, 1, 1, 1},  // fractions of a second are cut
  };
  for (const Case& c : cases) {
    struct tm out {};
    CCastviewCalculator::SecondsToTm(c.seconds, &out);
    EXPECT_EQ(out.tm_year, c.year) << c.seconds;
    EXPECT_EQ(out.tm_mon, c.month) << c.seconds;
    EXPECT_EQ(out.tm_mday, c.day) << c.seconds;
    EXPECT_EQ(out.tm_hour, c.hour) << c.seconds;
    EXPECT_EQ(out.tm_min, c.minute) << c.seconds;
    EXPECT_EQ(out.tm_sec, c.second) << c.seconds;
  }
}

TEST(SecondsToTm, MatchesTheGregorianCalendarFrom1988To2099) {
  // The fixed seed draws the same times in each run, so a failure can be repeated.
  std::mt19937_64 random(20131205);
  // 365.25 * 112 is exactly 40908 days: 112 years of 365 days plus the 28 leap days from 1988 to
  // 2096. The year 2000 has its leap day, and 2100, which has none, lies outside the range.
  const double end = 86400.0 * (365.25 * 112);  // to the end of 2099
  std::uniform_real_distribution<double> pick(0.0, end);
  for (int i = 0; i < 20000; ++i) {
    const double seconds = pick(random);
    struct tm out {};
    CCastviewCalculator::SecondsToTm(seconds, &out);
    // gmtime_r serves as the reference. It counts from 1970, so the offset between the two epochs
    // is added first.
    const std::time_t unix = static_cast<std::time_t>(seconds) + static_cast<std::time_t>(CalcCTD::kSeconds1970To1988);
    struct tm expected {};
    gmtime_r(&unix, &expected);
    ASSERT_EQ(out.tm_year, expected.tm_year) << seconds;
    ASSERT_EQ(out.tm_mon, expected.tm_mon) << seconds;
    ASSERT_EQ(out.tm_mday, expected.tm_mday) << seconds;
    ASSERT_EQ(out.tm_hour, expected.tm_hour) << seconds;
    ASSERT_EQ(out.tm_min, expected.tm_min) << seconds;
    ASSERT_EQ(out.tm_sec, expected.tm_sec) << seconds;
    // The way back gives whole seconds, since the fraction was lost in the conversion to tm.
    ASSERT_EQ(CCastviewCalculator::TmToSeconds(out), std::floor(seconds)) << seconds;
  }
}

}  // namespace
}  // namespace CV2004
