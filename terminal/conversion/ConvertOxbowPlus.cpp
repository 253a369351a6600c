/*
 * Converts an uploaded XML data file to a .hex file. The parser pulls characters through Read()
 * and calls the start_ and end_ handlers, which collect the configuration, device type and serial
 * numbers until the data element begins. The output header is then written from the reopened
 * input, the field offsets are worked out from the configuration, and samples become lines of
 * hexadecimal digits. Convert() runs these steps in order and cleans up whatever the outcome.
 */
#include "terminal/conversion/ConvertOxbowPlus.h"

#include <cstdlib>
#include <ctime>

#include "platform/os/DebugOutput.h"
#include "platform/utility/DateTime.h"
#include "platform/utility/Paths.h"
#include "platform/utility/QDParser.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWTerminal {

using TWUtility::CDiagnostics;

namespace {

std::string FileNameOf(const std::string& path) {
  std::string name;
  return ExtractFileName(path, name, 1) ? name : path;
}

// A stored field (least significant byte first) as two upper-case digits a
// byte, most significant first.
char* PutField(char* out, const unsigned char* field, int bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  // Counts down because the last stored byte is the most significant: bytes 34 12 become the text
  // 1234. The result is the next free position; no terminating zero is written.
  for (int i = bytes - 1; i >= 0; --i) {
    *out++ = kDigits[field[i] >> 4];
    *out++ = kDigits[field[i] & 15];
  }
  return out;
}

// The gas-tension device's temperature in tenths: the stored value times
// ten in 24 bits, stored order.
void GtdTemperatureTimesTen(const unsigned char* stored, unsigned char* out) {
  // The product is cut to 24 bits, so stored values up to 1677721 fit. For example 66 08 00 is
  // 2150; ten times that is 21500 or 0x53FC, kept as FC 53 00 and printed by PutField() as 0053FC.
  const uint32_t value = (stored[0] | (stored[1] << 8) | (stored[2] << 16)) * 10u;
  out[0] = static_cast<unsigned char>(value & 0xFF);
  out[1] = static_cast<unsigned char>((value >> 8) & 0xFF);
  out[2] = static_cast<unsigned char>((value >> 16) & 0xFF);
}

}  // namespace

void SInstrumentConfiguration69::DebugDump() const {
  OutputDebugString(Format("doTwl82: %d\ndoOptode: %d\ndoGtd1: %d\ndoGtd2: %d\ndoWETLABS: %d\ndoTWL98: %d\n"
                           "doVolt: %d %d %d %d %d %d\nptype: %d\nsampleLength: %d\nstoreTime: %d\n",
                           doTwl82, doOptode, doGtd1, doGtd2, doWETLABS, doTWL98, doVolt[0], doVolt[1], doVolt[2],
                           doVolt[3], doVolt[4], doVolt[5], ptype, sampleLength, storeTime)
                        .c_str());
}

CConvertOxbowPlus::~CConvertOxbowPlus() { Cleanup(); }

// Sets flags only: Read() sees m_bStop at its next call, and Convert() tests it between steps.
// Failures set the error flag to 1 instead of 2.
void CConvertOxbowPlus::Stop() {
  m_bStop = 1;
  m_nErrorFlag = 2;
}

void CConvertOxbowPlus::Fail(const std::string& message) {
  m_nErrorFlag = 1;
  CDiagnostics::Log(message.c_str(), CDiagnostics::LOG_ERRORS);
}

// Feeds the parser one character at a time. End of file, a stop request and a closed gate look
// alike to it: the input is closed and -1 returned, and further calls give -1 until the file is
// opened again.
int CConvertOxbowPlus::Read() {
  if (m_bReadingGate == 1 && m_pInput && !m_bStop) {
    const int c = std::fgetc(m_pInput);
    if (c != EOF) return c;
  }
  if (m_pInput) {
    std::fclose(m_pInput);
    m_pInput = nullptr;
  }
  return -1;
}

uint32_t CConvertOxbowPlus::ThreadFunction() { return ConvertAndDeleteThis(); }

int CConvertOxbowPlus::ParseAndConvert() { return Convert({"* Software version %s", nullptr}); }

int CConvertOxbowPlusSuccinctHeader::ParseAndConvert() {
  return Convert({"* Software version %s TW_Terminal.dll", [](const std::string& line, bool inApplicationData) {
                    // An asterisk counts only in the first column, while cast and hdr may follow
                    // spaces or tabs but must be lower case. Outside the application data "  cast
                    // 3" is accepted and "  mode 1" is not.
                    if (line.rfind('*', 0) == 0 || inApplicationData) return true;
                    const std::size_t first = line.find_first_not_of(" \t");
                    // A blank line gives npos, with which substr() would throw, so it is treated
                    // as empty text.
                    const std::string rest = first == std::string::npos ? std::string() : line.substr(first);
                    return rest.rfind("cast", 0) == 0 || rest.rfind("hdr", 0) == 0;
                  }});
}

int CConvertOxbowPlus::Convert(const SHeaderStyle& style) {
  // Cleanup() leaves the flag at 1, and a second run could not read anything unless it were
  // cleared here.
  m_bStop = 0;
  DisplayConvertMessage(0, "");
  DisplayConvertMessage(2, Format("Converting %s to %s", FileNameOf(GetInputPath()).c_str(),
                                  FileNameOf(GetOutputPath()).c_str())
                               .c_str());
  // The chain ends at the first step that fails, or at a stop request seen between two steps;
  // either gives 0. Cleanup() follows in both cases.
  const int result = Initialize() && !m_bStop && ParseHeader() && !m_bStop && WriteOutputFileHeader(style) &&
                     !m_bStop && DoConvert();
  Cleanup();
  DisplayConvertMessage(0, result ? "" : kConversionFailedStatus);
  DisplayConvertMessage(2, "");
  return result ? 1 : 0;
}

int CConvertOxbowPlus::Initialize() {
  m_bRootOpened = 0;
  m_strDeviceType.clear();
  // A new configuration for each run keeps the sensor flags of an earlier upload out of this one's
  // layout.
  m_pConfiguration = std::make_unique<SInstrumentConfiguration69>();
  if (m_pInput) {
    std::fclose(m_pInput);
    m_pInput = nullptr;
  }
  m_pInput = std::fopen(GetInputPath().c_str(), "rb");
  if (!m_pInput) {
    Fail(Format("CConvertOxbowPlus::Initialize() - failed to open %s for reading.", GetInputPath().c_str()));
    return 0;
  }
  return 1;
}

// Success is judged by what the handlers collected, not by how the parse ended. A sample length of
// 0 and a pressure type of 255 stand for values that were not found.
int CConvertOxbowPlus::ParseHeader() {
  m_bReadingGate = 1;
  try {
    TWUtility::CQDParser::Parse(this, this);
  } catch (TWUtility::CQDExceptionBase* exception) {
    // What is missing is reported by the checks below.
    exception->Delete();
  }
  m_pConfiguration->DebugDump();
  const SInstrumentConfiguration69& c = *m_pConfiguration;
  if (c.sampleLength != 0 && c.ptype != 255 && m_bHardwareDataClosed && !m_strDeviceType.empty() &&
      m_bStatusDataClosed)
    return 1;
  // Tested from the root inwards, so that a missing root is reported and not the gaps that follow
  // from it. The last text needs no test of its own: with the others ruled out, only a zero sample
  // length is left.
  const char* reason = !m_bRootOpened            ? "Opening tag <TWLDataUploadFile> not found"
                       : !m_bHardwareDataClosed  ? "Failed to parse <HardwareData/>"
                       : m_strDeviceType.empty() ? "<HardwareData DeviceType = ''/>"
                       : c.ptype == 255          ? "Pressure sensor type not found"
                       : !m_bStatusDataClosed    ? "Failed to parse <StatusData/>"
                                                 : "Failed to parse <SampleLength> in <MemorySummary> in <StatusData>";
  LogFailureMessage(reason);
  m_nErrorFlag = 1;
  return 0;
}

void CConvertOxbowPlus::start_TWLDataUploadFile(TWUtility::CXMLAttributeList&) { m_bRootOpened = 1; }

// Attributes are taken by position: DeviceType counts only as the first and SerialNumber only as
// the second.
void CConvertOxbowPlus::start_HardwareData(TWUtility::CXMLAttributeList& attributes) {
  const TWUtility::CXMLAttribute* first = attributes.GetAt(0);
  if (first && first->GetName() == "DeviceType") m_strDeviceType = first->GetValue();
  const TWUtility::CXMLAttribute* second = attributes.GetAt(1);
  if (second && second->GetName() == "SerialNumber") m_strSerialNumber = second->GetValue();
}

void CConvertOxbowPlus::start_Sensor(TWUtility::CXMLAttributeList& attributes) {
  for (int i = 0; i < attributes.Size(); ++i)
    if (attributes.GetAt(i)->GetName() == "id") m_strCurrentSensorId = attributes.GetAt(i)->GetValue();
}

// Called for a SerialNumber wherever it closes, so the enclosing elements are checked from the
// inside out. The id kept by start_Sensor() then tells whose number it is.
void CConvertOxbowPlus::end_SerialNumber() {
  if (!VerifyStackEntry("Sensor", 2) || !VerifyStackEntry("InternalSensors", 3) ||
      !VerifyStackEntry("HardwareData", 4))
    return;
  if (m_strCurrentSensorId == "Main Temperature") m_strTemperatureSN = ShortSerialNumber(GetLastText());
  if (m_strCurrentSensorId == "Main Conductivity") m_strConductivitySN = ShortSerialNumber(GetLastText());
}

// Types 1 and 3 bring a pressure and a pressure temperature field, 2 the pressure alone and 0
// neither. Empty text leaves ptype unchanged, so ParseHeader() can still report it as not found.
void CConvertOxbowPlus::end_type() {
  if (!VerifyStackEntry("Sensor", 2) || !VerifyStackEntry("InternalSensors", 3) ||
      !VerifyStackEntry("HardwareData", 4) || m_strCurrentSensorId != "Main Pressure" || GetLastText().empty())
    return;
  const std::string& text = GetLastText();
  unsigned char& ptype = m_pConfiguration->ptype;
  if (text == "strain-0") {
    ptype = 1;
  } else if (text == "quartz-0") {
    ptype = 2;
  } else if (text == "quartzTC-0") {
    ptype = 3;
  } else if (text == "none") {
    ptype = 0;
  } else {
    // With 0 and not 255 the conversion goes on without pressure fields, where ParseHeader() would
    // otherwise refuse the upload.
    ptype = 0;
    CDiagnostics::Log(Format("ERROR: Invalid pressure sensor type: %s. CConvertOxbowPlus will assume no pressure "
                             "sensor is present.",
                             text.c_str())
                          .c_str(),
                      CDiagnostics::LOG_ERRORS);
  }
}

// Text that is no number gives 0 from atoi(), which ParseHeader() treats as missing.
void CConvertOxbowPlus::end_SampleLength() {
  if (VerifyStackEntry("MemorySummary", 2) && VerifyStackEntry("StatusData", 3))
    m_pConfiguration->sampleLength = std::atoi(GetLastText().c_str());
}

// The element's presence is enough, whatever its text: the layout then has no 4-byte time.
void CConvertOxbowPlus::end_ProfileMode() {
  if (VerifyStackEntry("ConfigurationData", 2)) m_pConfiguration->storeTime = 0;
}

bool CConvertOxbowPlus::TextSaysYes() const { return StartsWithNoCase(GetLastText(), "yes"); }

void CConvertOxbowPlus::end_TWL82() { m_pConfiguration->doTwl82 = TextSaysYes(); }
void CConvertOxbowPlus::end_OPTODE() { m_pConfiguration->doOptode = TextSaysYes(); }
void CConvertOxbowPlus::end_GTD() { m_pConfiguration->doGtd1 = TextSaysYes(); }
void CConvertOxbowPlus::end_WETLABS() { m_pConfiguration->doWETLABS = TextSaysYes(); }
void CConvertOxbowPlus::end_TWL98() { m_pConfiguration->doTWL98 = TextSaysYes(); }
void CConvertOxbowPlus::SetVolt(int channel) { m_pConfiguration->doVolt[channel] = TextSaysYes(); }

// Touches neither flag unless the text says yes, so a "no" here does not undo what end_GTD()
// recorded.
void CConvertOxbowPlus::end_DualGTD() {
  if (TextSaysYes()) m_pConfiguration->doGtd1 = m_pConfiguration->doGtd2 = 1;
}

void CConvertOxbowPlus::start_UserHeaderInsert(TWUtility::CXMLAttributeList&) {
  OutputDebugString("CConvertOxbowPlus: <UserHeaderInsert>\n");
}

void CConvertOxbowPlus::end_UserHeaderInsert() {
  OutputDebugString(Format("CConvertOxbowPlus: </UserHeaderInsert> %s\n", GetLastText().c_str()).c_str());
}

// Clearing the gate makes the next Read() close the input and report its end, which finishes the
// parse.
void CConvertOxbowPlus::start_TWLDataUpload(TWUtility::CXMLAttributeList& attributes) {
  for (int i = 0; i < attributes.Size(); ++i)
    if (attributes.GetAt(i)->GetName() == "startAddr") m_nStartAddress = std::atoll(attributes.GetAt(i)->GetValue().c_str());
  m_bStartAddressRead = 1;
  // The data itself never goes through the parser.
  m_bReadingGate = 0;
}

int CConvertOxbowPlus::WriteOutputFileHeader(const SHeaderStyle& style) {
  // Read() closes the input when the gate shuts, so the header lines are read from a newly opened
  // file.
  if (!m_pInput) m_pInput = std::fopen(GetInputPath().c_str(), "rb");
  if (!m_pInput) {
    Fail(Format("CConvertOxbowPlus::WriteOutputFileHeader() - failed to open %s for reading.", GetInputPath().c_str()));
    return 0;
  }
  std::string header = Format("* Tarnwell %s  Data File:\r\n", m_strDeviceType.c_str());
  header += Format("* FileName = %s\r\n", GetOutputPath().c_str());
  header += Format(style.softwareLine, kConverterVersion) + "\r\n";
  header += Format("* Temperature SN = %s\r\n", m_strTemperatureSN.c_str());
  header += Format("* Conductivity SN = %s\r\n", m_strConductivitySN.c_str());
  header += SystemUploadTimeLine(std::time(nullptr)) + "\r\n";
  AppendUploadHeaderLines(m_pInput, header, style.filter);
  header += "*END*\r\n";
  std::fclose(m_pInput);
  m_pInput = nullptr;
  const bool opened = m_output.Open(GetOutputPath());
  if (!opened || !WriteAll(m_output.Get(), header)) {
    // The error code is fetched before Abandon() and the logging, whose own system calls could
    // replace it.
    const DWORD error = opened ? tw::os::SetPathError(GetOutputPath()) : GetLastError();
    m_output.Abandon();
    m_nErrorFlag = 1;
    CDiagnostics::LogError(Format(opened ? "CConvertOxbowPlus::WriteOutputFileHeader() - failed to write %s."
                                         : "CConvertOxbowPlus::WriteOutputFileHeader() - failed to open %s for writint.",
                                  GetOutputPath().c_str())
                               .c_str(),
                           error, CDiagnostics::LOG_ERRORS);
    return 0;
  }
  return 1;
}

// Lays out the fields in stored order and returns their total size. An absent field gets 0, which
// is also the temperature's offset, so presence must be tested by the configuration. With ptype 1,
// two voltages, the time and nothing else, pressure is at 6, its temperature at 9, the voltages at
// 11 and the time at 15, 19 bytes in all.
int CConvertOxbowPlus::InitializeSampleIndices() {
  const SInstrumentConfiguration69& c = *m_pConfiguration;
  m_nTemperature = 0;
  m_nConductivity = 3;
  int at = 6;
  auto place = [&at](bool present, int bytes) {
    if (!present) return 0;
    const int offset = at;
    at += bytes;
    return offset;
  };
  m_nPressure = place(c.ptype >= 1 && c.ptype <= 3, 3);
  m_nPressureTemperature = place(c.ptype == 1 || c.ptype == 3, 2);
  m_nTwl82 = place(c.doTwl82, 3);
  m_nOptode = place(c.doOptode, 3);
  // The second device also reserves the first one's 7 bytes; ProcessSample() uses the same
  // condition, and the two must stay in step.
  m_nGtd1 = place(c.doGtd1 || c.doGtd2, 7);
  m_nGtd2 = place(c.doGtd2, 7);
  m_nWetlabs = place(c.doWETLABS, 6);
  m_nTwl98 = place(c.doTWL98, 6);
  m_nVolt0 = at;
  for (unsigned char volt : c.doVolt) at += volt ? 2 : 0;
  if (m_nVolt0 == at) m_nVolt0 = 0;
  m_nTime = place(c.storeTime, 4);
  m_nLayoutBytes = at;
  return at;
}

int CConvertOxbowPlus::DoConvert() {
  if (!m_pConfiguration) {
    Fail("CConvertOxbowPlus::DoConvert - null pointer.");
    return 0;
  }
  const int sampleLength = m_pConfiguration->sampleLength;
  const int skip = BytesToSkipForStartAddress(m_nStartAddress, sampleLength);
  if (skip > 0)
    CDiagnostics::Log(Format("WARNING: Starting address in data file is %lld.  Sample length is %d. %d bytes will "
                             "be omitted from .hex file.",
                             m_nStartAddress, sampleLength, skip)
                          .c_str(),
                      CDiagnostics::LOG_WARNINGS);
  // The fields are read at their offsets: a layout longer than a sample
  // would read bytes of the next one.
  if (InitializeSampleIndices() > sampleLength) {
    LogFailureMessage(Format("The sensors of the configuration take %d bytes, more than the sample length %d",
                             m_nLayoutBytes, sampleLength)
                          .c_str());
    m_nErrorFlag = 1;
    return 0;
  }
  if (!DecodeUploadData(sampleLength, true)) {
    m_nErrorFlag = 1;
    return 0;
  }
  // Committing comes last: a return before this leaves the output uncommitted, and Cleanup() then
  // abandons it.
  if (!m_output.Commit()) {
    const DWORD error = GetLastError();
    m_nErrorFlag = 1;
    CDiagnostics::LogError(Format("CConvertOxbowPlus::DoConvert - failed to write %s.", GetOutputPath().c_str()).c_str(),
                           error, CDiagnostics::LOG_ERRORS);
    return 0;
  }
  return 1;
}

// Writes one sample as one line. The order differs from the stored one: voltages lie behind the
// TWL98 bytes in the sample but are written straight after the pressure fields, hence the fetching
// by offset.
int CConvertOxbowPlus::ProcessSample(const unsigned char* sample) {
  const SInstrumentConfiguration69& c = *m_pConfiguration;
  // Most stored bytes take two characters, but the second gas-tension block turns 7 bytes into 20.
  // Four per byte covers that, provided the sample is no longer than kMaxSampleLength; the 8 leave
  // room for the line end.
  char line[4 * kMaxSampleLength + 8];
  char* out = line;
  out = PutField(out, sample + m_nTemperature, 3);
  out = PutField(out, sample + m_nConductivity, 3);
  if (c.ptype >= 1 && c.ptype <= 3) out = PutField(out, sample + m_nPressure, 3);
  if (c.ptype == 1 || c.ptype == 3) out = PutField(out, sample + m_nPressureTemperature, 2);
  int volt = m_nVolt0;
  // Channels that are off take no space in the sample: with only 0 and 3 on, channel 3 lies 2
  // bytes after m_nVolt0.
  for (unsigned char present : c.doVolt)
    if (present) {
      out = PutField(out, sample + volt, 2);
      volt += 2;
    }
  if (c.doTwl82) out = PutField(out, sample + m_nTwl82, 3);
  if (c.doOptode) out = PutField(out, sample + m_nOptode, 3);
  unsigned char tenths[3];
  if (c.doGtd1 || c.doGtd2) {
    out = PutField(out, sample + m_nGtd1, 4);
    GtdTemperatureTimesTen(sample + m_nGtd1 + 4, tenths);
    out = PutField(out, tenths, 3);
  }
  if (c.doGtd2) {
    out = PutField(out, sample + m_nGtd2, 4);
    out = PutField(out, sample + m_nGtd2 + 4, 3);
    GtdTemperatureTimesTen(sample + m_nGtd2 + 4, tenths);
    out = PutField(out, tenths, 3);
  }
  // Each value is reversed by itself; a single PutField() over the 6 bytes would also reverse the
  // order of the values.
  if (c.doWETLABS)
    for (int k = 0; k < 3; ++k) out = PutField(out, sample + m_nWetlabs + 2 * k, 2);
  if (c.doTWL98)
    for (int k = 0; k < 2; ++k) out = PutField(out, sample + m_nTwl98 + 3 * k, 3);
  if (c.storeTime) out = PutField(out, sample + m_nTime, 4);
  *out++ = '\r';
  *out++ = '\n';
  const std::size_t size = static_cast<std::size_t>(out - line);
  if (std::fwrite(line, 1, size, m_output.Get()) != size) {
    const DWORD error = tw::os::SetPathError(GetOutputPath());
    m_nErrorFlag = 1;
    CDiagnostics::LogError(Format("CConvertOxbowPlus::ProcessSample - failed to write %s.", GetOutputPath().c_str()).c_str(),
                           error, CDiagnostics::LOG_ERRORS);
    return 0;
  }
  return 1;
}

// Can be repeated, as the destructor does after Convert(). The handlers and ProcessSample()
// dereference the configuration, so they must not run between this and the next Initialize().
void CConvertOxbowPlus::Cleanup() {
  m_bStop = 1;
  m_pConfiguration.reset();
  if (m_pInput) {
    std::fclose(m_pInput);
    m_pInput = nullptr;
  }
  // A .hex not committed by now is incomplete.
  m_output.Abandon();
}

}  // namespace TWTerminal
