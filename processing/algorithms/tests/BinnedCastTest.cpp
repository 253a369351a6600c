// A simulated cast from its raw file to a derived, bin-averaged profile:
// data conversion, then bin average into 1 dbar bins of the downcast, then
// derive (salinity, sigma-theta, depth, sound velocity), each step through
// its library's entry as the batch runner's modules call them. The binned
// salinity is the simulated ocean's at the bins' depths.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/calc/StaticData.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/instruments/SimulatedCast.h"
#include "processing/algorithms/derive/DeriveData.h"
#include "processing/algorithms/frame/tests/CnvFixture.h"
#include "processing/algorithms/slabmean/SlabmeanData.h"
#include "processing/algorithms/unitize/tests/UnitizeDriver.h"

namespace {

TEST(BinnedCast, ConvertBinAverageDerive) {
  cnvtest::FixedLocalTime time;
  const CalcCTD::SCalcStaticData saved = CalcCTD::LibraryStaticData();
  std::unique_ptr<CCTD> cfg(CreateCTDObject(CTD_264PLUS));
  cfg->SetSetting("ScansToAvg", 6);
  tw::instruments::FillTypicalCalibration(*cfg);
  WriteConFile(cfg.get(), "cast.xmlcon");
  tw::instruments::SCastPlan plan;
  plan.maxDepth = 150.0;  // through the thermocline
  plan.soakSeconds = 4.0;
  tw::instruments::CSimulatedCast cast(*cfg, plan);
  std::string error;
  ASSERT_TRUE(cast.WriteFiles("cast", tw::instruments::ERawFormat::kHex, &error)) << error;

  UnitizeDriver conversion("cast.hex", "cast.xmlcon", "cast.cnv");
  conversion.Add(65, 3);
  conversion.Add(81, 6);
  conversion.Add(12, 58);
  ASSERT_EQ(conversion.Run(), 1);

  cnvtest::SDriver<SSlabmeanData> binning("cast.cnv", "binned.cnv");
  binning.record.m_nBinType = 0;
  binning.record.m_dBinSize = 1.0;
  binning.record.m_CastToProcess.SetValue(1);
  binning.record.m_bIncludeScansPerBin = 1;
  ASSERT_EQ(DoSlabmean(&binning.record), 1);

  CalcCTD::LibraryStaticData().m_dLatitude = plan.latitude;
  cnvtest::SDriver<SDeriveData> derive("binned.cnv", "binned.cnv");
  derive.record.m_strConfigurationPath = "cast.xmlcon";
  for (auto [id, unit] : {std::pair{70, 49}, {15, 53}, {17, 31}, {74, 33}})
    derive.record.m_CalcArray.Add(cnvtest::NewCalc(id, unit));
  ASSERT_EQ(DoDerive(&derive.record), 1) << (cnvtest::Errors().empty() ? "" : cnvtest::Errors().back());
  CalcCTD::LibraryStaticData() = saved;

  // prQ, tempC90, condSm, nbin, sal, sigth, depthSM, svCM, flag
  const cnvtest::SCnvRead binned = cnvtest::ReadCnv("binned.cnv");
  ASSERT_GT(binned.scans.size(), 140u);
  EXPECT_EQ(binned.Line("# name 3"), "# name 3 = nbin: number of scans per bin");
  EXPECT_EQ(binned.Line("# name 8"), "# name 8 = flag: flag");
  EXPECT_EQ(binned.Line("# interval"), "# interval = decibars: 1" + std::string(16, ' '));
  const tw::instruments::SOceanProfile ocean;
  for (std::size_t b = 0; b < binned.scans.size(); ++b) {
    const auto& bin = binned.scans[b];
    SCOPED_TRACE(bin[0]);
    EXPECT_DOUBLE_EQ(bin[0], static_cast<double>(b + 1)) << "the bin centres, 1 dbar apart";
    if (bin[3] == 0) continue;
    // The instrument resolves 0.0001 degC and 1e-6 S/m; the bin's water is the ocean's at its depth.
    EXPECT_NEAR(bin[4], ocean.Salinity(bin[6]), 0.003);
    EXPECT_NEAR(bin[1], ocean.Temperature90(bin[6]), 0.05);
  }
}

}  // namespace
