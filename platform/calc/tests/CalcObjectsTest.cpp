// Calculation objects over the shared scan state: every identifier of the
// table can be made, derived variables give the published values from
// known inputs, running variables follow a cast, and support follows the
// configuration.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "platform/calc/CalcClasses.h"
#include "platform/calc/Formulas.h"
#include "platform/calc/SharedCalc.h"
#include "platform/calc/StaticData.h"
#include "platform/calc/Teos10Variables.h"
#include "platform/calc/VariableTable.h"
#include "platform/gsw/Gsw.h"
#include "tools/seawater/TarnwellCalculator.h"

namespace {

using namespace CalcCTD;

// Two sensor pairs, a quartz pressure sensor, a TWL 85 oxygen sensor and a
// current oxygen sensor, three voltage channels.
SCalcConfigInfo Profiler() {
  // channelCount is indexed by variable identifier, the same number that SetChannel and GetChannel
  // take, and holds how many sensors of that kind there are.
  SCalcConfigInfo info;
  info.instrumentType = 3;
  info.scanInterval = 0.25;
  info.channelCount[81] = 2;
  info.channelCount[12] = 2;
  info.channelCount[65] = 1;
  info.channelCount[57] = 1;
  info.channelCount[52] = 1;
  info.channelCount[56] = 1;
  info.channelCount[89] = 3;
  info.pressureID = 65;
  info.hasOxygenTWL[0] = 1;
  // With these two coefficients a sensor voltage of 2.5 gives 0.5 * (2.5 - 0.5) = 1.0 times the
  // solubility, which keeps the oxygen test easy to work out by hand.
  info.oxygenTWL[0].Soc = 0.5;
  info.oxygenTWL[0].Voffset = -0.5;
  info.hasOxygenCurrent[0] = 1;
  info.oxygenCurrent[0].m = 2.0;
  info.oxygenCurrent[0].b = 0.1;
  return info;
}

// The scan state, the settings and the scan interval belong to the library and not to an object.
// The fixture therefore builds them before each test and takes them down afterwards; objects made
// in a test find the state by themselves.
class CalcObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    SCalcStaticData().SetCalcLibraryStaticData();
    CCalc::SetScanInterval(0.25);
    CCalc::SetUploadTime(0.0);
    ASSERT_EQ(CCalc::SetupSharedCalcFrom(Profiler(), nullptr, 1), 0);
    shared = CCalc::m_pSharedCalc;
    ASSERT_NE(shared, nullptr);
  }
  void TearDown() override {
    // Besides the scan state, the position flags are cleared, because they are static and would
    // give the next test's TEOS-10 variables a position.
    CCalc::CleanupSharedCalc();
    CSharedCalc::s_bNMEA_DataPresent = 0;
    CSharedCalc::s_bHaveFileHeaderLatitude = 0;
    SCalcStaticData().SetCalcLibraryStaticData();
  }

  // One scan with the pair of the ordinal at IPTS-68 t, salinity s and
  // pressure p (the conductivity that gives s).
  void Scan(double t68, double s, double p, int ordinal = 0, bool begin = true) {
    // Passing false for begin writes a second sensor pair into the scan already open, without
    // counting another scan.
    if (begin) shared->BeginScan();
    // Solves for the conductivity that gives the wanted salinity at this temperature and pressure.
    // Salinity 0 skips the search and takes conductivity 0.
    const double c = s == 0.0 ? 0.0 : nsTWLCalc::Secant(2.0, 7.0, 1e-13, s, t68, p);
    // The channel holds ITS-90 while the argument is IPTS-68, so 40.0 is stored as about 39.9904.
    shared->SetChannel(81, ordinal, t68 / kT68PerT90);
    shared->SetChannel(12, ordinal, c);
    shared->SetChannel(65, 0, p);
  }

  // Makes a new object for each call, so it suits variables that depend on the current scan and
  // shared state alone. Variables with a window or a running sum need one object kept over the
  // scans. An unknown identifier gives NAN, which fails any comparison.
  double Value(int id, int unit, int ordinal = 0) {
    std::unique_ptr<CCalc> calc(CreateCalcObject(id));
    if (!calc) return NAN;
    calc->SetUnitID(unit);
    calc->SetOrdinal(ordinal);
    // A refused unit leaves the object in its former one. Without this check the value would be
    // compared in the wrong unit.
    EXPECT_EQ(calc->GetUnitID(), unit) << id;
    EXPECT_TRUE(calc->InitializeFrom(Profiler()));
    return calc->Calculate();
  }

  // Borrowed from the library, which frees it in CleanupSharedCalc; not valid after TearDown.
  CSharedCalc* shared = nullptr;
};

TEST_F(CalcObjects, EveryIdentifierOfTheTableCanBeMadeAndNamed) {
  for (int i = 0; i < GetCalcDataCount(); ++i) {
    const SCalcData* data = GetCalcDataAt(i);
    std::unique_ptr<CCalc> calc(CreateCalcObject(data->calcID));
    ASSERT_TRUE(calc) << data->calcID;
    EXPECT_EQ(calc->GetCalcID(), data->calcID);
    EXPECT_EQ(calc->GetUnitCnt(), data->nUnits);
    EXPECT_EQ(calc->GetUnitID(), data->DefaultUnit());
    EXPECT_FALSE(calc->FullName().empty());
    std::unique_ptr<CCalc> copy(calc->Clone());
    EXPECT_TRUE(CalcObjectsEqual(calc.get(), copy.get()));
    EXPECT_TRUE(CalcObjectsAreSameType(calc.get(), copy.get()));
    std::unique_ptr<CCalc> fresh(CreateCalcObject(data->calcID));
    // A difference in the unit alone must make two objects unequal, and copying must remove it.
    // That takes a variable with at least two units.
    if (data->nUnits > 1) {
      fresh->SetUnitID(data->units[1].unitID);
      EXPECT_FALSE(CalcObjectsEqual(calc.get(), fresh.get()));
      EXPECT_EQ(CopyCalcObject(fresh.get(), calc.get()), 1);
      EXPECT_TRUE(CalcObjectsEqual(calc.get(), fresh.get()));
    }
  }
  EXPECT_EQ(CreateCalcObject(4242), nullptr);
  std::unique_ptr<CCalc> a(CreateCalcObject(81)), b(CreateCalcObject(70));
  EXPECT_EQ(CopyCalcObject(a.get(), b.get()), 0) << "copies only between objects of one identifier";
}

TEST_F(CalcObjects, FullNamesCarryOrdinalAndUnit) {
  std::unique_ptr<CCalc> t(CreateCalcObject(81));
  EXPECT_EQ(t->FullName(), "Temperature [ITS-90, deg C]");
  t->SetOrdinal(1);
  t->SetUnitID(8);
  // Ordinal 1 reads as ", 2" in the full name, but the short name carries the ordinal as it is: t,
  // 1, 68, F.
  EXPECT_EQ(t->FullName(), "Temperature, 2 [IPTS-68, deg F]");
  EXPECT_EQ(t->GetCalcName(), "t168F");
  std::unique_ptr<CCalc> v(CreateCalcObject(89));
  v->SetOrdinal(2);
  // Channel variables put the ordinal itself into both names, without adding one.
  EXPECT_EQ(v->FullName(), "Voltage Channel 2 [V]");
  EXPECT_EQ(v->GetCalcName(), "v2");
  std::unique_ptr<CCalc> f(CreateCalcObject(20));
  EXPECT_EQ(f->FullName(), "flag");
  EXPECT_EQ(f->DefaultFormat(0), "%11.3e");
  EXPECT_EQ(t->DefaultFormat(0), "%11.4f");
  EXPECT_EQ(t->DefaultFormat(1), "%.4f");
  EXPECT_EQ(t->DefaultPrecision(), 4);
  // SetSensorName belongs to the derived class, hence the cast from the base pointer. The raw
  // pointer is owned here and deleted below.
  auto* polynomial = static_cast<CUserPolynomialCalc*>(CreateCalcObject(87));
  polynomial->SetSensorName("Nitrate Sensor");
  EXPECT_EQ(polynomial->FullName(), "Nitrate Sensor");
  delete polynomial;
  // Units outside the variable's own are refused.
  t->SetUnitID(41);
  // The refused call changes nothing, so the unit set earlier stays.
  EXPECT_EQ(t->GetUnitID(), 8);
}

TEST_F(CalcObjects, DerivedVariablesFromKnownInputs) {
  // One deep scan serves the whole table below: IPTS-68 temperature 40, salinity 40 and pressure
  // 10000.
  Scan(40.0, 40.0, 10000.0);
  // Tolerances follow the digits of the expected number: 1731.995 is known to half its last digit,
  // 5e-4. In feet that becomes 5e-4 * 3.28084, about 1.6e-3, so 2e-3 is allowed.
  struct Case {
    int id, unit;
    double expected, tolerance;
  } deep[] = {
      {70, 49, 40.0, 1e-9},
      {15, 11, 1059.82037, 1e-5},
      {79, 42, 981.3021, 5e-4},
      {62, 5, 36.89073, 5e-6},
      {62, 6, 36.89073 / 1.00024, 5e-6},
      {62, 8, 36.89073 * 1.8 + 32.0, 1e-5},
      {74, 33, 1731.995, 5e-4},
      {74, 17, 1731.995 * 3.28084, 2e-3},
      {81, 5, 40.0, 1e-12},
      {81, 9, 40.0 / 1.00024 * 1.8 + 32.0, 1e-12},
      {65, 3, 10000.0, 0.0},
      {65, 48, 10000.0 * 1.450377, 1e-9},
  };
  for (const Case& c : deep) EXPECT_NEAR(Value(c.id, c.unit), c.expected, c.tolerance) << c.id << "/" << c.unit;
  // The latitude is static and applies to depth objects made later as well, so it is set before
  // Value makes one.
  CDepthCalc::SetLatitude(30.0);
  EXPECT_NEAR(Value(17, 31), 9712.653, 5e-4);
  EXPECT_NEAR(Value(17, 15), 9712.653 * 3.28084, 2e-3);
  // The conductivity channel is kept in S/m; the factor 10 turns it into mS/cm.
  EXPECT_NEAR(Value(12, 41), shared->GetChannel(12, 0) * 10.0, 1e-12);

  Scan(10.0, 35.0, 0.0);
  EXPECT_NEAR(Value(54, 40), 6.3185, 5e-4);
  EXPECT_NEAR(Value(54, 37), 6.3185 * 1.4291, 1e-3);
  // The amount per mass divides by the in-situ density. CalcDensity returns the excess over 1000
  // for this unit, so 1000 is added back.
  EXPECT_NEAR(Value(54, 61), OxS(10.0, 35.0) * 44660.0 / (1000.0 + CalcDensity(35.0, 10.0, 0.0, 53)), 1e-9);

  // Scan divides by the same factor, so the channel holds 10 degrees on ITS-90, the scale of the
  // expected value below.
  Scan(10.0 * 1.00024, 35.0, 0.0);
  // The expected value is per kilogram and is brought to ml/l through the density in kg/l and the
  // micromoles in a millilitre: 274.610 * 1.026950 / 44.6596 is about 6.3147.
  EXPECT_NEAR(Value(127, 40), 274.610 * 1.026950 / 44.6596, 2e-4);

  Scan(0.0, 35.0, 0.0);
  EXPECT_NEAR(Value(108, 40), 14.19, 0.01);
  EXPECT_NEAR(Value(108, 37), 14.19 * 1.25043, 0.015);
  // The anomaly is the small difference of two nearly equal specific volumes, about 0.2 after
  // scaling by 1e5, so the density is written with all its digits.
  EXPECT_NEAR(Value(83, 42), (1000.0 / 1028.10633 - 0.97266) * 1e5, 5e-3);

  // Specific conductance: at 25 degC the conductivity itself, in mS/cm.
  Scan(25.0, 35.0, 0.0);
  EXPECT_NEAR(Value(78, 77), shared->GetChannel(12, 0) * 10.0, 1e-12);
  // At -25 degrees on IPTS-68 the variable gives the special value -99 in place of a conductivity.
  shared->SetChannel(81, 0, -25.0 / kT68PerT90);
  EXPECT_EQ(Value(78, 77), -99.0);
}

// The potential temperature anomaly: theta - A0 - A1 times salinity or
// sigma-theta, the same bits as the formulas it is made of.
TEST_F(CalcObjects, PotentialTemperatureAnomalyOfSalinityOrSigmaTheta) {
  // The comparison below is exact. 0.75 and 0.125 have exact binary forms, so the settings bring
  // in no rounding of their own.
  const double t = 12.5, s = 34.75, p = 1500.0;
  for (int multiplier : {0, 1}) {
    // Each pass loads a complete set of settings before any object is made. The multiplier picks
    // the factor of A1: 0 takes salinity, 1 takes sigma-theta.
    SCalcStaticData statics;
    statics.m_dPotentialTempAnomalyA0 = 0.75;
    statics.m_dPotentialTempAnomalyA1 = 0.125;
    statics.m_nPotentialTempAnomalyA1Multiplier = multiplier;
    statics.SetCalcLibraryStaticData();
    Scan(t, s, p);
    const double salinity = Value(70, 49);
    // Theta is worked out on IPTS-68 and converted to the unit first; A0 and the A1 term are
    // subtracted afterwards and are not converted.
    const double theta = PoTemp(salinity, t, p, 0.0);
    const double multiplied = multiplier == 0 ? salinity : SigmaTheta(salinity, t, p);
    for (int unit : {5, 6})
      EXPECT_EQ(Value(63, unit), TemperatureInUnit(theta, unit) - 0.75 - 0.125 * multiplied) << multiplier << "/" << unit;
  }
}

// A depth object keeps the sine of the last latitude: each change of the
// latitude, back and forth, gives that latitude's own depth.
TEST_F(CalcObjects, DepthFollowsEachChangeOfLatitude) {
  // One object is kept for the whole test. A new one for each latitude would hold no earlier sine
  // and could not show a stale one.
  std::unique_ptr<CCalc> depth(CreateCalcObject(17));
  depth->SetUnitID(31);
  ASSERT_TRUE(depth->InitializeFrom(Profiler()));
  Scan(10.0, 35.0, 10000.0);
  // 30 comes back after 0, then its sign changes, and 0 comes back at the end, so a sine left from
  // any earlier step would show.
  const double latitudes[] = {30.0, 0.0, 30.0, -30.0, 75.5, 0.0};
  for (double latitude : latitudes) {
    CDepthCalc::SetLatitude(latitude);
    EXPECT_EQ(depth->Calculate(), Depth(1, 10000.0, latitude)) << latitude;
  }
  CDepthCalc::SetLatitude(30.0);
  EXPECT_NEAR(depth->Calculate(), 9712.653, 5e-4);
  // The unit also chooses the kind of water: 31 matches Depth with first argument 1, and 30
  // matches it with 0.
  depth->SetUnitID(30);  // fresh water takes no latitude
  EXPECT_EQ(depth->Calculate(), Depth(0, 10000.0, 30.0));
}

TEST_F(CalcObjects, SecondPairAndDifferences) {
  Scan(10.0, 35.0, 500.0, 0);
  // Both pairs must be in one scan, because the differences below read them together. Each
  // difference is the second sensor minus the first: 35.2 - 35.0 = 0.2.
  Scan(10.5, 35.2, 500.0, 1, false);
  EXPECT_NEAR(Value(70, 49, 1), 35.2, 1e-9);
  EXPECT_NEAR(Value(71, 49), 0.2, 1e-9);
  EXPECT_NEAR(Value(82, 5), 0.5, 1e-12);
  // A difference in deg F takes the scale factor without the offset of 32: 0.5 / 1.00024 * 1.8 is
  // about 0.8998.
  EXPECT_NEAR(Value(82, 9), 0.5 / 1.00024 * 1.8, 1e-12);
  EXPECT_NEAR(Value(16, 54), CalcDensity(35.2, 10.5, 500.0, 54) - CalcDensity(35.0, 10.0, 500.0, 54), 1e-9);
  EXPECT_NEAR(Value(13, 62), (shared->GetChannel(12, 1) - shared->GetChannel(12, 0)) * 10000.0, 1e-9);
}

TEST_F(CalcObjects, AChannelVariableReadsTheChannelOfItsOrdinalHoweverItGotIt) {
  // Every ordinal of temperature and conductivity holds a value of its own.
  shared->BeginScan();
  // Temperatures are 10, 11, 12 and conductivities 3, 4, 5, so reading the wrong ordinal or the
  // wrong variable gives a different number.
  for (int k = 0; k < 3; ++k) {
    shared->SetChannel(81, k, 10.0 + k);
    shared->SetChannel(12, k, 3.0 + k);
  }
  shared->SetChannel(96, 1, 7.5);
  // Leaves out InitializeFrom: a channel variable needs no more than its identifier, unit and
  // ordinal to read the shared scan.
  const auto made = [](int id, int ordinal) {
    std::unique_ptr<CCalc> calc(CreateCalcObject(id));
    calc->SetUnitID(GetCalcData(id)->DefaultUnit());
    calc->SetOrdinal(ordinal);
    return calc;
  };
  // Each row reaches its ordinal by another route, since an object that remembers where its
  // channel is must follow them all. Valid ordinals end below kMaxOrdinals; setting that value
  // leaves the ordinal at 1.
  const struct {
    const char* how;
    int id, ordinal;
    std::function<std::unique_ptr<CCalc>()> make;
  } cases[] = {
      {"made", 81, 1, [&] { return made(81, 1); }},
      {"ordinal changed", 81, 2, [&] { auto c = made(81, 0); c->SetOrdinal(2); return c; }},
      {"ordinal out of range kept", 81, 1, [&] { auto c = made(81, 1); c->SetOrdinal(kMaxOrdinals); return c; }},
      {"cloned", 12, 2, [&] { return std::unique_ptr<CCalc>(made(12, 2)->Clone()); }},
      {"copied from", 12, 1, [&] { auto c = made(12, 0); c->CopyFrom(*made(12, 1)); return c; }},
      {"copied by the library", 81, 2, [&] { auto c = made(81, 0); CopyCalcObject(c.get(), made(81, 2).get()); return c; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    const std::unique_ptr<CCalc> calc = c.make();
    ASSERT_EQ(calc->GetOrdinal(), c.ordinal);
    const double expected = shared->GetChannel(c.id, c.ordinal);
    // The expected temperature takes the same way through IPTS-68 as the object, so the two can be
    // compared exactly. Conductivity in its default unit is the channel value as stored.
    EXPECT_EQ(calc->Calculate(), c.id == 81 ? TemperatureInUnit(T90ToT68(expected), calc->GetUnitID()) : expected);
  }
  // The second temperature of a TWL 71 is its own identifier at ordinal 1.
  CTempTWL7Calc second;
  EXPECT_EQ(second.Calculate(), 7.5);
}

TEST_F(CalcObjects, BadInputsGiveTheBadFlag) {
  Scan(10.0, 35.0, 100.0);
  // Temperature and conductivity stay good, so the flag in the results can come from the pressure
  // alone.
  shared->SetChannel(65, 0, kBadFlag);
  for (int id : {70, 15, 62, 74, 79, 54, 127, 17}) EXPECT_EQ(Value(id, GetCalcData(id)->DefaultUnit()), kBadFlag) << id;
  std::unique_ptr<CCalc> none(CreateCalcObject(99));
  EXPECT_EQ(none->Calculate(), kBadFlag);
  // The flag variable does not pass the bad pressure on: its value stays 0.
  EXPECT_EQ(Value(20, -1), 0.0);
}

TEST_F(CalcObjects, CountersAndTimes) {
  // SetUp left the upload time at 0; the time variables below need a real date to count from.
  CCalc::SetUploadTime(CSharedCalc::TmToSeconds([] {
    struct tm t = {};
    t.tm_year = 124;  // 2 February 2024, 06:00
    t.tm_mon = 1;
    t.tm_mday = 2;
    t.tm_hour = 6;
    return t;
  }()));
  // The first scan is at time 0, so nine scans at 0.25 s end at 8 * 0.25 = 2 s.
  for (int i = 0; i < 9; ++i) Scan(10.0, 35.0, 1.0);
  CCalc::BottleFired();
  CCalc::BottleFired();
  CCalc::SetBottlePosition(7);
  EXPECT_EQ(Value(72, -1), 9.0);
  EXPECT_EQ(Value(8, -1), 2.0);
  // The position is the number that was set and does not depend on the two bottles counted above.
  EXPECT_EQ(Value(148, -1), 7.0);
  EXPECT_DOUBLE_EQ(Value(84, 52), 2.0);
  EXPECT_DOUBLE_EQ(Value(84, 39), 2.0 / 60.0);
  EXPECT_DOUBLE_EQ(Value(84, 22), 2.0 / 3600.0);
  // Days count from 1 on 1 January, so 2 February is 31 + 2 = 33. The 21602 seconds since midnight
  // add about 0.25002.
  EXPECT_NEAR(Value(84, 27), 33.0 + (6 * 3600.0 + 2.0) / 86400.0, 1e-9);
  EXPECT_DOUBLE_EQ(Value(85, 52), 1706853600.0 + 2.0);
  // A date in 1988 gives 0 and not its seconds since 1970.
  EXPECT_EQ(CSharedCalc::TmToSeconds([] {
              struct tm t = {};
              t.tm_year = 88;
              t.tm_mday = 1;
              return t;
            }()),
            0.0);
}

TEST_F(CalcObjects, DescentRateAccelerationAndTheirWindows) {
  // Two seconds at 0.25 s are 8 intervals and so 9 scans. The size is set before the objects are
  // initialized.
  CDescentRateCalc::SetWindowSize(2.0);  // 9 scans at 4 Hz
  CDescentRateCalc rate;
  CAccelerationCalc acceleration;
  rate.InitializeFrom(Profiler());
  acceleration.InitializeFrom(Profiler());
  EXPECT_EQ(acceleration.GetCalcID(), 0);
  double r = 0, a = 0;
  for (int i = 0; i < 40; ++i) {
    // Pressure rises by 0.2 a scan, which is 0.8 a second: a steady rate, so the acceleration has
    // to settle at 0.
    Scan(10.0, 35.0, 5.0 + 0.8 * (i * 0.25));
    r = rate.Calculate();
    // A second call within one scan must not put the same point into the window again, since that
    // would give it double weight in the fit.
    EXPECT_EQ(rate.Calculate(), r) << "a scan is taken in once";
    a = acceleration.Calculate();
    // One point has no slope, so the first result is 0.
    if (i == 0) {
      EXPECT_EQ(r, 0.0);
    }
  }
  EXPECT_NEAR(r, 0.8, 1e-9);
  EXPECT_NEAR(a, 0.0, 1e-9);
  // A bad pressure is left out of the fit.
  Scan(10.0, 35.0, kBadFlag);
  EXPECT_NEAR(rate.Calculate(), 0.8, 1e-9);
  // Reset empties the window. The jump to 100 is then a first point again and gives 0, not a huge
  // rate.
  rate.Reset();
  Scan(10.0, 35.0, 100.0);
  EXPECT_EQ(rate.Calculate(), 0.0);
}

TEST_F(CalcObjects, GeopotentialAndAverageSoundVelocity) {
  // These objects add to a sum with every scan, so the same three are kept and called once a scan.
  std::unique_ptr<CCalc> geopotential(CreateCalcObject(37)), dynamic(CreateCalcObject(19));
  std::unique_ptr<CCalc> average(CreateCalcObject(2));
  average->SetUnitID(33);
  double expected = 0.0, previous = 0.0, previousAnomaly = 0.0;
  for (int i = 0; i <= 20; ++i) {
    const double p = i * 50.0;
    Scan(10.0, 35.0, p);
    const double anomaly = VolAn(Density(35.0, 10.0, p), p);
    // Trapezoid rule: the pressure step times the mean of the anomalies at its two ends. The first
    // scan has no step and adds nothing.
    if (i > 0) expected += (p - previous) / 10000.0 * (anomaly + previousAnomaly) * 0.5;
    previous = p;
    previousAnomaly = anomaly;
    EXPECT_NEAR(geopotential->Calculate(), expected, 1e-9) << p;
    // Fed with the same scans, the dynamic variable is a tenth of the geopotential one.
    EXPECT_NEAR(dynamic->Calculate(), expected / 10.0, 1e-9) << p;
    const double v = average->Calculate();
    // Pressure goes up in steps of 50, so this holds for the first scan alone, at 0.
    if (p < 20.0) {
      EXPECT_EQ(v, 0.0) << "below the minimum pressure";
    }
  }
  // Falling pressure adds nothing.
  Scan(10.0, 35.0, 900.0);
  // The step from 1000 back to 900 leaves the sum where it was.
  EXPECT_NEAR(geopotential->Calculate(), expected, 1e-9);
  // Water of one temperature and salinity: the average is near the sound
  // velocity of the water column.
  EXPECT_NEAR(average->Calculate(), SndVelC(35.0, 10.0, 500.0), 10.0);
}

TEST_F(CalcObjects, OxygenFromTheSensorVoltage) {
  // These switches and the window are static and shared by both objects, so they are set before
  // the objects are made.
  COxTWL_Calc::m_bDoOxygenHysteresisCorrection = 0;
  COxTWL_Calc::m_bDoOxygenTauCorrection = 1;
  COxTWL_Calc::SetWindowSize(2.0);
  COxTWL_Calc oxygen, slope;
  // In this unit the same class returns the slope of the voltage instead of an oxygen value.
  slope.SetUnitID(68);
  ASSERT_TRUE(oxygen.IsSupportedBy(Profiler()));
  oxygen.InitializeFrom(Profiler());
  slope.InitializeFrom(Profiler());
  double ml = 0, dvdt = 0;
  for (int i = 0; i < 20; ++i) {
    Scan(10.0 * 1.00024, 35.0, 0.0);
    // The voltage rises by 0.0025 a scan, which is 0.01 V/s. The last one is 2.5475 V, so the
    // expected oxygen is 0.5 * 2.0475 = 1.02375 times the solubility.
    shared->SetChannel(57, 0, 2.5 + 0.01 * i * 0.25);
    ml = oxygen.Calculate();
    dvdt = slope.Calculate();
  }
  EXPECT_NEAR(dvdt, 0.01, 1e-9);
  // Soc (V + Voffset) OxSol with the 2007 equation and no further terms.
  EXPECT_NEAR(ml, 0.5 * (2.5 + 0.01 * 19 * 0.25 - 0.5) * OxSol(10.0, 35.0), 1e-9);
  // The slope object was initialized with the correction on and still answers 0, so the switch is
  // read at calculation time. It is turned on again below because it outlives the objects.
  COxTWL_Calc::m_bDoOxygenTauCorrection = 0;
  Scan(10.0 * 1.00024, 35.0, 0.0);
  shared->SetChannel(57, 0, 2.5);
  EXPECT_EQ(slope.Calculate(), 0.0) << "no tau correction, no slope";
  COxTWL_Calc::m_bDoOxygenTauCorrection = 1;

  SCalcConfigInfo without = Profiler();
  without.hasOxygenTWL[0] = 0;
  EXPECT_FALSE(oxygen.IsSupportedBy(without));
}

// The TEOS-10 variables of a pair at the file header's position, through the
// Gibbs SeaWater routines; without a position only Reference Salinity (which
// needs none) has a value.
TEST_F(CalcObjects, Teos10VariablesAtTheScansPosition) {
  // Scan divides by the same factor, so the channel holds 10.0 on ITS-90, the scale that the gsw
  // calls below expect as t.
  Scan(10.0 * kT68PerT90, 35.0, 300.0);
  // Salinity is taken from the library rather than as 35.0, so the tiny remainder of the
  // conductivity search does not enter the comparisons.
  const double sp = Value(70, 49), t = 10.0, p = 300.0;
  EXPECT_EQ(Value(8000, 89), kBadFlag) << "no position known";
  EXPECT_NEAR(Value(8003, 89), gsw_sr_from_sp(sp), 1e-12);

  CSharedCalc::s_bHaveFileHeaderLatitude = 1;
  CSharedCalc::s_bHaveFileHeaderLongitude = 1;
  CSharedCalc::s_dNMEA_FileHeaderLatitude = 16.0;
  CSharedCalc::s_dNMEA_FileHeaderLongitude = -100.0;  // 260 E
  // Absolute Salinity comes first because it depends on the position, and Conservative Temperature
  // is then derived from it. Longitude is passed as 260 east, the same meridian as -100.
  const double sa = gsw_sa_from_sp(sp, p, 260.0, 16.0), ct = gsw_ct_from_t(sa, t, p);
  EXPECT_NEAR(Value(8000, 89), sa, 1e-12);
  EXPECT_NEAR(Value(8001, 65), ct, 1e-12);
  EXPECT_NEAR(Value(8004, 11), gsw_rho(sa, ct, p), 1e-9) << "in-situ density";
  // Same water, other reference pressure: 0 here and 1000 for sigma-1, each less 1000 kg/m3.
  EXPECT_NEAR(Value(8004, 81), gsw_rho(sa, ct, 0.0) - 1000.0, 1e-9) << "sigma-0";
  EXPECT_NEAR(Value(8004, 55), gsw_rho(sa, ct, 1000.0) - 1000.0, 1e-9) << "sigma-1";
  EXPECT_NEAR(Value(8005, 65), gsw_pt0_from_t(sa, t, p), 1e-12);
  EXPECT_NEAR(Value(8016, 65), gsw_t_freezing(sa, p, 1.0), 1e-12);
  EXPECT_NEAR(Value(8021, 16), gsw_grav(16.0, p), 1e-12);
  EXPECT_NEAR(Value(8022, 96), gsw_adiabatic_lapse_rate_from_ct(sa, ct, p), 1e-20);
  EXPECT_EQ(Value(8000, 89, 1), kBadFlag) << "the second pair has no water yet";

  // Every TEOS-10 identifier has its value, in each of its units.
  for (int id = 8000; id <= 8022; ++id) {
    const SCalcData* data = GetCalcData(id);
    ASSERT_NE(data, nullptr) << id;
    for (int u = 0; u < data->nUnits; ++u) {
      const double v = Value(id, data->units[u].unitID);
      EXPECT_NE(v, kBadFlag) << id << "/" << data->units[u].unitID;
      EXPECT_TRUE(std::isfinite(v)) << id;
    }
  }

  // Water whose routines give no number is bad, never "nan" in a file.
  STeos10Water salty{10.0, -1.0, 100.0, 20.0, -30.0, -1.0, 10.0};
  double v = 0.0;
  // The call returns true although the routine gives no number: the bad result is told through v
  // and not through the return value.
  ASSERT_TRUE(Teos10Value(8005, 65, salty, &v));
  EXPECT_EQ(v, kBadFlag);

  CSharedCalc::s_dNMEA_FileHeaderLatitude = -88.0;  // outside the atlas
  EXPECT_EQ(Value(8000, 89), kBadFlag);
  EXPECT_EQ(Value(8013, 25), kBadFlag);
  // TearDown clears the latitude flag but not this one, so it is cleared here.
  CSharedCalc::s_bHaveFileHeaderLongitude = 0;
}

TEST_F(CalcObjects, SupportOrdinalsAndSubstitutes) {
  const SCalcConfigInfo info = Profiler();
  // A measured variable is allowed as often as it has channels. Salinity needs a temperature and a
  // conductivity for each ordinal, and there are two such pairs. A difference uses up both
  // sensors, so it is allowed once.
  EXPECT_EQ(OrdinalsAllowedBy(81, info), 2);
  EXPECT_EQ(OrdinalsAllowedBy(70, info), 2);
  EXPECT_EQ(OrdinalsAllowedBy(65, info), 1);
  EXPECT_EQ(OrdinalsAllowedBy(64, info), 0);
  EXPECT_EQ(OrdinalsAllowedBy(89, info), 3);
  EXPECT_EQ(OrdinalsAllowedBy(55, info), 1);
  EXPECT_EQ(OrdinalsAllowedBy(82, info), 1);
  EXPECT_EQ(OrdinalsAllowedBy(8000, info), 2) << "a TEOS-10 variable of each pair";
  EXPECT_EQ(OrdinalsAllowedBy(4242, info), 0);

  std::unique_ptr<CCalc> strainGauge(CreateCalcObject(64));
  strainGauge->SetUnitID(48);
  // The strain gauge has no channel here, so the pressure sensor that is present takes its place
  // and keeps the requested unit. The caller owns the returned object.
  std::unique_ptr<CCalc> substitute(CV2004::FindSubstituteBy(strainGauge.get(), info));
  ASSERT_TRUE(substitute);
  EXPECT_EQ(substitute->GetCalcID(), 65);
  EXPECT_EQ(substitute->GetUnitID(), 48);

  SCalcConfigInfo thermosalinograph;
  thermosalinograph.instrumentType = 6;
  thermosalinograph.channelCount[115] = 1;
  thermosalinograph.temperatureID = 115;
  std::unique_ptr<CCalc> temperature(CreateCalcObject(81));
  substitute.reset(CV2004::FindSubstituteBy(temperature.get(), thermosalinograph));
  ASSERT_TRUE(substitute);
  EXPECT_EQ(substitute->GetCalcID(), 115);
  std::unique_ptr<CCalc> oxygen(CreateCalcObject(55));
  // This configuration has one temperature channel and nothing else, so no substitute can be built
  // and null comes back.
  EXPECT_EQ(CV2004::FindSubstituteBy(oxygen.get(), thermosalinograph), nullptr);
}

// Stands outside the fixture on purpose, because SetUp would create the state that has to be
// absent here.
TEST(CalcSharedState, WithoutSharedStateNothingIsComputed) {
  CCalc::CleanupSharedCalc();
  // The two calls report the missing state differently: one with a scan status, the other with the
  // bad value itself.
  EXPECT_EQ(CCalc::CalculateShared(10, "0123456789"), kScanUnusable);
  EXPECT_EQ(CCalc::CalculateSharedForSplitOnly(10, "0123456789"), kBadFlag);
  CCalc::BottleFired();
  std::unique_ptr<CCalc> s(CreateCalcObject(70));
  EXPECT_EQ(s->Calculate(), kBadFlag);
  EXPECT_EQ(CCalc::SetupSharedCalc(nullptr, 0), kSetupNoConfiguration);
  EXPECT_FALSE(s->IsSupported(nullptr));
  EXPECT_FALSE(s->Initialize(nullptr));
}

}  // namespace
