// The TWL 81 hand-off end to end: a simulated recorder's memory uploaded
// over a pseudo-terminal, turned into .hex and .xmlcon by Hex81, converted by
// the suite's data conversion module in a batch line of StepdeckBatch, and
// compared column by column with the .cnv the TWL 81 converter writes itself.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/calc/Calc.h"
#include "platform/com/Com.h"
#include "platform/testing/Sandbox.h"
#include "processing/modules/unitize/Unitize.h"
#include "terminal/conversion/ParseConfigurationData.h"
#include "terminal/conversion/tests/Convert81Fixture.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace {

namespace fs = std::filesystem;
using tw::testing::BinPath;
using tw::testing::SandboxDir;
using tw::testsupport::RunProgram;

class DataConversionRoundTrip : public convert81test::Convert81Fixture {};

// Temperature, conductivity, and with a pressure sensor pressure and salinity.
void WriteSetup(const std::string& path, const std::string& configuration, bool pressure) {
  CUnitize module(nullptr, nullptr);
  CUnitizePsu& setup = module.Setup();
  setup.m_InstrumentPath = configuration;
  std::vector<std::pair<int, int>> variables = {{81, 6}, {12, 58}};
  if (pressure) {
    variables.push_back({64, 3});
    variables.push_back({70, 49});
  }
  for (auto [id, unit] : variables) {
    CCalc* calc = CreateCalcObject(id);
    if (calc->GetUnitCnt() > 1) calc->SetUnitID(unit);
    setup.m_CalcArray.Add(calc);
  }
  ASSERT_EQ(module.WritePsaFileXML(path), 1);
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
    WriteSetup(name + ".psa", xmlcon, pressure);
    fs::create_directories("out");
    tw::testing::WriteFile(name + ".txt", "Unitize /P" + name + ".psa /C" + xmlcon + " /I" + name + ".hex /Oout\r\n");
    const auto batch = RunProgram(BinPath("StepdeckBatch"), {name + ".txt"});
    ASSERT_EQ(batch.exitCode, 0) << batch.err << batch.out;
    const SCnv converted = ReadCnv("out/" + name + ".cnv");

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

}  // namespace
