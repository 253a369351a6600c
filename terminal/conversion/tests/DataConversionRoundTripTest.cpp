// The converters' outputs read back by the suite's processing: uploads of the
// simulated instruments made over a pseudo-terminal, converted to .hex (and
// by Hex81 to .xmlcon for the TWL 81), then converted by the data conversion
// module in a batch line of StepdeckBatch. The TWL 81's columns agree with
// the .cnv its own converter writes; the Oxbow Plus profilers' give the
// water they were lowered through.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/calc/Calc.h"
#include "platform/calc/ConfigInfo.h"
#include "platform/config/CTDImportExport.h"
#include "platform/instruments/Calibration.h"
#include "platform/instruments/InstrumentReplies.h"
#include "platform/instruments/SimulatedCast.h"
#include "platform/com/Com.h"
#include "platform/testing/Sandbox.h"
#include "processing/modules/unitize/Unitize.h"
#include "terminal/conversion/ConvertOxbowPlus.h"
#include "terminal/conversion/ParseConfigurationData.h"
#include "terminal/conversion/tests/Convert81Fixture.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace {

namespace fs = std::filesystem;
using tw::testing::BinPath;
using tw::testing::SandboxDir;
using tw::testsupport::RunProgram;

class DataConversionRoundTrip : public convert81test::Convert81Fixture {};

// Temperature, conductivity, and with a pressure sensor (of variable
// `pressureID`) pressure and salinity.
void WriteSetup(const std::string& path, const std::string& configuration, int pressureID) {
  CUnitize module(nullptr, nullptr);
  CUnitizePsu& setup = module.Setup();
  setup.m_InstrumentPath = configuration;
  std::vector<std::pair<int, int>> variables = {{81, 6}, {12, 58}};
  if (pressureID >= 0) {
    variables.push_back({pressureID, 3});
    variables.push_back({70, 49});
  }
  for (auto [id, unit] : variables) {
    CCalc* calc = CreateCalcObject(id);
    if (calc->GetUnitCnt() > 1) calc->SetUnitID(unit);
    setup.m_CalcArray.Add(calc);
  }
  ASSERT_EQ(module.WritePsaFileXML(path), 1);
}

// The .cnv that data conversion makes of a .hex with its configuration.
convert81test::Convert81Fixture::SCnv DataConversion(const std::string& name, const std::string& xmlcon,
                                                     int pressureID) {
  WriteSetup(name + ".psa", xmlcon, pressureID);
  fs::create_directories("out");
  tw::testing::WriteFile(name + ".txt", "Unitize /P" + name + ".psa /C" + xmlcon + " /I" + name + ".hex /Oout\r\n");
  const auto batch = RunProgram(BinPath("StepdeckBatch"), {name + ".txt"});
  EXPECT_EQ(batch.exitCode, 0) << batch.err << batch.out;
  return convert81test::Convert81Fixture::ReadCnv("out/" + name + ".cnv");
}

TEST_F(DataConversionRoundTrip, TheRecordersOwnCnvAndTheDataConversionOfItsHexAgree) {
  ASSERT_EQ(tw::com::RegisterModule(BinPath("Unitize.so").string()), S_OK);
  for (const char* deviceType : {"TWL81SMP-IDO-RS232", "TWL81SM-RS232"}) {
    SCOPED_TRACE(deviceType);
    const std::string name = std::string(deviceType) == "TWL81SM-RS232" ? "plain" : "full";
    const std::string upload = Upload(deviceType, 120, name + ".xml");
    ASSERT_FALSE(upload.empty());
    const auto hex81 = RunProgram(BinPath("Hex81"), {upload, "NOPROMPT"});
    ASSERT_EQ(hex81.exitCode, 0) << hex81.err;
    const bool pressure = name == "full";
    const std::string xmlcon = (SandboxDir() / (name + ".xmlcon")).string();
    const SCnv converted = DataConversion(name, xmlcon, pressure ? 64 : -1);

    TWTerminal::CConvert81DlgParams params = DialogParams(upload);
    ASSERT_EQ(TWTerminal::CParse81ConfigurationData::Parse(params), 1);
    params.OutputSalinity = 1;
    ASSERT_EQ(Convert(params), 1) << Log();
    const SCnv own = ReadCnv(params.OutputPath);
    ASSERT_EQ(own.rows.size(), 120u);
    ASSERT_EQ(converted.rows.size(), 120u);
    // Columns of the same variables: the converter's order, data conversion's order.
    std::vector<std::pair<std::size_t, std::size_t>> columns = {{0, 0}, {1, 1}};
    if (pressure) columns.push_back({2, 2});
    // Data conversion has no salinity without a pressure sensor.
    if (pressure) columns.push_back({4, 3});  // the converter's oxygen column stands before it
    for (std::size_t row = 0; row < own.rows.size(); ++row)
      for (auto [mine, theirs] : columns) {
        ASSERT_EQ(own.names[mine], converted.names[theirs]);
        // Within the last printed digit of the 11-character fields.
        EXPECT_NEAR(own.rows[row][mine], converted.rows[row][theirs], 1.5e-4)
            << "row " << row << " " << own.names[mine];
      }
  }
}

TEST_F(DataConversionRoundTrip, TheOxbowPlusHexGivesTheWaterOfTheCast) {
  ASSERT_EQ(tw::com::RegisterModule(BinPath("Unitize.so").string()), S_OK);
  for (const char* deviceType : {"TWL69plus", "TWL66plus"}) {
    SCOPED_TRACE(deviceType);
    const std::string name = deviceType;
    const std::string upload = Upload(deviceType, 150, name + ".xml");
    ASSERT_FALSE(upload.empty());
    {
      TWTerminal::CConvertOxbowPlus converter;
      converter.SetInputPath(upload.c_str());
      converter.SetOutputPath((name + ".hex").c_str());
      ASSERT_EQ(converter.ParseAndConvert(), 1) << Log();
    }
    std::unique_ptr<CCTD> configuration(CreateCTDObject(tw::instruments::ConfigurationTypeOfDevice(deviceType)));
    tw::instruments::FillTypicalCalibration(*configuration);
    const std::string xmlcon = (SandboxDir() / (name + ".xmlcon")).string();
    ASSERT_TRUE(Config2004::CCTDImportExport::WriteConFileXML(configuration.get(), xmlcon.c_str()));
    CalcCTD::SCalcConfigInfo info;
    CalcCTD::GetCalcConfigInfo(configuration.get(), &info);
    const SCnv converted = DataConversion(name, xmlcon, info.pressureID);
    ASSERT_EQ(converted.rows.size(), 150u);
    tw::instruments::CSimulatedCast cast(*configuration);
    for (std::size_t i = 0; i < converted.rows.size(); ++i) {
      const tw::instruments::SWaterState water = cast.Water(static_cast<int>(i) % cast.GetScanCount());
      EXPECT_NEAR(converted.rows[i][0], water.temperature90, 2e-4) << i;
      EXPECT_NEAR(converted.rows[i][1], water.conductivity, 2e-4) << i;
      EXPECT_NEAR(converted.rows[i][2], water.pressure, 0.05) << i;
    }
  }
}

}  // namespace
