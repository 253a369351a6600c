// What the calculation library says a configuration supports converts: a
// cast of a ship CTD with both sensor pairs, and of a profiler with one,
// converted with every variable, unit and ordinal the library accepts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/calc/ConfigInfo.h"
#include "platform/calc/VariableTable.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/instruments/SimulatedCast.h"
#include "platform/testing/Sandbox.h"
#include "processing/algorithms/unitize/CnvOutput.h"
#include "processing/algorithms/unitize/tests/LogCapture.h"
#include "processing/algorithms/unitize/tests/UnitizeDriver.h"

using tw::instruments::CSimulatedCast;
using tw::instruments::ERawFormat;

namespace {

// Checks that what the library's support query accepts can also be converted. The fixture builds a
// configuration, writes it and simulates a cast from it, and the tests then ask the same
// configuration which columns it supports. One test converts the accepted columns in batches as
// large as a run allows; the other pins down which second ordinals are accepted and refused.
struct SShip {
  const char* name;
  int type;
  std::function<void(CCTD&)> setup;
};

// Looked up by GoogleTest in the namespace of SShip; prints the name in place of raw bytes.
void PrintTo(const SShip& s, std::ostream* os) { *os << s.name; }

// Fills consecutive channels from the first external voltage on, so the order of types decides the
// channel of each sensor.
void AddVoltageSensors(CCTD& cfg, std::initializer_list<int> types) {
  int channel = cfg.AddExtVoltFrom();
  for (int type : types) cfg.ReplaceSensor(channel++, CreateSensorObject(type));
}

const SShip kShips[] = {
    // As the conversion benchmark builds it.
    {"TwoPairs", CTD_264PLUS,
     [](CCTD& c) {
       c.SetSetting("ScansToAvg", 6);
       c.SetSetting("NumVoltWordSuppress", 1);
       AddVoltageSensors(c, {SENSOR_OXYGEN_TWL85, SENSOR_FLUOROMETER, SENSOR_PAR, SENSOR_ALTIMETER,
                             SENSOR_TRANSMISSOMETER});
     }},
    {"OnePair", CTD_69PLUS,
     [](CCTD& c) {
       c.SetSetting("ScansToAvg", 2);
       // Matches the two sensors placed by the next call; the two numbers have to change together.
       c.SetNumVoltAdd(2);
       AddVoltageSensors(c, {SENSOR_OXYGEN_TWL85, SENSOR_OXYGEN_TWL85});
     }},
};

using SVariable = SColumnVariable;

class SupportedVariables : public ::testing::TestWithParam<SShip> {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so the tests can rely on the files
  // being there.
  void SetUp() override {
    cfg.reset(CreateCTDObject(GetParam().type));
    // The sensors are added before the calibration is filled in, and both before the file is
    // written and the cast built, so that simulation and conversion work from the same
    // configuration.
    GetParam().setup(*cfg);
    tw::instruments::FillTypicalCalibration(*cfg);
    WriteConFile(cfg.get(), "ship.xmlcon");
    tw::instruments::SCastPlan plan;
    plan.maxDepth = 12.0;
    plan.soakDepth = 2.0;
    plan.soakSeconds = 4.0;
    plan.pumpDelaySeconds = 0.0;
    cast = std::make_unique<CSimulatedCast>(*cfg, plan);
    std::string error;
    ASSERT_TRUE(cast->WriteFiles("ship", ERawFormat::kHex, &error)) << error;
  }

  bool Supported(const SVariable& v) { return IsSupportedColumn(*cfg, v); }

  // Declared before cast and so destroyed after it, as the cast is built from *cfg.
  std::unique_ptr<CCTD> cfg;
  std::unique_ptr<CSimulatedCast> cast;
};

}  // namespace

TEST_P(SupportedVariables, EveryVariableTheLibraryAcceptsConverts) {
  FixedLocalTime time;
  const std::vector<SVariable> all = SupportedColumns(*cfg);
  // A lower bound, so that a support query that suddenly refuses most columns fails here and
  // doesn't just shorten the loop.
  ASSERT_GT(all.size(), 60u);
  // As many conversions as the columns need, each with as many variables as one takes.
  for (std::size_t first = 0; first < all.size(); first += UN2009::kMaxOutputVariables) {
    LogCapture log;
    UnitizeDriver run("ship.hex", "ship.xmlcon", "ship.cnv");
    // Collects id/unit/ordinal, such as 70/49/1, to show which columns were in a failing batch.
    std::string listed;
    // The first condition ends the last, shorter batch: if a run took 50 variables, 130 columns
    // would give batches of 50, 50 and 30.
    for (std::size_t i = first; i < all.size() && i < first + UN2009::kMaxOutputVariables; ++i) {
      run.Add(all[i].id, all[i].unit, all[i].ordinal);
      listed += " " + std::to_string(all[i].id) + "/" + std::to_string(all[i].unit) + "/" +
                std::to_string(all[i].ordinal);
    }
    // An EXPECT, so the remaining batches are still converted after a failure.
    EXPECT_EQ(run.Run(), 1) << listed << "\n" << log.All();
  }
}

TEST_P(SupportedVariables, NoSecondOrdinalWhereTheTableNamesNone) {
  for (const SVariable& v : {SVariable{83, 42, 1}, SVariable{54, 37, 1}, SVariable{54, 40, 1}, SVariable{127, 40, 1},
                             SVariable{17, 31, 1}, SVariable{72, -1, 1}})
    EXPECT_FALSE(Supported(v)) << v.id << "/" << v.unit << "/" << v.ordinal;
  // Accepted with ordinal 0, which shows that the refusals above come from the ordinal and not
  // from the variable or unit.
  EXPECT_TRUE(Supported({83, 42, 0}));
  EXPECT_TRUE(Supported({54, 37, 0}));
  // Here the second ordinal depends on the instrument: the ship CTD has two sensor pairs, the
  // profiler one.
  EXPECT_EQ(Supported({70, 49, 1}), GetParam().type == CTD_264PLUS);
}

INSTANTIATE_TEST_SUITE_P(OneAndTwoPairs, SupportedVariables, ::testing::ValuesIn(kShips),
                         [](const ::testing::TestParamInfo<SShip>& info) { return std::string(info.param.name); });
