#pragma once
// Headers of converted data files as the writers produce them, for tests
// that need input files the header checks accept.
#include <string>
#include <vector>

namespace fwtest {

// The description lines in order, each ending CR LF; `names` are the
// variables' short names ("timeS", "sal00").
inline std::vector<std::string> CnvHeaderLines(const std::vector<std::string>& names = {"timeS", "sal00"}) {
  std::vector<std::string> lines = {"* TWL Data File:", "* Software version 2.8.0", "# nquan = " +
                                    std::to_string(names.size()), "# nvalues = 100", "# units = specified"};
  for (size_t i = 0; i < names.size(); ++i) {
    lines.push_back("# name " + std::to_string(i) + " = " + names[i] + ": variable " + std::to_string(i));
  }
  for (size_t i = 0; i < names.size(); ++i) lines.push_back("# span " + std::to_string(i) + " = 0, 1");
  lines.insert(lines.end(), {"# interval = seconds: 0.0416667", "# start_time = Mar 05 2013 14:07:59",
                             "# bad_flag = -9.990e-29", "# file_type = ascii", "*END*"});
  return lines;
}

inline std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

inline std::string CnvHeader(const std::vector<std::string>& names = {"timeS", "sal00"}) {
  return JoinLines(CnvHeaderLines(names));
}

}  // namespace fwtest
