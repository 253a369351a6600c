#pragma once
// The converter of the glider payload CTD's uploads: a .cnv of temperature,
// conductivity, pressure (already engineering units in the instrument's
// memory), the optional oxygen frequency and a flag column, and the .xmlcon
// of the instrument for the derive step. The header is parsed from the
// upload's XML; the samples come through the base's checked decoding.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/Files.h"
#include "platform/utility/QDParserDataSource.h"
#include "terminal/conversion/Convert.h"

class CPayloadCTD;
class CSensor;
class COxTWL_F_Sensor;

namespace TWTerminal {

class COxygenHysteresis;

class CConvertPayloadCTD : public TWUtility::CQDParserDataSource, public CConvert {
 public:
  // Every placeholder of a back-patched header line is this wide: the widest
  // "# span" and "# nvalues" texts the columns' formats give.
  static constexpr int kPlaceholderLength = 50;

  CConvertPayloadCTD();
  ~CConvertPayloadCTD() override;

  void SetCON_Path(const char* path) { m_strConfigurationPath = path ? path : ""; }
  void SetDoHysteresisCorrection(int apply) { m_bApplyHysteresis = apply ? 1 : 0; }
  void SetOverrideOxygenSensor(const COxTWL_F_Sensor* sensor);

  uint32_t ThreadFunction() override;
  int ParseAndConvert() override;
  int GetErrorFlag() const { return m_bErrorFlag; }
  // The oxygen coefficients of an upload, or null; the caller owns them.
  static COxTWL_F_Sensor* ParseOxygenCoefficients(const char* path);

  int Read() override;
  int ProcessSample(const unsigned char* sample) override;

  void start_TWLDataUploadFile(TWUtility::CXMLAttributeList& attributes) override;
  void start_HardwareData(TWUtility::CXMLAttributeList& attributes) override;
  void end_HardwareData() override;
  void end_StatusData() override;
  void end_DateTime() override;
  void end_SampleInterval() override;
  void start_Calibration(TWUtility::CXMLAttributeList& attributes) override;
  void end_Calibration() override;
  void end_CalibrationCoefficients() override;
  void end_InstrumentState() override;
  void end_SerialNum() override;
  void end_CalDate() override;
  void end_A0() override;
  void end_A1() override;
  void end_A2() override;
  void end_A3() override;
  void end_G() override;
  void end_H() override;
  void end_I() override;
  void end_J() override;
  void end_TCOR() override;
  void end_PCOR() override;
  void end_WBOTC() override;
  void end_PA0() override;
  void end_PA1() override;
  void end_PA2() override;
  void end_PTEMPA0() override;
  void end_PTEMPA1() override;
  void end_PTEMPA2() override;
  void end_PTCA0() override;
  void end_PTCA1() override;
  void end_PTCA2() override;
  void end_PTCB0() override;
  void end_PTCB1() override;
  void end_PTCB2() override;
  void end_POFFSET() override;
  void end_SOC() override;
  void end_FOffset() override;
  void end_A() override;
  void end_B() override;
  void end_C() override;
  void end_D1() override;
  void end_D2() override;
  void end_E() override;
  void end_Tau20() override;
  void end_H1() override;
  void end_H2() override;
  void end_H3() override;
  void OnTagMisMatch(const std::string& closingTag, const std::string& openTag) override;
  void OnStackEmptyError(const std::string& closingTag) override;

 private:
  struct SOutputColumn {
    double m_dMinimum = 3.4028234663852886e+38;
    double m_dMaximum = -3.4028234663852886e+38;
    double m_dValue = 0;
    long m_spanPosition = -1;
    int m_nCalcID = -1;
    int m_nUnitID = 0;
    std::string m_strDescription;
  };

  int Initialize();
  int ParseHeader();
  int WriteOutputFileHeader();
  int ParseStartTime(const char* line);
  int WriteOxygenCoefficientsOverrideToHeader();
  int DoConvert();
  int CnvFileHeader_FillBlanks();
  void Cleanup();
  double LastTextToDouble() const;
  // The sensor of the Calibration being read when its id is `id`, else null.
  CSensor* CalibrationSensor(const char* id) const;
  // Writes the text, a line of it, and keeps count of failures.
  void Write(const std::string& text);
  void WriteLine(const std::string& text) { Write(text + "\r\n"); }
  // Writes `text` over the placeholder at `position`; 0 when it does not fit
  // or cannot be written.
  int Overwrite(long position, const std::string& text);

  std::unique_ptr<CPayloadCTD> m_pConfiguration;
  std::unique_ptr<COxygenHysteresis> m_pHysteresis;
  CSensor* m_pTemperatureSensor = nullptr;
  CSensor* m_pConductivitySensor = nullptr;
  CSensor* m_pPressureSensor = nullptr;
  COxTWL_F_Sensor* m_pOxygenSensor = nullptr;
  std::unique_ptr<COxTWL_F_Sensor> m_pOverrideOxygenSensor;
  int m_bApplyHysteresis = 0;
  int m_bOxygenSensorPresent = 0;
  int m_bCoefficientsOverridden = 0;
  int m_bSampleIntervalValid = 0;
  std::vector<SOutputColumn> m_outputVariables;
  std::string m_strDeviceType;
  std::string m_strSerialNumber;
  std::FILE* m_pInputFile = nullptr;
  tw::os::StagedFile m_output;
  bool m_bWriteFailed = false;
  int m_bErrorFlag = 0;
  long m_nvaluesPosition = -1;
  int m_bInCalibration = 0;
  int m_bHeaderMode = 1;
  std::string m_strCalibrationID;
  int m_nQuan = 0;
  int m_nValues = 0;
  int m_bHardwareDataSeen = 0;
  int m_bStatusDataSeen = 0;
  int m_bOpeningTagSeen = 0;
  int m_bUploadTimeParsed = 0;
  int m_nDay = 0, m_nMonth = 0, m_nYear = 0, m_nHour = 0, m_nMinute = 0, m_nSecond = 0;
  std::string m_strStartTimeLine;
  std::string m_strConfigurationPath;
  // Whether the corrector runs: asked for, an oxygen sensor, usable coefficients.
  bool m_bHysteresisInEffect = false;
  std::string m_strLine;
};

}  // namespace TWTerminal
