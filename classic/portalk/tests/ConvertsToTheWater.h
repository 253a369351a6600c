#pragma once
// An upload of a simulated classic instrument checked through the real
// conversion: UnitizeCmd run on the .hex with the simulated configuration
// (as an .xmlcon) and the standard variables, each row's temperature and
// salinity (conductivity for an instrument without salinity) those of the
// simulated water. The two classic terminals' upload tests share it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/config/CTDImportExport.h"
#include "platform/instruments/SimulatedInstrument.h"
#include "platform/testing/Sandbox.h"
#include "processing/modules/unitize/tests/UnitizeFixture.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace classictest {

// `hex` converted: `scans` rows, row i that of simulated scan rows[i] (0 to
// scans - 1 when none are given).
inline void ExpectConvertsToTheWater(const tw::instruments::CSimulatedInstrument& instrument, const std::string& hex,
                                     int scans, std::vector<int> rows = {}) {
  using tw::testing::SandboxDir;
  const std::string folder = (SandboxDir() / "converted").string();
  const std::string xmlcon = (SandboxDir() / "cast.xmlcon").string();
  const std::string psa = (SandboxDir() / "convert.psa").string();
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(Config2004::CCTDImportExport::WriteConFileXML(&instrument.Configuration(), xmlcon.c_str()));
  ASSERT_EQ(tw::com::RegisterModule(tw::testing::BinPath("Unitize.so").string()), S_OK);
  const int type = instrument.Configuration().GetCTD_ID();
  unitizetest::WriteSetup(psa, xmlcon, [type](CUnitizePsu& setup) {
    setup.m_CalcArray.Empty();
    unitizetest::AddStandardVariables(setup.m_CalcArray, type);
  });
  const auto run = tw::testsupport::RunProgram(tw::testing::BinPath("UnitizeCmd"),
                                               {"/P" + psa, "/C" + xmlcon, "/I" + hex, "/O" + folder, "/S"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string cnv =
      tw::testing::ReadFile(std::filesystem::path(folder) / (std::filesystem::path(hex).stem().string() + ".cnv"));
  const std::size_t end = cnv.find("*END*\r\n");
  ASSERT_NE(end, std::string::npos) << cnv.substr(0, 2000);
  // The columns of temperature and salinity (conductivity where the
  // standard variables of a thermosalinograph have no salinity), by their names.
  int temperatureColumn = -1, salinityColumn = -1, conductivityColumn = -1;
  std::istringstream header(cnv.substr(0, end));
  for (std::string line; std::getline(header, line);) {
    int column = 0;
    char name[64] = {};
    if (std::sscanf(line.c_str(), "# name %d = %63[^:]", &column, name) != 2) continue;
    if (std::string(name).rfind("t090", 0) == 0 && temperatureColumn < 0) temperatureColumn = column;
    if (std::string(name).rfind("sal00", 0) == 0 && salinityColumn < 0) salinityColumn = column;
    if (std::string(name).rfind("c0S/m", 0) == 0 && conductivityColumn < 0) conductivityColumn = column;
  }
  const bool bySalinity = salinityColumn >= 0;
  const int secondColumn = bySalinity ? salinityColumn : conductivityColumn;
  ASSERT_GE(temperatureColumn, 0) << cnv.substr(0, end);
  ASSERT_GE(secondColumn, 0) << cnv.substr(0, end);
  if (rows.empty())
    for (int i = 0; i < scans; ++i) rows.push_back(i);
  const tw::instruments::CSimulatedCast& cast = *instrument.Cast();
  std::istringstream data(cnv.substr(end + 7));
  std::string row;
  int i = 0;
  for (; std::getline(data, row); ++i) {
    std::istringstream values(row);
    std::vector<double> v;
    for (double x; values >> x;) v.push_back(x);
    ASSERT_GT(v.size(), static_cast<std::size_t>(std::max(temperatureColumn, secondColumn))) << row;
    ASSERT_LT(i, static_cast<int>(rows.size())) << row;
    const int scan = rows[static_cast<std::size_t>(i)];
    // The row of a TWL 69's reference scan holds the data scan after it.
    if (cast.IsReferenceScan(scan)) continue;
    const tw::instruments::SWaterState water = cast.Water(scan);
    EXPECT_NEAR(v[static_cast<std::size_t>(temperatureColumn)], water.temperature90, 1e-3) << "row " << i + 1;
    if (bySalinity) {
      EXPECT_NEAR(v[static_cast<std::size_t>(secondColumn)], water.salinity, 3e-3) << "row " << i + 1;
    } else {
      EXPECT_NEAR(v[static_cast<std::size_t>(secondColumn)], water.conductivity, 1e-4) << "row " << i + 1;
    }
  }
  EXPECT_EQ(i, scans);
}

}  // namespace classictest
