// The calculator state: defaults, range checks and how every derived field
// follows the inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "tools/seawater/Reckona.h"

using namespace nsTWLCalc;

namespace {

// Every field, in declaration order, so that two objects compare as wholes.
std::vector<double> Fields(const CReckona& r) {
  return {static_cast<double>(r.m_SalinityIsInput),
          r.m_DepthSalt,
          r.m_DepthFresh,
          r.m_Sigma_t,
          r.m_Sigma_theta,
          r.m_Sigma_ref,
          r.m_PotTemp68,
          r.m_SoundVelChen,
          r.m_SoundVelWilson,
          r.m_SoundVelDelGrosso,
          r.m_SpecVolAnom,
          r.m_OxygenSaturation,
          r.m_Gravity,
          r.m_Temperature68,
          r.m_Temperature90,
          r.m_Pressure,
          r.m_ReferencePressure,
          r.m_Salinity,
          r.m_Conductivity,
          r.m_Latitude};
}

// The derived fields must be exactly what the functions give for the inputs.
void ExpectDerivedAgree(const CReckona& r) {
  const double s = r.m_Salinity, t = r.m_Temperature68, p = r.m_Pressure, pRef = r.m_ReferencePressure,
               lat = r.m_Latitude;
  EXPECT_EQ(r.m_DepthSalt, Depth(0, p, lat));
  EXPECT_EQ(r.m_DepthFresh, Depth(1, p, lat));
  EXPECT_EQ(r.m_Sigma_t, Density(s, t, 0.0));
  const double theta0 = PoTemp(s, t, p, 0.0);
  EXPECT_EQ(r.m_PotTemp68, theta0);
  EXPECT_EQ(r.m_Sigma_theta, Density(s, theta0, 0.0));
  EXPECT_EQ(r.m_Sigma_ref, Density(s, PoTemp(s, t, p, pRef), pRef));
  EXPECT_EQ(r.m_SoundVelChen, SndVelC(s, t, p));
  EXPECT_EQ(r.m_SoundVelDelGrosso, SndVelD(s, t, p));
  EXPECT_EQ(r.m_SoundVelWilson, SndVelW(s, t, p));
  EXPECT_EQ(r.m_SpecVolAnom, VolAn(Density(s, t, p), p));
  EXPECT_EQ(r.m_OxygenSaturation, OxS(t, s));
  EXPECT_EQ(r.m_Gravity, Gravity(lat));
  if (!r.m_SalinityIsInput) {
    EXPECT_EQ(r.m_Salinity, Salinity(r.m_Conductivity, t, p));
  }
}

}  // namespace

TEST(Reckona, ConstructionGivesStandardSeawaterAtTheSurface) {
  const CReckona r;
  EXPECT_EQ(r.m_SalinityIsInput, 0);
  EXPECT_EQ(r.GetConductivity(), 4.2914);
  EXPECT_EQ(r.GetTemperature68(), 15.0);
  EXPECT_DOUBLE_EQ(r.GetTemperature90(), 14.99640086379269);
  EXPECT_NEAR(r.GetSalinity(), 35.0, 5e-7);
  EXPECT_EQ(r.GetPressure(), 0.0);
  EXPECT_EQ(r.GetReferencePressure(), 0.0);
  EXPECT_EQ(r.GetLatitude(), 0.0);
  ExpectDerivedAgree(r);
  // A few of them by value, so that "filled" means more than "consistent".
  EXPECT_NEAR(r.GetSigma_t(), 25.9725, 5e-4);
  EXPECT_EQ(r.GetPotTemp68(), 15.0);
  EXPECT_EQ(r.GetDepthSalt(), 0.0);
  EXPECT_DOUBLE_EQ(r.GetGravity(), 9.780318);
  EXPECT_GT(r.GetSoundVelChen(), 1500.0);
  EXPECT_GT(r.GetOxygenSaturation(), 5.0);
}

TEST(Reckona, GettersReturnTheirFields) {
  CReckona r;
  r.SetPressure(1234.0);
  r.SetReferencePressure(2000.0);
  r.SetLatitude(-33.0);
  r.SetTemperature68(7.5);
  const std::vector<double> viaGetters = {
      static_cast<double>(r.m_SalinityIsInput), r.GetDepthSalt(), r.GetDepthFresh(), r.GetSigma_t(),
      r.GetSigma_theta(), r.GetSigma_ref(), r.GetPotTemp68(), r.GetSoundVelChen(), r.GetSoundVelWilson(),
      r.GetSoundVelDelGrosso(), r.GetSpecVolAnom(), r.GetOxygenSaturation(), r.GetGravity(),
      r.GetTemperature68(), r.GetTemperature90(), r.GetPressure(), r.GetReferencePressure(), r.GetSalinity(),
      r.GetConductivity(), r.GetLatitude()};
  EXPECT_EQ(viaGetters, Fields(r));
}

TEST(Reckona, EverySetterKeepsTheDerivedFieldsUpToDate) {
  CReckona r;
  EXPECT_EQ(r.SetPressure(10000.0), 1);
  ExpectDerivedAgree(r);
  EXPECT_EQ(r.SetTemperature68(40.0), 1);
  ExpectDerivedAgree(r);
  EXPECT_EQ(r.SetConductivity(1.888091 * 4.2914), 1);
  ExpectDerivedAgree(r);
  EXPECT_EQ(r.SetReferencePressure(4000.0), 1);
  ExpectDerivedAgree(r);
  EXPECT_EQ(r.SetLatitude(30.0), 1);
  ExpectDerivedAgree(r);
  // The published checks come out of the object as well.
  EXPECT_NEAR(r.GetSalinity(), 40.0, 5e-5);
  EXPECT_NEAR(r.GetDepthSalt(), 9712.653, 5e-4);
  EXPECT_NEAR(r.GetPotTemp68(), 36.89073, 5e-5);
  EXPECT_NEAR(r.GetSoundVelChen(), 1731.995, 2e-3);
  EXPECT_NE(r.GetSigma_ref(), r.GetSigma_theta());
}

TEST(Reckona, TemperaturesConvertBothWays) {
  CReckona r;
  EXPECT_EQ(r.SetTemperature90(20.0), 1);
  EXPECT_DOUBLE_EQ(r.GetTemperature68(), 20.0 * 1.00024);
  ExpectDerivedAgree(r);
  EXPECT_EQ(r.SetTemperature68(20.0), 1);
  EXPECT_DOUBLE_EQ(r.GetTemperature90(), 20.0 / 1.00024);
  ExpectDerivedAgree(r);
  // Only the temperature that was set is checked against the range: 1000
  // on one scale is beyond 1000 on the other.
  EXPECT_EQ(r.SetTemperature90(1000.0), 1);
  EXPECT_GT(r.GetTemperature68(), 1000.0);
  EXPECT_EQ(r.SetTemperature68(1000.0), 1);
  EXPECT_LT(r.GetTemperature90(), 1000.0);
}

TEST(Reckona, OutOfRangeValuesAreRefusedAndChangeNothing) {
  struct Row {
    const char* name;
    std::function<int(CReckona&, double)> set;
    double lowest, highest;
  };
  const Row rows[] = {
      {"pressure", &CReckona::SetPressure, -15000.0, 15000.0},
      {"T68", &CReckona::SetTemperature68, -1000.0, 1000.0},
      {"T90", &CReckona::SetTemperature90, -1000.0, 1000.0},
      {"conductivity", &CReckona::SetConductivity, 0.0, 100.0},
      {"salinity", &CReckona::SetSalinity, 0.0, 100.0},
      {"reference pressure", &CReckona::SetReferencePressure, -15000.0, 15000.0},
      {"latitude", &CReckona::SetLatitude, -100.0, 100.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Start from salinity input, so a refused conductivity cannot flip the mode.
    CReckona r;
    r.SetPressure(500.0);
    r.SetSalinity(34.0);
    const std::vector<double> before = Fields(r);
    for (double v : {std::nextafter(row.lowest, -1e9), std::nextafter(row.highest, 1e9), -1e300, 1e300}) {
      EXPECT_EQ(row.set(r, v), 0) << v;
      EXPECT_EQ(Fields(r), before) << v;
    }
    for (double v : {row.lowest, row.highest}) {
      CReckona accepted;
      EXPECT_EQ(row.set(accepted, v), 1) << v;
    }
  }
  // The bounds themselves, as the calculator's users meet them.
  CReckona r;
  EXPECT_EQ(r.SetLatitude(100.0), 1);
  EXPECT_EQ(r.SetLatitude(100.0001), 0);
  EXPECT_EQ(r.GetLatitude(), 100.0);
}

TEST(Reckona, NoConductivityMeansNoSalinity) {
  CReckona r;
  EXPECT_EQ(r.SetConductivity(0.0), 1);
  EXPECT_EQ(r.GetSalinity(), 0.0);
  ExpectDerivedAgree(r);
}

TEST(Reckona, SalinityAsInputDerivesTheConductivity) {
  CReckona r;
  EXPECT_EQ(r.SetSalinity(35.0), 1);
  EXPECT_EQ(r.m_SalinityIsInput, 1);
  EXPECT_NEAR(r.GetConductivity(), 4.2914, 1e-6);
  ExpectDerivedAgree(r);

  // Later inputs recompute the conductivity and keep the salinity.
  const double surfaceConductivity = r.GetConductivity();
  EXPECT_EQ(r.SetPressure(2000.0), 1);
  EXPECT_EQ(r.SetTemperature68(20.0), 1);
  EXPECT_EQ(r.GetSalinity(), 35.0);
  EXPECT_NE(r.GetConductivity(), surfaceConductivity);
  EXPECT_NEAR(Salinity(r.GetConductivity(), 20.0, 2000.0), 35.0, 1e-9);
  ExpectDerivedAgree(r);

  // The published inverse check.
  EXPECT_EQ(r.SetPressure(10000.0), 1);
  EXPECT_EQ(r.SetTemperature68(40.0), 1);
  EXPECT_EQ(r.SetSalinity(40.0), 1);
  EXPECT_NEAR(r.GetConductivity() / 4.2914, 1.888091, 5e-7);

  // Setting a conductivity makes it the input again.
  EXPECT_EQ(r.SetConductivity(4.0), 1);
  EXPECT_EQ(r.m_SalinityIsInput, 0);
  EXPECT_EQ(r.SetTemperature68(10.0), 1);
  EXPECT_EQ(r.GetConductivity(), 4.0);
  EXPECT_EQ(r.GetSalinity(), Salinity(4.0, 10.0, 10000.0));
}

TEST(Reckona, FreshWaterAsInputNeverGivesANegativeConductivity) {
  // In warm water the salinity formula jumps from 0 to about 0.01 as the
  // conductivity leaves 0, and the root search can come to rest below zero.
  for (double t : {15.0, 25.0, 40.0}) {
    for (double s : {0.0, 0.001, 0.005}) {
      SCOPED_TRACE(t);
      SCOPED_TRACE(s);
      CReckona r;
      EXPECT_EQ(r.SetTemperature68(t), 1);
      EXPECT_EQ(r.SetSalinity(s), 1);
      EXPECT_EQ(r.GetConductivity(), 0.0);
      EXPECT_EQ(r.GetSalinity(), s);
    }
  }
  // Where a conductivity does give the salinity, it is found as before.
  CReckona cold;
  cold.SetTemperature68(-2.0);
  cold.SetSalinity(0.005);
  EXPECT_GT(cold.GetConductivity(), 0.0);
  EXPECT_NEAR(Salinity(cold.GetConductivity(), -2.0, 0.0), 0.005, 1e-9);
}

TEST(Reckona, CopiesCarryEveryField) {
  CReckona original;
  original.SetPressure(3000.0);
  original.SetSalinity(36.5);
  original.SetLatitude(12.0);
  original.SetReferencePressure(1000.0);

  const CReckona copy(original);
  EXPECT_EQ(Fields(copy), Fields(original));

  CReckona assigned;
  assigned = original;
  EXPECT_EQ(Fields(assigned), Fields(original));
  // The mode travels with the copy: a new temperature recomputes conductivity.
  assigned.SetTemperature68(5.0);
  EXPECT_EQ(assigned.GetSalinity(), 36.5);
}
