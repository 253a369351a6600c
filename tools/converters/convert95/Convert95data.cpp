/*
 * Reads an XML upload from a pressure instrument, joins the hex digits of its data blocks into
 * pages and writes the samples in them to two tab-separated text files, one for pressure and one
 * for the reference oscillator. BeginDataConversion opens the files and starts a thread, on which
 * the parser takes its characters from this object's Read and hands the tags back to startElement
 * and endElement. These call the handlers in the tag map, so InitializeTagMap has to run first.
 * The calibration coefficients must come before the raw data, whose digits pass from OnStart_Data
 * through AddDigit to DecodePage and WriteSample. A failure clears m_bContinue, which makes Read
 * report the end of the input, and Cleanup then keeps or drops both outputs.
 */
#include "tools/converters/convert95/Convert95data.h"

#include <cmath>
#include <limits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <system_error>

#include "platform/config/CTD.h"
#include "platform/os/Clock.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Messages.h"
#include "platform/os/SystemError.h"
#include "platform/utility/DateTime.h"
#include "platform/utility/QDParser.h"
#include "platform/utility/QDParserException.h"
#include "platform/utility/XMLTagLookupMap.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace PT95 {

namespace {

using TWUtility::CDiagnostics;
using TagMap = TWUtility::CXMLTagLookupMap<CConvert95data>;

// Built before the first conversion and only read while they run.
std::unique_ptr<TagMap> g_tagMap;

// A page header with a larger number ends that page with END_NO_MORE_DATA, while a later sample
// with one merely ends the samples taken from its page.
constexpr uint32_t kMaxSampleNumber = 10000000;


std::string Trim(const std::string& name) {
  const std::size_t first = name.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  return name.substr(first, name.find_last_not_of(" \t\r\n") - first + 1);
}

// Put together byte by byte, lowest byte first, so the result depends neither on the byte order of
// the machine nor on the alignment of p. The bytes 01 02 00 00 give 513.
uint32_t U32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The packed fields take 2, 4, 2, 4 and 2 bytes, so p must have 14 readable bytes. Copying the
// struct whole would go wrong wherever the compiler pads it.
SSample95 ReadSample(const unsigned char* p) {
  SSample95 s;
  s.m_nThermistor = U16(p);
  s.m_nHFP = U32(p + 2);
  s.m_nLFP = U16(p + 6);
  s.m_nHFPT = U32(p + 8);
  s.m_nLFPT = U16(p + 12);
  return s;
}

bool IsValid(uint32_t number, const SSample95& s) { return number <= kMaxSampleNumber && s.m_nThermistor != 0; }
// The two pressure counts tell the kinds apart: both non-zero is a pressure sample, both zero a
// reference sample. With just one of them zero the sample is neither, and DecodePage treats it as
// invalid.
bool IsPressureSample(uint32_t number, const SSample95& s) {
  return IsValid(number, s) && s.m_nHFP != 0 && s.m_nLFP != 0;
}
bool IsReferenceSample(uint32_t number, const SSample95& s) {
  return IsValid(number, s) && s.m_nHFP == 0 && s.m_nLFP == 0;
}

// A cubic in the raw thermistor count, not in degrees. FRA0 is its constant term and also serves
// elsewhere as the nominal frequency.
double ReferenceFrequency(uint16_t thermistor, const CConfigurationData& c) {
  const double x = thermistor;
  const float* k = c.m_values;
  return k[CConfigurationData::FRA0] + k[CConfigurationData::FRA1] * x + k[CConfigurationData::FRA2] * x * x +
         k[CConfigurationData::FRA3] * x * x * x;
}

// A value kept as a 32-bit count of 1e-5 units. One beyond that range (a
// frequency of a damaged sample) is kept as INT32_MIN, the processor's own
// result for such a conversion, instead of an undefined one.
int32_t Stored(double value) {
  const double scaled = value * 100000;
  // Written as a negated range test so that NaN, which fails every comparison, also ends up here.
  // The cast truncates toward zero, so the limits lie one unit outside the int32_t range.
  if (!(scaled > -2147483649.0 && scaled < 2147483648.0)) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(scaled);
}

// The order must match the COLUMN_ indexes and the order in which WritePressureSample appends its
// values, or the headings stand over the wrong figures.
const char* const kColumnNames[kColumnCount] = {"SampleNum",   "Seconds since Y2K", "Time",   "PressurePSI",
                                                "PressureDBAR", "PTemp",             "PCBTemp"};
constexpr char kRawHeader[] = "SampleNum\tTime\tThermistor\tHFPCount\tLFPCount\tHFPTCount\tLFPTCount\r\n";
constexpr char kReferenceHeader[] =
    "SampleNum\tSeconds since Y2K\tTime\tThermistor\tPCBTemp\trefCalcFreq\trefCalcFreqError\r\n";

}  // namespace

// A coefficient counts as present once its element has been seen, even an empty one, which
// TakeCoefficient stores as 0.
bool CConfigurationData::IsComplete() const {
  for (bool present : m_present)
    if (!present) return false;
  return true;
}

// Turns the two pairs of counts into frequencies, with the reference frequency at the sample's own
// thermistor reading as the time base, and puts them through the calibration polynomials. With f =
// 1000000, m_nLFP = 100 and m_nHFP = 640000, fp is 1000000 * 256 * 100 / 640000 = 40000. The
// caller must have checked m_nHFP for zero, as IsPressureSample does.
SEngineeringValues PressureSampleToEngineering(const SSample95& sample, const CConfigurationData& c) {
  using D = CConfigurationData;
  const float* k = c.m_values;
  const double f = ReferenceFrequency(sample.m_nThermistor, c);
  const double ft = f * 1024.0 * sample.m_nLFPT / sample.m_nHFPT;
  const double fp = f * 256.0 * sample.m_nLFP / sample.m_nHFP;
  // 1e6 / ft is the period of the temperature signal, and u is its distance from the calibration's
  // PU0. The temperature and the pressure terms t0 and cc are all polynomials in u.
  const double u = 1e6 / ft - k[D::PU0];
  const double t = k[D::PY1] * u + k[D::PY2] * u * u;
  const double t0 = (k[D::PT1] + k[D::PT2] * u + k[D::PT3] * u * u + k[D::PT4] * u * u * u) * 1e-6;
  // The factor 1e-6 in t0 makes t0 * fp a plain ratio, so x is 0 when the pressure period equals
  // t0 and moves away from 0 as the two periods part.
  const double x = 1 - t0 * t0 * fp * fp;
  const double cc = k[D::PC1] + k[D::PC2] * u + k[D::PC3] * u * u;
  const double p = cc * x * (1 - k[D::PD1] * x) + k[D::POFFSET];
  SEngineeringValues v;
  v.m_nPressure = Stored(p);
  v.m_nTemperature = Stored(t);
  v.m_nPressureFrequency = Stored(fp);
  v.m_nTemperatureFrequency = Stored(ft);
  // Computed from the stored pressure, not from p, so that both pressure columns rest on the same
  // truncated value.
  v.m_dDecibars = DecibarsFromStored(v.m_nPressure);
  return v;
}

// Takes 14.7 psi, one atmosphere, off before changing the unit; the PSI column keeps it. A stored
// 2470000 is 24.7 psi, which leaves 10 psi, or 6.894759 dbar.
double DecibarsFromStored(int32_t pressure) {
  return (static_cast<uint32_t>(pressure) / 100000.0 - 14.7) * 0.6894759;
}

// Takes the count as a fraction of full scale, works out the thermistor's resistance against
// 100000 ohms and applies the Steinhart-Hart equation, which gives the inverse of the absolute
// temperature. A count of 32768 is about 100000 ohms and comes out just under 1 degree Celsius. A
// count of 0 would mean the logarithm of 0, but IsValid has already refused such samples.
float BoardTemperature(uint16_t thermistor) {
  const float v = static_cast<float>(thermistor) / 65535.0f;
  const float r = 100000.0f * v / (1.0f - v);
  const float l = std::log(r);
  const float inverse = 0.0010729114f + 0.00021151153f * l + 9.187252e-8f * l * l * l;
  return 1.0f / inverse - 273.15f;
}

std::string DateTimeText(uint32_t seconds) {
  const TWUtility::dateTime t = TWUtility::SecondsToDateTimeFourYearCycles(seconds, 2000);
  return tw::os::CrtFormat("%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

// Expects a count of 1e-5 units and cuts off the fifth decimal without rounding: 1234567 becomes
// 12.3456. The sign has to be written apart because -50000 / 100000 is 0 in whole numbers and
// would lose it; the result is -0.5000. The precision in the format keeps leading zeros, so 100500
// becomes 1.0050.
std::string FixedFourDecimals(int32_t value) {
  // The instrument's temperatures go below zero: the sign is written, and
  // the digits are those of the magnitude.
  const long long magnitude = std::llabs(static_cast<long long>(value));
  return tw::os::CrtFormat("%s%lld.%.4lld", value < 0 ? "-" : "", magnitude / 100000, magnitude % 100000 / 10);
}

// A null pointer in a row means that the tag has no handler on that side. Without this call
// startElement and endElement find no map and call no handler at all.
int CConvert95data::InitializeTagMap() {
  using C = CConvert95data;
  static const TagMap::STagEntry kRows[] = {
      {"Bytes", nullptr, &C::OnEnd_Bytes},
      {"CalibrationCoefficients", &C::OnStart_CalibrationCoefficients, &C::OnEnd_CalibrationCoefficients},
      {"ConfigurationData", nullptr, &C::OnEnd_ConfigurationData},
      {"Data", &C::OnStart_Data, &C::OnEnd_Data},
      {"FRA0", nullptr, &C::OnEnd_FRA0},
      {"FRA1", nullptr, &C::OnEnd_FRA1},
      {"FRA2", nullptr, &C::OnEnd_FRA2},
      {"FRA3", nullptr, &C::OnEnd_FRA3},
      {"InstrumentRawData", &C::OnStart_InstrumentRawData, &C::OnEnd_InstrumentRawData},
      {"pc1", nullptr, &C::OnEnd_pc1},
      {"pc2", nullptr, &C::OnEnd_pc2},
      {"pc3", nullptr, &C::OnEnd_pc3},
      {"pd1", nullptr, &C::OnEnd_pd1},
      {"pd2", nullptr, &C::OnEnd_pd2},
      {"poffset", nullptr, &C::OnEnd_poffset},
      {"prange", nullptr, &C::OnEnd_prange},
      {"pt1", nullptr, &C::OnEnd_pt1},
      {"pt2", nullptr, &C::OnEnd_pt2},
      {"pt3", nullptr, &C::OnEnd_pt3},
      {"pt4", nullptr, &C::OnEnd_pt4},
      {"pu0", nullptr, &C::OnEnd_pu0},
      {"py1", nullptr, &C::OnEnd_py1},
      {"py2", nullptr, &C::OnEnd_py2},
      {"py3", nullptr, &C::OnEnd_py3},
      {"TWLDataUpload", &C::OnStart_TWLDataUpload, &C::OnEnd_TWLDataUpload},
      {"UserHeaderInsert", &C::OnStart_UserHeaderInsert, nullptr},
  };
  static_assert(std::size(kRows) == 26);
  g_tagMap = std::make_unique<TagMap>();
  return g_tagMap->Initialize(kRows);
}

// Call it only after the conversion threads have ended, since they use g_tagMap without a lock.
void CConvert95data::DestroyTagMap() { g_tagMap.reset(); }

CConvert95data::CConvert95data(std::atomic<int>* cancelFlag) : m_pCancelFlag(cancelFlag) {}

CConvert95data::~CConvert95data() {
  if (m_pInput) std::fclose(m_pInput);
}

// Opens the input and both outputs, and undoes what it opened if a later step fails. An input that
// is missing, empty or not a regular file is refused before an output is touched.
int CConvert95data::OpenFiles(CBeginDataConversionParams& params) {
  m_nPressureFormat = params.m_nPressureFormat;
  m_nReferenceFormat = params.m_nReferenceFormat;
  std::memcpy(m_bColumns, params.m_bColumns, sizeof m_bColumns);
  struct stat status {};
  if (::stat(params.m_szInputPath, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size == 0)
    return START_NO_INPUT;
  m_nInputSize = status.st_size;
  m_pInput = std::fopen(params.m_szInputPath, "r");
  if (!m_pInput) return START_NO_INPUT;
  Sleep(100);
  if (!m_pressure.Open(params.m_szPressurePath)) {
    // Taken before Cleanup, whose own file calls could replace the error code.
    params.m_dwSystemError = GetLastError();
    Cleanup(false);
    return START_PRESSURE_FILE;
  }
  if (!m_reference.Open(params.m_szReferencePath)) {
    params.m_dwSystemError = GetLastError();
    Cleanup(false);
    return START_REFERENCE_FILE;
  }
  // Set last, so the window gets messages only from a conversion whose files are all open.
  m_hOwner = params.m_hOwner;
  return START_OK;
}

// On START_OK the object belongs to its thread, which deletes it, so it must come from new and the
// caller must not touch it again. On any other result the caller still owns it. The caller also
// receives the thread in params.m_thread and has to join it.
int CConvert95data::BeginDataConversion(CBeginDataConversionParams& params) {
  const int opened = OpenFiles(params);
  if (opened != START_OK) return opened;
  try {
    // The new thread may finish and delete this object before the assignment is done, so nothing
    // after this line on the successful path may use a member.
    params.m_thread = std::thread([this] { ThreadFunction(); });
  } catch (const std::system_error& error) {
    params.m_dwSystemError = static_cast<DWORD>(error.code().value());
    Cleanup(false);
    return START_THREAD;
  }
  return START_OK;
}

uint32_t CConvert95data::ThreadFunction() {
  OutputDebugString("CConvert95data::ThreadFunction() starting up\n");
  const int code = Convert();
  // Copied because the member is gone after the delete. The message goes out last, so when the
  // window receives it the files have been dealt with and the object no longer exists.
  const HWND owner = m_hOwner;
  delete this;
  if (owner) PostMessage(owner, WM_CONVERSION_DONE, static_cast<WPARAM>(code), 0);
  return 0;
}

// Runs the whole parse and settles the end code. The outputs are dropped for END_FAILED,
// END_PARSE_FAILED and END_BLOCK_NOT_COMPLETE; with other codes, cancelling included, the samples
// written so far are kept.
int CConvert95data::Convert() {
  try {
    TWUtility::CQDParser::Parse(this, this);
  } catch (TWUtility::CQDExceptionBase* exception) {
    // A parse that broke off while the conversion could go on is a file
    // the converter could not read, not a success.
    const bool cutInRawData = !m_pInput && m_bInRawData && !m_bRawDataEnded;
    // After a failure or a cancel, Read cuts the parser off and an exception is just the
    // consequence, so the code already set must stand. A file that ran out inside the raw data is
    // left to the check below, which reports it as an incomplete block.
    if (m_bContinue && (!m_pCancelFlag || *m_pCancelFlag == 0) && !cutInRawData) {
      char message[256] = {};
      exception->GetErrorMessage(message, sizeof message);
      CDiagnostics::Log(tw::os::CrtFormat("Failed to parse the data file: %s.  Convert95 cannot continue.", message).c_str(),
                        CDiagnostics::LOG_ERRORS);
      m_bContinue = false;
      m_nEndCode = END_PARSE_FAILED;
    }
    exception->Delete();
  }
  const bool cancelled = m_pCancelFlag && *m_pCancelFlag != 0;
  // The parser ends quietly at the end of a cut file: a file that stops
  // inside the raw data has lost the rest of its blocks.
  if (m_bContinue && !cancelled && m_bInRawData && !m_bRawDataEnded)
    Fail(END_BLOCK_NOT_COMPLETE, "The data file ends inside <InstrumentRawData>.  Convert95 cannot continue.");
  // Cancelling replaces any code set before, and since it does not count as failed, Cleanup
  // commits the outputs.
  if (cancelled) m_nEndCode = END_CANCELLED;
  const bool failed =
      m_nEndCode == END_FAILED || m_nEndCode == END_PARSE_FAILED || m_nEndCode == END_BLOCK_NOT_COMPLETE;
  // Must come before the return, because a Commit that fails in it changes m_nEndCode to
  // END_FAILED.
  Cleanup(!failed);
  return m_nEndCode;
}

void CConvert95data::Cleanup(bool keepOutputs) {
  OutputDebugString("CConvert95data::Cleanup() - starting\n");
  if (m_pInput) {
    std::fclose(m_pInput);
    m_pInput = nullptr;
  }
  if (keepOutputs) {
    for (tw::os::StagedFile* file : {&m_pressure, &m_reference}) {
      // When one file cannot be committed the loop still tries the other.
      if (!file->IsOpen() || file->Commit()) continue;
      CDiagnostics::LogError(tw::os::CrtFormat("Failed to write %s.  Convert95 cannot continue.", file->Path().c_str()).c_str(),
                             GetLastError(), CDiagnostics::LOG_ERRORS);
      m_nEndCode = END_FAILED;
    }
  }
  // What a failure ended is not left as if it were whole.
  m_pressure.Abandon();
  m_reference.Abandon();
  OutputDebugString("CConvert95data::Cleanup() - all done\n");
}

// The parser and the handlers that read ahead share this one source. It returns -1 for the end of
// the file, a read error, a failure and a cancel alike, and closes the input each time, so every
// later call returns -1 too. Convert takes the null m_pInput as the sign that the input ended.
int CConvert95data::Read() {
  if (!m_bContinue || !m_pInput || (m_pCancelFlag && *m_pCancelFlag != 0)) {
    if (m_pInput) {
      std::fclose(m_pInput);
      m_pInput = nullptr;
    }
    return -1;
  }
  // The unlocked form suffices because only the conversion thread uses this stream.
  const int c = getc_unlocked(m_pInput);
  if (c == EOF) {
    std::fclose(m_pInput);
    m_pInput = nullptr;
    return -1;
  }
  ++m_nInputPosition;
  return c;
}

void CConvert95data::startElement(const std::string& name, TWUtility::CXMLAttributeList& attributes) {
  const std::string trimmed = Trim(name);
  m_strText.clear();
  // Pushed before the dispatch, so a handler finds its own element on top of the stack. The path
  // checks count on this: inside OnStart_TWLDataUpload the stack holds three names.
  m_stack.push_back(trimmed);
  if (g_tagMap) g_tagMap->DispatchStart(trimmed, attributes, this);
}

void CConvert95data::endElement(const std::string& name) {
  // The handler runs before the pop and the clear because it still needs the element's path and
  // its collected text.
  if (g_tagMap) g_tagMap->DispatchEnd(name, this);
  if (!m_stack.empty()) m_stack.pop_back();
  m_strText.clear();
}

// Does not stop the parser itself: the next Read sees m_bContinue cleared and returns -1, which
// ends the parse.
void CConvert95data::Fail(int endCode, const std::string& logLine) {
  CDiagnostics::Log(logLine.c_str(), CDiagnostics::LOG_ERRORS);
  m_nEndCode = endCode;
  m_bContinue = false;
}

// Call it straight after the operation that failed, since it reads GetLastError itself.
void CConvert95data::FailWithSystemError(const std::string& logLine) {
  CDiagnostics::LogError(logLine.c_str(), GetLastError(), CDiagnostics::LOG_ERRORS);
  m_nEndCode = END_FAILED;
  m_bContinue = false;
}

// Ignores elements outside the accepted coefficients section. If one is repeated, the last value
// wins, and text that is not a number becomes 0 through atof.
void CConvert95data::TakeCoefficient(int index) {
  if (!m_bCollectingCoefficients) return;
  m_configuration.m_values[index] = m_strText.empty() ? 0.0f : static_cast<float>(std::atof(m_strText.c_str()));
  m_configuration.m_present[index] = true;
}

// Accepts only the section at TWLDataUploadFile/InstrumentState/ConfigurationData, so that
// coefficients under another path do not overwrite the ones used.
void CConvert95data::OnStart_CalibrationCoefficients(TWUtility::CXMLAttributeList&) {
  const std::size_t n = m_stack.size();
  if (n >= 4 && m_stack[n - 2] == "ConfigurationData" && m_stack[n - 3] == "InstrumentState" &&
      m_stack[n - 4] == "TWLDataUploadFile")
    m_bCollectingCoefficients = true;
}

void CConvert95data::OnEnd_CalibrationCoefficients() { m_bCollectingCoefficients = false; }

void CConvert95data::OnEnd_ConfigurationData() { OutputDebugString("CConvert95data::OnEnd_ConfigurationData()\n"); }

// The depth of 4 is the file, the raw data, the block and this element. A negative or unreadable
// count becomes 0, and OnStart_Data then reads no digits.
void CConvert95data::OnEnd_Bytes() {
  if (!m_bInBlock || m_stack.size() != 4) return;
  const long long count = m_strText.empty() ? 0 : std::atoll(m_strText.c_str());
  m_nByteCount = count > 0 ? count : 0;
  m_bByteCountKnown = true;
}

// Takes the digits straight from Read instead of letting the parser gather them as text. It stops
// right after the last announced digit, so the parser carries on with the closing tag. The block's
// Bytes element must come first; a count of 256 makes it read 512 digits, not counting white
// space.
void CConvert95data::OnStart_Data(TWUtility::CXMLAttributeList&) {
  if (!m_bInBlock || !m_bByteCountKnown) return;
  const long long wanted = 2 * m_nByteCount;
  long long digits = 0;
  while (digits < wanted) {
    const int c = Read();
    if (c < 0) return;  // the end of the file; the check after the parse tells
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    if (!hex) {
      // A tag before all digits have arrived means the block is shorter than announced; any other
      // character means the data is damaged.
      if (c == '<')
        Fail(END_BLOCK_NOT_COMPLETE,
             tw::os::CrtFormat("The <Data> block at address %lld ends after %lld of its %lld bytes.  Convert95 cannot continue.",
                    m_nStartAddress, digits / 2, m_nByteCount));
      else
        Fail(END_FAILED, tw::os::CrtFormat("Invalid <Data> block - unexpected character, 0x%02X. Convert95 cannot continue.", c));
      return;
    }
    ++digits;
    // Counted before AddDigit, which works out the address of the next page from this number.
    if (digits % 2 == 0) ++m_nBytesReadInBlock;
    AddDigit(static_cast<char>(c));
    // AddDigit may have completed a page whose samples could not be written.
    if (!m_bContinue) return;
  }
}

void CConvert95data::OnEnd_Data() { OutputDebugString("CConvert95data::OnEnd_Data()\n"); }

void CConvert95data::OnStart_InstrumentRawData(TWUtility::CXMLAttributeList&) {
  m_bInRawData = true;
  // Required even when both outputs are raw, because DecodePage needs FRA0 to work out the sample
  // times.
  if (!m_configuration.IsComplete()) {
    CDiagnostics::Log("Missing calibration coefficients.  Convert95 cannot continue.", CDiagnostics::LOG_ERRORS);
    m_nEndCode = END_FAILED;
    m_bContinue = false;
  }
  if (!WriteHeaders()) FailWithSystemError("Failed to write file headers.  Convert95 cannot continue.");
}

// Decodes what is left when the data does not end on a page boundary. An odd last digit is half a
// byte and is dropped: 101 digits give 50 bytes.
void CConvert95data::OnEnd_InstrumentRawData() {
  m_bRawDataEnded = true;
  if (m_nDigits >= 2) {
    CCTD::HexToBin(m_digits, m_nDigits - m_nDigits % 2, m_page);
    DecodePage(m_nDigits / 2);
  }
  m_nDigits = 0;
}

// A block must lie directly under InstrumentRawData, and startAddr must be its first attribute; a
// later position is not searched.
void CConvert95data::OnStart_TWLDataUpload(TWUtility::CXMLAttributeList& attributes) {
  const std::size_t n = m_stack.size();
  const TWUtility::CXMLAttribute* first = attributes.GetAt(0);
  if (n != 3 || m_stack[1] != "InstrumentRawData" || m_stack[0] != "TWLDataUploadFile" || !first ||
      first->GetName() != "startAddr") {
    Fail(END_FAILED,
         "TWLDataUpload block has wrong format or is missing startAddr attribute.  Convert95 cannot continue.");
    return;
  }
  m_nStartAddress = std::atoll(first->GetValue().c_str());
  m_nBytesReadInBlock = 0;
  // Only the first block is aligned. Later blocks add to the digits already collected, so a page
  // may begin in one block and end in the next.
  if (m_nBlocksCompleted == 0) {
    long long skipped = 0;
    if (m_nStartAddress > 0 && m_nStartAddress % kPageBytes != 0) skipped = kPageBytes - m_nStartAddress % kPageBytes;
    // Two digits a byte. A start 100 bytes past a page boundary skips kPageBytes - 100 bytes, and
    // decoding begins with the next whole page.
    m_nDigitsToSkip = 2 * skipped;
    m_nPageAddress = m_nStartAddress + skipped;
  }
  m_bInBlock = true;
  // Cleared so that each block needs a byte count of its own and cannot use the one before it.
  m_bByteCountKnown = false;
  m_nByteCount = -1;
}

void CConvert95data::OnEnd_TWLDataUpload() {
  if (!m_bInBlock) return;
  ++m_nBlocksCompleted;
  m_bInBlock = false;
  m_bByteCountKnown = false;
  m_nByteCount = -1;
}

// Reads past the inserted text up to and including "]]>", so nothing inside it is taken for a tag.
// The last three characters slide along one at a time, which also finds the end in "]]]>". Without
// an end mark it stops when Read returns -1.
void CConvert95data::OnStart_UserHeaderInsert(TWUtility::CXMLAttributeList&) {
  char last[3] = {};
  for (int c; (c = Read()) >= 0;) {
    last[0] = last[1];
    last[1] = last[2];
    last[2] = static_cast<char>(c);
    if (last[0] == ']' && last[1] == ']' && last[2] == '>') return;
  }
}

// Gathers digits until m_digits holds a full page, then decodes it and starts again. Digits before
// the first page boundary are counted off and dropped.
void CConvert95data::AddDigit(char digit) {
  if (m_nDigitsToSkip > 0) {
    --m_nDigitsToSkip;
    return;
  }
  m_digits[m_nDigits++] = digit;
  if (m_nDigits < 2 * kPageBytes) return;
  CCTD::HexToBin(m_digits, m_nDigits, m_page);
  DecodePage(kPageBytes);
  m_nDigits = 0;
  m_nPageAddress = m_nStartAddress + m_nBytesReadInBlock;
}

// A page starts with a sample number, a time and a first sample; the samples after it carry no
// number or time, so both are derived here. An invalid or empty page sets the end code but leaves
// m_bContinue alone, so the pages after it are still decoded.
void CConvert95data::DecodePage(int bytes) {
  if (bytes <= 0) return;
  if (bytes < kHeaderBytes) {
    CDiagnostics::Log("Incomplete page header. Convert95 cannot continue.", CDiagnostics::LOG_ERRORS);
    m_nEndCode = END_FAILED;
    return;
  }
  const uint32_t headerNumber = U32(m_page);
  const uint32_t headerTime = U32(m_page + 4);
  const SSample95 header = ReadSample(m_page + 8);
  // A sample that the page holds only in part is not decoded.
  const int samples = std::min(kSamplesPerPage, (bytes - kHeaderBytes) / kSampleBytes);
  // A page filled with FF bytes, for example, reads as number 4294967295 and ends here.
  if (headerNumber > kMaxSampleNumber) {
    m_nEndCode = END_NO_MORE_DATA;
    PostProgress();
    return;
  }
  const bool headerIsPressure = IsPressureSample(headerNumber, header);
  const bool headerIsReference = !headerIsPressure && IsReferenceSample(headerNumber, header);
  if (!headerIsPressure && !headerIsReference) {
    CDiagnostics::Log(tw::os::CrtFormat("Convert95data found invalid page at address %08X.", static_cast<unsigned>(m_nPageAddress))
                          .c_str(),
                      CDiagnostics::LOG_INFORMATION);
    m_nEndCode = END_INVALID_PAGE;
    PostProgress();
    return;
  }
  WriteSample(headerNumber, headerTime, header, headerIsPressure);
  const double nominal = m_configuration.m_values[CConfigurationData::FRA0];
  bool referencePage = false;
  unsigned long long sum = 0;
  uint32_t time = headerTime;
  for (int i = 0; i < samples && m_bContinue; ++i) {
    const SSample95 sample = ReadSample(m_page + kHeaderBytes + kSampleBytes * i);
    // The header's own sample has headerNumber, so the first one after it is one higher.
    const uint32_t number = headerNumber + static_cast<uint32_t>(i) + 1;
    // Settled once, by the header and the first sample together, and then used for the whole page.
    // Reference samples have no pressure count, so the time of such a page comes from m_nHFPT.
    if (i == 0) referencePage = headerIsReference && IsReferenceSample(number, sample);
    const uint32_t count = referencePage ? sample.m_nHFPT : sample.m_nHFP;
    sum += count;
    // The count divided by the nominal frequency gives seconds. Rounding the sum since the header,
    // not each step, keeps the error from growing: with a nominal of 1000000 and counts of 1400000
    // the samples fall at 1 and 3 seconds, where adding rounded steps would give 1 and 2. A count
    // of 0 leaves the time of the sample before.
    if (count != 0) time = headerTime + static_cast<uint32_t>(std::floor(static_cast<double>(sum) / nominal + 0.5));
    if (IsPressureSample(number, sample))
      WriteSample(number, time, sample, true);
    else if (IsReferenceSample(number, sample))
      WriteSample(number, time, sample, false);
    else
      break;
  }
  PostProgress();
}

void CConvert95data::PostProgress() {
  if (!m_hOwner) return;
  // One message a hundredth of a percent at most: the status shows no finer
  // steps, and a large upload must not fill the window's queue.
  const int progress = m_nInputSize > 0 ? static_cast<int>(m_nInputPosition * 10000 / m_nInputSize) : 0;
  // With an upload of 100000000 bytes, the value changes once every 10000 bytes.
  if (progress == m_nLastProgress) return;
  m_nLastProgress = progress;
  PostMessage(m_hOwner, WM_CONVERSION_PROGRESS, static_cast<WPARAM>(m_nInputPosition),
              static_cast<LPARAM>(m_nInputSize));
}

bool CConvert95data::WriteHeaders() {
  std::string pressureHeader;
  if (m_nPressureFormat == FORMAT_RAW) {
    pressureHeader = kRawHeader;
  } else {
    for (int i = 0; i < kColumnCount; ++i)
      if (m_bColumns[i]) pressureHeader += std::string(kColumnNames[i]) + "\t";
    // Each name brought its own tab, and the last one turns into the start of the line end. With
    // no column chosen the header stays empty, and WritePressureSample writes no lines either.
    if (!pressureHeader.empty()) pressureHeader.back() = '\r';
    if (!pressureHeader.empty()) pressureHeader += '\n';
  }
  const std::string referenceHeader = m_nReferenceFormat == FORMAT_RAW ? kRawHeader : kReferenceHeader;
  return std::fwrite(pressureHeader.data(), 1, pressureHeader.size(), m_pressure.Get()) == pressureHeader.size() &&
         std::fwrite(referenceHeader.data(), 1, referenceHeader.size(), m_reference.Get()) == referenceHeader.size();
}

void CConvert95data::WriteSample(uint32_t number, uint32_t time, const SSample95& sample, bool pressure) {
  // Once a write has failed, the samples left in the page are skipped, so the error is logged
  // once.
  if (!m_bContinue) return;
  if (pressure) {
    if (m_nPressureFormat == FORMAT_RAW ? WriteRaw(m_pressure.Get(), number, time, sample)
                                        : WritePressureSample(number, time, sample))
      return;
    FailWithSystemError(m_nPressureFormat == FORMAT_RAW
                            ? "WriteSampleRawData() failed - Convert95 cannot continue."
                            : "WriteSampleEngineeringUnits_PressureSample() failed - Convert95 cannot continue.");
  } else {
    if (m_nReferenceFormat == FORMAT_RAW ? WriteRaw(m_reference.Get(), number, time, sample)
                                         : WriteReferenceSample(number, time, sample))
      return;
    FailWithSystemError(
        m_nReferenceFormat == FORMAT_RAW
            ? "WriteSampleRawData() failed - Convert95 cannot continue."
            : "WriteSampleEngineeringUnits_ReferenceOscillatorSample() failed - Convert95 cannot continue.");
  }
}

bool CConvert95data::WriteRaw(std::FILE* file, uint32_t number, uint32_t time, const SSample95& s) {
  return std::fprintf(file, "%d\t %d\t %d\t %d\t %d\t %d\t %d\r\n", static_cast<int>(number), static_cast<int>(time),
                      static_cast<int>(s.m_nThermistor), static_cast<int>(s.m_nHFP), static_cast<int>(s.m_nLFP),
                      static_cast<int>(s.m_nHFPT), static_cast<int>(s.m_nLFPT)) > 0;
}

// Appends the chosen columns in the order of kColumnNames, each with a tab, then exchanges the tab
// at the end for the line end. m_strLine is a member so that its buffer is used again for each
// sample.
bool CConvert95data::WritePressureSample(uint32_t number, uint32_t time, const SSample95& sample) {
  const SEngineeringValues v = PressureSampleToEngineering(sample, m_configuration);
  m_strLine.clear();
  if (m_bColumns[COLUMN_SAMPLE_NUMBER]) m_strLine += tw::os::CrtFormat("%d\t", static_cast<int>(number));
  if (m_bColumns[COLUMN_SECONDS]) m_strLine += tw::os::CrtFormat("%d\t", static_cast<int>(time));
  if (m_bColumns[COLUMN_DATE_TIME]) m_strLine += DateTimeText(time) + "\t";
  if (m_bColumns[COLUMN_PSI]) m_strLine += FixedFourDecimals(v.m_nPressure) + "\t";
  if (m_bColumns[COLUMN_DBAR]) m_strLine += tw::os::CrtFormat("%.4lf\t", v.m_dDecibars);
  if (m_bColumns[COLUMN_SENSOR_TEMPERATURE]) m_strLine += FixedFourDecimals(v.m_nTemperature) + "\t";
  if (m_bColumns[COLUMN_BOARD_TEMPERATURE])
    m_strLine += tw::os::CrtFormat("%.3f\t", static_cast<double>(BoardTemperature(sample.m_nThermistor)));
  // No columns chosen counts as success, as there is nothing to write.
  if (m_strLine.empty()) return true;
  while (!m_strLine.empty() && m_strLine.back() == '\t') m_strLine.pop_back();
  m_strLine += "\r\n";
  return std::fwrite(m_strLine.data(), 1, m_strLine.size(), m_pressure.Get()) == m_strLine.size();
}

bool CConvert95data::WriteReferenceSample(uint32_t number, uint32_t time, const SSample95& sample) {
  const double nominal = m_configuration.m_values[CConfigurationData::FRA0];
  // The frequency measured from the counts: m_nHFPT = 13107200 with m_nLFPT = 100 gives 10000000.
  const double found = sample.m_nHFPT * 1e7 / (sample.m_nLFPT * 131072.0);
  // The deviation from the calibrated curve at this thermistor reading, in parts per million of
  // the nominal frequency. A difference of 10 at a nominal 10000000 is 1.
  const double error = (found - ReferenceFrequency(sample.m_nThermistor, m_configuration)) * 1e6 / nominal;
  // The C library's own exponent form (two digits at least).
  char figures[96];
  std::snprintf(figures, sizeof figures, "%d\t%.3lf\t%17.9e\t%10.2e\r\n", static_cast<int>(sample.m_nThermistor),
                static_cast<double>(BoardTemperature(sample.m_nThermistor)), found, error);
  m_strLine = tw::os::CrtFormat("%d\t%d\t", static_cast<int>(number), static_cast<int>(time)) + DateTimeText(time) +
              "\t" + figures;
  return std::fwrite(m_strLine.data(), 1, m_strLine.size(), m_reference.Get()) == m_strLine.size();
}

}  // namespace PT95
