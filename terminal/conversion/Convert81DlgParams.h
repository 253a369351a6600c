#pragma once
// The choices of a TWL 81 conversion: the upload, the outputs to make, the
// optional .cnv columns, the time format, the deployment pressure and the
// latitude, and what the configuration data parser found in the upload.
#include <memory>
#include <string>

class CCTD;

namespace TWTerminal {

class CConvert81DlgParams {
 public:
  CConvert81DlgParams();
  CConvert81DlgParams(const CConvert81DlgParams& other);
  CConvert81DlgParams& operator=(const CConvert81DlgParams& other);
  virtual ~CConvert81DlgParams();

  // Every field but the configuration object.
  bool operator==(const CConvert81DlgParams& other) const;
  bool operator!=(const CConvert81DlgParams& other) const { return !(*this == other); }

  void DebugDump() const;
  void GetFromIniFile() {}
  void SaveToIniFile() {}

  int TimeUnit = 0;  // 0 seconds since 1 January 2000, 1 Julian days
  int ResetJulianDays = 0;
  double DeploymentPressure = 0;  // decibars
  int InsertDeploymentPressure = 0;
  std::string InputPath;
  std::string OutputPath;  // the .cnv file
  std::string XmlconPath;
  std::string HexPath;
  int MakeCnv = 1;
  int MakeHex = 1;
  int MakeXmlcon = 1;
  int OutputSalinity = 0;
  int OutputSoundVelocity = 0;
  int OutputDepth = 0;
  int OutputDensity = 0;
  int OutputDateTime = 0;
  // Found in the upload by CParse81ConfigurationData.
  double ReferencePressure = 0;
  double Latitude = 0;
  int LatitudeFound = 0;
  int ReferencePressureFound = 0;
  int FrequencyOxygenSensorPresent = 0;
  int PressureSensorInstalled = 0;
  // Optional; owned.
  std::unique_ptr<CCTD> Configuration;

 private:
  void CopyFrom(const CConvert81DlgParams& other);
};

}  // namespace TWTerminal
