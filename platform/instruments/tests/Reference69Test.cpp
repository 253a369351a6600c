// The TWL 69's reference scans: a cast whose timebase drifts is written to
// a .hex file and read back line by line as data conversion reads it: the
// references of each set are interpolated over the scans between two sets,
// the corrected frequencies handed to the reference data, and every data
// scan must give the water's temperature and conductivity. Real-time
// decoding corrects with the last set it saw.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "platform/calc/Calc.h"
#include "platform/calc/ReferenceData69.h"
#include "platform/calc/SharedCalc.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/instruments/SimulatedCast.h"
#include "platform/testing/Sandbox.h"

namespace {

using namespace CalcCTD;

struct SLine {
  std::string text;
  bool reference = false;
  double high = 0.0, low = 0.0;  // the references in force for the scan
  int setIndex = -1;             // reference scans: the set they belong to
};

class Reference69 : public ::testing::Test {
 protected:
  void SetUp() override {
    ctd.reset(CreateCTDObject(CTD_69));
    ASSERT_EQ(static_cast<C69OxbowCTD&>(*ctd).Setn0P5_SecInterval(1), 1);
    tw::instruments::FillTypicalCalibration(*ctd);
    tw::instruments::SCastPlan plan;
    plan.maxDepth = 300.0;
    // A fifth of a percent an hour: uncorrected, the temperatures would be
    // hundredths of a degree off by the end of the cast.
    plan.timebaseDriftPerHour = 0.002;
    plan.referenceEvery = 30;
    cast = std::make_unique<tw::instruments::CSimulatedCast>(*ctd, plan);
    std::string error;
    ASSERT_TRUE(cast->WriteFiles("cast69", tw::instruments::ERawFormat::kHex, &error)) << error;
    std::ifstream in("cast69.hex", std::ios::binary);
    std::string line;
    bool data = false;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (data) lines.push_back({line});
      data = data || line.rfind("*END*", 0) == 0;
    }
    ASSERT_EQ(static_cast<int>(lines.size()), cast->GetScanCount());
  }
  void TearDown() override {
    CCalc::CleanupSharedCalc();
    C69ReferenceData::m_pInstance->ZeroOut();
  }

  std::unique_ptr<CCTD> ctd;
  std::unique_ptr<tw::instruments::CSimulatedCast> cast;
  std::vector<SLine> lines;
};

TEST_F(Reference69, InterpolatedReferencesRecoverTheWater) {
  C69ReferenceData& ref = *C69ReferenceData::m_pInstance;
  ref.ZeroOut();
  ref.SetRefBitIndex(static_cast<const C69OxbowCTD&>(*ctd).GetRefBitIndex());
  // Read ahead: the references of each complete set and where it stands.
  struct SSet {
    int at;
    double high, low;
  };
  std::vector<SSet> sets;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    SLine& l = lines[static_cast<std::size_t>(i)];
    l.reference = ref.IsReferenceScan(l.text.c_str(), static_cast<int>(l.text.size()));
    ASSERT_EQ(l.reference, cast->IsReferenceScan(i)) << i;
    if (l.reference && ref.ProcessReferenceScan(l.text.c_str(), static_cast<int>(l.text.size())))
      sets.push_back({i, ref.GetHighReference(), ref.GetLowReference()});
  }
  ASSERT_GT(sets.size(), 10u);
  // The measured references drift with the timebase.
  EXPECT_GT(sets.back().high - sets.front().high, 0.5);
  // Linear between two sets, the last set's after it.
  std::size_t s = 0;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    while (s + 1 < sets.size() && sets[s + 1].at <= i) ++s;
    SLine& l = lines[static_cast<std::size_t>(i)];
    if (s + 1 < sets.size()) {
      const double f = static_cast<double>(i - sets[s].at) / (sets[s + 1].at - sets[s].at);
      l.high = sets[s].high + f * (sets[s + 1].high - sets[s].high);
      l.low = sets[s].low + f * (sets[s + 1].low - sets[s].low);
    } else {
      l.high = sets[s].high;
      l.low = sets[s].low;
    }
  }

  ASSERT_EQ(CCalc::SetupSharedCalc(ctd.get(), 1), 0);
  int checked = 0;
  double worstUncorrected = 0.0;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const SLine& l = lines[static_cast<std::size_t>(i)];
    const int length = static_cast<int>(l.text.size());
    // After the last set its references hold, and the drift since shows.
    if (l.reference || i > sets.back().at) continue;
    // Without correction first, to show what the references are for.
    ref.SetReferences(C69ReferenceData::kHighReferenceHz, C69ReferenceData::kLowReferenceHz);
    ref.SetTemperatureFrequency(ref.ReadTemperatureFrequencyUnitize(l.text.c_str(), length));
    ref.SetConductivityFrequency(ref.ReadConductivityFrequencyUnitize(l.text.c_str(), length));
    ASSERT_EQ(CCalc::CalculateShared(length, l.text.c_str()), kScanUsable);
    const tw::instruments::SWaterState w = cast->Water(i);
    worstUncorrected = std::max(worstUncorrected, std::fabs(CCalc::m_pSharedCalc->GetChannel(81, 0) - w.temperature90));

    ref.SetReferences(l.high, l.low);
    ref.SetTemperatureFrequency(ref.ReadTemperatureFrequencyUnitize(l.text.c_str(), length));
    ref.SetConductivityFrequency(ref.ReadConductivityFrequencyUnitize(l.text.c_str(), length));
    ASSERT_EQ(CCalc::CalculateShared(length, l.text.c_str()), kScanUsable);
    EXPECT_NEAR(CCalc::m_pSharedCalc->GetChannel(81, 0), w.temperature90, 3e-4) << i;
    EXPECT_NEAR(CCalc::m_pSharedCalc->GetChannel(12, 0), w.conductivity, 4e-5) << i;
    EXPECT_NEAR(CCalc::m_pSharedCalc->GetChannel(64, 0), w.pressure, 0.03) << i;
    ++checked;
    if (HasFailure()) break;
  }
  EXPECT_GT(checked, 500);
  EXPECT_GT(worstUncorrected, 0.01);
}

TEST_F(Reference69, RealTimeDecodingCorrectsWithTheLastSet) {
  ASSERT_EQ(CCalc::SetupSharedCalc(ctd.get(), 0), 0);
  int checked = 0;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const SLine& l = lines[static_cast<std::size_t>(i)];
    ASSERT_EQ(CCalc::CalculateShared(static_cast<int>(l.text.size()), l.text.c_str()), kScanUsable) << i;
    if (cast->IsReferenceScan(i)) continue;
    // Thirty scans of drift since the last set are within what a scan resolves.
    const tw::instruments::SWaterState w = cast->Water(i);
    EXPECT_NEAR(CCalc::m_pSharedCalc->GetChannel(81, 0), w.temperature90, 1e-3) << i;
    EXPECT_NEAR(CCalc::m_pSharedCalc->GetChannel(12, 0), w.conductivity, 1e-4) << i;
    ++checked;
    if (HasFailure()) break;
  }
  EXPECT_GT(checked, 500);
}

TEST(ReferenceData69, SetsReadersAndCorrection) {
  C69ReferenceData ref;
  // High (bit 6 clear) and low (set) references of 12001 and 3000.25 Hz as measured.
  const std::string high = "800000" "2EE100" "0000";
  const std::string low = "C00000" "0BB840" "0000";
  const std::string data = "100000" "177000" "0000";
  EXPECT_TRUE(ref.IsReferenceScan(high.c_str(), 16));
  EXPECT_FALSE(ref.IsReferenceScan(data.c_str(), 16));
  EXPECT_TRUE(ref.IsReferenceScan("F0", 2));
  EXPECT_FALSE(ref.IsReferenceScan("70", 2));
  EXPECT_FALSE(ref.IsReferenceScan("", 0));

  EXPECT_EQ(ref.ProcessReferenceScan(low.c_str(), 16), 0) << "a low reference without its high one";
  EXPECT_EQ(ref.HasCompleteSet(), 0);
  EXPECT_EQ(ref.ProcessReferenceScan(high.c_str(), 16), 0);
  EXPECT_DOUBLE_EQ(ref.GetHighReference(), 12001.0);
  EXPECT_EQ(ref.IsSetComplete(), 0);
  EXPECT_EQ(ref.ProcessReferenceScan(low.c_str(), 16), 1);
  EXPECT_EQ(ref.IsSetComplete(), 1);
  EXPECT_DOUBLE_EQ(ref.GetLowReference(), 3000.25);
  EXPECT_DOUBLE_EQ(ref.GetScanReference(), 3000.25);
  EXPECT_EQ(ref.ProcessReferenceScan(data.c_str(), 16), 0) << "a data scan is no reference";

  // The raw readings: temperature x 256, conductivity squared / 64.
  EXPECT_DOUBLE_EQ(ref.ReadRawTemperatureFrequency(data.c_str(), 16), 4096.0);
  EXPECT_DOUBLE_EQ(ref.ReadRawConductivityFrequency(data.c_str(), 16), 0x177000 * 64.0);
  EXPECT_EQ(ref.ReadRawTemperatureFrequency(high.c_str(), 16), kBadFlag);
  EXPECT_EQ(ref.ReadRawTemperatureFrequency(data.c_str(), 10), kBadFlag) << "too short";
  ref.m_dTemperatureFactor = 2.0;
  EXPECT_DOUBLE_EQ(ref.ReadRawTemperatureFrequency(data.c_str(), 16), 8192.0);
  ref.m_dTemperatureFactor = 1.0;

  // The measured references map onto the known ones, linearly.
  EXPECT_DOUBLE_EQ(C69ReferenceData::CalcCorFreq(12001.0, 12001.0, 3000.25), 12000.0);
  EXPECT_DOUBLE_EQ(C69ReferenceData::CalcCorFreq(3000.25, 12001.0, 3000.25), 3000.0);
  EXPECT_NEAR(C69ReferenceData::CalcCorFreq(7500.625, 12001.0, 3000.25), 7500.0, 1e-9);
  EXPECT_DOUBLE_EQ(C69ReferenceData::CalcCorFreq(5000.0, 7000.0, 7000.0), 5000.0) << "no division by 0";
  ref.SetReferences(12001.0, 3000.25);
  EXPECT_NEAR(ref.ReadTemperatureFrequencyUnitize(data.c_str(), 16),
              C69ReferenceData::CalcCorFreq(4096.0, 12001.0, 3000.25), 1e-9);
  EXPECT_NEAR(ref.ReadConductivityFrequencyUnitize(data.c_str(), 16),
              C69ReferenceData::CalcCorFreq(std::sqrt(0x177000 * 64.0), 12001.0, 3000.25), 1e-9);

  // Handed frequencies are given once, and only both together.
  double t = 0, c = 0;
  EXPECT_FALSE(ref.TakeScanFrequencies(&t, &c));
  ref.SetTemperatureFrequency(1.0);
  EXPECT_FALSE(ref.TakeScanFrequencies(&t, &c));
  ref.SetTemperatureFrequency(1.0);
  ref.SetConductivityFrequency(2.0);
  EXPECT_TRUE(ref.TakeScanFrequencies(&t, &c));
  EXPECT_EQ(t, 1.0);
  EXPECT_EQ(c, 2.0);
  EXPECT_FALSE(ref.TakeScanFrequencies(&t, &c));

  ref.ZeroOut();
  EXPECT_EQ(ref.HasCompleteSet(), 0);
  EXPECT_DOUBLE_EQ(ref.GetHighReference(), C69ReferenceData::kHighReferenceHz);
}

}  // namespace
