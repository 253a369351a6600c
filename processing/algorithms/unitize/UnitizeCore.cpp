/*
 * Converts raw instrument scans into .cnv and .ros files. DoUnitizeEx builds the options,
 * StaticInitialization loads the configuration and picks the converter for the instrument, and
 * that converter's JustDoIt runs the pass. The steps share members: a scan lies in m_szHex with
 * its length in m_nScanLength, DecodeScan passes it to the library's shared state, and
 * CalcAndWriteOutValues makes a row from that state. Header, interval, scan length and start time
 * must be settled before the outputs are opened. A failed step returns 0, and StaticCleanup then
 * drops unfinished outputs.
 */
#include "processing/algorithms/unitize/UnitizeCore.h"

#include <strings.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <new>

#include "platform/calc/CalcClasses.h"
#include "platform/calc/Messages.h"
#include "platform/calc/SharedCalc72Plus.h"
#include "platform/calc/SharedCalc.h"
#include "platform/calc/VariableTable.h"
#include "platform/config/264PlusCTD.h"
#include "platform/config/72PlusCTD.h"
#include "platform/config/Minnow.h"
#include "platform/config/SensorHeaderInsert.h"
#include "platform/config/SensorKinds.h"
#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/SystemError.h"
#include "platform/utility/TextLines.h"
#include "processing/algorithms/frame/AlgorithmFrame.h"
#include "processing/algorithms/frame/StepdeckMessages.h"
#include "processing/algorithms/unitize/ConversionChecks.h"
#include "processing/algorithms/unitize/Unitize69.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

using TWUtility::CDiagnostics;

namespace UN2009 {

// One run at a time: the converter and its configuration are static, filled by
// StaticInitialization and deleted by StaticCleanup. The converter keeps a pointer to the CCTD
// taken from m_configCTD, so the configuration must outlive it.
CUnitizeCore* CUnitizeCore::m_pInstance = nullptr;
CConfigCTD* CUnitizeCore::m_configCTD = nullptr;
int CUnitizeCore::m_bHaveTempFolder = 0;
char CUnitizeCore::m_theTempFolder[261] = {};
int CUnitizeCore::s_nLastPercent = -1;

namespace {

void LogError(const std::string& text) { CDiagnostics::Log(text.c_str(), CDiagnostics::LOG_ERRORS); }
void LogSystemError(const std::string& text, DWORD code) {
  CDiagnostics::LogError(text.c_str(), code, CDiagnostics::LOG_ERRORS);
}

bool StartsWithEnd(const char* line) { return strncasecmp(line, "*END*", 5) == 0; }

// The block of the short reads ahead (the first scan, a separate header file).
constexpr std::size_t kLookAheadBlock = 64 * 1024;

// The line without the characters of code 32 or less at its end.
std::size_t TrimmedLength(const char* line) {
  std::size_t n = std::strlen(line);
  while (n > 0 && static_cast<unsigned char>(line[n - 1]) <= ' ') --n;
  return n;
}

// The input path without its extension, when it has one of three letters.
std::string BasePath(const std::string& path) {
  if (path.size() > 4 && path[path.size() - 4] == '.') return path.substr(0, path.size() - 4);
  return path;
}

// The C library counts months from 0 and years from 1900, so March 2009 comes in as 2 and 109 and
// goes out as 3 and 2009.
TWUtility::dateTime ToDateTime(const struct tm& t) {
  TWUtility::dateTime d;
  d.day = t.tm_mday;
  d.month = t.tm_mon + 1;
  d.year = t.tm_year + 1900;
  d.hour = t.tm_hour;
  d.minute = t.tm_min;
  d.second = t.tm_sec;
  return d;
}

struct tm FromDateTime(const TWUtility::dateTime& d) {
  // Fields without a counterpart in dateTime, such as the day of the week and the daylight saving
  // mark, stay zero.
  struct tm t {};
  t.tm_mday = d.day;
  t.tm_mon = d.month - 1;
  t.tm_year = d.year - 1900;
  t.tm_hour = d.hour;
  t.tm_min = d.minute;
  t.tm_sec = d.second;
  return t;
}

}  // namespace

// --- Construction and the library's statics -------------------------------------------------

CUnitizeCore::CUnitizeCore(SUnitizeData* record, SUnitizeConsts* consts, CCTD* configuration)
    : m_pRecord(record), m_pConsts(consts), m_nCTD_ID(configuration->GetCTD_ID()), m_pCTD(configuration) {}

// The steps of a pass return on failure without closing anything, so this is where the input is
// closed, outputs are given up and the temporary note file is deleted.
CUnitizeCore::~CUnitizeCore() {
  m_input.Close();
  AbandonOutputs();
  if (!m_strNotePath.empty()) std::remove(m_strNotePath.c_str());
}

void CUnitizeCore::AbandonOutputs() {
  if (m_pCnv) m_pCnv->Abandon();
  if (m_pRos) m_pRos->Abandon();
}

void CUnitizeCore::ShowError(const std::string& text, const char* subject) {
  CDiagnostics::LogShown((text + (subject ? subject : "")).c_str(), CDiagnostics::LOG_ERRORS);
  DisplayErrorText(text.c_str(), subject);
}

// Returns null when no folder can be used. A failed attempt also counts as prepared, so later
// calls return null at once and do not log the same error again.
const char* CUnitizeCore::GetTempFolder() {
  static bool prepared = false;
  // Prepared once; again only when the folder went away meanwhile (a
  // cleaner emptied the temporary folder), so the files never go missing.
  if (prepared && m_bHaveTempFolder && !tw::os::FolderExists(m_theTempFolder)) {
    prepared = false;
    m_bHaveTempFolder = 0;
  }
  if (!prepared) {
    prepared = true;
    const std::string temp = tw::os::TempFolder();
    // Separators at the end go, but a lone root "/" is kept.
    std::string folder = temp;
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    if (folder.empty()) {
      tw::os::SetLastErrorFromErrno(ENOENT);
      LogSystemError("Failed to find the location for temporary files.", GetLastError());
    } else if (!tw::os::FolderExists(folder)) {
      LogError(tw::os::CrtFormat("The folder designated for your temporary files, '%s', does not exist. Please "
                                 "consult your system administrator.",
                                 folder.c_str()));
    } else {
      bool ok = true;
      // CreateDirectory makes one level only, so the two levels are created one after the other,
      // and the first failure ends the loop.
      for (const char* part : {"Tarnwell", "Unitize"}) {
        folder = tw::os::JoinPath(folder, part);
        if (!tw::os::FolderExists(folder) && !CreateDirectory(folder.c_str(), nullptr)) {
          LogSystemError(tw::os::CrtFormat("Failed to create folder '%s' for temporary files..", folder.c_str()),
                         GetLastError());
          ok = false;
          break;
        }
      }
      folder += '/';
      // GetTempFileName still has to add a name to this folder. The buffer has 261 characters, so
      // a folder of 248 or more, its closing slash included, is refused and one of 247 is the
      // longest accepted.
      if (ok && folder.size() + 13 >= sizeof m_theTempFolder) {
        LogError(tw::os::CrtFormat("Path for temp files, '%s', is too long.", folder.c_str()));
        ok = false;
      }
      if (ok) {
        std::memcpy(m_theTempFolder, folder.c_str(), folder.size() + 1);
        m_bHaveTempFolder = 1;
      }
    }
  }
  return m_bHaveTempFolder ? m_theTempFolder : nullptr;
}

// GetTempFileName with a unique number of 0 also creates the file, so whoever gets the path has to
// delete it. On failure the path is empty, which the destructor and ReadNote take to mean that
// there is no file.
int CUnitizeCore::MakeTempPath(const char* prefix, std::string& path) {
  path.clear();
  const char* folder = GetTempFolder();
  char buffer[MAX_PATH] = {};
  if (folder == nullptr || GetTempFileName(folder, prefix, 0, buffer) == 0) {
    LogSystemError("GetTempFileName failed in Unitize.", GetLastError());
    return 0;
  }
  path = buffer;
  return 1;
}

// A failure can leave the configuration or the converter allocated. The caller runs StaticCleanup
// whatever the result, so nothing is freed on the error returns here.
int CUnitizeCore::StaticInitialization(SUnitizeData* record, SUnitizeConsts* consts) {
  CDiagnostics::Log(tw::os::CrtFormat("UnitizeCore is processing file '%s'.", record->m_strInputPath.c_str()).c_str(),
                    CDiagnostics::LOG_INFORMATION);
  AssignMsgWnd(record->m_hProgressWnd);
  GetTempFolder();
  // A configuration left from an earlier call is replaced; deleting null does nothing on the first
  // one.
  delete m_configCTD;
  m_configCTD = new CConfigCTD;
  m_configCTD->m_nMode = 1;
  if (!m_configCTD->SelectConFile(record->m_strConfigurationPath.c_str())) {
    LogError(tw::os::CrtFormat("Failed to load '%s': %s", record->m_strConfigurationPath.c_str(),
                               m_configCTD->GetLastError()));
    DisplayErrorText("Error, can't open ", record->m_strConfigurationPath.c_str());
    return 0;
  }
  CCTD* cfg = m_configCTD->GetCTD();
  // A missing configuration gets the type -1 and so ends in the default branch as unsupported.
  const int type = cfg != nullptr ? cfg->GetCTD_ID() : -1;
  // Type 2 has a converter of its own because its scans must wait for references. The other
  // accepted types up to 15 share the generic one, with an extra check of the class for type 15.
  switch (type) {
    case 9:
    case 12:
    case 13:
      LogError("Unsupported CTD.");
      return 0;
    case 2:
      m_pInstance = new CUnitize69(record, consts, cfg);
      break;
    case 15:
      if (dynamic_cast<C72PlusCTD*>(cfg) == nullptr) {
        LogError("ERROR: bad pointer to C72PlusCTD - cannot initialize Data Conversion.");
        return 0;
      }
      // The converter holds a pointer to the same options, so it sees this value. CalcScanLength,
      // ReadScan and the header writing depend on it.
      consts->m_bInput72PlusXML = m_configCTD->IsSelected72XML();
      m_pInstance = new CUnitizeGeneric(record, consts, cfg);
      break;
    default:
      if (type < 0 || type > 15) {
        LogError("Unsupported CTD.");
        return 0;
      }
      m_pInstance = new CUnitizeGeneric(record, consts, cfg);
      break;
  }
  return m_pInstance->CopyCalcArray();
}

int CUnitizeCore::StaticProcessing() { return m_pInstance != nullptr ? m_pInstance->JustDoIt() : 0; }

void CUnitizeCore::StaticCleanup() {
  // The converter goes before the configuration it points into, and its destructor closes the
  // files. The pointers are set to null, so a repeated call deletes nothing twice.
  delete m_pInstance;
  m_pInstance = nullptr;
  delete m_configCTD;
  m_configCTD = nullptr;
  CCalc::ClearChannels();
  CCalc::CleanupSharedCalc();
  CDiagnostics::Log("UnitizeCore is exiting.", CDiagnostics::LOG_INFORMATION);
}

// The run works on copies, so initializing and calculating do not change the record's list. The
// order is kept: index i in m_calcs is column i in the fields, the binary columns and the rows.
int CUnitizeCore::CopyCalcArray() {
  const CCalcArray& list = m_pRecord->m_CalcArray;
  if (list.GetSize() > kMaxOutputVariables) {
    ShowError(tw::os::CrtFormat("Unitize converts at most %d variables; the setup lists %d. Please remove %d of them.",
                                kMaxOutputVariables, list.GetSize(), list.GetSize() - kMaxOutputVariables));
    return 0;
  }
  m_calcs.clear();
  for (int i = 0; i < list.GetSize(); ++i) {
    const CCalc* source = list.GetAt(i);
    if (source == nullptr) {
      LogError("Unitize - failed to allocate memory for a calculation.");
      return 0;
    }
    std::unique_ptr<CCalc> copy;
    if (m_nCTD_ID == 4 && source->GetCalcID() == 96) {
      // The TWL 71's remote temperature is its second temperature sensor.
      copy.reset(new (std::nothrow) CTempTWL7Calc);
      if (copy) {
        // Ordinals count from 0, so 1 is the second sensor. The unit is taken over by hand because
        // the source is a calculation of another kind.
        copy->SetOrdinal(1);
        copy->SetUnitID(source->GetUnitID());
      }
    } else {
      copy.reset(CreateCalcObject(source->GetCalcID()));
      // A copy that cannot be filled is dropped, which sends it to the same error as a failed
      // allocation.
      if (copy && !CopyCalcObject(copy.get(), source)) copy.reset();
    }
    if (!copy) {
      LogError("Failed to allocate memory for the calculations.  Unitize cannot continue.");
      return 0;
    }
    m_calcs.push_back(std::move(copy));
  }
  return 1;
}

// --- Steps of the pass --------------------------------------------------------------------

int CUnitizeCore::CheckMergeSeparateHeader() {
  const std::string& input = m_pRecord->m_strInputPath;
  m_strHeaderPath = input;
  // With merging on, "cast.hex" takes its header from "cast.hdr", whatever the case of that name
  // on disk. An input without a three-letter extension keeps its own header even then.
  if (m_pRecord->m_bMergeHeaderFile && input.size() > 4 && input[input.size() - 4] == '.') {
    const std::string hdr = input.substr(0, input.size() - 4) + ".hdr";
    const auto found = tw::os::FindFileNoCase(hdr);
    if (!found || !tw::os::FileExists(*found)) {
      ShowError("Error, can't open ", hdr.c_str());
      return 0;
    }
    m_strHeaderPath = *found;
  }
  return 1;
}

int CUnitizeCore::ReadHeader() {
  if (!ReadRawHeaderInfo(m_strHeaderPath.c_str(), m_pCTD, m_header)) {
    ShowError("Error, can't open ", m_strHeaderPath.c_str());
    return 0;
  }
  return 1;
}

int CUnitizeCore::CompareSerialNumbers() {
  // Data uploaded as XML, a disabled check and instrument type 6 pass without any comparison.
  if (m_pConsts->m_bInput72PlusXML || m_pConsts->m_bNoSerialNumberCheck || m_nCTD_ID == 6) return 1;
  std::string message;
  if (CheckSerialNumbers(m_header, *m_pCTD, message)) return 1;
  ShowError(message);
  return 0;
}

void CUnitizeCore::OnIntervalMissMatch(const std::string& header, const std::string& configuration) {
  ShowError(IntervalMismatchText(header, configuration));
}

void CUnitizeCore::HandleNMEA() {
  // These are statics of the library and may still hold the last run's answers, so they are
  // cleared before any return.
  CCalc::SetNMEA_dataPresent(FALSE);
  CSharedCalc::s_bHaveFileHeaderLatitude = 0;
  CSharedCalc::s_bHaveFileHeaderLongitude = 0;
  m_bShortScansForNMEA = false;
  if (!m_pCTD->GetbNMEA_Added()) return;
  // With 1 the position data is part of the scans. With 0 it is taken from the file header, and
  // the scans are shorter than the configuration says. Other values leave everything cleared.
  if (m_header.nmeaAppended == 1) {
    if (m_header.bNmeaPresent) CCalc::SetNMEA_dataPresent(TRUE);
    return;
  }
  if (m_header.nmeaAppended != 0) return;
  if (m_header.bLatitude) CCalc::SetNMEA_FileHeaderLatitude(m_header.latitude);
  if (m_header.bLongitude) CCalc::SetNMEA_FileHeaderLongitude(m_header.longitude);
  m_bShortScansForNMEA = true;
}

// HandleNMEA must have run, as it decides on short scans. The unit is bytes for .dat input and
// characters for the rest. For type 8 a configured length of 40 gives 80 characters, or 66 for
// short scans; as .dat it gives 40 and 33 bytes, since 7 bytes are 14 hexadecimal characters.
void CUnitizeCore::CalcScanLength() {
  m_nExpectedScanLength = m_pCTD->GetScanLen();
  if (m_nCTD_ID == 8 && !m_pConsts->m_bInputIsDat) m_nExpectedScanLength *= 2;
  if (m_bShortScansForNMEA && !m_pConsts->m_bInput72PlusXML) m_nExpectedScanLength -= m_pConsts->m_bInputIsDat ? 7 : 14;
}

bool CUnitizeCore::ScanLengthError(int length) const {
  // A .dat scan is read as a block of fixed size and then measured in hexadecimal characters,
  // twice the expected count of bytes, so comparing the two would reject it.
  if (m_pConsts->m_bInputIsDat || m_bUse267Converter || m_nCTD_ID == 6) return false;
  return length != m_nExpectedScanLength;
}

// Brings the next scan as text into m_szHex and its length into m_nScanLength, whichever of the
// three input forms is read. It returns 0 both at the end of the data and on a read error;
// InputReadFailed tells them apart afterwards.
int CUnitizeCore::ReadScan() {
  if (!m_input.IsOpen()) return 0;
  if (m_pConsts->m_bInputIsDat) {
    const int bytes = m_nExpectedScanLength;
    if (bytes <= 0 || bytes > 511) return 0;
    unsigned char raw[512];
    // An incomplete block at the end of the file is dropped and ends the data.
    if (m_input.Read(raw, static_cast<std::size_t>(bytes)) != static_cast<std::size_t>(bytes)) return 0;
    m_nInputPos += bytes;
    TWUtility::BinToHex(raw, bytes, m_szHex);
    m_nScanLength = 2 * bytes;
    return 1;
  }
  if (m_pConsts->m_bInput72PlusXML) {
    // Memory samples become scan text through the calculation library's
    // parser; the frame's lines give empty scans, its end the end of the data.
    std::size_t read;
    if (!m_input.GetLine(m_szLine, sizeof m_szLine, read)) return 0;
    m_nInputPos += static_cast<long long>(read);
    if (!CalcCTD::CSharedCalc72Plus::m_parse72PlusScan.ParseScan(m_szLine, static_cast<int>(read), m_szHex,
                                                                 sizeof m_szHex))
      return 0;
    m_nScanLength = static_cast<int>(std::strlen(m_szHex));
    return 1;
  }
  std::size_t read;
  if (!m_input.GetLine(m_szHex, sizeof m_szHex, read)) return 0;
  m_nInputPos += static_cast<long long>(read);
  std::size_t n = read;
  // The C locale's white space (space, tab, line feed to carriage return),
  // without a library call per character of every scan.
  while (n > 0 && (m_szHex[n - 1] == ' ' || (m_szHex[n - 1] >= '\t' && m_szHex[n - 1] <= '\r'))) --n;
  // A blank line ends up with length 0 and still returns 1, so it does not end the pass. ScanLoop
  // passes over it.
  m_szHex[n] = '\0';
  m_nScanLength = static_cast<int>(n);
  return 1;
}

// Without a converter the scan stays as it is and counts as converted. DoConvert rewrites m_szHex
// in place, so the length has to be measured again before DecodeScan uses it.
bool CUnitizeCore::ConvertScan() {
  if (!m_pConverter) return true;
  const bool converted = m_pConverter->DoConvert(m_szHex, sizeof m_szHex) != 0;
  m_nScanLength = static_cast<int>(std::strlen(m_szHex));
  return converted;
}

int CUnitizeCore::DecodeScan() {
  const int result = CCalc::CalculateShared(m_nScanLength, m_szHex);
  // A scan the decoder cannot read shows as bad values, never as the values of the scan before.
  if (result == CalcCTD::kScanUnusable) CCalc::ClearChannels();
  return result;
}

int CUnitizeCore::ReadFirstScanTimeStamp() {
  m_firstScan = SFirstScanInfo();
  // For these inputs no time is read from the first scan, and the empty information set above
  // stands.
  if (m_bUse267Converter || m_header.b267plus || m_pConsts->m_bInput72PlusXML) return 1;
  // The look-ahead has a reader of its own in the input's place for the while.
  CScanLineReader first(kLookAheadBlock);
  if (!first.Open(m_pRecord->m_strInputPath)) {
    ShowError("Unitize failed to open '" + m_pRecord->m_strInputPath + "' for reading.");
    return 0;
  }
  // ReadScan reads from m_input, so the temporary reader has to take its place for the same code
  // to serve here.
  m_input.Swap(first);
  int result = 1;
  bool found = false;
  std::size_t read;
  while (m_input.GetLine(m_szLine, sizeof m_szLine, read))
    if (StartsWithEnd(m_szLine)) {
      found = true;
      break;
    }
  // A file without the end mark is no error at this step. CnvFileHeader_Initialize reports it when
  // the real pass reads the header.
  if (found) {
    int errors = 0;
    while (ReadScan()) {
      if (!ScanLengthError(m_nScanLength)) {
        // Only the first scan of the right length is used. Scans of a wrong length before it are
        // passed over up to a limit, after which the run fails.
        result = ReadFirstScanInfo(m_szHex, m_nScanLength, m_pCTD, m_firstScan);
        break;
      }
      if (++errors > 100) {
        LogError("Found 100 scan length errors - Unitize can not continue.");
        result = 0;
        break;
      }
    }
  }
  // The check must come before the readers are swapped back, as it asks m_input for the error. The
  // position goes back to 0 because ReadScan has moved it.
  if (InputReadFailed()) result = 0;
  m_input.Swap(first);
  m_nInputPos = 0;
  return result;
}

int CUnitizeCore::SetStartTime() {
  const std::time_t now = tw::os::CurrentTime();
  struct tm local {};
  if (localtime_r(&now, &local) == nullptr) {
    LogSystemError("localtime_s failed in CUnitizeCore::SetStartTime.", tw::os::SetLastErrorFromErrno());
    DisplayErrorText("ERROR: see log for details.", "");
    return 0;
  }
  m_strConversionDate = StartTimeText(local);
  // The choice draws on both the header and the first scan, so ReadHeader and
  // ReadFirstScanTimeStamp must have run. When neither gives a time, the local time taken above is
  // used.
  const SStartTimeChoice choice = ChooseStartTime(m_pRecord->m_nStartTimeOption, m_nCTD_ID, m_header, m_firstScan);
  if (choice.found) {
    m_startTime = choice.time;
    m_strStartTimeSource = choice.source;
  } else {
    LogError("ERROR: No suitable start time found in header or first data scan.  Usign current time as localtime.");
    m_startTime = local;
    m_strStartTimeSource = "Unitize date, localtime";
  }
  m_strStartTime = StartTimeText(m_startTime);

  if (m_pRecord->m_bPromptForNoteAndOrStartTime) {
    // A failure here is only logged. The run then goes on without a note, because ReadNote does
    // nothing when the path is empty.
    if (!MakeTempPath("HDR", m_strNotePath))
      LogSystemError("Failed to create temp path for header note.", GetLastError());
    TWUtility::dateTime start = ToDateTime(m_startTime);
    SStartTimePrompt prompt;
    prompt.m_pConfiguration = m_pCTD;
    prompt.m_pHeader = &m_header;
    prompt.m_pFirstScan = &m_firstScan;
    std::strncpy(prompt.m_szInputPath, m_pRecord->m_strInputPath.c_str(), sizeof prompt.m_szInputPath - 1);
    prompt.m_pStartTime = &start;
    std::strncpy(prompt.m_szNotePath, m_strNotePath.c_str(), sizeof prompt.m_szNotePath - 1);
    // SendMessage returns only after the window has handled the message, so the pointers to local
    // variables inside the prompt stay valid for as long as they are used.
    if (m_pRecord->m_hProgressWnd != nullptr)
      SendMessage(m_pRecord->m_hProgressWnd, WM_STEPDECK_PROMPT_START_TIME, 0, reinterpret_cast<LPARAM>(&prompt));
    if (prompt.m_nResult != 1) return 0;
    // The time the user confirmed (SetStartTime_UserSpecified).
    const struct tm chosen = FromDateTime(start);
    const std::string text = StartTimeText(chosen);
    // The times are compared as text. Confirming the proposed time unchanged keeps its source, and
    // only a real change is recorded as the user's.
    if (text != m_strStartTime) {
      m_startTime = chosen;
      m_strStartTime = text;
      m_strStartTimeSource = "User specified time";
    }
    m_bNoteSaved = prompt.m_bNoteSaved != 0;
  }
  // Set after the prompt, so that the calculations use the time the user confirmed.
  CCalc::SetUploadTime(CSharedCalc::TmToSeconds(m_startTime));
  return 1;
}

// Prepares the calculations and the tables that let CalcAndWriteOutValues run without lookups. It
// needs the library's shared calculation and scan interval to be set up, and a calculation that
// cannot be initialized ends the run.
int CUnitizeCore::InitalizeCalculations() {
  bool haveBottlesFired = false, haveScanCount = false;
  for (auto& calc : m_calcs) {
    if (!calc->Initialize(m_pCTD)) {
      LogError(tw::os::CrtFormat("Unitize failed to initialize calculation for %s.", calc->FullName().c_str()));
      return 0;
    }
    haveBottlesFired = haveBottlesFired || calc->GetCalcID() == 8;
    haveScanCount = haveScanCount || calc->GetCalcID() == 72;
  }
  m_pFlag.reset(CreateCalcObject(CalcCTD::kCalcFlag));
  if (!m_pFlag) {
    LogError("Unitize - failed to allocate memory for a calculation.");
    return 0;
  }
  m_pFlag->Initialize(m_pCTD);
  if (m_pConsts->m_bMakeRos) {
    // A .ros row always carries scan count and bottles fired. They are made here only when the
    // user's list lacks them, so a column does not appear twice.
    if (!haveScanCount) m_pScanCount.reset(CreateCalcObject(72));
    if (!haveBottlesFired) m_pBottlesFired.reset(CreateCalcObject(8));
    if ((!haveScanCount && !m_pScanCount) || (!haveBottlesFired && !m_pBottlesFired)) {
      LogError("Unitize - failed to allocate memory for a calculation.");
      return 0;
    }
    for (CCalc* c : {m_pScanCount.get(), m_pBottlesFired.get()})
      if (c != nullptr && !c->Initialize(m_pCTD)) {
        LogError(tw::os::CrtFormat("Unitize failed to initialize calculation for %s.", c->FullName().c_str()));
        return 0;
      }
  }
  m_bNeedBottleRanges = haveBottlesFired || m_pConsts->m_bMakeRos;

  m_fields.clear();
  m_binaryColumns.clear();
  auto addField = [this](const CCalc& calc) {
    CCnvField field;
    field.Init(calc.GetCalcID(), calc.GetUnitID());
    m_fields.push_back(field);
  };
  for (const auto& calc : m_calcs) {
    addField(*calc);
    VARIABLE v{};
    v.calcID = calc->GetCalcID();
    v.unitID = calc->GetUnitID();
    v.ordinal = calc->GetOrdinal();
    m_binaryColumns.push_back(v);
  }
  // The flag is the last binary column. The extra .ros columns are left out of this list, as a
  // binary row goes only to the .cnv file.
  VARIABLE flag{};
  flag.calcID = CalcCTD::kCalcFlag;
  flag.unitID = -1;
  m_binaryColumns.push_back(flag);
  // The order matters to CalcAndWriteOutValues, which reads the extras from index n on and the
  // flag from the back. Five listed variables with neither extra among them give fields 0 to 4,
  // then 5 for scan count, 6 for bottles fired and 7 for the flag.
  for (CCalc* c : {m_pScanCount.get(), m_pBottlesFired.get(), m_pFlag.get()})
    if (c != nullptr) addField(*c);
  // The rows keep pointers into m_fields, so they are built only after the last push_back, which
  // could move the elements.
  m_rowColumns.clear();
  for (std::size_t i = 0; i < m_calcs.size(); ++i) {
    const int id = m_calcs[i]->GetCalcID();
    m_rowColumns.push_back({m_calcs[i].get(), &m_fields[i],
                            id == 42                        ? EColumnValue::kStatusWord
                            : id == 9 && m_nCTD_ID == 8 ? EColumnValue::kPumpStatusInverted
                                                        : EColumnValue::kAsCalculated});
  }
  // The additional place is for the flag.
  m_values.assign(m_calcs.size() + 1, 0.0);
  return 1;
}

int CUnitizeCore::GetBFScanRanges() {
  if (!m_bNeedBottleRanges) return 1;
  m_pBottles = std::make_unique<CBottleScanRangeData>();
  const std::string base = BasePath(m_pRecord->m_strInputPath);
  int source = m_pRecord->m_ScanRangeSource;
  // Without a .ros file the ranges serve only the bottles-fired column. A .bl file next to the
  // input is preferred, type 8 can read the data file itself, and for other instruments the run
  // goes on without ranges.
  if (!m_pConsts->m_bMakeRos) {
    if (tw::os::FileExists(base + ".bl"))
      source = 1;
    else if (m_nCTD_ID == 8)
      source = 3;
    else
      return 1;
  }
  // Times become scan counts by dividing by the interval: a duration of 2 at 0.25 is 8 scans. The
  // cast cuts toward zero, and a missing interval counts as 1 so that nothing is divided by zero.
  const double interval = m_dInterval > 0.0 ? m_dInterval : 1.0;
  m_pBottles->SetOffset(static_cast<int>(m_pRecord->m_dScanRangeOffset / interval));
  m_pBottles->SetRange(static_cast<int>(m_pRecord->m_dScanRangeDuration / interval));
  const int averaged = m_header.bScansAveraged && m_header.nScansAveraged > 0 ? m_header.nScansAveraged : 1;
  const int averaged2 = m_header.bScansAveraged2 && m_header.nScansAveraged2 > 0 ? m_header.nScansAveraged2 : 1;
  switch (source) {
    case 0: {
      const std::string afm = base + ".afm";
      if (m_nCTD_ID == 5 || m_nCTD_ID == 2) {
        // The step shrinks as the instrument averages more: averages of 4 and 1 give 8 / 4 = 2,
        // while 16 and 1 give 0.5, which the cast turns into 0 and max lifts to 1. Type 2 always
        // steps by 1.
        const int step = m_nCTD_ID == 2 ? 1 : std::max(1, static_cast<int>(8.0 / (averaged * averaged2)));
        if (!m_pBottles->MatchAfmHex(afm.c_str(), m_pRecord->m_strInputPath.c_str(), step)) {
          const std::string text = tw::os::CrtFormat("Scans do not match in %s and %s. See error log for details.\n",
                                                     afm.c_str(), m_pRecord->m_strInputPath.c_str());
          SendCannotFinish(*m_pRecord, text.c_str());
          return 0;
        }
        m_pBottles->BuildBottleArrayFromMatchResults();
      } else if (!m_pBottles->ReadAFM_File(afm.c_str(), m_nCTD_ID, averaged2, m_nScansAveraged > 0 ? m_nScansAveraged : 1)) {
        DisplayErrorText("Error, can't open ", afm.c_str());
        return 0;
      }
      // The ranges found are kept as a .bl file, which a later run without .ros output finds by
      // the test at the top.
      if (!m_pBottles->WriteBL_File((base + ".bl").c_str())) return 0;
      break;
    }
    case 1: {
      const std::string bl = base + ".bl";
      if (!m_pBottles->ReadBL_File(bl.c_str())) {
        ShowError("Error, can't open ", bl.c_str());
        return 0;
      }
      break;
    }
    case 2:
      // The path is kept in a member because the file description names it as the source of the
      // ranges.
      m_strBsrPath = base + ".bsr";
      if (!m_pBottles->ReadBSR_File(m_strBsrPath.c_str())) {
        DisplayErrorText("Error, can't open ", m_strBsrPath.c_str());
        return 0;
      }
      break;
    case 3:
      if (m_nCTD_ID == 8 &&
          !m_pBottles->Read264DataFile(m_pRecord->m_strInputPath.c_str(), dynamic_cast<C264PlusCTD*>(m_pCTD),
                                       m_pConsts->m_bInputIsDat, m_header.nmeaAppended != 0, m_pConverter.get()))
        return 0;
      break;
    default:
      break;
  }
  // The skipped scans are passed on because scan numbers count from the start of the data and not
  // from the first converted scan.
  return m_pBottles->InitializeForCalculations(m_pConsts->m_nScansToSkip);
}

int CUnitizeCore::OpenInputFile() {
  if (!m_input.Open(m_pRecord->m_strInputPath)) {
    // The error code is taken before anything else runs, since a later call could overwrite errno.
    const DWORD code = tw::os::SetLastErrorFromErrno();
    LogSystemError(tw::os::CrtFormat("Unitize failed to open '%s' for reading.", m_pRecord->m_strInputPath.c_str()),
                   code);
    DisplayErrorText("Error, can't open ", m_pRecord->m_strInputPath.c_str());
    return 0;
  }
  m_nInputPos = 0;
  return 1;
}

int CUnitizeCore::OpenOutputFiles() {
  // The input's path goes along because an output may replace the input, which FinishPass asks
  // about through IsInPlace. An output that fails to open is removed, so that the later steps find
  // null and pass over it.
  auto open = [this](std::unique_ptr<CCnvOutput>& output, bool ros, const std::string& path) {
    output = std::make_unique<CCnvOutput>(ros);
    if (output->Open(path, m_pRecord->m_strInputPath)) return true;
    LogSystemError(tw::os::CrtFormat("Unitize failed to open '%s' for writing.", path.c_str()), GetLastError());
    DisplayErrorText("Error, can't open ", path.c_str());
    output.reset();
    return false;
  };
  if (m_pConsts->m_bMakeCnv && !m_pRecord->m_strCnvPath.empty() && !open(m_pCnv, false, m_pRecord->m_strCnvPath))
    return 0;
  if (m_pConsts->m_bMakeRos && !m_pRecord->m_strRosPath.empty() && !open(m_pRos, true, m_pRecord->m_strRosPath))
    return 0;
  return 1;
}

void CUnitizeCore::InitializeStoreCount() {
  m_nScansProcessed = 0;
  m_nProgressReference = 0;
  struct stat info {};
  // When the size cannot be read the reference stays 0, and CheckProgress then sends no
  // percentage. A run limited to the down cast replaces it with the split position.
  if (::stat(m_pRecord->m_strInputPath.c_str(), &info) == 0) m_nProgressReference = info.st_size;
}

// Says "yes" only when the correction is on for the run and at least one oxygen sensor of the
// configuration has it enabled too.
std::string CUnitizeCore::OxygenHysteresisAnswer() const {
  if (!m_pRecord->m_calcData.m_bApplyHysteresisCorrection) return "no";
  const int ordinals = OrdinalsAllowed(55, m_pCTD);
  for (int i = 0; i < ordinals; ++i) {
    const int channel = m_pCTD->FindSensor(SENSOR_OXYGEN_TWL85, i);
    const auto* sensor = channel >= 0 ? dynamic_cast<const COxTWL_85_Sensor*>(m_pCTD->GetSensor(channel)) : nullptr;
    if (sensor != nullptr && sensor->m_bEnableHysteresisCorrection) return "yes";
  }
  return "no";
}

// The library writes the sensors only to a file, so they take the way through a temporary one,
// which is deleted on each path out. A failure is logged and leaves the sensor lines out, but does
// not stop the conversion.
void CUnitizeCore::WriteSensorArrayToHeader(std::vector<std::string>& lines) {
  std::string path;
  if (!MakeTempPath("CON", path)) return;
  if (!Config2004::CSensorHeaderInsert::WriteSensorsXML(m_pCTD, path.c_str(), &m_pConsts->m_options)) {
    LogError("Unitize failed to insert XML sensor array in cnv file.");
    std::remove(path.c_str());
    return;
  }
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    LogSystemError("Unitize failed to open a temporary file for reading.", tw::os::SetLastErrorFromErrno());
    std::remove(path.c_str());
    return;
  }
  char line[1022];
  bool first = true;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    std::size_t n = TrimmedLength(line);
    line[n] = '\0';
    // The first line of the XML is left out. A line longer than the buffer arrives in pieces, each
    // as a header line of its own.
    if (!first) lines.emplace_back(line);
    first = false;
  }
  std::fclose(f);
  std::remove(path.c_str());
}

void CUnitizeCore::ReadNote(std::vector<std::string>& lines) {
  // The note is optional: when none was saved or the file does not open, the list stays empty and
  // the header is written without it.
  if (!m_bNoteSaved || m_strNotePath.empty()) return;
  FILE* f = std::fopen(m_strNotePath.c_str(), "rb");
  if (f == nullptr) return;
  char line[1024];
  while (TWLfgets(line, sizeof line, f) != nullptr) {
    std::size_t n = std::strlen(line);
    if (n > 0 && line[n - 1] == '\r') line[n - 1] = '\0';
    lines.emplace_back(line);
  }
  std::fclose(f);
}

// Reads the input up to its end mark, which leaves m_input at the first scan, and then writes the
// headers of the outputs. OpenInputFile and OpenOutputFiles must have run, and no scan may be read
// before it.
int CUnitizeCore::CnvFileHeader_Initialize() {
  // The raw header lines, from the separate header file when one is merged.
  std::vector<std::string> header;
  auto copyLines = [&header, this](CScanLineReader& f) {
    std::size_t read;
    while (f.GetLine(m_szLine, sizeof m_szLine, read)) {
      m_nInputPos += static_cast<long long>(read);
      if (StartsWithEnd(m_szLine)) return true;
      header.emplace_back(m_szLine, TrimmedLength(m_szLine));
    }
    return false;
  };
  bool foundEnd;
  if (m_strHeaderPath != m_pRecord->m_strInputPath) {
    CScanLineReader hdr(kLookAheadBlock);
    if (!hdr.Open(m_strHeaderPath)) {
      ShowError("Error, can't open ", m_strHeaderPath.c_str());
      return 0;
    }
    // The result is ignored, so a separate header file without an end mark is taken whole.
    copyLines(hdr);
    hdr.Close();
    std::vector<std::string> own;
    // With a separate header the input's own one must still be read to bring the reader to the
    // data. The swap lets copyLines collect those lines into the empty list, and the second swap
    // brings the wanted lines back and leaves the others to be discarded.
    header.swap(own);
    foundEnd = copyLines(m_input);
    header.swap(own);
  } else {
    foundEnd = copyLines(m_input);
  }
  if (!foundEnd) {
    ShowError("Error, *END* not found in ", m_pRecord->m_strInputPath.c_str());
    return 0;
  }

  SCnvDescription d;
  d.interval = m_dInterval;
  d.startTime = m_strStartTime;
  d.startTimeSource = m_strStartTimeSource;
  WriteSensorArrayToHeader(d.sensorLines);
  ReadNote(d.noteLines);
  d.conversionDate = m_strConversionDate;
  d.variables = static_cast<int>(m_calcs.size());
  d.inputPath = m_pRecord->m_strInputPath;
  d.configurationPath = m_pRecord->m_strConfigurationPath;
  d.scansSkipped = m_pConsts->m_nScansToSkip;
  bool ox55or57 = false, ox55or51 = false;
  for (const auto& c : m_calcs) {
    ox55or57 = ox55or57 || c->GetCalcID() == 55 || c->GetCalcID() == 57;
    ox55or51 = ox55or51 || c->GetCalcID() == 55 || c->GetCalcID() == 51;
  }
  // Both oxygen answers are given only when a matching oxygen variable is listed; otherwise the
  // description keeps its default for them.
  if (ox55or57) d.oxygenHysteresis = OxygenHysteresisAnswer() == "yes" ? 1 : 0;
  if (ox55or51) d.oxygenTau = m_pRecord->m_calcData.m_bApplyTauCorrection ? 1 : 0;
  d.binary = m_pRecord->m_OutputFormat == 1 ? 1 : 0;
  switch (static_cast<int>(m_pRecord->m_ScanRangeSource)) {
    case 0:
      d.rangeSource = "AFM file";
      break;
    case 1:
      d.rangeSource = "BL file";
      break;
    case 2:
      d.rangeSource = m_strBsrPath.empty() ? BasePath(m_pRecord->m_strInputPath) + ".bsr" : m_strBsrPath;
      break;
    default:
      d.rangeSource = tw::os::CrtFormat("%s, %g, %g", "scans marked with bottle confirm bit",
                                        m_pRecord->m_dScanRangeOffset, m_pRecord->m_dScanRangeDuration);
      break;
  }
  // One more than the range: a duration of 2 at an interval of 0.25 gives 8 + 1 = 9 scans.
  d.scansPerBottle = (m_pBottles ? m_pBottles->GetRange() : static_cast<int>(m_pRecord->m_dScanRangeDuration /
                                                                             (m_dInterval > 0 ? m_dInterval : 1.0))) +
                     1;

  // The columns with their names.
  std::vector<SCnvColumn> columns;
  bool depthLatitude = false;
  double latitude = m_pRecord->m_calcData.m_dLatitude;
  CalcCTD::SCalcConfigInfo info;
  // An instrument of type 14 that has a latitude in its configuration overrides the latitude of
  // the record.
  if (CalcCTD::GetCalcConfigInfo(m_pCTD, &info) && info.instrumentType == 14 && info.bHasLatitude)
    latitude = info.latitude;
  // With NMEA data added no latitude is written into the depth's name.
  depthLatitude = !m_pCTD->GetbNMEA_Added();
  auto column = [&](const CCalc& calc, SCnvColumn& out) {
    VARIABLE v{};
    v.calcID = calc.GetCalcID();
    v.unitID = calc.GetUnitID();
    v.ordinal = calc.GetOrdinal();
    if (!GetVariableNameFromID(&v)) {
      LogError(tw::os::CrtFormat("GetVariableNameFromID failed, id = %d, units = %d, ordinal = %d.", v.calcID, v.unitID,
                                 v.ordinal));
      return false;
    }
    out.calcID = v.calcID;
    out.unitID = v.unitID;
    out.ordinal = v.ordinal;
    out.shortName = v.name;
    out.longName = calc.FullName();
    // For depth in either of these units the name shows the latitude used, with two decimals: 45.5
    // gives ", lat = 45.50".
    if (v.calcID == 17 && (v.unitID == 15 || v.unitID == 31) && depthLatitude)
      out.longName += tw::os::CrtFormat(", lat = %2.2lf", latitude);
    if (v.calcID == 63)
      out.longName += tw::os::CrtFormat(", a0 = %g, a1 = %g", CPotentialTempAnomalyCalc::GetA0(),
                                        CPotentialTempAnomalyCalc::GetA1());
    return true;
  };
  for (const auto& calc : m_calcs) {
    SCnvColumn c;
    if (!column(*calc, c)) return 0;
    columns.push_back(c);
  }
  SCnvColumn flag;
  if (!column(*m_pFlag, flag)) return 0;
  flag.longName = " 0.000e+00";

  auto writeHeader = [&](CCnvOutput& out) {
    for (const auto& line : header)
      if (!out.WriteLine(m_pConsts->m_bInput72PlusXML ? "* " + line : line)) return false;
    return true;
  };
  if (m_pCnv) {
    // The columns are added before WriteDescription. CalcAndWriteOutValues later reaches the value
    // span of a column by the same index.
    for (const auto& c : columns) m_pCnv->AddColumn(c);
    m_pCnv->AddColumn(flag);
    if (!writeHeader(*m_pCnv) || !m_pCnv->WriteDescription(d)) return 0;
  }
  if (m_pRos) {
    for (const auto& c : columns) m_pRos->AddColumn(c);
    // The same order as in m_fields, so that the names in the header match the values in the rows.
    for (CCalc* extra : {m_pScanCount.get(), m_pBottlesFired.get()})
      if (extra != nullptr) {
        SCnvColumn c;
        if (!column(*extra, c)) return 0;
        m_pRos->AddColumn(c);
      }
    m_pRos->AddColumn(flag);
    if (!writeHeader(*m_pRos) || !m_pRos->WriteDescription(d)) return 0;
  }
  return 1;
}

int CUnitizeCore::CnvFileHeader_FillBlanks() {
  int ok = 1;
  // Both files are finished even when the first one fails, and one failure is enough to fail the
  // run.
  if (m_pCnv && !m_pCnv->Finish()) ok = 0;
  if (m_pRos && !m_pRos->Finish()) ok = 0;
  return ok;
}

// Makes one row from the shared state, so DecodeScan must have run for this scan. The calculations
// run once per scan, and their text serves both the .cnv and the .ros file.
int CUnitizeCore::CalcAndWriteOutValues() {
  CSharedCalc* shared = CCalc::m_pSharedCalc;
  const int scan = shared != nullptr ? shared->m_nScanIndex + 1 : 0;
  // Scan numbers count from 1 while the shared index counts from 0. The bottle count is stored
  // before the columns are calculated, so that they see the value for this scan.
  if (m_pBottles && shared != nullptr) shared->m_nBottlesFired = m_pBottles->CalculateBottlesFired(scan);
  const std::size_t n = m_calcs.size();
  const bool ascii = m_pCnv && m_pRecord->m_OutputFormat != 1;
  // A .ros row is text even beside a binary .cnv file, in which case it is composed in the scratch
  // buffer.
  const bool text = ascii || m_pRos;
  // An ASCII .cnv row is composed where it will be written from.
  char scratch[kMaxRowLength];
  char* row = scratch;
  if (ascii && (row = m_pCnv->RowSpace(kMaxRowLength)) == nullptr) {
    LogSystemError(tw::os::CrtFormat("Unitize failed to write '%s'.", m_pCnv->Path().c_str()),
                   tw::os::SetLastErrorFromErrno());
    return 0;
  }
  std::size_t length = 0;
  // The loop works on locals: every column's calculation is a call the
  // compiler cannot see into, after which it would load each member again.
  // It is made once for each kind of output, so that a column pays only for
  // what its row keeps: the text, the binary value, the span.
  const SRowColumn* const rowColumns = m_rowColumns.data();
  double* const values = m_values.data();
  SCnvColumn* const spans = m_pCnv && m_pCnv->ColumnCount() > 0 ? &m_pCnv->Column(0) : nullptr;
  const auto columns = [&]<bool kText, bool kBinary, bool kSpans>() {
    for (std::size_t i = 0; i < n; ++i) {
      const SRowColumn& column = rowColumns[i];
      CCalc& calc = *column.calc;
      double value = calc.Calculate();
      double spanValue = value;
      if (column.kind != EColumnValue::kAsCalculated) [[unlikely]] {
        if (column.kind == EColumnValue::kStatusWord) {
          // The whole word goes into the row, but the span follows the low byte only: 0x1234 is
          // written as 4660 and updates the span with 0x34, which is 52.
          const int32_t word = CalcCTD::ModuloWordValue(value);
          value = word;
          spanValue = word & 0xFF;
        } else {
          // The pump status is turned round: 0 becomes 2 and 1 becomes 0.
          value = value < 1.0 ? 2.0 : 0.0;
          spanValue = value;
        }
      }
      if constexpr (kText) {
        // Format writes at the current end of the row and returns the number of characters, so 0
        // means that the value could not be written.
        const int w = column.field->Format(value, row + length);
        if (w == 0) [[unlikely]] {
          LogError(tw::os::CrtFormat("GetFormatStr failed for calc id = %d, unit id = %d, value = %12.3e",
                                     calc.GetCalcID(), calc.GetUnitID(), value));
          return false;
        }
        length += static_cast<std::size_t>(w);
      }
      if constexpr (kBinary) values[i] = value;
      if constexpr (kSpans) spans[i].Update(spanValue);
    }
    return true;
  };
  const bool binary = m_pCnv && !ascii;
  const auto withSpans = [&]<bool kText, bool kBinary>() {
    return spans != nullptr ? columns.template operator()<kText, kBinary, true>()
                            : columns.template operator()<kText, kBinary, false>();
  };
  // The template arguments of a lambda cannot be named in an ordinary call, so operator() is
  // called by name. An output kind that is not wanted then costs no test inside the column loop.
  const bool done = text ? (binary ? withSpans.template operator()<true, true>()
                                   : withSpans.template operator()<true, false>())
                         : (binary ? withSpans.template operator()<false, true>()
                                   : withSpans.template operator()<false, false>());
  if (!done) return 0;
  const double flagValue = m_pFlag->Calculate();
  // The flag follows the columns and goes to the place that m_values holds for it. It is kept as
  // text as well, because a .ros row puts the extra columns before it.
  m_values[n] = flagValue;
  char flagText[40];
  const int flagLength = m_fields.back().Format(flagValue, flagText);
  if (m_pRos && m_pBottles && m_pBottles->ScanGoesInRosFile(scan)) {
    char rosRow[kMaxRowLength];
    // The .ros row starts as a copy of the columns already formatted. It needs a buffer of its
    // own, as row may be the place where the .cnv line is being built.
    std::memcpy(rosRow, row, length);
    std::size_t rosLength = length;
    // The fields of the extra columns start right behind those of the n listed variables.
    std::size_t f = n;
    for (CCalc* extra : {m_pScanCount.get(), m_pBottlesFired.get()})
      if (extra != nullptr) rosLength += static_cast<std::size_t>(m_fields[f++].Format(extra->Calculate(), rosRow + rosLength));
    std::memcpy(rosRow + rosLength, flagText, static_cast<std::size_t>(flagLength));
    rosLength += static_cast<std::size_t>(flagLength);
    std::memcpy(rosRow + rosLength, "\r\n", 2);
    if (!m_pRos->WriteLine(rosRow, rosLength + 2)) {
      LogSystemError(tw::os::CrtFormat("Unitize failed to write '%s'.", m_pRos->Path().c_str()),
                     tw::os::SetLastErrorFromErrno());
      return 0;
    }
  }
  if (ascii) {
    // The row's room was taken above; a failed write shows when the block goes out.
    std::memcpy(row + length, flagText, static_cast<std::size_t>(flagLength));
    std::memcpy(row + length + static_cast<std::size_t>(flagLength), "\r\n", 2);
    m_pCnv->CommitRow(length + static_cast<std::size_t>(flagLength) + 2);
  } else if (m_pCnv &&
             !m_pCnv->WriteBinaryRow(m_values.data(), m_binaryColumns.data(), static_cast<int>(n + 1))) {
    LogSystemError(tw::os::CrtFormat("Unitize failed to write '%s'.", m_pCnv->Path().c_str()),
                   tw::os::SetLastErrorFromErrno());
    return 0;
  }
  return 1;
}

int CUnitizeCore::CheckProgress() {
  ++m_nScansProcessed;
  // Progress is reported for the first scan and then from the 501st on, and only when the
  // percentage has changed, which keeps messages to the window few.
  if ((m_nScansProcessed == 1 || m_nScansProcessed > 500) && m_nProgressReference > 0) {
    const int percent = m_progressPercent.Of(m_nInputPos, m_nProgressReference);
    if (percent != s_nLastPercent) {
      s_nLastPercent = percent;
      SendProgressPercent(*m_pRecord, percent);
    }
  }
  // Called after a row is written, so a limit of 100 stops with 100 rows.
  if (!m_pRecord->m_bProcessScansToEnd && m_nScansProcessed >= m_pRecord->m_nScansToProcess) return 1;
  // The down cast ends with the scan of the highest pressure. That scan's row is already written
  // at this point, so it belongs to the output.
  if (m_pRecord->m_FromCast == 1 && CCalc::m_pSharedCalc != nullptr &&
      CCalc::m_pSharedCalc->m_nScanIndex >= m_nSplitIndex)
    return 1;
  return StopRequested() ? 1 : 0;
}

// A requested stop or a reached limit ends the loop with 1, and only a failed write gives 0. Scans
// that cannot be used are counted and reported once at the end, so a damaged file does not flood
// the log.
int CUnitizeCore::ScanLoop() {
  int result = 1;
  while (ReadScan()) {
    if (m_nScanLength == 0) continue;
    if (ScanLengthError(m_nScanLength) || !ConvertScan()) {
      ++m_nLengthErrors;
      continue;
    }
    const int decoded = DecodeScan();
    // The scan has to be decoded before its pump state is known. A dropped scan does not reach
    // CheckProgress and so does not count toward the number of scans to process.
    if (m_pConsts->m_options.m_bPump && decoded == CalcCTD::kScanPumpOff) continue;
    if (!CalcAndWriteOutValues()) {
      result = 0;
      break;
    }
    if (CheckProgress()) break;
  }
  if (m_nLengthErrors > 0)
    CDiagnostics::Log(tw::os::CrtFormat("WARNING: %d scan length errors.  Expected scan length = %d.", m_nLengthErrors,
                                        m_nExpectedScanLength)
                          .c_str(),
                      CDiagnostics::LOG_WARNINGS);
  return result;
}

bool CUnitizeCore::InputReadFailed() {
  // The read loops end in the same way on an error as at the end of the file. Without this
  // question a read error would pass for a complete conversion.
  if (!m_input.Failed()) return false;
  LogSystemError(tw::os::CrtFormat("Unitize failed to read '%s'.", m_pRecord->m_strInputPath.c_str()),
                 tw::os::SetLastErrorFromErrno(m_input.Error()));
  return true;
}

int CUnitizeCore::ReturnFromSplitSearch(long long start, long long startPos) {
  // A search cut short by a failed read would put the end of the down cast in the wrong place.
  if (InputReadFailed()) return 0;
  if (CSharedCalc* shared = CCalc::m_pSharedCalc) {
    // Reset clears what the search left in the shared state, but the skipped characters were
    // counted by EndSkip before the search and must survive it.
    const int skippedCharacters = shared->m_nSkippedCharacters;
    shared->Reset();
    shared->m_nSkippedCharacters = skippedCharacters;
    // Decoding continues from this index: with 100 scans skipped it is 99, so that the first scan
    // converted gets 100, the number at which the search began counting too.
    shared->m_nScanIndex = m_pConsts->m_nScansToSkip - 1;
  }
  if (!m_input.Seek(start)) return 0;
  m_nInputPos = startPos;
  // The pass will end at the split, so the progress reaches 100 percent there and not at the end
  // of the file.
  m_nProgressReference = m_nSplitPosition;
  return 1;
}

int CUnitizeCore::EndSkip(bool complete, long long characters) {
  const int skip = m_pConsts->m_nScansToSkip;
  if (!complete) {
    LogError(tw::os::CrtFormat("Scans to skip %d is more than number of scans in file '%s'.", skip,
                               m_pRecord->m_strInputPath.c_str()));
    DisplayErrorText("Error, no data in file", m_pRecord->m_strInputPath.c_str());
    return 0;
  }
  if (CCalc::m_pSharedCalc != nullptr) {
    CCalc::m_pSharedCalc->m_nScanIndex = skip - 1;
    // For type 8 the count is halved, as two hexadecimal characters make one byte: 10 scans of 80
    // characters count as 400.
    CCalc::m_pSharedCalc->m_nSkippedCharacters = static_cast<int>(m_nCTD_ID == 8 ? characters / 2 : characters);
  }
  return 1;
}

// Ends the pass for both converters. The reader is asked about errors before it is closed, and a
// failed pass returns with its outputs unfinished, so that the destructor gives them up.
int CUnitizeCore::FinishPass(bool ok) {
  if (ok && InputReadFailed()) ok = false;
  m_input.Close();
  if (!ok) return 0;
  // A stopped run that would replace its input leaves the input as it was;
  // a separate output keeps the rows written before the stop.
  if (StopRequested()) {
    // The references let reset act on the members themselves. An output removed here is null
    // afterwards, so it is not finished below.
    for (auto& out : {std::ref(m_pCnv), std::ref(m_pRos)})
      if (out.get() && out.get()->IsInPlace()) {
        out.get()->Abandon();
        out.get().reset();
      }
  }
  return CnvFileHeader_FillBlanks();
}

// --- The generic converter ----------------------------------------------------------------

int CUnitizeGeneric::ValidateInterval() {
  std::string message;
  if (CheckInterval(m_header, *m_pCTD, message)) return 1;
  ShowError(message);
  return 0;
}

void CUnitizeGeneric::CalcIntNavg() {
  // Sets m_dInterval and m_nScansAveraged, which the bottle ranges, the description and the
  // converter for type 8 use later.
  CalcIntervalAndScansAveraged(m_header, *m_pCTD, m_pConsts->m_bInput72PlusXML, m_dInterval, m_nScansAveraged);
}

int CUnitizeGeneric::SkipOverScansAtStart() {
  long long characters = 0;
  int skipped = 0;
  while (skipped < m_pConsts->m_nScansToSkip) {
    if (!ReadScan()) return EndSkip(false, characters);
    if (ScanLengthError(m_nScanLength)) continue;
    ++skipped;
    characters += m_nScanLength;
  }
  return EndSkip(true, characters);
}

// Runs through the rest of the file once to find the scan of the highest pressure, and then goes
// back to the first scan. Scans of a wrong length or without a conversion get no index, as
// ScanLoop does not decode them either.
int CUnitizeGeneric::LocateSplitCount() {
  const long long start = m_input.Tell();
  const long long startPos = m_nInputPos;
  double highest = -5000000.0;
  int index = m_pConsts->m_nScansToSkip;
  m_nSplitIndex = index;
  m_nSplitPosition = m_nInputPos;
  while (ReadScan()) {
    if (ScanLengthError(m_nScanLength) || !ConvertScan()) continue;
    const double pressure = CCalc::CalculateSharedForSplitOnly(m_nScanLength, m_szHex);
    // An equal pressure later on does not move the split, so the first of several equal maxima
    // ends the down cast.
    if (pressure > highest) {
      highest = pressure;
      m_nSplitIndex = index;
      m_nSplitPosition = m_nInputPos;
    }
    ++index;
  }
  return ReturnFromSplitSearch(start, startPos);
}

int CUnitizeGeneric::JustDoIt() {
  if (!CheckMergeSeparateHeader() || !ReadHeader() || !CompareSerialNumbers()) return 0;
  if (m_nCTD_ID == 15) {
    auto* plus = dynamic_cast<C72PlusCTD*>(m_pCTD);
    if (plus == nullptr) {
      ShowError("Bad pointer to 72Plus.  Data Conversion cannot continue.");
      return 0;
    }
    // In mode 1 the interval can only come from the header, so a missing one or one below 0.1 ends
    // the run.
    if (plus->GetMode() == 1 && (!(m_header.bIntervalFound && m_header.bIntervalValid) || m_header.interval < 0.1)) {
      ShowError("Failed to find correct real-time sample interval in header.  Data Conversion cannot continue.");
      return 0;
    }
  }
  if (!ValidateInterval()) return 0;
  HandleNMEA();
  CalcIntNavg();
  if (CCalc::SetupSharedCalc(m_pCTD, 1) != 0) {
    ShowError("Unitize failed to prepare the calculations for '" + m_pRecord->m_strConfigurationPath + "'.");
    return 0;
  }
  if (m_nCTD_ID == 8) {
    const auto* c264 = dynamic_cast<const C264PlusCTD*>(m_pCTD);
    // Decided before CalcScanLength and the look at the first scan, because the latter skips such
    // data and the length check lets it pass.
    m_bUse267Converter = (c264 != nullptr && c264->GetDataSource() == 2) || m_header.b267plus;
  }
  CalcScanLength();
  if (!ReadFirstScanTimeStamp() || !SetStartTime()) return 0;
  CCalc::SetScanInterval(m_dInterval);
  if (!InitalizeCalculations()) return 0;
  if (m_bUse267Converter) {
    // The converter needs the averaging count from CalcIntNavg, and GetBFScanRanges hands it on
    // when it reads the data file, so it is made between the two.
    m_pConverter = std::make_unique<CalcCTD::CConvert267plusto264>(m_pCTD, m_nScansAveraged);
  }
  if (!GetBFScanRanges()) return 0;
  if (!OpenInputFile() || !OpenOutputFiles()) return 0;
  InitializeStoreCount();
  if (!CnvFileHeader_Initialize()) return 0;
  if (m_pConsts->m_nScansToSkip > 0 && !SkipOverScansAtStart()) return 0;
  if (m_pRecord->m_FromCast == 1) {
    if (!LocateSplitCount()) return 0;
    // The search ran the whole cast through the pressure temperature average, which must start
    // anew before the same scans are read again.
    CCalc::ResetPressureTempAvg(m_pCTD);
  }
  return FinishPass(ScanLoop() != 0);
}

}  // namespace UN2009

// --- The library's entry --------------------------------------------------------------------

int DoUnitizeEx(SUnitizeData* record) {
  if (record == nullptr) return 0;
  // The converter holds a plain pointer to these options. They live until the function returns,
  // after StaticCleanup has deleted the converter.
  auto consts = std::make_unique<UN2009::SUnitizeConsts>();
  consts->Build(*record, UN2009::GetStepdeckSuiteIniPath());
  // The library's static settings and options must be in place before StaticInitialization loads
  // the configuration and creates calculations.
  record->m_calcData.SetCalcLibraryStaticData();
  CCalc::SetCommandLineIniOptions(consts->m_options);
  SendProgressRange(*record);
  int result = 0;
  if (UN2009::CUnitizeCore::StaticInitialization(record, consts.get())) result = UN2009::CUnitizeCore::StaticProcessing();
  // Runs after a failure too, because StaticInitialization and the pass leave their objects and
  // open files to it.
  UN2009::CUnitizeCore::StaticCleanup();
  return result;
}
