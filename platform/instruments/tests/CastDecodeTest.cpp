// Every instrument type: a simulated cast is decoded scan by scan by the
// calculation library, which must give back the water's pressure,
// temperature and conductivity within what the scan layout resolves.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "platform/calc/Calc.h"
#include "platform/calc/Convert267plusto264.h"
#include "platform/calc/SharedCalc.h"
#include "platform/calc/SharedCalc72Plus.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/instruments/SimulatedCast.h"
#include "platform/instruments/tests/Cases.h"

namespace {

using namespace CalcCTD;
using tw::instruments::CSimulatedCast;
using tw::instruments::SCastPlan;
using instruments_test::SCase;

// What one count of the finest raw field is worth, with room for the
// rounding of the others the value depends on.
constexpr double kTemperatureTolerance = 2e-4;   // degrees
constexpr double kConductivityTolerance = 3e-5;  // S/m
constexpr double kPressureTolerance = 0.03;      // decibars

class CastDecode : public ::testing::TestWithParam<SCase> {
 protected:
  void TearDown() override { CCalc::CleanupSharedCalc(); }
};

TEST_P(CastDecode, RecoversPressureTemperatureAndConductivity) {
  const SCase& c = GetParam();
  std::unique_ptr<CCTD> ctd = instruments_test::MakeConfiguration(c);
  ASSERT_TRUE(ctd);
  SCastPlan plan;
  plan.maxDepth = 150.0;
  plan.bottleDepths = {100.0, 20.0};
  // Moored instruments sample every few seconds here, so that the cast
  // still passes through the whole profile.
  if (ctd->GetScanInterval() > 1.0) plan.interval = 1.0;
  CSimulatedCast cast(*ctd, plan);
  cast.SetNmeaAppended(c.nmeaAppended);
  ASSERT_GT(cast.GetScanCount(), 100);

  ASSERT_EQ(CCalc::SetupSharedCalc(ctd.get(), 1), 0);
  CSharedCalc* shared = CCalc::m_pSharedCalc;
  const SCalcConfigInfo& info = shared->GetConfigInfo();
  const auto* deck = dynamic_cast<const C264PlusCTD*>(ctd.get());
  std::unique_ptr<CConvert267plusto264> converter;
  if (deck && deck->Is267plus()) converter = std::make_unique<CConvert267plusto264>(ctd.get(), deck->GetnScansToAvg());
  const bool memory = c.type == CTD_72PLUS && static_cast<const C72PlusCTD&>(*ctd).GetMode() == 0;

  // A second pair of temperature and conductivity sensors sees the same
  // water; its values are asked for last, after the first pair's water,
  // and (where the scans need not come in order) of scans taken from the
  // surface and the bottom by turns, so that a value of another scan
  // would show.
  int temperatures = 0, conductivities = 0;
  for (int k = 0; k < static_cast<int>(ctd->GetChannels().size()); ++k) {
    const CSensor* sensor = ctd->GetSensor(k);
    if (sensor != nullptr && sensor->GetSensorID() == SENSOR_TEMPERATURE) ++temperatures;
    if (sensor != nullptr && sensor->GetSensorID() == SENSOR_CONDUCTIVITY) ++conductivities;
  }
  const bool secondPair = temperatures >= 2 && conductivities >= 2;
  // The TWL 69 follows its timebase from scan to scan, a converter averages scans.
  const bool inAnyOrder = !converter && !memory && c.type != CTD_69;
  const int scans = cast.GetScanCount();
  double deepest = 0.0;
  int checked = 0;
  int secondChecked = 0;
  for (int n = 0; n < scans; ++n) {
    const int i = inAnyOrder ? (n % 2 == 0 ? n / 2 : scans - 1 - n / 2) : n;
    std::string text = cast.ScanText(i);
    if (converter) {
      ASSERT_EQ(converter->DoConvert(text), 1) << i;
    }
    if (memory) {
      char scan[1024];
      ASSERT_TRUE(CSharedCalc72Plus::m_parse72PlusScan.ParseScan(text.c_str(), static_cast<int>(text.size()), scan,
                                                                  sizeof scan))
          << text;
      text = scan;
    }
    if (c.type != CTD_87) {
      ASSERT_EQ(static_cast<int>(text.size()), ctd->GetScanBytes() * 2 - (c.nmeaAppended ? 0 : 14));
    }
    ASSERT_EQ(CCalc::CalculateShared(static_cast<int>(text.size()), text.c_str()), kScanUsable) << i << " " << text;
    if (cast.IsReferenceScan(i)) continue;
    const tw::instruments::SWaterState w = cast.Water(i);
    EXPECT_NEAR(shared->GetChannel(info.temperatureID, 0), w.temperature90, kTemperatureTolerance) << i;
    EXPECT_NEAR(shared->GetChannel(info.conductivityID, 0), w.conductivity, kConductivityTolerance) << i;
    if (info.pressureID >= 0) {
      EXPECT_NEAR(shared->GetChannel(info.pressureID, 0), w.pressure, kPressureTolerance) << i;
      EXPECT_NEAR(CCalc::CalculateSharedForSplitOnly(static_cast<int>(text.size()), text.c_str()), w.pressure,
                  kPressureTolerance);
      deepest = std::max(deepest, w.pressure);
    }
    if (secondPair) {
      EXPECT_EQ(shared->GetWater(0).good, info.pressureID >= 0) << i;
      EXPECT_NEAR(shared->GetChannel(info.conductivityID, 1), w.conductivity, kConductivityTolerance) << i;
      EXPECT_NEAR(shared->GetChannel(info.temperatureID, 1), w.temperature90, kTemperatureTolerance) << i;
      ++secondChecked;
    }
    ++checked;
    if (HasFailure()) break;
  }
  EXPECT_GT(checked, 100);
  if (secondPair) {
    EXPECT_EQ(secondChecked, checked);
  }
  if (info.pressureID >= 0) {
    EXPECT_GT(deepest, 140.0);
  }
}

// The second temperature corrected for pressure by the option is worked
// out with the scan, before the correction, and shows corrected.
TEST(CastDecodeOptions, TheSecondTemperatureCorrectedForPressureShowsCorrected) {
  const SCase* found = nullptr;
  for (const SCase& c : instruments_test::kCases)
    if (std::string(c.name) == "Twl264plus") found = &c;
  ASSERT_NE(found, nullptr);
  std::unique_ptr<CCTD> ctd = instruments_test::MakeConfiguration(*found);
  ASSERT_TRUE(ctd);
  SCastPlan plan;
  plan.maxDepth = 150.0;
  CSimulatedCast cast(*ctd, plan);
  cast.SetNmeaAppended(found->nmeaAppended);
  constexpr double kPerDecibar = 1e-3;
  // The option and the shared state go back as they were however the test ends.
  struct SRestore {
    ~SRestore() {
      CSharedCalc::s_options.m_t1pcor = 0.0;
      CCalc::CleanupSharedCalc();
    }
  } restore;
  CSharedCalc::s_options.m_t1pcor = kPerDecibar;
  ASSERT_EQ(CCalc::SetupSharedCalc(ctd.get(), 1), 0);
  CSharedCalc* shared = CCalc::m_pSharedCalc;
  const SCalcConfigInfo& info = shared->GetConfigInfo();
  int checked = 0;
  for (int i = 0; i < cast.GetScanCount(); i += 7) {
    const std::string text = cast.ScanText(i);
    ASSERT_EQ(CCalc::CalculateShared(static_cast<int>(text.size()), text.c_str()), kScanUsable) << i;
    const double p = shared->GetChannel(info.pressureID, 0);
    const tw::instruments::SWaterState w = cast.Water(i);
    EXPECT_NEAR(shared->GetChannel(info.temperatureID, 0), w.temperature90, kTemperatureTolerance) << i;
    EXPECT_NEAR(shared->GetChannel(info.temperatureID, 1), w.temperature90 + kPerDecibar * p, kTemperatureTolerance)
        << i;
    ++checked;
  }
  EXPECT_GT(checked, 20);
}

INSTANTIATE_TEST_SUITE_P(EveryInstrumentType, CastDecode, ::testing::ValuesIn(instruments_test::kCases),
                         [](const ::testing::TestParamInfo<SCase>& info) { return std::string(info.param.name); });

}  // namespace
