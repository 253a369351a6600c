#pragma once
// The converter of the TWL 83plus temperature recorder's uploads (with or
// without its pressure sensor) into a .cnv for the processing suite, a plain
// .asc text, or both, in engineering units computed here from the raw
// counts. Each output is whole or absent: the data rows go to a temporary
// file first, and the .cnv is written with its true sample count and spans
// once every sample was converted; an upload without samples fails.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/Files.h"
#include "platform/utility/QDParserDataSource.h"
#include "terminal/conversion/Convert.h"
#include "terminal/conversion/Convert83DlgParams.h"
#include "terminal/conversion/RecorderEquations.h"

namespace TWTerminal {

struct SInstrumentConfiguration83 {
  SThermistorCoefficients temperature;
  SStrainGaugeCoefficients pressure;
  bool PressureInstalled = false;
  double ReferencePressure = 0;
  int SampleLength = 0;
  double SampleInterval = 0;
  bool SampleIntervalRead = false;
  int StartSampleNumber = 0;
};

struct SSample83 {
  int temperatureCount = 0;
  int pressureCount = 0;
  int pressureTemperatureCount = 0;
  uint32_t time = 0;  // seconds since 1 January 2000
  double temperature = 0;
  double pressure = 0;
};

class CConvert83 : public TWUtility::CQDParserDataSource, public CConvert {
 public:
  explicit CConvert83(const CConvert83DlgParams& params);
  ~CConvert83() override;

  // An .asc file beside the upload, made on the caller's thread.
  static int ConvertToASC(const char* path);

  int ParseAndConvert() override;
  uint32_t ThreadFunction() override;
  int ProcessSample(const unsigned char* sample) override;
  int Read() override;
  void Stop();
  int GetErrorFlag() const { return m_nErrorFlag; }

  void start_TWLDataUploadFile(TWUtility::CXMLAttributeList& attributes) override;
  void start_HardwareData(TWUtility::CXMLAttributeList& attributes) override;
  void end_HardwareData() override { m_bHardwareDataSeen = 1; }
  void end_StatusData() override { m_bStatusDataSeen = 1; }
  void end_FirmwareVersion() override { m_strFirmwareVersion = GetLastText(); }
  void end_SampleLength() override;
  void end_SampleInterval() override;
  void end_PressureInstalled() override;
  void start_TWLDataUpload(TWUtility::CXMLAttributeList& attributes) override;
#define CONVERT83_COEFFICIENT(tag) void end_##tag() override;
  CONVERT83_COEFFICIENT(A0)
  CONVERT83_COEFFICIENT(A1)
  CONVERT83_COEFFICIENT(A2)
  CONVERT83_COEFFICIENT(A3)
  CONVERT83_COEFFICIENT(PTEMPA0)
  CONVERT83_COEFFICIENT(PTEMPA1)
  CONVERT83_COEFFICIENT(PTEMPA2)
  CONVERT83_COEFFICIENT(PTCA0)
  CONVERT83_COEFFICIENT(PTCA1)
  CONVERT83_COEFFICIENT(PTCA2)
  CONVERT83_COEFFICIENT(PTCB0)
  CONVERT83_COEFFICIENT(PTCB1)
  CONVERT83_COEFFICIENT(PTCB2)
  CONVERT83_COEFFICIENT(PA0)
  CONVERT83_COEFFICIENT(PA1)
  CONVERT83_COEFFICIENT(PA2)
  CONVERT83_COEFFICIENT(POFFSET)
#undef CONVERT83_COEFFICIENT

 private:
  struct SParameter83 {
    double maximum;
    double minimum;
    int calcId = -1;
    int unitId = -1;
    double (CConvert83::*value)(const SSample83&) = nullptr;  // none for the flag column
  };

  void SetupCNV_Parameters();
  int Initialize();
  int ParseHeader();
  int ValidateSampleLength();
  int DoConvert();
  void SaveUserHeaderInsert();
  std::string UserHeaderLines() const;
  std::string CnvFileHeader();
  std::string AscFileHeader();
  int WriteOutputs();
  void Cleanup();
  void Fail(const std::string& message);

  double OutputTemperature(const SSample83& s) { return s.temperature; }
  double OutputPressure(const SSample83& s) { return s.pressure; }
  double OutputDepth(const SSample83& s) { return RecorderDepth(s.pressure, m_params.Latitude); }
  double OutputTime(const SSample83& s);

  CConvert83DlgParams m_params;
  int m_bStartAddressPresent = 0;
  long long m_nStartAddress = 0;
  std::vector<SParameter83> m_columns;
  std::vector<std::string> m_userHeader;
  uint32_t m_nFirstSampleTime = 0;
  int m_nValues = 0;
  std::FILE* m_pInput = nullptr;
  std::FILE* m_pCnvRows = nullptr;  // the rows until the header is known
  std::string m_strCnvRowsPath;
  std::string m_strRow;  // the .cnv row being put together
  std::unique_ptr<char[]> m_rowsBuffer;  // the rows file's, kept past its close
  tw::os::StagedFile m_asc;
  std::atomic<int> m_nErrorFlag{0};
  int m_bHeaderMode = 0;
  int m_bHardwareDataSeen = 0;
  int m_bStatusDataSeen = 0;
  int m_bOpeningTagSeen = 0;
  std::unique_ptr<SInstrumentConfiguration83> m_pConfiguration;
  std::atomic<int> m_bStop{1};
  std::string m_strDeviceType, m_strSerialNumber, m_strFirmwareVersion;
};

}  // namespace TWTerminal
