/*
 * Converts a payload CTD upload, an XML header followed by raw samples, to a .cnv text file with
 * an instrument configuration file beside it. ParseAndConvert drives the steps in a fixed order:
 * the parser pulls bytes through Read and its tag callbacks fill the configuration and the column
 * list, the .cnv header is written with blank lines held open, the samples are decoded into text
 * lines, and the blanks are then filled with the count and spans. The output takes its name only
 * at the final commit. Cleanup releases the configuration that the constructor made, so an object
 * serves one conversion.
 */
#include "terminal/conversion/ConvertPayloadCTD.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/calc/Calc.h"
#include "platform/calc/CalcTypes.h"
#include "platform/calc/VariableTable.h"
#include "platform/config/CTDImportExport.h"
#include "platform/config/SensorHeaderInsert.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/os/Clock.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/SystemError.h"
#include "platform/utility/DateTime.h"
#include "platform/utility/Paths.h"
#include "platform/utility/QDParser.h"
#include "platform/utility/QDParserException.h"
#include "terminal/conversion/OxygenHysteresis.h"
#include "terminal/link/TempFolder.h"
#include "terminal/link/TerminalProgressBar.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWTerminal {

namespace {

using TWUtility::CDiagnostics;

// Goes into the header twice, in the software line and in the unitize_date line.
constexpr char kSoftwareVersion[] = "2.3.0";
constexpr int kLineLimit = 511;


void LogErrorLine(const std::string& text) { CDiagnostics::Log(text.c_str(), CDiagnostics::LOG_ERRORS); }

// One line of at most 511 characters, as fgets reads it; false at the end.
bool ReadLine(std::FILE* file, std::string& line) {
  // The extra byte holds the terminating null. A longer line comes back in pieces: 600 characters
  // give 511, then the other 89, and the header copy then treats each piece as a line of its own.
  char buffer[kLineLimit + 1];
  if (!std::fgets(buffer, sizeof buffer, file)) return false;
  line = buffer;
  return true;
}

void StripLineEnd(std::string& line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
}

// The cast matters: isspace is undefined for a negative char, which a byte above 127 can be.
void StripTrailingSpace(std::string& line) {
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
}

// A value as the column's .cnv text; false when the library could not.
bool FormatValue(int calcID, int unitID, double value, int size, std::string& text) {
  // Zeroed so that the text is a proper, possibly empty, string even when the library wrote
  // nothing.
  char buffer[32] = {};
  // The library is told this size as its limit, so it must not exceed the real buffer.
  if (size > static_cast<int>(sizeof buffer)) size = sizeof buffer;
  const int ok = GetFormatStr(calcID, unitID, value, buffer, size);
  text = buffer;
  return ok != 0;
}

// Builds the bits by shifts, so the result does not depend on the host's byte order. The bytes 00
// 00 80 3F give 0x3F800000, which is 1.0.
float LittleEndianFloat(const unsigned char* bytes) {
  const uint32_t bits = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                        static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  float value;
  // Copying the bits avoids reading an integer through a float pointer, which the language does
  // not allow.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

CConvertPayloadCTD::CConvertPayloadCTD() : m_pConfiguration(std::make_unique<CPayloadCTD>()) {
  // These pointers refer to sensors held by the configuration and are not deleted through here.
  // Slots 0, 1 and 2 are also the order of the floats in a sample and of the first three columns.
  m_pTemperatureSensor = m_pConfiguration->GetSensor(0);
  m_pConductivitySensor = m_pConfiguration->GetSensor(1);
  m_pPressureSensor = m_pConfiguration->GetSensor(2);
  // The upload gives the conductivity coefficients in their G, H, I, J form.
  if (auto* conductivity = dynamic_cast<CConductivitySensor*>(m_pConductivitySensor)) conductivity->m_bUseGHIJ = 1;
}

CConvertPayloadCTD::~CConvertPayloadCTD() {
  // The thread may still be reading this object's members: let it end first.
  WaitForThread();
  // Also covers an object that only parsed a header, as in ParseOxygenCoefficients, and so never
  // reached the Cleanup in ParseAndConvert.
  Cleanup();
}

// Takes a copy, so the caller keeps its own sensor; null removes an earlier override. It has to be
// set before ParseAndConvert, which applies it between the header parse and the header output.
void CConvertPayloadCTD::SetOverrideOxygenSensor(const COxTWL_F_Sensor* sensor) {
  m_pOverrideOxygenSensor.reset();
  if (!sensor) return;
  m_pOverrideOxygenSensor = std::make_unique<COxTWL_F_Sensor>();
  CopySensorObject(m_pOverrideOxygenSensor.get(), sensor);
}

uint32_t CConvertPayloadCTD::ThreadFunction() {
  if (m_pProgressBar) m_pProgressBar->BeginTimedUpdates();
  // The outcome leaves the thread only through the log and the display, since the thread's return
  // value is 0 either way.
  const int result = ParseAndConvert();
  CDiagnostics::Log(tw::os::CrtFormat("Convert %s to %s - %s.", GetInputPath().c_str(), GetOutputPath().c_str(),
                           result ? "succeeded" : "failed")
                        .c_str(),
                    CDiagnostics::LOG_INFORMATION);
  if (m_pProgressBar) m_pProgressBar->EndTimedUpdates();
  // The thread disposes of the converter, so one run this way must have been created with new and
  // must not be touched once the thread may have finished.
  delete this;
  return 0;
}

int CConvertPayloadCTD::ParseAndConvert() {
  std::string inputName;
  std::string outputName;
  ExtractFileName(GetInputPath(), inputName, 1);
  ExtractFileName(GetOutputPath(), outputName, 1);
  DisplayConvertMessage(0, "");
  DisplayConvertMessage(2, tw::os::CrtFormat("Converting %s to %s", inputName.c_str(), outputName.c_str()).c_str());

  // The steps are chained so that the first failure skips the rest, while Cleanup and the closing
  // messages below still run.
  int result = Initialize() && ParseHeader();
  // The override waits for the parse because the parse creates the sensor in slot 3 and fills it
  // with the upload's coefficients. An upload without oxygen ignores the override.
  if (result && m_pOverrideOxygenSensor && m_bOxygenSensorPresent && m_pConfiguration->GetSensorCount() > 3) {
    // Compared before the replacement, while m_pOxygenSensor still holds the upload's values.
    // Equal coefficients leave the flag at 0 and the header then does not list them.
    m_bCoefficientsOverridden = SensorObjectsEqual(m_pOverrideOxygenSensor.get(), m_pOxygenSensor) ? 0 : 1;
    auto* replacement = new COxTWL_F_Sensor();
    CopySensorObject(replacement, m_pOverrideOxygenSensor.get());
    m_pConfiguration->ReplaceSensor(3, replacement);
    // Fetched again because slot 3 now holds a different object.
    m_pOxygenSensor = dynamic_cast<COxTWL_F_Sensor*>(m_pConfiguration->GetSensor(3));
  }
  // Built after the override is in place, so that the correction uses the coefficients that apply
  // to this conversion.
  if (result && m_bOxygenSensorPresent && m_bApplyHysteresis) {
    m_pHysteresis = std::make_unique<COxygenHysteresis>();
    m_bHysteresisInEffect = m_pHysteresis->FinalConstruct(m_pOxygenSensor, m_pConfiguration->GetScanInterval()) != 0;
    // Without the object ProcessSample passes the frequency on uncorrected, and the header line
    // reports "no".
    if (!m_bHysteresisInEffect) m_pHysteresis.reset();
  }
  // The blanks come last because the sample count and the spans are known only when every sample
  // has gone through ProcessSample.
  result = result && WriteOutputFileHeader() && DoConvert() && CnvFileHeader_FillBlanks();
  // The .xmlcon goes with the .cnv: without it the derive step cannot read
  // the data, so the .cnv is kept only when the .xmlcon was written.
  if (result && !Config2004::CCTDImportExport::WriteConFileXML(m_pConfiguration.get(), m_strConfigurationPath.c_str())) {
    LogErrorLine(tw::os::CrtFormat("CConvertPayloadCTD - failed to write the instrument configuration file %s.",
                        m_strConfigurationPath.c_str()));
    result = 0;
  }
  // Committing is the last step that can fail, so any earlier failure leaves the output to be
  // abandoned by Cleanup.
  if (result && !m_output.Commit()) {
    CDiagnostics::LogError(tw::os::CrtFormat("CConvertPayloadCTD - failed to write %s.", GetOutputPath().c_str()).c_str(),
                           GetLastError(), CDiagnostics::LOG_ERRORS);
    result = 0;
  }
  Cleanup();
  DisplayConvertMessage(0, result ? "" : kConversionFailedStatus);
  DisplayConvertMessage(2, "");
  return result;
}

int CConvertPayloadCTD::Initialize() {
  m_strDeviceType.clear();
  m_bOpeningTagSeen = 0;
  // A handle left from an earlier call is closed first, so that it does not leak.
  if (m_pInputFile) {
    std::fclose(m_pInputFile);
    m_pInputFile = nullptr;
  }
  m_pInputFile = std::fopen(GetInputPath().c_str(), "rb");
  if (!m_pInputFile) {
    m_bErrorFlag = 1;
    LogErrorLine(tw::os::CrtFormat("CConvertPayloadCTD::Initialize() - failed to open %s for reading.", GetInputPath().c_str()));
    return 0;
  }
  return 1;
}

// Hands the parser one byte at a time, with -1 as the end. Once end_InstrumentState clears
// m_bHeaderMode, the next call closes the file and reports the end; a real end of file takes the
// same path.
int CConvertPayloadCTD::Read() {
  if (!m_pInputFile) return -1;
  if (m_bHeaderMode) {
    const int c = std::fgetc(m_pInputFile);
    if (c != EOF) return c;
  }
  // The header ends with InstrumentState; the data after it is not XML the
  // parser should see.
  std::fclose(m_pInputFile);
  m_pInputFile = nullptr;
  return -1;
}

int CConvertPayloadCTD::ParseHeader() {
  // Must be set before the parse starts, or the first Read would close the file at once.
  m_bHeaderMode = 1;
  try {
    TWUtility::CQDParser::Parse(static_cast<CConvert*>(this), static_cast<TWUtility::CQDParserDataSource*>(this));
  } catch (TWUtility::CQDExceptionBase* exception) {
    // What the parse found decides below.
    exception->Delete();
  }
  // The callbacks' flags decide, not the way the parse ended, because Read cuts the document off
  // before its closing tags. The column list is filled only at the end of the calibration
  // coefficients, so an empty one means that they were not reached.
  if (m_pConfiguration && m_bHardwareDataSeen && !m_strDeviceType.empty() && m_bStatusDataSeen &&
      m_bUploadTimeParsed && !m_outputVariables.empty() && m_bSampleIntervalValid)
    return 1;
  // The chain names only the first thing missing, since a missing opening tag or section tends to
  // bring the later ones with it.
  if (!m_bOpeningTagSeen)
    LogFailureMessage("Opening tag <TWLDataUploadFile> not found");
  else if (m_outputVariables.empty())
    LogFailureMessage("Failed to parse <CalibrationCoefficients/>");
  else if (!m_bHardwareDataSeen)
    LogFailureMessage("Failed to parse <HardwareData/>");
  else if (m_strDeviceType.empty())
    LogFailureMessage("<HardwareData DeviceType = ''/>");
  else if (!m_bStatusDataSeen)
    LogFailureMessage("Failed to parse <StatusData/>");
  // These two are reported only when the status section was read; otherwise their absence would
  // just repeat the message above.
  if (m_bStatusDataSeen) {
    if (!m_bUploadTimeParsed) LogFailureMessage("Failed to parse <DateTime/>");
    if (!m_bSampleIntervalValid) LogFailureMessage("Failed to parse <SampleInterval/>");
  }
  return 0;
}

void CConvertPayloadCTD::start_TWLDataUploadFile(TWUtility::CXMLAttributeList&) {
  // Depth 1 accepts the tag only as the document's root.
  if (GetStackDepth() == 1) m_bOpeningTagSeen = 1;
}

// Attributes are taken by position: DeviceType has to be first and SerialNumber second. In another
// order the device type stays empty and ParseHeader refuses the upload, while a missing serial
// number is not checked there.
void CConvertPayloadCTD::start_HardwareData(TWUtility::CXMLAttributeList& attributes) {
  const TWUtility::CXMLAttribute* first = attributes.GetAt(0);
  if (first && first->GetName() == "DeviceType") m_strDeviceType = first->GetValue();
  const TWUtility::CXMLAttribute* second = attributes.GetAt(1);
  if (second && second->GetName() == "SerialNumber") m_strSerialNumber = second->GetValue();
}

void CConvertPayloadCTD::end_HardwareData() { m_bHardwareDataSeen = 1; }

void CConvertPayloadCTD::end_StatusData() { m_bStatusDataSeen = 1; }

void CConvertPayloadCTD::end_DateTime() {
  // Takes only the element at this depth under StatusData, so a DateTime elsewhere in the header
  // cannot replace the upload time.
  if (GetStackDepth() != 4 || !VerifyStackEntry("StatusData", 2)) return;
  std::string text = GetLastText();
  for (char& c : text)
    if (c == '-' || c == 'T' || c == ':') c = ' ';
  // All six fields must convert. The text 2012-03-04T05:06:07 has become 2012 03 04 05 06 07, and
  // %d reads a leading zero as decimal.
  m_bUploadTimeParsed = std::sscanf(text.c_str(), "%d %d %d %d %d %d", &m_nYear, &m_nMonth, &m_nDay, &m_nHour,
                                    &m_nMinute, &m_nSecond) == 6;
}

void CConvertPayloadCTD::end_SampleInterval() {
  if (GetStackDepth() != 4 || !VerifyStackEntry("ConfigurationData", 2)) return;
  // Text that is not a number gives 0 here; the configuration's own range check then decides
  // whether the interval is accepted.
  const int interval = std::atoi(GetLastText().c_str());
  if (m_pConfiguration->SetSampleInterval(interval))
    m_bSampleIntervalValid = 1;
  else
    LogErrorLine(tw::os::CrtFormat("ERROR: CConvertPayloadCTD - SampleInterval = %d is out of range.", interval));
}

// Opens a calibration section: the id kept here selects the sensor that the serial number, date
// and coefficient callbacks write to until end_Calibration.
void CConvertPayloadCTD::start_Calibration(TWUtility::CXMLAttributeList& attributes) {
  m_bInCalibration = 1;
  for (int i = 0; i < attributes.Size(); ++i) {
    const TWUtility::CXMLAttribute* attribute = attributes.GetAt(i);
    if (attribute->GetName() != "id") continue;
    m_strCalibrationID = attribute->GetValue();
    // A second oxygen section reuses the sensor that the first one made, so coefficients already
    // read are not lost.
    if (m_strCalibrationID != "Oxygen" || m_bOxygenSensorPresent) continue;
    m_pConfiguration->SetNumFreqAdd(1);
    // Oxygen's place is fixed at slot 3: the column table, the override and the .cnv header all
    // rely on that index.
    m_pConfiguration->ReplaceSensor(3, new COxTWL_F_Sensor());
    m_pOxygenSensor = dynamic_cast<COxTWL_F_Sensor*>(m_pConfiguration->GetSensor(3));
    m_bOxygenSensorPresent = m_pOxygenSensor ? 1 : 0;
    OutputDebugString(tw::os::CrtFormat("Sensor array size = %d\n", m_pConfiguration->GetSensorCount()).c_str());
  }
}

void CConvertPayloadCTD::end_Calibration() { m_bInCalibration = 0; }

// Builds the columns once the calibrations are read, when the sensor count shows whether oxygen is
// there. Three sensors give four columns and four give five, as a flag column closes each row.
void CConvertPayloadCTD::end_CalibrationCoefficients() {
  struct SColumnRow {
    int m_nCalcID;
    int m_nUnitID;
    const char* m_szDescription;
  };
  // The rows follow the sensor slots, so row, slot and column share one index.
  static const SColumnRow kSensorColumns[] = {
      {97, 6, "Frequency  0  temperature, primary"},
      {12, 58, "Frequency  1  conductivity, primary"},
      {95, 3, "Frequency  2  pressure"},
      {57, 23, "Extrnl Frequency  3  Oxygen, TWL, primary"},
  };
  m_outputVariables.clear();
  const int sensors = m_pConfiguration->GetSensorCount();
  for (int i = 0; i < sensors && i < 4; ++i) {
    SOutputColumn column;
    column.m_nCalcID = kSensorColumns[i].m_nCalcID;
    column.m_nUnitID = kSensorColumns[i].m_nUnitID;
    column.m_strDescription = kSensorColumns[i].m_szDescription;
    m_outputVariables.push_back(column);
  }
  // This column has no sensor and must stay last: ProcessSample reaches it with back() and sets it
  // to 0.
  SOutputColumn flag;
  flag.m_nCalcID = 20;
  flag.m_nUnitID = -1;
  m_outputVariables.push_back(flag);
  m_nQuan = static_cast<int>(m_outputVariables.size());
}

void CConvertPayloadCTD::end_InstrumentState() { m_bHeaderMode = 0; }

// Returns null outside a calibration section, for a section with another id, or when the upload
// has no such sensor. The callers use this to ignore a tag that is not theirs.
CSensor* CConvertPayloadCTD::CalibrationSensor(const char* id) const {
  if (!m_bInCalibration || m_strCalibrationID != id) return nullptr;
  if (m_strCalibrationID == "Temperature") return m_pTemperatureSensor;
  if (m_strCalibrationID == "Conductivity") return m_pConductivitySensor;
  if (m_strCalibrationID == "Pressure") return m_pPressureSensor;
  if (m_strCalibrationID == "Oxygen") return m_pOxygenSensor;
  return nullptr;
}

// Empty or unreadable text becomes 0 with no error, so a bad coefficient does not stop the
// conversion.
double CConvertPayloadCTD::LastTextToDouble() const {
  const std::string& text = GetLastText();
  return text.empty() ? 0.0 : std::atof(text.c_str());
}

void CConvertPayloadCTD::end_SerialNum() {
  if (!m_bInCalibration) return;
  // At most one id matches the open section, so only that sensor is set; a section with an unknown
  // id changes nothing.
  for (const char* id : {"Temperature", "Conductivity", "Pressure", "Oxygen"})
    if (CSensor* sensor = CalibrationSensor(id)) sensor->SetSerialNum(GetLastText().c_str());
}

void CConvertPayloadCTD::end_CalDate() {
  if (!m_bInCalibration) return;
  for (const char* id : {"Temperature", "Conductivity", "Pressure", "Oxygen"})
    if (CSensor* sensor = CalibrationSensor(id)) sensor->SetCalDate(GetLastText().c_str());
}

// One coefficient of the sensor the enclosing Calibration names.
#define PAYLOAD_COEFFICIENT(tag, id, sensorClass, member)                                        \
  void CConvertPayloadCTD::end_##tag() {                                                         \
    if (auto* sensor = dynamic_cast<sensorClass*>(CalibrationSensor(id))) sensor->member = LastTextToDouble(); \
  }
// The id keeps a tag from reaching another section's sensor, and the cast drops the value when the
// slot holds a different sensor class. SOC is the one tag whose member is spelled differently.
PAYLOAD_COEFFICIENT(A0, "Temperature", CTemperatureSensor, A0)
PAYLOAD_COEFFICIENT(A1, "Temperature", CTemperatureSensor, A1)
PAYLOAD_COEFFICIENT(A2, "Temperature", CTemperatureSensor, A2)
PAYLOAD_COEFFICIENT(A3, "Temperature", CTemperatureSensor, A3)
PAYLOAD_COEFFICIENT(G, "Conductivity", CConductivitySensor, G)
PAYLOAD_COEFFICIENT(H, "Conductivity", CConductivitySensor, H)
PAYLOAD_COEFFICIENT(I, "Conductivity", CConductivitySensor, I)
PAYLOAD_COEFFICIENT(J, "Conductivity", CConductivitySensor, J)
PAYLOAD_COEFFICIENT(TCOR, "Conductivity", CConductivitySensor, TCOR)
PAYLOAD_COEFFICIENT(PCOR, "Conductivity", CConductivitySensor, PCOR)
PAYLOAD_COEFFICIENT(WBOTC, "Conductivity", CConductivitySensor, WBOTC)
PAYLOAD_COEFFICIENT(PA0, "Pressure", CPressureStrainGaugeTC_Sensor, PA0)
PAYLOAD_COEFFICIENT(PA1, "Pressure", CPressureStrainGaugeTC_Sensor, PA1)
PAYLOAD_COEFFICIENT(PA2, "Pressure", CPressureStrainGaugeTC_Sensor, PA2)
PAYLOAD_COEFFICIENT(PTEMPA0, "Pressure", CPressureStrainGaugeTC_Sensor, PTEMPA0)
PAYLOAD_COEFFICIENT(PTEMPA1, "Pressure", CPressureStrainGaugeTC_Sensor, PTEMPA1)
PAYLOAD_COEFFICIENT(PTEMPA2, "Pressure", CPressureStrainGaugeTC_Sensor, PTEMPA2)
PAYLOAD_COEFFICIENT(PTCA0, "Pressure", CPressureStrainGaugeTC_Sensor, PTCA0)
PAYLOAD_COEFFICIENT(PTCA1, "Pressure", CPressureStrainGaugeTC_Sensor, PTCA1)
PAYLOAD_COEFFICIENT(PTCA2, "Pressure", CPressureStrainGaugeTC_Sensor, PTCA2)
PAYLOAD_COEFFICIENT(PTCB0, "Pressure", CPressureStrainGaugeTC_Sensor, PTCB0)
PAYLOAD_COEFFICIENT(PTCB1, "Pressure", CPressureStrainGaugeTC_Sensor, PTCB1)
PAYLOAD_COEFFICIENT(PTCB2, "Pressure", CPressureStrainGaugeTC_Sensor, PTCB2)
PAYLOAD_COEFFICIENT(POFFSET, "Pressure", CPressureStrainGaugeTC_Sensor, POFFSET)
PAYLOAD_COEFFICIENT(SOC, "Oxygen", COxTWL_F_Sensor, Soc)
PAYLOAD_COEFFICIENT(FOffset, "Oxygen", COxTWL_F_Sensor, FOffset)
PAYLOAD_COEFFICIENT(A, "Oxygen", COxTWL_F_Sensor, A)
PAYLOAD_COEFFICIENT(B, "Oxygen", COxTWL_F_Sensor, B)
PAYLOAD_COEFFICIENT(C, "Oxygen", COxTWL_F_Sensor, C)
PAYLOAD_COEFFICIENT(D1, "Oxygen", COxTWL_F_Sensor, D1)
PAYLOAD_COEFFICIENT(D2, "Oxygen", COxTWL_F_Sensor, D2)
PAYLOAD_COEFFICIENT(E, "Oxygen", COxTWL_F_Sensor, E)
PAYLOAD_COEFFICIENT(Tau20, "Oxygen", COxTWL_F_Sensor, Tau20)
PAYLOAD_COEFFICIENT(H1, "Oxygen", COxTWL_F_Sensor, H1)
PAYLOAD_COEFFICIENT(H2, "Oxygen", COxTWL_F_Sensor, H2)
PAYLOAD_COEFFICIENT(H3, "Oxygen", COxTWL_F_Sensor, H3)
#undef PAYLOAD_COEFFICIENT

void CConvertPayloadCTD::OnTagMisMatch(const std::string&, const std::string&) {}
// Left empty like the mismatch handler: ParseHeader judges the upload by what the callbacks
// collected.
void CConvertPayloadCTD::OnStackEmptyError(const std::string&) {}

// A short write sets a flag that stays set, so callers may write many lines and check once. With
// no output open the text is dropped and the flag is left alone.
void CConvertPayloadCTD::Write(const std::string& text) {
  if (m_output.Get() && std::fwrite(text.data(), 1, text.size(), m_output.Get()) != text.size()) m_bWriteFailed = true;
}

int CConvertPayloadCTD::WriteOutputFileHeader() {
  // Read closes the input when the header ends, so it is normally opened again here; a parse that
  // stopped early can leave it open, hence the test and the rewind below.
  if (!m_pInputFile) m_pInputFile = std::fopen(GetInputPath().c_str(), "rb");
  if (!m_pInputFile) {
    m_bErrorFlag = 1;
    LogErrorLine(tw::os::CrtFormat("CConvertPayloadCTD::WriteOutputFileHeader() - failed to open %s for reading.",
                        GetInputPath().c_str()));
    return 0;
  }
  // Opened only after the parse succeeded, so a refused upload creates no output.
  if (!m_output.Open(GetOutputPath())) {
    m_bErrorFlag = 1;
    LogErrorLine(tw::os::CrtFormat("CConvertPayloadCTD::WriteOutputFileHeader() - failed to open %s for writint.",
                        GetOutputPath().c_str()));
    return 0;
  }
  WriteLine(tw::os::CrtFormat("* Tarnwell %s  Data File:", m_strDeviceType.c_str()));
  WriteLine(tw::os::CrtFormat("* FileName = %s", GetOutputPath().c_str()));
  WriteLine(tw::os::CrtFormat("* Software version %s", kSoftwareVersion));
  WriteLine(tw::os::CrtFormat("* Temperature SN = %s", m_pConfiguration->GetSensor(0)->GetSerialNum()));
  WriteLine(tw::os::CrtFormat("* Conductivity SN = %s", m_pConfiguration->GetSensor(1)->GetSerialNum()));
  WriteLine(tw::os::CrtFormat("* System UpLoad Time = %s %02d %d %02d:%02d:%02d", TWUtility::GetMonthName(m_nMonth), m_nDay,
                   m_nYear, m_nHour, m_nMinute, m_nSecond));

  // The application data and the instrument's state, up to the raw data.
  std::rewind(m_pInputFile);
  bool copying = false;
  bool castLineSeen = false;
  std::string line;
  while (ReadLine(m_pInputFile, line)) {
    // Stops before the raw data, which is not text for the header.
    if (line.find("<InstrumentRawData>") != std::string::npos) break;
    // Only the first line that begins with "cast " gives the start time, even if it comes before
    // the copied part. With no such line the header has no start_time, but one that cannot be read
    // fails the conversion.
    if (!castLineSeen && line.compare(0, 5, "cast ") == 0) {
      castLineSeen = true;
      if (!ParseStartTime(line.c_str())) {
        std::string shown = line;
        StripTrailingSpace(shown);
        LogErrorLine(tw::os::CrtFormat("Failed to parse start time from cast header: '%s'.", shown.c_str()));
        return 0;
      }
    }
    if (line.find("<ApplicationData>") != std::string::npos) copying = true;
    if (!copying) continue;
    StripLineEnd(line);
    // A blank line is handled too: index 0 of an empty string reads as a null character, so it is
    // written as the prefix alone.
    WriteLine(line[0] == '*' ? line : "* " + line);
  }

  const std::string placeholder(kPlaceholderLength, ' ');
  WriteLine(tw::os::CrtFormat("# nquan = %d", m_nQuan));
  // Taken just before the blank line is written, so that CnvFileHeader_FillBlanks can come back
  // and write the count over it.
  m_nvaluesPosition = std::ftell(m_output.Get());
  if (m_nvaluesPosition < 0) {
    CDiagnostics::LogError("fgetpos failed in writing the .cnv file header. Unitize cannot continue.", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
    return 0;
  }
  WriteLine(placeholder);
  WriteLine("# units = specified");
  for (int i = 0; i < m_nQuan; ++i) {
    const SOutputColumn& column = m_outputVariables[static_cast<std::size_t>(i)];
    std::string longName;
    // An unknown calculation leaves the long name empty and is not an error, whereas a missing
    // variable name below is.
    if (std::unique_ptr<CCalc> calc{CreateCalcObject(column.m_nCalcID)}) {
      calc->SetUnitID(column.m_nUnitID);
      longName = calc->FullName();
    }
    VARIABLE variable{};
    variable.calcID = column.m_nCalcID;
    variable.unitID = column.m_nUnitID;
    variable.ordinal = 0;
    if (!GetVariableNameFromID(&variable)) {
      LogErrorLine(tw::os::CrtFormat("GetVariableNameFromID failed, id = %d, units = %d, ordinal = %d.", column.m_nCalcID,
                          column.m_nUnitID, 0));
      return 0;
    }
    // The flag column shows this text in place of a name. One of the two leading spaces is cut and
    // the format adds its own, so with five columns the line ends in ":  0.000e+00".
    if (column.m_nCalcID == 20) longName = std::string("  0.000e+00").substr(1);
    WriteLine(tw::os::CrtFormat("# name %d = %s: %s", i, variable.name, longName.c_str()));
  }
  for (SOutputColumn& column : m_outputVariables) {
    // Each column keeps the place of its own blank line, because its span is known only after the
    // last sample.
    column.m_spanPosition = std::ftell(m_output.Get());
    if (column.m_spanPosition < 0) {
      CDiagnostics::LogError("fgetpos failed - unitize cannot continue.", GetLastError(), CDiagnostics::LOG_ERRORS);
      return 0;
    }
    WriteLine(placeholder);
  }
  WriteLine(tw::os::CrtFormat("# interval = seconds: %d", m_pConfiguration->GetSampleInterval()));
  // Goes through Write because ParseStartTime already put the line end into the text.
  if (!m_strStartTimeLine.empty()) Write(m_strStartTimeLine);
  WriteLine("# bad_flag = -9.990e-29");
  // Sensor and column share the index. The flag column has no sensor line, and the second limit
  // keeps the index inside the column list.
  for (int i = 0; i < m_pConfiguration->GetSensorCount() && i < m_nQuan; ++i) {
    const CSensor* sensor = m_pConfiguration->GetSensor(i);
    WriteLine(tw::os::CrtFormat("# sensor %d = %s, %s, %s", i, m_outputVariables[static_cast<std::size_t>(i)].m_strDescription.c_str(),
                     sensor->GetSerialNum(), sensor->GetCalDate()));
  }
  if (m_bCoefficientsOverridden && !WriteOxygenCoefficientsOverrideToHeader()) return 0;

  char date[128] = {};
  const std::time_t now = tw::os::CurrentTime();
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(date, sizeof date, "%b %d %Y %H:%M:%S", &local);
  WriteLine(tw::os::CrtFormat("# unitize_date = %s, PortalkV2 version %s", date, kSoftwareVersion));
  WriteLine(tw::os::CrtFormat("# unitize_in = %s", GetInputPath().c_str()));
  WriteLine("# unitize_skipover = 0");
  if (m_bOxygenSensorPresent)
    WriteLine(tw::os::CrtFormat("# unitize_ox_hysteresis_correction = %s", m_bHysteresisInEffect ? "yes" : "no"));
  WriteLine("# file_type = ascii");
  WriteLine("*END*");
  // Flushing brings out a write error still hidden in the buffer before any sample is decoded.
  if (std::fflush(m_output.Get()) != 0) m_bWriteFailed = true;
  if (m_bWriteFailed) {
    CDiagnostics::LogError(tw::os::CrtFormat("CConvertPayloadCTD - failed to write %s.", GetOutputPath().c_str()).c_str(),
                           GetLastError(), CDiagnostics::LOG_ERRORS);
    return 0;
  }
  return 1;
}

int CConvertPayloadCTD::ParseStartTime(const char* line) {
  int cast = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
  char month[64] = {};
  if (std::strlen(line) < 5) return 0;
  // Skips "cast " and needs all seven fields: "cast 1 04 Mar 2012 05:06:07" gives "# start_time =
  // Mar 04 2012 05:06:07". The width 63 leaves room for the null in the month's 64 bytes.
  if (std::sscanf(line + 5, "%d %d %63s %d %d:%d:%d", &cast, &day, month, &year, &hour, &minute, &second) != 7)
    return 0;
  // Only a three-letter month is accepted, the form that the start_time line uses.
  if (std::strlen(month) != 3) return 0;
  m_strStartTimeLine =
      tw::os::CrtFormat("# start_time = %s %02d %04d %02d:%02d:%02d\r\n", month, day, year, hour, minute, second);
  return 1;
}

int CConvertPayloadCTD::WriteOxygenCoefficientsOverrideToHeader() {
  char path[MAX_PATH] = {};
  const char* folder = GetTempFolder();
  // A unique number of 0 makes this call create the file as well as name it, so every path after
  // it has to delete the file.
  if (!folder || !GetTempFileName(folder, "OX_", 0, path)) {
    // A header without the coefficients the data was converted with would
    // pass for the upload's own: the conversion fails instead.
    CDiagnostics::LogError(
        "CConvertPayloadCTD - no temporary file for the override oxygen coefficients; the conversion cannot write them "
        "to the header.",
        GetLastError(), CDiagnostics::LOG_ERRORS);
    return 0;
  }
  // By now m_pOxygenSensor is the override put into slot 3, so the exported values are the ones
  // used for the data.
  const bool exported = Config2004::CSensorImportExport::ExportSensor(m_pOxygenSensor, path) != 0;
  std::FILE* file = exported ? std::fopen(path, "rb") : nullptr;
  if (!file) {
    DeleteFile(path);
    LogErrorLine("CConvertPayloadCTD - failed to export the override oxygen coefficients.");
    return 0;
  }
  std::string line;
  while (ReadLine(file, line)) {
    // Trailing space and line ends go first, so a line of spaces counts as empty and is left out.
    StripTrailingSpace(line);
    if (!line.empty()) WriteLine("# " + line);
  }
  std::fclose(file);
  DeleteFile(path);
  return 1;
}

int CConvertPayloadCTD::DoConvert() {
  // 12 bytes of three floats, and 3 of oxygen count when the sensor is there.
  const int sampleLength = m_bOxygenSensorPresent ? 15 : 12;
  if (!DecodeUploadData(sampleLength, false)) return 0;
  if (m_bWriteFailed) {
    CDiagnostics::LogError(tw::os::CrtFormat("CConvertPayloadCTD - failed to write %s.", GetOutputPath().c_str()).c_str(),
                           GetLastError(), CDiagnostics::LOG_ERRORS);
    return 0;
  }
  return 1;
}

// Turns one stored sample into a .cnv line and widens each column's span; returning 0 reports a
// failed format or write.
int CConvertPayloadCTD::ProcessSample(const unsigned char* sample) {
  m_outputVariables[0].m_dValue = LittleEndianFloat(sample);
  m_outputVariables[1].m_dValue = LittleEndianFloat(sample + 4);
  m_outputVariables[2].m_dValue = LittleEndianFloat(sample + 8);
  // Five columns mean four sensors and the flag, so index 3 is oxygen and not the flag.
  if (m_bOxygenSensorPresent && m_outputVariables.size() == 5) {
    // The count has its most significant byte first, unlike the floats before it.
    const uint32_t count = static_cast<uint32_t>(sample[12]) << 16 | static_cast<uint32_t>(sample[13]) << 8 | sample[14];
    // The factor is 1/256: the bytes 01 00 00 give a count of 65536 and a frequency of 256.
    double frequency = count * 0.00390625;
    // The correction takes the pressure from column 2, so the floats must be decoded before this
    // point.
    if (m_pHysteresis) frequency = m_pHysteresis->doHysteresis(m_outputVariables[2].m_dValue, frequency);
    m_outputVariables[3].m_dValue = frequency;
  }
  m_outputVariables.back().m_dValue = 0;
  // Counted before formatting, so the error message below numbers samples from 1.
  ++m_nValues;
  m_strLine.clear();
  for (SOutputColumn& column : m_outputVariables) {
    // Two separate tests, since one value, such as the first, may set both ends of the span. A
    // value that is not a number fails both and leaves the span unchanged.
    if (column.m_dValue < column.m_dMinimum) column.m_dMinimum = column.m_dValue;
    if (column.m_dValue > column.m_dMaximum) column.m_dMaximum = column.m_dValue;
    std::string text;
    if (!FormatValue(column.m_nCalcID, column.m_nUnitID, column.m_dValue, 16, text)) {
      LogFailureMessage(tw::os::CrtFormat("Sample %d: a value of %g could not be formatted", m_nValues, column.m_dValue).c_str());
      return 0;
    }
    m_strLine += text;
  }
  WriteLine(m_strLine);
  return m_bWriteFailed ? 0 : 1;
}

// Writes over the start of a blank line without moving what follows. Shorter text leaves the
// remaining spaces in place; longer text is refused, as it would run into the next header line.
int CConvertPayloadCTD::Overwrite(long position, const std::string& text) {
  if (static_cast<int>(text.size()) > kPlaceholderLength) {
    LogErrorLine(tw::os::CrtFormat("CConvertPayloadCTD - the header line '%s' is longer than its %d characters.", text.c_str(),
                        kPlaceholderLength));
    return 0;
  }
  if (std::fseek(m_output.Get(), position, SEEK_SET) != 0) {
    CDiagnostics::LogError("Failed to set file position.", GetLastError(), CDiagnostics::LOG_ERRORS);
    return 0;
  }
  Write(text);
  return m_bWriteFailed ? 0 : 1;
}

int CConvertPayloadCTD::CnvFileHeader_FillBlanks() {
  if (!Overwrite(m_nvaluesPosition, tw::os::CrtFormat("# nvalues = %d", m_nValues))) return 0;
  for (std::size_t i = 0; i < m_outputVariables.size(); ++i) {
    const SOutputColumn& column = m_outputVariables[i];
    std::string minimum;
    std::string maximum;
    // The single & evaluates both calls, so both texts are filled even if the first fails.
    const bool formatted = FormatValue(column.m_nCalcID, column.m_nUnitID, column.m_dMinimum, 32, minimum) &
                           FormatValue(column.m_nCalcID, column.m_nUnitID, column.m_dMaximum, 32, maximum);
    if (!formatted) {
      LogErrorLine("Failed to format span.");
      return 0;
    }
    if (!Overwrite(column.m_spanPosition,
                   tw::os::CrtFormat("# span %d = %s,%s", static_cast<int>(i), minimum.c_str(), maximum.c_str())))
      return 0;
  }
  // The flush brings out a late write error while the conversion can still fail, before the
  // configuration file is written and the output committed.
  if (std::fseek(m_output.Get(), 0, SEEK_END) != 0 || std::fflush(m_output.Get()) != 0) m_bWriteFailed = true;
  return m_bWriteFailed ? 0 : 1;
}

// Can run more than once, as it does when the destructor follows a finished conversion. It also
// drops an output that was not committed.
void CConvertPayloadCTD::Cleanup() {
  // Released before the configuration, since it was built from that configuration's oxygen sensor.
  m_pHysteresis.reset();
  if (m_pInputFile) {
    std::fclose(m_pInputFile);
    m_pInputFile = nullptr;
  }
  m_output.Abandon();
  m_outputVariables.clear();
  m_pOxygenSensor = nullptr;
  // These point into the configuration, so they are cleared with it and cannot be left dangling.
  m_pTemperatureSensor = m_pConductivitySensor = m_pPressureSensor = nullptr;
  m_pConfiguration.reset();
  m_pOverrideOxygenSensor.reset();
}

// Reads the header only and writes no output. The caller owns the returned sensor. Null means that
// the file did not open, that it has no oxygen section, or that any part ParseHeader requires is
// missing, even one unrelated to oxygen.
COxTWL_F_Sensor* CConvertPayloadCTD::ParseOxygenCoefficients(const char* path) {
  auto converter = std::make_unique<CConvertPayloadCTD>();
  converter->SetInputPath(path ? path : "");
  if (!converter->Initialize() || !converter->ParseHeader() || !converter->m_bOxygenSensorPresent) return nullptr;
  auto* sensor = new COxTWL_F_Sensor();
  // A copy is needed because the converter and its configuration are destroyed on return.
  CopySensorObject(sensor, converter->m_pOxygenSensor);
  return sensor;
}

}  // namespace TWTerminal
