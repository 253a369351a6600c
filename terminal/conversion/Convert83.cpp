/*
 * Turns one upload into engineering units in three stages run by ParseAndConvert. Initialize opens
 * the file, ParseHeader lets the XML parser pull characters through Read until the data element
 * starts, and DoConvert has the samples decoded and passed to ProcessSample. The tag handlers fill
 * m_pConfiguration, which the later stages read and Cleanup frees. ProcessSample writes .asc lines
 * and temporary .cnv rows while it gathers the count and the spans, and WriteOutputs finishes the
 * files. The stages must run in this order, since each uses what the one before has set up.
 */
#include "terminal/conversion/Convert83.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/calc/Calc.h"
#include "platform/calc/CalcTypes.h"
#include "platform/calc/VariableTable.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/SystemError.h"
#include "platform/utility/Paths.h"
#include "platform/utility/QDParser.h"
#include "terminal/conversion/ConvertText.h"
#include "terminal/link/TempFolder.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWTerminal {

using TWUtility::CDiagnostics;

namespace {

// The header lines whose values were once written over blanks keep that width.
constexpr std::size_t kPaddedLineLength = 41;

// A shorter line is filled with blanks to 41 characters before CR LF, and a longer one is kept
// whole. "# nvalues = 250" has 15 characters and gets 26 blanks.
std::string Padded(std::string line) {
  if (line.size() < kPaddedLineLength) line.resize(kPaddedLineLength, ' ');
  return line + "\r\n";
}

// Builds the value from the last byte down to the first, so the bytes 10 27 00 (hex) give
// 0x002710, which is 10000. The result holds at most four bytes.
uint32_t LittleEndian(const unsigned char* p, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}

// Falls back to the whole path when no file name can be extracted, so the status line still names
// something.
std::string FileNameOf(const std::string& path) {
  std::string name;
  return ExtractFileName(path, name, 1) ? name : path;
}

// Returns the position after the text, or null when the text does not fit before last. A null
// position is passed on, so a chain of calls can be checked once at its end. No terminating zero
// is written.
char* PutText(char* first, char* last, const char* text) {
  const std::size_t length = std::strlen(text);
  if (!first || static_cast<std::size_t>(last - first) < length) return nullptr;
  return std::copy_n(text, length, first);
}

// A negative value is refused, because the cast to unsigned would turn -1 into 4294967295.
char* PutNumber(char* first, char* last, int value, int width) {
  return value >= 0 ? tw::os::PutZeroPadded(first, last, static_cast<unsigned>(value), width) : nullptr;
}

// One line of the .asc: "%8.4lf, [%8.4lf, ]%02d %s %04d, %02d:%02d:%02d" and CR LF.
// Returns its length, or -1 when it does not fit.
int AscLine(char* line, char* last, const SSample83& s, bool pressure, const SRecorderDateTime& t) {
  // A temperature of 21.5 on 5 March 2024 at 07:08:09 gives " 21.5000, 05 Mar 2024, 07:08:09" and
  // CR LF, 33 characters. A pressure of the same width adds 10.
  char* p = tw::os::PutFixed(line, last, s.temperature, 8, 4);
  if (pressure) p = tw::os::PutFixed(PutText(p, last, ", "), last, s.pressure, 8, 4);
  p = PutNumber(PutText(p, last, ", "), last, t.day, 2);
  p = PutText(PutText(PutText(p, last, " "), last, MonthAbbreviation(t.month)), last, " ");
  p = PutNumber(p, last, t.year, 4);
  p = PutNumber(PutText(p, last, ", "), last, t.hour, 2);
  p = PutNumber(PutText(p, last, ":"), last, t.minute, 2);
  p = PutNumber(PutText(p, last, ":"), last, t.second, 2);
  p = PutText(p, last, "\r\n");
  return p ? static_cast<int>(p - line) : -1;
}

}  // namespace

CConvert83::CConvert83(const CConvert83DlgParams& params) : m_params(params) {}

// Cleanup must come first, as it closes the rows file that is then deleted. The path is empty when
// no temporary file was created.
CConvert83::~CConvert83() {
  Cleanup();
  if (!m_strCnvRowsPath.empty()) std::remove(m_strCnvRowsPath.c_str());
}

// The request takes effect at the next test of m_bStop: between the stages of ParseAndConvert, at
// the next character in Read or at the next sample in ProcessSample. Both members are atomic, so
// another thread may call this.
void CConvert83::Stop() {
  m_bStop = 1;
  m_nErrorFlag = 2;
}

void CConvert83::Fail(const std::string& message) {
  m_nErrorFlag = 1;
  CDiagnostics::Log(message.c_str(), CDiagnostics::LOG_ERRORS);
}

int CConvert83::ConvertToASC(const char* path) {
  CConvert83DlgParams params;
  // The stored settings are loaded before the assignments below, so that these override the stored
  // output choices and paths.
  params.GetFromIniFile();
  params.MakeASCfile = 1;
  params.MakeCNVfile = 0;
  params.XMLpath = path ? path : "";
  params.CNVpath = ConstructOutputPathFromInputPath(params.XMLpath.c_str(), ".cnv", "").GetString();
  params.ASCpath = ConstructOutputPathFromInputPath(params.XMLpath.c_str(), ".asc", "").GetString();
  CConvert83 converter(params);
  converter.SetInputPath(params.XMLpath.c_str());
  converter.SetOutputPath(params.ASCpath.c_str());
  return converter.ParseAndConvert();
}

uint32_t CConvert83::ThreadFunction() { return ConvertAndDeleteThis(); }

// Feeds the parser one character at a time. When the header mode ends, a stop is requested or the
// file runs out, it closes the input and returns -1, which ends the parse. Later calls find
// m_pInput null and return -1 again.
int CConvert83::Read() {
  if (m_bHeaderMode && m_pInput && !m_bStop) {
    const int c = std::fgetc(m_pInput);
    if (c != EOF) return c;
  }
  if (m_pInput) {
    std::fclose(m_pInput);
    m_pInput = nullptr;
  }
  return -1;
}

int CConvert83::ParseAndConvert() {
  // The flag is 1 outside a run, from construction and again after Cleanup. Without this line Read
  // would deliver nothing and ProcessSample would refuse the first sample.
  m_bStop = 0;
  SetInputPath(m_params.XMLpath.c_str());
  // One path is set for the status text, so when both files are made the message names the .asc.
  SetOutputPath((m_params.MakeASCfile ? m_params.ASCpath : m_params.CNVpath).c_str());
  DisplayConvertMessage(0, "");
  DisplayConvertMessage(2, Format("Converting to %s", FileNameOf(GetOutputPath()).c_str()).c_str());
  // The chain ends at the first stage that fails or at a stop between two stages. Cleanup below
  // runs either way; after a success the outputs have already been written by WriteOutputs.
  const int result = Initialize() && !m_bStop && ParseHeader() && !m_bStop && DoConvert();
  Cleanup();
  DisplayConvertMessage(0, result ? "" : kConversionFailedStatus);
  DisplayConvertMessage(2, "");
  return result ? 1 : 0;
}

// Chooses the .cnv columns in file order: temperature, pressure or depth if there is a sensor,
// time, flag. That makes four columns with a sensor and three without. PressureInstalled comes
// from the parameters because Initialize calls this before the header is parsed.
void CConvert83::SetupCNV_Parameters() {
  m_columns.clear();
  // The maximum starts at the lowest float and the minimum at the highest, so the first sample
  // replaces both.
  auto add = [this](int calc, int unit, double (CConvert83::*value)(const SSample83&)) {
    m_columns.push_back(SParameter83{-FLT_MAX, FLT_MAX, calc, unit, value});
  };
  add(81, 6, &CConvert83::OutputTemperature);
  if (m_params.PressureInstalled && !m_params.OutputDepth) add(64, 3, &CConvert83::OutputPressure);
  if (m_params.PressureInstalled && m_params.OutputDepth) add(17, 31, &CConvert83::OutputDepth);
  add(84, 27, &CConvert83::OutputTime);
  // The flag column has no value function and must stay last, because ProcessSample appends its
  // fixed text after the loop over the columns.
  add(20, -1, nullptr);
}

int CConvert83::Initialize() {
  if (m_params.MakeCNVfile) SetupCNV_Parameters();
  m_bOpeningTagSeen = 0;
  m_strDeviceType.clear();
  // The tag handlers write through this pointer without a test, so it must exist before the parse
  // starts. Cleanup frees it, hence a new one for each run.
  m_pConfiguration = std::make_unique<SInstrumentConfiguration83>();
  if (m_pInput) {
    std::fclose(m_pInput);
    m_pInput = nullptr;
  }
  m_pInput = std::fopen(m_params.XMLpath.c_str(), "rb");
  if (!m_pInput) {
    Fail(Format("CConvert83::Initialize() - failed to open '%s' for reading.", m_params.XMLpath.c_str()));
    return 0;
  }
  return 1;
}

// Collects the header and decides whether it is complete. All the required elements have to come
// before TWLDataUpload, since the parser gets no characters after that tag.
int CConvert83::ParseHeader() {
  m_bHeaderMode = 1;
  try {
    TWUtility::CQDParser::Parse(this, this);
  } catch (TWUtility::CQDExceptionBase* exception) {
    // What is missing is reported by the checks below.
    exception->Delete();
  }
  const SInstrumentConfiguration83& c = *m_pConfiguration;
  // A SampleLength of 0 counts as missing; atoi also gives 0 for text that is not a number.
  if (c.SampleLength != 0 && m_bHardwareDataSeen && !m_strDeviceType.empty() && m_bStatusDataSeen &&
      c.SampleIntervalRead)
    return ValidateSampleLength();
  // Tested from the outermost element inwards, so the log names the first thing missing and not
  // what follows from it.
  const char* reason = !m_bOpeningTagSeen       ? "Opening tag TWLDataUploadFile not found."
                       : !m_bHardwareDataSeen   ? "Failed to parse <HardwareData/>"
                       : m_strDeviceType.empty() ? "<HardwareData DeviceType = ''/>"
                       : !m_bStatusDataSeen     ? "Failed to parse <StatusData/>"
                       : c.SampleLength == 0    ? "Failed to parse <SampleLength> in <MemorySummary> in <StatusData>"
                                                : nullptr;
  if (reason) LogFailureMessage(reason);
  m_nErrorFlag = 1;
  return 0;
}

// The length must match the layout that ProcessSample reads: 4 bytes of time and 3 of temperature
// make 7, and 3 of pressure plus 2 of pressure temperature make 12. A shorter sample would be read
// past its end.
int CConvert83::ValidateSampleLength() {
  const SInstrumentConfiguration83& c = *m_pConfiguration;
  if (c.SampleLength == (c.PressureInstalled ? 12 : 7)) return 1;
  Fail(Format("Error: SampleLength = %d, PressureInstalled = %s. Convert83 cannot continue.", c.SampleLength,
              c.PressureInstalled ? "yes" : "no"));
  return 0;
}

void CConvert83::start_TWLDataUploadFile(TWUtility::CXMLAttributeList&) { m_bOpeningTagSeen = 1; }

// The attributes are taken by position: DeviceType has to be the first and SerialNumber the
// second. In another order the strings stay unset, and an empty device type makes ParseHeader
// fail.
void CConvert83::start_HardwareData(TWUtility::CXMLAttributeList& attributes) {
  const TWUtility::CXMLAttribute* first = attributes.GetAt(0);
  if (first && first->GetName() == "DeviceType") m_strDeviceType = first->GetValue();
  const TWUtility::CXMLAttribute* second = attributes.GetAt(1);
  if (second && second->GetName() == "SerialNumber") m_strSerialNumber = second->GetValue();
}

// The parent and grandparent are checked, so a SampleLength element elsewhere in the upload does
// not change the value.
void CConvert83::end_SampleLength() {
  if (VerifyStackEntry("MemorySummary", 2) && VerifyStackEntry("StatusData", 3))
    m_pConfiguration->SampleLength = std::atoi(GetLastText().c_str());
}

// The separate flag tells a missing interval from one of 0, which atof also returns for unreadable
// text.
void CConvert83::end_SampleInterval() {
  m_pConfiguration->SampleInterval = std::atof(GetLastText().c_str());
  m_pConfiguration->SampleIntervalRead = true;
}

void CConvert83::end_PressureInstalled() { m_pConfiguration->PressureInstalled = StartsWithNoCase(GetLastText(), "yes"); }

// Marks the end of the header: with m_bHeaderMode at 0 the next Read closes the file and ends the
// parse. The start address is looked up by name and stays 0 if the attribute is absent.
void CConvert83::start_TWLDataUpload(TWUtility::CXMLAttributeList& attributes) {
  for (int i = 0; i < attributes.Size(); ++i)
    if (attributes.GetAt(i)->GetName() == "startAddr") {
      m_nStartAddress = std::atoll(attributes.GetAt(i)->GetValue().c_str());
      m_bStartAddressPresent = 1;
    }
  // The data itself never goes through the parser.
  m_bHeaderMode = 0;
}

// Defines the end handler of one coefficient tag, which stores the element's text as a double. The
// tag must also stand in the header's CONVERT83_COEFFICIENT list, which declares the handler. Text
// that is not a number gives 0.
#define CONVERT83_SET(tag, field) \
  void CConvert83::end_##tag() { m_pConfiguration->field = std::atof(GetLastText().c_str()); }
CONVERT83_SET(A0, temperature.a0)
CONVERT83_SET(A1, temperature.a1)
CONVERT83_SET(A2, temperature.a2)
CONVERT83_SET(A3, temperature.a3)
CONVERT83_SET(PTEMPA0, pressure.ptempa0)
CONVERT83_SET(PTEMPA1, pressure.ptempa1)
CONVERT83_SET(PTEMPA2, pressure.ptempa2)
CONVERT83_SET(PTCA0, pressure.ptca0)
CONVERT83_SET(PTCA1, pressure.ptca1)
CONVERT83_SET(PTCA2, pressure.ptca2)
CONVERT83_SET(PTCB0, pressure.ptcb0)
CONVERT83_SET(PTCB1, pressure.ptcb1)
CONVERT83_SET(PTCB2, pressure.ptcb2)
CONVERT83_SET(PA0, pressure.pa0)
CONVERT83_SET(PA1, pressure.pa1)
CONVERT83_SET(PA2, pressure.pa2)
CONVERT83_SET(POFFSET, pressure.pOffset)
#undef CONVERT83_SET

void CConvert83::SaveUserHeaderInsert() {
  // Reads the upload a second time, line by line and through its own handle, as m_pInput has
  // already been read past the header. A failure here costs the user's lines but not the
  // conversion.
  m_userHeader.clear();
  std::FILE* input = std::fopen(m_params.XMLpath.c_str(), "rb");
  if (!input) {
    CDiagnostics::Log(Format("Failed to open %s for reading. SaveUserHeaderInsert() cannot continue.",
                             m_params.XMLpath.c_str())
                          .c_str(),
                      CDiagnostics::LOG_ERRORS);
    CDiagnostics::Log("WARNING: Failed to parse out user header insert - converted file will not contain this "
                      "information.",
                      CDiagnostics::LOG_WARNINGS);
    return;
  }
  // fgets takes at most 259 characters at a time, so a longer line arrives in pieces, and a later
  // piece is kept only if it starts with "** " itself.
  char piece[260];
  bool inside = false;
  while (std::fgets(piece, sizeof piece, input)) {
    std::string line = piece;
    // Stopping at <InstrumentRawData> keeps an upload without a user header from being read
    // through all its samples.
    if (line.find("<InstrumentRawData>") != std::string::npos || line.find("</UserHeaderInsert>") != std::string::npos)
      break;
    if (line.find("<UserHeaderInsert>") != std::string::npos) {
      inside = true;
      continue;
    }
    // Kept lines lose their trailing blanks and line end, because UserHeaderLines adds CR LF
    // itself.
    if (!inside || !StartsWithNoCase(line, "** ")) continue;
    while (!line.empty() && std::strchr(" \t\r\n", line.back())) line.pop_back();
    if (!line.empty()) m_userHeader.push_back(line);
  }
  std::fclose(input);
}

std::string CConvert83::UserHeaderLines() const {
  std::string lines;
  for (const std::string& line : m_userHeader) lines += line + "\r\n";
  return lines;
}

int CConvert83::DoConvert() {
  ResetSample();
  // Zero also marks the first sample for ProcessSample, so it has to be set before decoding
  // starts.
  m_nValues = 0;
  SaveUserHeaderInsert();
  if (m_params.MakeCNVfile) {
    // Made again when gone since the last conversion (a cleaned temporary folder).
    const char* folder = InitializeTempFolder() ? GetTempFolder() : nullptr;
    std::optional<std::string> temp = folder ? tw::os::CreateTempFile(folder, "CNV") : std::nullopt;
    if (temp) {
      // Remembered for the destructor, which deletes the file.
      m_strCnvRowsPath = *temp;
      m_pCnvRows = OpenRowsFile(m_strCnvRowsPath, m_rowsBuffer);
    }
    if (!m_pCnvRows) {
      // Taken before anything is logged, since later calls may change the last error.
      const DWORD error = GetLastError();
      m_nErrorFlag = 1;
      CDiagnostics::LogError("GetTempFileName failed in CConvert83::DoConvert().", error, CDiagnostics::LOG_ERRORS);
      return 0;
    }
  }
  const int sampleLength = m_pConfiguration->SampleLength;
  const int skip = BytesToSkipForStartAddress(m_nStartAddress, sampleLength);
  if (skip > 0)
    CDiagnostics::Log(Format("WARNING: Starting address in data file is %lld.  Sample length is %d. %d bytes will "
                             "be omitted from .hex file.",
                             m_nStartAddress, sampleLength, skip)
                          .c_str(),
                      CDiagnostics::LOG_WARNINGS);
  if (!DecodeUploadData(sampleLength, true)) {
    m_nErrorFlag = 1;
    return 0;
  }
  if (m_nValues == 0) {
    // Nothing to convert is no conversion: neither file is written.
    LogFailureMessage("The upload holds no samples");
    m_nErrorFlag = 1;
    return 0;
  }
  return WriteOutputs();
}

// Handles one raw sample: splits it into counts, converts them and appends to the requested
// outputs. It returns 0 on a stop or a failed write.
int CConvert83::ProcessSample(const unsigned char* sample) {
  const bool pressure = m_pConfiguration->PressureInstalled;
  SSample83 s;
  s.time = LittleEndian(sample, 4);
  s.temperatureCount = static_cast<int>(LittleEndian(sample + 4, 3));
  if (pressure) {
    s.pressureCount = static_cast<int>(LittleEndian(sample + 7, 3));
    // This count has its high byte first, unlike the fields before it: 12 34 (hex) gives 0x1234,
    // which is 4660.
    s.pressureTemperatureCount = (sample[10] << 8) | sample[11];
  }
  // The .asc is opened here and not earlier because its header prints the time of the first
  // sample. The time must also be set before OutputTime is called for the row below.
  if (m_nValues == 0) {
    m_nFirstSampleTime = s.time;
    if (m_params.MakeASCfile) {
      if (!m_asc.Open(m_params.ASCpath) || !WriteAll(m_asc.Get(), AscFileHeader())) {
        // When the file is open, it was the header that could not be written. The state and the
        // error are read before Abandon closes the file.
        const DWORD error = m_asc.IsOpen() ? tw::os::SetPathError(m_params.ASCpath) : GetLastError();
        m_asc.Abandon();
        m_nErrorFlag = 1;
        CDiagnostics::LogError(Format("Failed to open '%s' for writing.", m_params.ASCpath.c_str()).c_str(), error,
                               CDiagnostics::LOG_ERRORS);
        return 0;
      }
    }
  }
  if (m_bStop) return 0;
  s.temperature = ThermistorTemperature(s.temperatureCount, m_pConfiguration->temperature);
  if (pressure) s.pressure = StrainGaugePressure(s.pressureCount, s.pressureTemperatureCount, m_pConfiguration->pressure);
  if (m_params.MakeASCfile) {
    // The line is put together by hand, not by printf: the .asc of a long
    // deployment has millions of them. Its text is printf's
    // "%8.4lf, [%8.4lf, ]%02d %s %04d, %02d:%02d:%02d" with CR LF.
    const SRecorderDateTime t = RecorderDateTime(s.time);
    char line[160];
    const int length = AscLine(line, line + sizeof line, s, pressure, t);
    const std::size_t size = static_cast<std::size_t>(length);
    // The negative length is tested first, so the huge size that the cast makes of -1 never
    // reaches fwrite.
    if (length < 0 || std::fwrite(line, 1, size, m_asc.Get()) != size) {
      const DWORD error = tw::os::SetPathError(m_params.ASCpath);
      m_nErrorFlag = 1;
      CDiagnostics::LogError(Format("Failed to write '%s'.", m_params.ASCpath.c_str()).c_str(), error,
                             CDiagnostics::LOG_ERRORS);
      return 0;
    }
  }
  if (m_params.MakeCNVfile) {
    std::string& row = m_strRow;  // kept, so that its memory serves every row
    row.clear();
    for (SParameter83& column : m_columns) {
      if (!column.value) {
        // The limits start at the ends of the float range, so taking them against 0 gives the flag
        // column a span of 0 to 0.
        column.minimum = std::fmin(column.minimum, 0);
        column.maximum = std::fmax(column.maximum, 0);
        continue;
      }
      const double v = (this->*column.value)(s);
      // The spans for the header grow here: 12.5, 11.9 and 13.2 leave a minimum of 11.9 and a
      // maximum of 13.2. A NaN fails both comparisons and changes neither.
      if (v > column.maximum) column.maximum = v;
      if (v < column.minimum) column.minimum = v;
      if (!AppendCnvColumn(row, column.calcId, column.unitId, v)) {
        Fail("GetFormatStr failed in CConvert83.");
        return 0;
      }
    }
    row += " 0.0000e+00\r\n";
    if (!WriteAll(m_pCnvRows, row)) {
      Fail(Format("Failed to write temp file %s.", m_strCnvRowsPath.c_str()));
      return 0;
    }
  }
  // Counted after the writes have succeeded, so nvalues in the header agrees with the rows.
  ++m_nValues;
  return 1;
}

double CConvert83::OutputTime(const SSample83& s) {
  return SecondsToJulianDays(s.time, m_nFirstSampleTime, m_params.ResetJulianDays != 0);
}

// Needs the final count and spans and the configuration, so it must be called after the last
// sample and before Cleanup.
std::string CConvert83::CnvFileHeader() {
  std::string header = Format("* Tarnwell %s Data File:\r\n", m_strDeviceType.c_str());
  header += Format("* SerialNumber: %s\r\n", m_strSerialNumber.c_str());
  header += Format("* FirmwareVersion: %s\r\n", m_strFirmwareVersion.c_str());
  header += Format("* PressureInstalled: %s\r\n", m_pConfiguration->PressureInstalled ? "yes" : "no");
  header += UserHeaderLines();
  header += Format("# nquan = %d\r\n", static_cast<int>(m_columns.size()));
  header += Padded(Format("# nvalues = %d", m_nValues));
  header += "# units = specified\r\n";
  // The index in "name" and "span" is the column's position in the rows, and both loops follow
  // m_columns, as ProcessSample does. The flag column is numbered too.
  for (std::size_t i = 0; i < m_columns.size(); ++i) {
    const SParameter83& column = m_columns[i];
    VARIABLE variable{};
    variable.calcID = column.calcId;
    variable.unitID = column.unitId;
    GetVariableNameFromID(&variable);
    std::string fullName;
    if (std::unique_ptr<CCalc> calc{CreateCalcObject(column.calcId)}) {
      calc->SetUnitID(column.unitId);
      calc->SetOrdinal(0);
      fullName = calc->FullName();
    }
    // Depth, column id 17, depends on the latitude, so its name line records it: 47.5 is added as
    // ", lat = 47.5".
    const std::string latitude = column.calcId == 17 ? Format(", lat = %g", m_params.Latitude) : "";
    header += Format("# name %d = %s: %s%s\r\n", static_cast<int>(i), variable.name, fullName.c_str(), latitude.c_str());
  }
  for (std::size_t i = 0; i < m_columns.size(); ++i) {
    const SParameter83& column = m_columns[i];
    char minimum[80] = {}, maximum[80] = {};
    GetFormatStr(column.calcId, column.unitId, column.minimum, minimum, sizeof minimum);
    GetFormatStr(column.calcId, column.unitId, column.maximum, maximum, sizeof maximum);
    header += Padded(Format("# span %d = %s,%s", static_cast<int>(i), minimum, maximum));
  }
  header += Format("# interval = seconds: %f\r\n", static_cast<float>(m_pConfiguration->SampleInterval));
  const SRecorderDateTime t = RecorderDateTime(m_nFirstSampleTime);
  header += Format("# start_time = %s %02d %4d %02d:%02d:%02d\r\n", MonthAbbreviation(t.month), t.day, t.year, t.hour,
                   t.minute, t.second);
  header += "# bad_flag = -9.990e-29\r\n";
  char now[64];
  const std::time_t clock = std::time(nullptr);
  // localtime_r fills a local structure, so a conversion on a worker thread does not share
  // localtime's static one.
  std::tm local{};
  localtime_r(&clock, &local);
  std::strftime(now, sizeof now, "%b %d %Y %H:%M:%S", &local);
  header += Format("# unitize_date = %s, PortalkV2 version %s\r\n", now, kConverterVersion);
  header += Format("# unitize_in = %s\r\n", m_params.XMLpath.c_str());
  header += "# file_type = ascii\r\n*END*\r\n";
  return header;
}

// Written when the first sample arrives, so it can hold the start time but neither a sample count
// nor spans.
std::string CConvert83::AscFileHeader() {
  std::string header = Format("* Tarnwell %s Data File:\r\n", m_strDeviceType.c_str());
  header += Format("* Converted from '%s'\r\n", m_params.XMLpath.c_str());
  header += Format("* Software Version %s, %s\r\n", kConverterVersion, "PortalkV2");
  header += Format("* SerialNumber: %s\r\n", m_strSerialNumber.c_str());
  header += Format("* FirmwareVersion: %s\r\n", m_strFirmwareVersion.c_str());
  header += Format("* PressureInstalled: %s\r\n", m_pConfiguration->PressureInstalled ? "yes" : "no");
  header += UserHeaderLines();
  header += "*END*\r\n";
  const SRecorderDateTime t = RecorderDateTime(m_nFirstSampleTime);
  header += Format("start time =  %02d %s %04d  %02d:%02d:%02d\r\n", t.day, MonthAbbreviation(t.month), t.year, t.hour,
                   t.minute, t.second);
  header += Format("sample interval = %lf seconds\r\n", m_pConfiguration->SampleInterval);
  header += Format("start sample number = %d\r\n\r\n", m_pConfiguration->StartSampleNumber);
  return header;
}

// The .cnv comes first: if it fails, the .asc is still uncommitted and Cleanup abandons it.
int CConvert83::WriteOutputs() {
  if (m_params.MakeCNVfile) {
    // The rows stream changes from writing to reading, which needs the flush and the reposition. A
    // failed flush, as on a full disk, stops here before the .cnv is begun.
    const bool written = std::fflush(m_pCnvRows) == 0 && std::fseek(m_pCnvRows, 0, SEEK_SET) == 0 &&
                         WriteCnvFromRows(m_params.CNVpath, CnvFileHeader(), m_pCnvRows);
    if (!written) {
      const DWORD error = GetLastError();
      m_nErrorFlag = 1;
      CDiagnostics::LogError(Format("Failed to open '%s' for writing.", m_params.CNVpath.c_str()).c_str(), error,
                             CDiagnostics::LOG_ERRORS);
      return 0;
    }
  }
  if (m_params.MakeASCfile && !m_asc.Commit()) {
    const DWORD error = GetLastError();
    m_nErrorFlag = 1;
    CDiagnostics::LogError(Format("Failed to write '%s'.", m_params.ASCpath.c_str()).c_str(), error,
                           CDiagnostics::LOG_ERRORS);
    return 0;
  }
  return 1;
}

// Runs at the end of ParseAndConvert and again in the destructor. The handles are set to null
// after closing, so the second call does not close them twice.
void CConvert83::Cleanup() {
  m_bStop = 1;
  m_pConfiguration.reset();
  if (m_pInput) {
    std::fclose(m_pInput);
    m_pInput = nullptr;
  }
  if (m_pCnvRows) {
    std::fclose(m_pCnvRows);
    m_pCnvRows = nullptr;
  }
  // An .asc not committed by now is incomplete.
  m_asc.Abandon();
}

}  // namespace TWTerminal
