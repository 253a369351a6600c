// From the raw file of a simulated cast to the TEOS-10 variables: data
// conversion writes Absolute Salinity at the scans' NMEA position through
// the calculation library, and the TEOS-10 derive of the converted file,
// from its latitude and longitude columns, gives the same values.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/calc/Formulas.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/gsw/Gsw.h"
#include "platform/instruments/Calibration.h"
#include "platform/instruments/SimulatedCast.h"
#include "processing/algorithms/frame/tests/CnvFixture.h"
#include "processing/algorithms/saltprops/SaltpropsData.h"
#include "processing/algorithms/unitize/tests/UnitizeDriver.h"

namespace {

TEST(SaltpropsSimulatedCast, ConversionAndTheDeriveAgree) {
  ::FixedLocalTime time;
  std::unique_ptr<CCTD> cfg(CreateCTDObject(CTD_264PLUS));
  ASSERT_EQ(cfg->SetbNMEA_Added(1), 1);
  tw::instruments::FillTypicalCalibration(*cfg);
  WriteConFile(cfg.get(), "cast.xmlcon");
  tw::instruments::SCastPlan plan;
  plan.maxDepth = 40.0;
  plan.soakSeconds = 2.0;
  plan.latitude = 16.25;
  plan.longitude = -100.5;
  tw::instruments::CSimulatedCast cast(*cfg, plan);
  std::string error;
  ASSERT_TRUE(cast.WriteFiles("cast", tw::instruments::ERawFormat::kHex, &error)) << error;

  UnitizeDriver conversion("cast.hex", "cast.xmlcon", "cast.cnv");
  int pressureID = -1;
  for (int id : {65, 67, 64}) {
    std::unique_ptr<CCalc> p(CreateCalcObject(id));
    if (pressureID < 0 && p->IsSupported(cfg.get())) pressureID = id;
  }
  ASSERT_GE(pressureID, 0);
  conversion.Add(pressureID, 3);
  conversion.Add(81, 6, 0);
  conversion.Add(12, 58, 0);
  conversion.Add(81, 6, 1);
  conversion.Add(12, 58, 1);
  conversion.Add(39, 32);
  conversion.Add(40, 32);
  conversion.Add(8000, 89, 0);  // the flag follows, as conversion always writes it
  ASSERT_EQ(conversion.Run(), 1);

  cnvtest::SDriver<SSaltpropsData> derive("cast.cnv", "derived.cnv");
  derive.record.m_CalcArray.Add(cnvtest::NewCalc(8000, 89, 0));
  derive.record.m_CalcArray.Add(cnvtest::NewCalc(8001, 65, 1));
  ASSERT_EQ(DoSaltprops(&derive.record), 1) << (cnvtest::Errors().empty() ? "" : cnvtest::Errors().back());

  EXPECT_EQ(cnvtest::RowSplitFault("derived.cnv"), "");
  const cnvtest::SCnvRead converted = cnvtest::ReadCnv("cast.cnv");
  const cnvtest::SCnvRead derived = cnvtest::ReadCnv("derived.cnv");
  ASSERT_GT(converted.scans.size(), 50u);
  ASSERT_EQ(derived.scans.size(), converted.scans.size());
  EXPECT_EQ(derived.Line("# Saltprops_latitude_source"), "") << "the file has its position columns";
  for (std::size_t s = 0; s < converted.scans.size(); s += 25) {
    const auto& c = converted.scans[s];
    const auto& d = derived.scans[s];
    ASSERT_NE(c[7], CalcCTD::kBadFlag) << "conversion knew the scan's position";
    EXPECT_NEAR(c[5], 16.25, 1e-4);
    // The derive reads the converted file's printed values.
    EXPECT_NEAR(d[8], c[7], 2e-4) << s;
    const double p = c[0], t90 = c[3];
    const double sa2 = gsw_sa_from_sp(Salinity(c[4], t90 * 1.00024, p), p, c[6] + 360.0, c[5]);
    EXPECT_NEAR(d[9], gsw_ct_from_t(sa2, t90, p), 1e-4) << s << " the second pair's CT";
    for (int k = 0; k < 8; ++k) EXPECT_EQ(d[static_cast<std::size_t>(k)], c[static_cast<std::size_t>(k)]);
    EXPECT_EQ(d[10], c[8]) << "the flag last";
  }
}

}  // namespace
