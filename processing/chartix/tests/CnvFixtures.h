#pragma once
// Converted data files that the tests write themselves: the header as the
// suite's writers give it, the short names and fields from the calculation
// library (so the files follow whichever name and field forms it has).
#include <cstring>
#include <string>
#include <vector>

#include "platform/calc/VariableTable.h"
#include "platform/testing/Sandbox.h"

namespace chartixtest {

struct SColumn {
  int calcID;
  int unitID;
  int ordinal;
};

inline const SColumn kPressure{64, 3, 0};
inline const SColumn kPressurePsi{64, 48, 0};
inline const SColumn kTemperature{81, 6, 0};
inline const SColumn kTemperature2{81, 6, 1};
inline const SColumn kConductivity{12, 58, 0};
inline const SColumn kConductivity2{12, 58, 1};
inline const SColumn kSalinity{70, 49, 0};
inline const SColumn kScanCount{72, -1, 0};
inline const SColumn kFlag{20, -1, 0};

inline std::string ShortName(const SColumn& c) {
  VARIABLE v = {};
  v.calcID = c.calcID;
  v.unitID = c.unitID;
  v.ordinal = c.ordinal;
  GetVariableNameFromID(&v);
  return v.name;
}

inline std::string Field(const SColumn& c, double value) {
  char text[40];
  GetFormatStr(c.calcID, c.unitID, value, text, sizeof text);
  return text;
}

// The header lines of a file, each without its line end, so that a test can
// drop, change or add lines before the file is written.
struct SCnv {
  std::vector<SColumn> columns;
  std::vector<std::vector<double>> scans;
  std::string interval = "seconds: 0.25";
  std::string fileType = "ascii";

  std::vector<std::string> HeaderLines() const {
    std::vector<std::string> lines = {"* TWL Data File:", "* FileName = cast.hex", "# nquan = " + std::to_string(columns.size()),
                                      "# nvalues = " + std::to_string(scans.size()), "# units = specified"};
    for (std::size_t i = 0; i < columns.size(); ++i)
      lines.push_back("# name " + std::to_string(i) + " = " + ShortName(columns[i]) + ": a long name");
    for (std::size_t i = 0; i < columns.size(); ++i)
      lines.push_back("# span " + std::to_string(i) + " =" + Field(columns[i], 0.0) + "," + Field(columns[i], 100.0));
    lines.push_back("# interval = " + interval);
    lines.push_back("# start_time = Mar 05 2013 14:07:59 [Instrument's time stamp, header]");
    lines.push_back("# bad_flag = -9.990e-29");
    lines.push_back("# unitize_date = Mar 06 2013 09:00:00, 7.23.1");
    lines.push_back("# file_type = " + fileType);
    lines.push_back("*END*");
    return lines;
  }

  std::string Data() const {
    std::string data;
    for (const auto& scan : scans) {
      if (fileType == "binary") {
        for (double v : scan) {
          const float f = static_cast<float>(v);
          data.append(reinterpret_cast<const char*>(&f), 4);
        }
        continue;
      }
      for (std::size_t i = 0; i < scan.size(); ++i) data += Field(columns[i], scan[i]);
      data += "\r\n";
    }
    return data;
  }

  std::string Write(const std::string& name, const std::vector<std::string>& header) const {
    std::string text;
    for (const auto& line : header) text += line + "\r\n";
    text += Data();
    return tw::testing::WriteFile(tw::testing::SandboxDir() / name, text).string();
  }
  std::string Write(const std::string& name = "cast.cnv") const { return Write(name, HeaderLines()); }
};

// A cast of n scans of pressure, temperature, conductivity and flag.
inline SCnv SimpleCast(int n) {
  SCnv cnv;
  cnv.columns = {kPressure, kTemperature, kConductivity, kFlag};
  for (int i = 0; i < n; ++i) cnv.scans.push_back({1.0 + i, 10.0 - 0.01 * i, 3.5 + 0.001 * i, 0.0});
  return cnv;
}

}  // namespace chartixtest
