// What a calculation object says a configuration supports is what it can
// prepare, name and compute: every identifier, unit and ordinal of the
// variable table against configurations of one and of two sensor pairs.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/calc/CalcClasses.h"
#include "platform/calc/SharedCalc.h"
#include "platform/calc/StaticData.h"
#include "platform/calc/VariableTable.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/instruments/ScanEncoder.h"

namespace {

using namespace CalcCTD;

// Puts sensors of these types on the configuration's voltage channels, in order.
void AddVoltageSensors(CCTD& cfg, std::initializer_list<int> types) {
  // Numbering starts at the first external voltage channel, and each further type takes the next
  // one: eight types fill the start channel to start + 7.
  int channel = cfg.AddExtVoltFrom();
  for (int type : types) ASSERT_TRUE(cfg.ReplaceSensor(channel++, CreateSensorObject(type))) << type;
}

// One test parameter. The fixture creates an object of `type` and runs `setup` on it; `pairs` is
// the number of sensor pairs that the ordinal checks expect.
struct SConfiguration {
  const char* name;
  std::function<void(CCTD&)> setup;
  int type;
  int pairs;
};

// GoogleTest finds this function by argument-dependent lookup and prints the name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const SConfiguration& c, std::ostream* os) { *os << c.name; }

// The first case has added time, position and light data and eight different voltage sensors. The
// second has one pair, but the same oxygen sensor type on two channels, so several sensors of one
// kind occur there without a second pair.
const SConfiguration kConfigurations[] = {
    {"TwoPairs",
     [](CCTD& c) {
       c.SetSetting("NMEA_Added", 1);
       c.SetSetting("NMEA_TimeAdded", 1);
       c.SetSetting("ScanTimeAdded", 1);
       c.SetSetting("SPAR_Added", 1);
       AddVoltageSensors(c, {SENSOR_OXYGEN_TWL85, SENSOR_FLUOROMETER, SENSOR_PAR, SENSOR_ALTIMETER,
                             SENSOR_TRANSMISSOMETER, SENSOR_OXYGEN_CURRENT, SENSOR_OXYGEN_TEMPERATURE,
                             SENSOR_USER_POLYNOMIAL});
     },
     CTD_264PLUS, 2},
    {"OnePair",
     [](CCTD& c) {
       c.SetNumVoltAdd(4);
       AddVoltageSensors(c, {SENSOR_OXYGEN_TWL85, SENSOR_OXYGEN_TWL85, SENSOR_TURBIDITY, SENSOR_BOTTOM_CONTACT});
     },
     CTD_69PLUS, 1},
};

// Runs each test of the suite once per configuration. Variables compute from shared static state,
// which SetUp builds from the configuration and Scan then fills with decoded data.
class Support : public ::testing::TestWithParam<SConfiguration> {
 protected:
  void SetUp() override {
    // The library settings outlive a test, so they are reset before anything is computed from
    // them.
    SCalcStaticData().SetCalcLibraryStaticData();
    cfg.reset(CreateCTDObject(GetParam().type));
    ASSERT_TRUE(cfg);
    // The sensors have to be in place before the calibration is filled in and the shared state is
    // set up from the finished configuration.
    GetParam().setup(*cfg);
    tw::instruments::FillTypicalCalibration(*cfg);
    CCalc::SetScanInterval(cfg->GetScanInterval());
    ASSERT_EQ(CCalc::SetupSharedCalc(cfg.get(), 1), 0);
  }
  // TearDown runs before the fixture's members are destroyed, so cfg still exists while the shared
  // state that was given its raw pointer is cleaned up.
  void TearDown() override { CCalc::CleanupSharedCalc(); }

  // Decodes a scan of water at `pressure` decibars into the shared state.
  void Scan(double pressure, double seconds) {
    // The encoder runs the measurement backwards: physical values become the hex text of a scan,
    // which CalculateShared decodes again using the same configuration.
    tw::instruments::CScanEncoder encoder(*cfg);
    tw::instruments::SWaterState water;
    water.seconds = seconds;
    water.pressure = pressure;
    // About 0.99 m of depth per decibar, so 10 decibars give 9.9 m.
    water.depth = pressure * 0.99;
    water.temperature90 = 12.5;
    water.salinity = 34.2;
    water.conductivity = 3.9;
    water.oxygen = 5.5;
    tw::instruments::SScanExtras extras;
    // The added clock advances together with the scan's own seconds, so the two times agree.
    extras.unixTime = 1709647200.0 + seconds;
    extras.latitude = 47.6;
    extras.longitude = -122.3;
    const std::string hex = encoder.EncodeHex(water, extras);
    ASSERT_NE(CCalc::CalculateShared(static_cast<int>(hex.size()), hex.c_str()), kScanUnusable);
  }

  std::unique_ptr<CCTD> cfg;
};

}  // namespace

TEST_P(Support, WhatIsSupportedInitializesNamesAndComputes) {
  // Calculate works on the shared state, so a scan must have been decoded before the loop below
  // reaches it.
  Scan(10.0, 0.0);
  int supported = 0;
  for (int i = 0; i < GetCalcDataCount(); ++i) {
    const SCalcData& data = *GetCalcDataAt(i);
    const int allowed = OrdinalsAllowed(data.calcID, cfg.get());
    EXPECT_LE(allowed, data.maxOrdinals) << data.calcID;
    // A variable with nUnits 0 still has one row at units[0] whose unitID is used, so the loop
    // runs once for it.
    for (int u = 0; u < (data.nUnits == 0 ? 1 : data.nUnits); ++u) {
      const int unit = data.units[u].unitID;
      // Runs to kMaxOrdinals and not to the row's own maximum, so ordinals that must be refused
      // are tried as well.
      for (int ordinal = 0; ordinal < kMaxOrdinals; ++ordinal) {
        SCOPED_TRACE(testing::Message() << "id " << data.calcID << " unit " << unit << " ordinal " << ordinal);
        // A new object for each combination keeps the state of one Initialize out of the next.
        std::unique_ptr<CCalc> calc(CreateCalcObject(data.calcID));
        ASSERT_TRUE(calc);
        calc->SetUnitID(unit);
        calc->SetOrdinal(ordinal);
        ASSERT_EQ(calc->GetOrdinal(), ordinal);
        const bool says = calc->IsSupported(cfg.get()) != 0;
        // The ordinals allowed are the ordinals supported, from 0 (the first unit decides).
        if (u == 0) {
          EXPECT_EQ(says, ordinal < allowed);
        }
        if (!says) {
          // Initialize must agree with IsSupported and fail; the rest is skipped because an object
          // that is not initialized has nothing to compute from.
          EXPECT_FALSE(calc->Initialize(cfg.get()));
          continue;
        }
        ++supported;
        EXPECT_LT(ordinal, allowed);
        ASSERT_TRUE(calc->Initialize(cfg.get()));
        VARIABLE v{};
        // The identifiers are read back from the object, so the name and format checks use what it
        // holds after Initialize, not the loop's values.
        v.calcID = calc->GetCalcID();
        v.unitID = calc->GetUnitID();
        v.ordinal = calc->GetOrdinal();
        EXPECT_TRUE(GetVariableNameFromID(&v)) << "a supported variable has its .cnv name";
        char field[32];
        const double value = calc->Calculate();
        // With a single scan decoded, a variable that looks back over earlier scans must still
        // give a finite number.
        EXPECT_TRUE(std::isfinite(value)) << value;
        EXPECT_TRUE(GetFormatStr(v.calcID, v.unitID, value, field, sizeof field));
      }
    }
  }
  // A lower bound that keeps the test from passing when nearly everything reports itself
  // unsupported.
  EXPECT_GT(supported, 50);
}

TEST_P(Support, SecondPairAsTheConfigurationHasIt) {
  // These follow the number of pairs: one ordinal for OnePair, two for TwoPairs.
  for (int id : {81, 12, 70, 15, 62, 74, 78, 63})
    EXPECT_EQ(OrdinalsAllowed(id, cfg.get()), GetParam().pairs) << id;
  // Variables whose names carry no second ordinal are computed from the first pair only.
  for (int id : {83, 54, 127, 108, 79, 61, 17, 18, 0, 2, 19, 37})
    EXPECT_EQ(OrdinalsAllowed(id, cfg.get()), 1) << id;
  // A value that needs both pairs has one ordinal with two pairs (2 - 1 = 1) and none with one (1
  // - 1 = 0).
  for (int id : {13, 16, 71, 82}) EXPECT_EQ(OrdinalsAllowed(id, cfg.get()), GetParam().pairs - 1) << id;
}

// The configuration's name becomes the suffix of the test name, where GoogleTest accepts letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(OneAndTwoPairs, Support, ::testing::ValuesIn(kConfigurations),
                         [](const ::testing::TestParamInfo<SConfiguration>& info) { return std::string(info.param.name); });

TEST(SupportTable, TheTreesOfferNoOrdinalTheTableCannotName) {
  for (int i = 0; i < GetDialogDataMax(); ++i) {
    const SDialogData* row = GetDialogData(i);
    const SCalcData* data = GetCalcData(row->calcID);
    ASSERT_NE(data, nullptr) << row->calcID;
    // A selection row may offer fewer ordinals than the variable table has, but not more, because
    // an extra one would have no column name.
    EXPECT_LE(row->nOrdinals, data->maxOrdinals) << row->calcID;
  }
}
