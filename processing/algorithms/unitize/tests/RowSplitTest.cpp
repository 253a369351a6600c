// Every .cnv row splits on blanks into its values: for the simulated cast of
// every instrument type (as SimulateCast makes it) and a 24 Hz ship CTD with
// voltage sensors, converted with every variable the table offers for it,
// each row is nquan fields of 11 characters, each field one number after a
// blank, and splitting the row on blanks gives those numbers in order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/calc/VariableTable.h"
#include "platform/config/72PlusCTD.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/instruments/SimulatedCast.h"
#include "platform/testing/Sandbox.h"
#include "processing/algorithms/unitize/CnvOutput.h"
#include "processing/algorithms/unitize/tests/LogCapture.h"
#include "processing/algorithms/unitize/tests/UnitizeDriver.h"

using tw::instruments::CSimulatedCast;
using tw::instruments::ERawFormat;
using tw::testing::ReadFile;

namespace {

struct SFamily {
  std::string name;
  int type;
  std::function<void(CCTD&)> setup;
};

void PrintTo(const SFamily& f, std::ostream* os) { *os << f.name; }

std::vector<SFamily> Families() {
  std::vector<SFamily> families;
  for (int type = 0; type < kInstrumentTypeCount; ++type)
    if (type != CTD_48271S && type != CTD_71_V2 && type != CTD_PAYLOAD)  // conversion takes none of these
      families.push_back({"type" + std::to_string(type), type, [](CCTD&) {}});
  // The ship CTD at 24 scans a second with its voltage sensors.
  families.push_back({"ship24Hz", CTD_264PLUS, [](CCTD& c) {
                        c.SetSetting("ScansToAvg", 1);
                        int channel = c.AddExtVoltFrom();
                        for (int sensor : {SENSOR_OXYGEN_TWL85, SENSOR_FLUOROMETER, SENSOR_PAR, SENSOR_ALTIMETER,
                                           SENSOR_TRANSMISSOMETER})
                          c.ReplaceSensor(channel++, CreateSensorObject(sensor));
                      }});
  return families;
}

// Checks the data rows of an ASCII .cnv whose columns are `ids` (the flag
// last); the number of rows.
int ExpectRowsSplit(const std::string& cnv, const std::vector<int>& ids) {
  const std::size_t end = cnv.find("*END*\r\n");
  if (end == std::string::npos) {
    ADD_FAILURE() << "no *END*";
    return 0;
  }
  const int nquan = std::atoi(cnv.c_str() + cnv.find("# nquan = ") + 10);
  EXPECT_EQ(nquan, static_cast<int>(ids.size()));
  // The modulo word's field is its three bytes, " %3d%3d %3d", by design.
  const std::regex moduloWord(R"( [ \d]{2}\d[ \d]{2}\d [ \d]{2}\d)");
  int rows = 0;
  std::size_t at = end + 7;
  while (at < cnv.size()) {
    const std::size_t lineEnd = cnv.find("\r\n", at);
    if (lineEnd == std::string::npos) {
      ADD_FAILURE() << "a row without CR LF";
      break;
    }
    const std::string row = cnv.substr(at, lineEnd - at);
    at = lineEnd + 2;
    ++rows;
    SCOPED_TRACE("row " + std::to_string(rows) + ": '" + row + "'");
    if (row.size() != 11 * static_cast<std::size_t>(nquan)) {
      ADD_FAILURE() << "the row is not nquan fields of 11 characters";
      break;
    }
    std::vector<double> fields;
    std::string numbers;  // the row without the modulo word's fields
    for (int k = 0; k < nquan; ++k) {
      const std::string field = row.substr(11 * static_cast<std::size_t>(k), 11);
      if (ids[static_cast<std::size_t>(k)] == 42) {
        EXPECT_TRUE(std::regex_match(field, moduloWord)) << field;
        continue;
      }
      EXPECT_EQ(field[0], ' ') << "column " << k << " '" << field << "'";
      char* after = nullptr;
      fields.push_back(std::strtod(field.c_str(), &after));
      EXPECT_EQ(*after, '\0') << "column " << k << " holds more than one number: '" << field << "'";
      numbers += field;
    }
    std::istringstream words(numbers);
    std::vector<double> split;
    for (std::string word; words >> word;) split.push_back(std::strtod(word.c_str(), nullptr));
    EXPECT_EQ(split, fields);
    if (::testing::Test::HasFailure()) break;  // one row tells the fault
  }
  return rows;
}

class RowSplit : public ::testing::TestWithParam<SFamily> {};

}  // namespace

TEST_P(RowSplit, EveryRowSplitsOnBlanksIntoItsFields) {
  const SFamily& f = GetParam();
  FixedLocalTime time;
  std::unique_ptr<CCTD> cfg(CreateCTDObject(f.type));
  f.setup(*cfg);
  tw::instruments::FillTypicalCalibration(*cfg);
  WriteConFile(cfg.get(), "cast.xmlcon");
  tw::instruments::SCastPlan plan;
  plan.maxDepth = 12.0;
  plan.soakDepth = 2.0;
  plan.soakSeconds = 2.0;
  plan.pumpDelaySeconds = 0.0;
  plan.bottleDepths = {10.0};
  plan.stopSeconds = 2.0;
  CSimulatedCast cast(*cfg, plan);
  const bool memory = f.type == CTD_72PLUS && static_cast<const C72PlusCTD&>(*cfg).GetMode() == 0;
  const ERawFormat format = memory ? ERawFormat::kXml72Plus : ERawFormat::kHex;
  std::string error;
  ASSERT_TRUE(cast.WriteFiles("cast", format, &error)) << error;

  const std::vector<SColumnVariable> all = SupportedColumns(*cfg);
  ASSERT_GT(all.size(), 10u);
  for (std::size_t first = 0; first < all.size(); first += UN2009::kMaxOutputVariables) {
    LogCapture log;
    UnitizeDriver run(CSimulatedCast::DataPath("cast", format), "cast.xmlcon", "cast.cnv");
    std::vector<int> ids;
    for (std::size_t i = first; i < all.size() && i < first + UN2009::kMaxOutputVariables; ++i) {
      run.Add(all[i].id, all[i].unit, all[i].ordinal);
      ids.push_back(all[i].id);
    }
    ids.push_back(20);  // the flag
    ASSERT_EQ(run.Run(), 1) << log.All();
    EXPECT_GT(ExpectRowsSplit(ReadFile("cast.cnv"), ids), 0);
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryInstrumentType, RowSplit, ::testing::ValuesIn(Families()),
                         [](const ::testing::TestParamInfo<SFamily>& info) { return info.param.name; });
