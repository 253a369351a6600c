#pragma once
// The converter of the TWL 81 moored CTD recorder's uploads: up to three
// files from one upload, the raw .hex (one line of the stored sample bytes
// per sample), the instrument's .xmlcon (through the configuration library)
// and a .cnv in engineering units. Each output is whole or absent: it is
// written under a temporary name and takes its own name only when complete.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/config/SensorKinds.h"
#include "platform/os/Files.h"
#include "platform/utility/QDParserDataSource.h"
#include "terminal/conversion/Convert.h"
#include "terminal/conversion/Convert81DlgParams.h"
#include "terminal/conversion/RecorderEquations.h"

namespace TWTerminal {

struct SOxygenCoefficients81 {
  double A = 0, B = 0, C = 0, E = 0, SOC = 0, FOFFSET = 0, TAU20 = 2.0, NF = 0, NS = 0;
};

struct SInstrumentConfiguration81 {
  SThermistorCoefficients temperature;
  SConductivityCoefficients conductivity;
  SStrainGaugeCoefficients pressure;
  SOxygenCoefficients81 oxygen;
  unsigned char PressureInstalled = 0;
  double ReferencePressure = 0;
  int SampleLength = 0;
  double SampleInterval = 0;
  unsigned char SampleIntervalRead = 0;
  int OxygenKind = 0;  // 0 none, 1 frequency sensor, 2 TWL 98 optical sensor
  int LatitudeFound = 0;
  double Latitude = 0;
  COxTWL_98_Sensor twl98;

  void DebugDump() const;
};

// One decoded sample.
struct SSample81 {
  int32_t temperatureCount = 0, conductivityCount = 0, pressureCount = 0, oxygenCount = 0;
  uint32_t pressureTemperatureCount = 0;
  uint32_t time = 0;  // seconds since 1 January 2000
  double t90 = 0, conductivity = 0, pressure = 0, salinity = 0, t68 = 0, oxygen = 0;
};

class CConvert81 : public TWUtility::CQDParserDataSource, public CConvert {
 public:
  // The byte length a sample of this layout has.
  static int ExpectedSampleLength(bool pressureInstalled, int oxygenKind);

  explicit CConvert81(const CConvert81DlgParams& params);
  ~CConvert81() override;

  // The road of the terminals and of Hex81: .hex and .xmlcon beside the
  // upload, no .cnv. 1 when written (or when the user declined to
  // overwrite), 0 on failure.
  static int MakeHexAndXMLCON(const char* uploadPath, int interactive);
  // Asks before existing .hex and .xmlcon files are overwritten; 1 to go
  // on (the paths possibly changed), 0 to cancel.
  static int PathsOK(CConvert81DlgParams& params);

  int ParseAndConvert() override;
  uint32_t ThreadFunction() override;
  int ProcessSample(const unsigned char* sample) override;
  int Read() override;
  void Stop();
  int GetErrorFlag() const { return m_nErrorFlag; }
  const SInstrumentConfiguration81* GetConfiguration() const { return m_pConfiguration.get(); }
  int GetSampleCount() const { return m_nSamples; }

  void start_TWLDataUploadFile(TWUtility::CXMLAttributeList& attributes) override;
  void start_HardwareData(TWUtility::CXMLAttributeList& attributes) override;
  void end_HardwareData() override { m_bHardwareDataClosed = 1; }
  void end_StatusData() override { m_bStatusDataClosed = 1; }
  void start_Sensor(TWUtility::CXMLAttributeList& attributes) override;
  void end_Sensor() override { m_strCurrentSensorId.clear(); }
  void start_ConfigurationData(TWUtility::CXMLAttributeList& attributes) override;
  void end_PressureInstalled() override;
  void end_ReferencePressure() override;
  void end_SampleInterval() override;
  void end_Latitude() override;
  void end_FirmwareVersion() override;
  void end_SampleMode() override;
  void end_SampleLength() override;
  void start_Calibration(TWUtility::CXMLAttributeList& attributes) override;
  void end_Calibration() override { m_nCalibrationKind = 0; }
  void end_SerialNum() override;
  void end_CalDate() override;
  void start_TWLDataUpload(TWUtility::CXMLAttributeList& attributes) override;
#define CONVERT81_COEFFICIENT(tag) void end_##tag() override;
#include "terminal/conversion/Convert81Coefficients.inc"
#undef CONVERT81_COEFFICIENT

 private:
  // One .cnv column.
  struct SParameter {
    double maximum;
    double minimum;
    int variableId = -1;
    int unitId = -1;
    double (CConvert81::*value)(const SSample81&) = nullptr;  // none for the flag column
  };

  int BuildColumns();
  int Initialize();
  int ParseHeader();
  int ValidateSampleLength();
  std::string StarHeader(const std::string& path, bool hex);
  int WriteOutputFileHeader();
  int WriteHexFileHeader();
  int WriteXMLCON_File();
  int DoConvert();
  int WriteCnvFile();
  std::string CnvFileHeader();
  int DoCalculations_WriteTempFile(SSample81& sample);
  void Cleanup();
  void Fail(const std::string& message, int level);
  double CoefficientValue() const;

  double OutputTemperature(const SSample81& s) { return s.t90; }
  double OutputConductivity(const SSample81& s) { return s.conductivity; }
  double OutputPressure(const SSample81& s) { return s.pressure; }
  double OutputOxygen(const SSample81& s) { return s.oxygen; }
  double OutputDepth(const SSample81& s) { return RecorderDepth(s.pressure, m_params.Latitude); }
  double OutputSalinity(const SSample81& s) { return s.salinity; }
  double OutputSoundVelocity(const SSample81& s);
  double OutputDensity(const SSample81& s);
  double OutputTime(const SSample81& s);

  CConvert81DlgParams m_params;
  int m_bContinuousSampling = 0;
  int m_bStartAddressRead = 0;
  long long m_nStartAddress = 0;
  int m_bSalinityNeeded = 0;
  int m_nCalibrationKind = 0;
  std::vector<SParameter> m_columns;
  std::string m_strTempDataPath;
  std::string m_strRow;  // the .cnv row being put together
  std::unique_ptr<char[]> m_rowsBuffer;  // the rows file's, kept past its close
  uint32_t m_nFirstSampleTime = 0;
  int m_nSamples = 0;
  std::FILE* m_pInput = nullptr;
  std::FILE* m_pTempData = nullptr;
  tw::os::StagedFile m_hexFile;
  std::string m_strCnvStarHeader;
  std::atomic<int> m_nErrorFlag{0};
  std::string m_strConductivitySN, m_strTemperatureSN, m_strPressureSN, m_strOxygenSN;
  std::string m_strPressureCalDate, m_strTemperatureCalDate, m_strConductivityCalDate, m_strOxygenCalDate;
  int m_bReadingGate = 0;
  std::string m_strCurrentSensorId;
  int m_bHardwareDataClosed = 0;
  int m_bStatusDataClosed = 0;
  int m_bRootOpened = 0;
  std::unique_ptr<SInstrumentConfiguration81> m_pConfiguration;
  std::atomic<int> m_bStop{1};
  int m_bReferencePressureRead = 0;
  std::string m_strDeviceType, m_strSerialNumber, m_strFirmwareVersion;
};

}  // namespace TWTerminal
