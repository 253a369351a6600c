#pragma once
// The choices of a TWL 83plus conversion: the upload, the outputs to make
// (.asc, .cnv or both), depth and the Julian-day reset for the .cnv file,
// and whether the upload has a pressure sensor.
#include <string>

namespace TWTerminal {

class CConvert83DlgParams {
 public:
  virtual ~CConvert83DlgParams() = default;

  bool operator==(const CConvert83DlgParams& other) const;
  bool operator!=(const CConvert83DlgParams& other) const { return !(*this == other); }

  void DebugDump() const;
  // Latitude (key 71), ResetJulianDays (73), OutputDepth (68) and the file
  // kinds (78: bit 0 .asc, bit 1 .cnv; neither bit gives both).
  void GetFromIniFile();
  void SaveToIniFile() {}

  int ResetJulianDays = 0;
  std::string XMLpath;
  std::string CNVpath;
  std::string ASCpath;
  int MakeCNVfile = 1;
  int MakeASCfile = 1;
  int OutputDepth = 0;
  double Latitude = 0.0;
  int PressureInstalled = 0;
};

}  // namespace TWTerminal
