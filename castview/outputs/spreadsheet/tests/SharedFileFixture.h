#pragma once
// Shared output files as Castview's shared-file output writes them in XML
// form: its settings document, then one "<Scan>" line per scan.
#include <cstdio>
#include <string>
#include <vector>

#include "castview/outputs/TextexportSettings.h"
#include "platform/calc/Calc.h"

namespace CV2004 {

// The settings document of an output of `fields` variables (temperature,
// conductivity, pressure, ... in turn).
inline std::string SharedFileSettings(int fields) {
  static const int kIds[][2] = {{81, 6}, {70, 1}, {65, 0}, {84, 0}};
  CSharedFileOutputData settings;
  for (int i = 0; i < fields; ++i) {
    auto* variable = new CTextexportVariable;
    CCalc* calc = CreateCalcObject(kIds[i % 4][0]);
    calc->SetUnitID(kIds[i % 4][1]);
    calc->SetOrdinal(i / 4);
    variable->SetCalc(calc);
    variable->m_nDecimalDigits = 4;
    variable->MakeFormat();
    settings.m_variables.Add(variable);
  }
  settings.m_dSecondsBetweenUpdates = 1.0 / 24;
  return settings.MakeSettingsXML();
}

inline std::string SharedFileScan(int index, int fields, double base = 0) {
  std::string line = "<Scan index='" + std::to_string(index) + "'>";
  char value[32];
  for (int f = 0; f < fields; ++f) {
    std::snprintf(value, sizeof value, "%.4f", base + index * 0.01 + f);
    line += "<Field" + std::to_string(f) + ">" + value + "</Field" + std::to_string(f) + ">";
  }
  return line + "</Scan>\r\n";
}

// The full names of a settings document's fields, in order.
inline std::vector<std::string> FullNamesOf(const std::string& settings) {
  std::vector<std::string> names;
  for (std::size_t at = 0; (at = settings.find("<FullName>", at)) != std::string::npos;) {
    at += 10;
    names.push_back(settings.substr(at, settings.find("</FullName>", at) - at));
  }
  return names;
}

}  // namespace CV2004
