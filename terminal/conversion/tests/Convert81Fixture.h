#pragma once
// What the TWL 81 tests share: a diagnostics log to read, uploads of the
// simulated recorders made over a pseudo-terminal by UploadFromSimulator, the
// configuration those recorders carry, and the .cnv file read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/config/CTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/instruments/Twl81Instrument.h"
#include "platform/testing/Sandbox.h"
#include "terminal/conversion/Convert81.h"
#include "terminal/conversion/Convert81DlgParams.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace convert81test {

class Convert81Fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    m_logPath = (tw::testing::SandboxDir() / "convert.log").string();
    TWUtility::CDiagnostics::Initialize(m_logPath.c_str(), 3, 1);
  }
  void TearDown() override { TWUtility::CDiagnostics::Cleanup(); }

  std::string Log() const { return tw::testing::ReadFile(m_logPath); }
  void ClearLog() const { tw::testing::WriteFile(m_logPath, ""); }

  // The data file of an upload of `samples` samples from a simulated
  // recorder of the device type, its cast started at `castStart` (seconds
  // since 1970; 0 keeps the simulation's); empty when the upload failed.
  static std::string Upload(const std::string& deviceType, int samples, const std::string& name = "",
                            long long castStart = 0) {
    const std::string out =
        (tw::testing::SandboxDir() / (name.empty() ? deviceType + ".xml" : name)).string();
    const std::string command = tw::testing::TestHelperPath("UploadFromSimulator").string() + " --type '" +
                                deviceType + "' --samples " + std::to_string(samples) + " --out '" + out + "'" +
                                (castStart ? " --cast-start " + std::to_string(castStart) : std::string());
    return std::system(command.c_str()) == 0 ? out : std::string();
  }

  // The configuration and calibrations a simulated recorder of the type carries.
  static std::unique_ptr<CCTD> RecorderConfiguration(const std::string& deviceType) {
    std::unique_ptr<CCTD> configuration(CreateCTDObject(CTD_81));
    tw::instruments::ConfigureTwl81ForDevice(*configuration, deviceType);
    tw::instruments::FillTypicalCalibration(*configuration);
    return configuration;
  }

  static std::string HexLine(const std::vector<uint8_t>& bytes) {
    std::string line;
    char pair[3];
    for (uint8_t b : bytes) {
      std::snprintf(pair, sizeof pair, "%02X", b);
      line += pair;
    }
    return line + "\r\n";
  }

 public:
  static int Convert(const TWTerminal::CConvert81DlgParams& params) {
    TWTerminal::CConvert81 converter(params);
    converter.SetInputPath(params.InputPath.c_str());
    converter.SetOutputPath(params.OutputPath.c_str());
    return converter.ParseAndConvert();
  }

  // The parameters of a conversion to "<upload>.cnv" only.
  static TWTerminal::CConvert81DlgParams DialogParams(const std::string& upload) {
    TWTerminal::CConvert81DlgParams params;
    params.InputPath = upload;
    const std::string base = upload.substr(0, upload.rfind('.'));
    params.OutputPath = base + ".cnv";
    params.HexPath = base + ".hex";
    params.XmlconPath = base + ".xmlcon";
    params.MakeHex = params.MakeXmlcon = 0;
    return params;
  }

  // The .cnv's header, column names and values.
  struct SCnv {
    std::string header;
    std::vector<std::string> names;
    std::vector<std::vector<double>> rows;
  };
  static SCnv ReadCnv(const std::string& path) {
    SCnv cnv;
    const std::string text = tw::testing::ReadFile(path);
    const std::size_t end = text.find("*END*\r\n");
    if (end == std::string::npos) return cnv;
    cnv.header = text.substr(0, end);
    std::istringstream header(cnv.header);
    std::string line;
    while (std::getline(header, line))
      if (line.rfind("# name ", 0) == 0) {
        const std::size_t from = line.find("= ") + 2;
        cnv.names.push_back(line.substr(from, line.find(':', from) - from));
      }
    std::istringstream data(text.substr(end + 7));
    while (std::getline(data, line)) {
      std::istringstream values(line);
      std::vector<double> row;
      double v = 0;
      while (values >> v) row.push_back(v);
      cnv.rows.push_back(row);
    }
    return cnv;
  }

 private:
  std::string m_logPath;
};

}  // namespace convert81test
