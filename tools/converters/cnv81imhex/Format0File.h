#pragma once
// A TWL 81 upload in output format 0 (one line of hexadecimal digits a
// sample): the check of its header and its conversion into engineering
// values in ASCII, next to it as "<name>_hta.asc". Every outcome is a status
// text, as the dialog shows it.
#include <string>

class CFormat0File {
 public:
  // The header check: firmware class, stored fields, pressure range, each
  // read afresh. False when the firmware is not supported or pressure is
  // stored without a readable range; `status` then (or on a warning) holds
  // the text to show.
  bool CheckHeader(const std::string& path, std::string& status);
  // The whole conversion; the status it ends with.
  std::string Convert(const std::string& path);
  // "<path less its extension>_hta.asc"; a last path component without "."
  // gets the suffix appended, so the output is never the input.
  static std::string OutputPath(const std::string& path);
  // One data line as its ASCII line (without the line end); false when the
  // line is too short for its fields or holds a character that is no
  // hexadecimal digit.
  bool ConvertLine(const std::string& hex, std::string& line) const;

  int m_nFirmwareClass = 0;
  int m_bTimeStored = 0;
  int m_bPressureStored = 0;
  double m_dPressureRange = 0;
};
