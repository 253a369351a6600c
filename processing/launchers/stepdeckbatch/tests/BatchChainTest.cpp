// The processing chain of a cast: a batch file converts a simulated cast
// through the data conversion module in the batch runner's process, and
// the converted file is bin averaged and derived through the libraries'
// entries (their modules are not yet among the deliverables). The binned
// salinity is the simulated ocean's at the bins' depths.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/calc/StaticData.h"
#include "processing/algorithms/derive/DeriveData.h"
#include "processing/algorithms/frame/tests/CnvFixture.h"
#include "processing/algorithms/slabmean/SlabmeanData.h"
#include "processing/modules/unitize/tests/UnitizeFixture.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace {

using tw::testing::BinPath;
using tw::testing::SandboxDir;

TEST(BatchChain, ConversionFromABatchFileThenBinAverageAndDerive) {
  ASSERT_EQ(tw::com::RegisterModule(BinPath("Unitize.so").string()), S_OK);
  std::filesystem::create_directories("out");
  std::unique_ptr<CCTD> cfg(CreateCTDObject(CTD_69PLUS));
  cfg->SetSetting("ScansToAvg", 2);
  tw::instruments::SCastPlan plan = unitizetest::ShortCastPlan();
  plan.maxDepth = 150.0;  // through the thermocline
  plan.bottleDepths.clear();
  const std::string configuration = (SandboxDir() / "cast.xmlcon").string();
  unitizetest::WriteCastOf(*cfg, "cast", configuration, plan);
  unitizetest::WriteSetup("convert.psa", configuration);
  tw::testing::WriteFile("cruise.txt", "Unitize /Pconvert.psa /Ccast.xmlcon /Icast.hex /Oout\r\n");
  const auto run = tw::testsupport::RunProgram(BinPath("StepdeckBatch"), {"cruise.txt"});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  cnvtest::SDriver<SSlabmeanData> binning("out/cast.cnv", "out/binned.cnv");
  binning.record.m_nBinType = 0;  // 1 dbar, interpolated to the centres, downcast
  binning.record.m_dBinSize = 1.0;
  binning.record.m_CastToProcess.SetValue(1);
  ASSERT_EQ(DoSlabmean(&binning.record), 1);

  const CalcCTD::SCalcStaticData saved = CalcCTD::LibraryStaticData();
  CalcCTD::LibraryStaticData().m_dLatitude = plan.latitude;
  cnvtest::SDriver<SDeriveData> derive("out/binned.cnv", "out/binned.cnv");
  derive.record.m_strConfigurationPath = configuration;
  derive.record.m_CalcArray.Add(cnvtest::NewCalc(15, 53));
  derive.record.m_CalcArray.Add(cnvtest::NewCalc(74, 33));
  const int derived = DoDerive(&derive.record);
  CalcCTD::LibraryStaticData() = saved;
  ASSERT_EQ(derived, 1);

  // Pressure, temperature, conductivity, salinity, depth (conversion's), sigma-theta, sound velocity, flag.
  const cnvtest::SCnvRead binned = cnvtest::ReadCnv("out/binned.cnv");
  ASSERT_GT(binned.scans.size(), 140u);
  EXPECT_GT(binned.IndexOf("# Derive_date"), binned.IndexOf("# slabmean_date"));
  EXPECT_GT(binned.IndexOf("# slabmean_date"), binned.IndexOf("# unitize_date"));
  const tw::instruments::SOceanProfile ocean;
  for (const auto& bin : binned.scans) {
    SCOPED_TRACE(bin[0]);
    ASSERT_EQ(bin.size(), 8u);
    if (bin[3] == cnvtest::kBad) continue;
    EXPECT_NEAR(bin[3], ocean.Salinity(bin[4]), 0.003) << "the instrument's resolution";
    EXPECT_NEAR(bin[5], Density(bin[3], PoTemp(bin[3], bin[1] * 1.00024, bin[0], 0.0), 0.0), 2e-4);
  }
}

}  // namespace
