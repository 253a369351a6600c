/*
 * Plays a recorded cast file by sending its scans, one after another, to the data provider window.
 * StartReading runs first on the caller's thread: it checks the file's header against the
 * instrument configuration and settles scan length, scan interval and start time. ThreadFunction
 * then opens the file anew, passes over the header and the scans to skip, and paces the rest by
 * pauses, display queues and a delay. It relies on members StartReading has filled, so that must
 * succeed first. Other threads steer the loop through m_bStop, m_nDelay and the paused flag, which
 * m_gateLock guards.
 */
#include "castview/hub/playback/DataReaderThread.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupManager.h"
#include "castview/hub/playback/DataProviderPartitionArchivedPlayback.h"
#include "castview/hub/playback/PlaybackHost.h"
#include "castview/hub/playback/PlaybackPacing.h"
#include "castview/outputs/FiringSequence.h"
#include "castview/outputs/SerialOutput.h"
#include "castview/outputs/SharedFileOutput.h"
#include "platform/calc/Calc.h"
#include "platform/calc/Convert267plusto264.h"
#include "platform/calc/DataFileHeader.h"
#include "platform/calc/SharedCalc.h"
#include "platform/calc/SharedCalc72Plus.h"
#include "platform/config/264PlusCTD.h"
#include "platform/config/69OxbowCTD.h"
#include "platform/config/72PlusCTD.h"
#include "platform/config/CTD.h"
#include "platform/config/ConfigCTD.h"
#include "platform/config/Sensor.h"
#include "platform/mfc/Renderer.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/SystemError.h"
#include "platform/utility/DateTime.h"
#include "platform/utility/Paths.h"
#include "platform/utility/TextLines.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {
namespace {

using TWUtility::CDiagnostics;

constexpr const char* kCannotReadData = "Cannot Read Data";
// Seconds between the epochs the instruments count from and 1 January 1988.
constexpr double kSeconds1988To2000 = 378691200.0;
// Eight years with two leap days: 2922 days of 86400 seconds.
constexpr double kSeconds1980To1988 = 252460800.0;
// Sleeps are cut into steps so that a stop or a change of speed takes effect soon.
constexpr uint32_t kSleepStepMs = 100;
constexpr DWORD kDisplayPollMs = 25;

// Null without a manager: StartReading then fails, while ThreadFunction falls back to skipping
// nothing and reading to the end.
CProgramSetupData* CurrentSetup() {
  CProgramSetupManager* manager = GetProgramSetupManager();
  return manager ? &manager->GetCurrentSetup() : nullptr;
}

CCTD* CurrentConfiguration() {
  CConfigCTD* holder = GetConfigCTD();
  return holder ? holder->GetCTD() : nullptr;
}

// Null gives an empty string, and so does a text of blanks: the first erase empties it and the
// second then has nothing to remove.
std::string Trimmed(const char* text) {
  std::string s = text ? text : "";
  const auto notBlank = [](unsigned char c) { return !std::isspace(c); };
  s.erase(s.begin(), std::find_if(s.begin(), s.end(), notBlank));
  s.erase(std::find_if(s.rbegin(), s.rend(), notBlank).base(), s.end());
  return s;
}

// The tail must be given in upper case, since just the text is converted. A text no longer than
// the tail does not match, so something has to stand before it.
bool EndsWithNoCase(const std::string& text, const char* tail) {
  const std::size_t n = std::strlen(tail);
  if (text.size() <= n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::toupper(static_cast<unsigned char>(text[text.size() - n + i])) != tail[i]) return false;
  return true;
}

// The head must be in upper case. A text shorter than the head fails at its closing NUL, so the
// loop does not run past its end.
bool StartsWithNoCase(const char* text, const char* head) {
  for (; *head; ++head, ++text)
    if (std::toupper(static_cast<unsigned char>(*text)) != *head) return false;
  return true;
}

std::string Interval4(double seconds) { return tw::os::CrtFormat("%.4lf", seconds); }

// Seconds since 1988 of a header's calendar time (UTC); 0 or less when the
// fields do not make a time.
double HeaderSeconds(const struct tm& time) { return CSharedCalc::TmToSeconds(time); }

// 0 stands both for a type without an averaging count here and for a count of zero, so callers
// treat it as no averaging.
int ScansAveragedOf(const CCTD& configuration) {
  if (const auto* ctd = dynamic_cast<const C264PlusCTD*>(&configuration)) return ctd->GetnScansToAvg();
  if (const auto* ctd = dynamic_cast<const C69OxbowPlusCTD*>(&configuration)) return ctd->GetnScansToAvg();
  return 0;
}

// The 0 for other types looks the same as a real mode 0, so callers test the type as well.
int ModeOf(const CCTD& configuration) {
  if (const auto* ctd = dynamic_cast<const C69OxbowPlusCTD*>(&configuration)) return ctd->GetMode().GetValue();
  if (const auto* ctd = dynamic_cast<const C72PlusCTD*>(&configuration)) return ctd->GetMode().GetValue();
  return 0;
}

bool IsProfilerFamily(int type) { return type == CTD_66PLUS || type == CTD_69PLUS || type == CTD_66PLUS_V2 || type == CTD_69PLUS_V2; }

}  // namespace

CDataReaderThread::CDataReaderThread(CDataProviderPartitionArchivedPlayback* owner, CPlaybackHost* host)
    : m_pOwner(owner), m_pHost(host), m_line(kScanLineSize + 1, '\0') {
  SetNickname("CDataReaderThread");
}

// The thread reads through m_pFile, so Abandon has to join it before the file is closed.
CDataReaderThread::~CDataReaderThread() {
  Abandon();
  CloseInputFile();
}

void CDataReaderThread::Abandon() {
  // Both flags go up before the thread is woken. With m_bBeingDestroyed set, GiveUp and EndOfRun
  // leave the owner's state, the hub and the host alone.
  m_bStop = true;
  m_bBeingDestroyed = true;
  {
    // The flag changes under the lock the waiting thread tests it with; otherwise the wake-up
    // could fall between its test and its wait and be lost.
    std::lock_guard<std::mutex> hold(m_gateLock);
    m_bPaused = false;
  }
  m_gate.notify_all();
  // Threads here are joined, never left behind: the thread sees the flag
  // between scans; the user-interface thread goes on answering its 1232.
  WaitForThread();
}

bool CDataReaderThread::IsPaused() const {
  std::lock_guard<std::mutex> hold(m_gateLock);
  return m_bPaused;
}

// The index counts from 0 and names the last scan handled. Before the first scan it is -1, giving
// 1; after ten skipped scans it is 9, giving 11.
int CDataReaderThread::LibraryScanNumber() const {
  // The number (from 1) of the scan about to be sent.
  return CCalc::m_pSharedCalc ? CCalc::m_pSharedCalc->m_nScanIndex + 2 : 1;
}

void CDataReaderThread::PostStatus(UINT id) {
  // Posted, not sent, so that the reader and the stop thread go on without waiting for the
  // window's thread.
  if (m_hStatusWindow) ::PostMessage(m_hStatusWindow, 1358, 1, static_cast<LPARAM>(id));
}

void CDataReaderThread::DeleteHelpers() {
  m_pHeader.reset();
  m_pBottles.reset();
  m_pConverter.reset();
}

void CDataReaderThread::CloseInputFile() {
  if (m_pFile) std::fclose(m_pFile);
  m_pFile = nullptr;
}

// A false return makes the partition set its state to 0 and start no thread. The order of the
// steps matters: the scan length needs the header's NMEA flag, FindFirstScan needs that length and
// the line buffers, and the start time uses the time stamp found in that scan.
bool CDataReaderThread::StartReading() {
  DeleteHelpers();
  m_strInputPath.clear();
  m_nDelay = 40;
  m_bStop = false;
  m_nScanLength = 0;
  m_bBinary = false;
  m_nScansSent = 0;
  m_nFinalStatus = IDS_PLAYBACK_COMPLETED;
  {
    std::lock_guard<std::mutex> hold(m_gateLock);
    m_bPaused = false;
  }

  // The window handles are taken here, before the thread runs, and the reader then uses these
  // copies.
  m_hStatusWindow = m_pHost->GetStatusWindow();
  m_hDataProviderWindow = m_pHost->GetDataProviderWindow();
  m_pHub = GetClientManager();
  m_hHubWindow = m_pHub ? m_pHub->GetSafeHwnd() : nullptr;
  m_pHeader = std::make_unique<CalcCTD::CReadDataFileHeader>();
  CProgramSetupData* setup = CurrentSetup();
  if (!setup) return false;
  m_strInputPath = setup->m_playback.m_strPlaybackFilePath.substr(0, 259);
  CConfigCTD* holder = GetConfigCTD();
  const std::string conPath = holder ? holder->GetConFilePath() : "";
  CDiagnostics::Log(tw::os::CrtFormat("Playing back %s.\r\n        Instrument configuration %s.", m_strInputPath.c_str(),
                                      setup->m_strConfigurationFilePath.c_str())
                        .c_str(),
                    CDiagnostics::LOG_INFORMATION);
  // The name alone decides: a path ending in "dat", in either case, is read as fixed-size binary
  // records, and others as lines of text.
  m_bBinary = m_strInputPath.size() > 3 && EndsWithNoCase(m_strInputPath, "DAT");

  CCTD* configuration = CurrentConfiguration();
  if (!configuration) {
    // Every later step needs the configuration: the preparation stops here.
    CDiagnostics::Log("FATAL ERROR: no intstrument configuration selected.  Castview cannot continue.",
                      CDiagnostics::LOG_ERRORS);
    return false;
  }
  m_nInstrumentType = configuration->GetCTD_ID();
  const auto* plus72 = dynamic_cast<const C72PlusCTD*>(configuration);
  // Scans of a 72Plus in mode 0 go through a parser in ReadLine. They have no fixed length to
  // check here, so the serial number comparison, the NMEA length correction and FindFirstScan are
  // left out for them.
  m_bParse72Plus = plus72 && plus72->GetMode().GetValue() == 0;

  ClearBottleFiringSequence();
  configuration->Optimize(0);
  m_nScanBytes = configuration->GetScanLen();
  CCastviewCalculator::SetCTD(configuration);

  if (!m_pHeader->Read(m_strInputPath.c_str(), configuration)) {
    CDiagnostics::Log("Failed to read data file header.", CDiagnostics::LOG_ERRORS);
    return false;
  }
  std::string title;
  ExtractFileName(m_strInputPath, title);
  m_pHost->SetPlaybackFileTitle(title.substr(0, 260));
  PostStatus(IDS_PLAYING_ARCHIVED_DATA);

  if (setup->m_bCompareSerialNumbers && !m_bParse72Plus && m_nInstrumentType != CTD_87 &&
      !CompareSerialNumbers(*configuration))
    return false;

  if (m_nInstrumentType == CTD_72PLUS) {
    if (!plus72) {
      CDiagnostics::Log("Bad pointer to 72Plus.... Data Conversion cannot continue.", CDiagnostics::LOG_ERRORS);
      return false;
    }
    // In mode 1 the interval must come from the header and be at least 0.1 seconds; a missing or
    // shorter one ends the preparation.
    if (plus72->GetMode().GetValue() == 1 && !(m_pHeader->HasSampleInterval() && m_pHeader->m_dSampleInterval >= 0.1)) {
      CDiagnostics::Log("Failed to find correct real-time sample interval in header.  Playback cannot continue.",
                        CDiagnostics::LOG_ERRORS);
      return false;
    }
    m_pHost->ApplyRawOutputSettings();
  }
  // False here means that the user was told of a mismatch and did not choose to go on.
  if (!CheckSampleInterval(*configuration)) return false;

  // Nothing of an earlier cast's position stays.
  CCalc::SetNMEA_dataPresent(FALSE);
  CCalc::ResetNMEA_FileHeaderPosition();
  // With the flag at 1 the position is expected in the scans; at 0 the header's latitude and
  // longitude, where it has them, stand for the cast. With another value neither is set.
  if (configuration->GetbNMEA_Added()) {
    if (m_pHeader->m_nNMEA_Appended == 1) {
      CCalc::SetNMEA_dataPresent(TRUE);
    } else if (m_pHeader->m_nNMEA_Appended == 0) {
      if (m_pHeader->m_bLatitude) CCalc::SetNMEA_FileHeaderLatitude(m_pHeader->m_dLatitude);
      if (m_pHeader->m_bLongitude) CCalc::SetNMEA_FileHeaderLongitude(m_pHeader->m_dLongitude);
    }
  }
  // Must come before the converter is made and the interval is handed to CCalc, as both use what
  // it decides.
  DecideScanInterval(*configuration);

  if (const DWORD status = CCastviewCalculator::SetupSharedCalc(); status != 0) {
    // A playback that cannot convert its scans has failed: an error.
    const std::string text = tw::os::CrtFormat(
        "Failed to initialize calculations in data reader thread. Error code = %08X.", static_cast<unsigned>(status));
    CDiagnostics::LogShown(text.c_str(), CDiagnostics::LOG_ERRORS);
    CastviewMessageBox(nullptr, text.c_str(), kCannotReadData, MB_OK | MB_ICONERROR);
    GiveUp();
    return false;
  }

  m_nScanLength = m_nScanBytes;
  // In text, each byte of such a scan is two hexadecimal digits: 37 bytes make a line of 74
  // characters.
  if (m_nInstrumentType == CTD_264PLUS && !m_bBinary) m_nScanLength *= 2;
  // The configuration counts 7 NMEA bytes that this file does not hold. With 37 bytes configured
  // for a 264Plus, a text line is 74 - 14 = 60 characters, and a binary record is 37 - 7 = 30
  // bytes. Without this, no scan would have the expected length.
  if (!m_bParse72Plus && configuration->GetbNMEA_Added() && m_pHeader->m_nNMEA_Appended == 0) {
    m_nScanLength -= m_bBinary ? 7 : 14;
    if (m_bBinary) m_nScanBytes -= 7;
  }
  // A binary scan is sent as hexadecimal text of twice its length: the line
  // takes that length when the usual line is too short for it.
  if (m_bBinary) {
    // The buffer is sized from this number: zero would make ReadLine report the end at once, and a
    // negative one would turn into a huge size.
    if (m_nScanBytes <= 0) {
      CDiagnostics::Log("The instrument configuration gives no scan length: Castview cannot read binary scans.",
                        CDiagnostics::LOG_ERRORS);
      GiveUp();
      return false;
    }
    m_binary.assign(static_cast<std::size_t>(m_nScanBytes), 0);
    m_line.assign(std::max<std::size_t>(kScanLineSize + 1, 2 * static_cast<std::size_t>(m_nScanBytes) + 1), '\0');
  } else {
    m_binary.clear();
    m_line.assign(kScanLineSize + 1, '\0');
  }
  // Runs before the converter exists, so a text line has to match m_nScanLength exactly here,
  // except for CTD_87.
  if (!m_bParse72Plus && !FindFirstScan()) {
    GiveUp();
    return false;
  }
  DecideStartTime(*configuration);

  if (m_nInstrumentType == CTD_264PLUS) {
    const auto* plus264 = dynamic_cast<const C264PlusCTD*>(configuration);
    // Either the configuration or the header can call for the conversion. Once the converter
    // exists, IsValidScan accepts lines of differing lengths.
    if ((plus264 && plus264->Is267plus()) || m_pHeader->m_b267plusData)
      m_pConverter = std::make_unique<CalcCTD::CConvert267plusto264>(configuration, m_nScansAveraged);
  }
  CCalc::SetScanInterval(m_dScanInterval);

  const std::string bottleLog = BottleLogPathFor(m_strInputPath);
  // Without a bottle log m_pBottles stays null, and the reader itself reports no fired bottles.
  if (!bottleLog.empty()) m_pBottles = ReadBottleLogSource(bottleLog);

  const int skip = setup->m_playback.m_nNumberOfScansToSkipOverAtStart;
  if (CCalc::m_pSharedCalc) {
    // A provisional position: once the scans are really passed over, ThreadFunction sets the index
    // to skip - 1 and the characters to those it counted.
    CCalc::m_pSharedCalc->m_nScanIndex = skip;
    CCalc::m_pSharedCalc->m_nSkippedCharacters = skip * m_nScanBytes;
    CCalc::m_pSharedCalc->m_nSkipBetweenComputations = setup->m_playback.m_nNumberOfScansToSkipBetweenComputations;
  }
  if (CClientManager* hub = m_pHub) {
    hub->InitializeAllCalcObjects(0);
    if (CTextexportSharedFile* output = hub->GetSharedFileOutput()) output->ClearSkipCount();
    if (CTextexportSerialPort* output = hub->GetSerialOutput()) output->ClearSkipCount();
  }
  // The setup's delay is taken once per run; from here OnFaster, OnSlower and OnNoWait change it.
  m_nDelay = DelayFromSeconds(setup->m_playback.m_dSecondsBetweenComputations);
  // In a queue test the reader does not wait for the displays to empty their queues.
  m_bNormalPacing = !m_pHost->IsQueueTest();
  // The partition's OnStop acts on this bit alone. It is set before the starting bit is cleared,
  // so the state does not pass through a moment with neither.
  m_pOwner->SetStateBits(kStateAcquiring);
  m_pOwner->ClearStateBits(kStateStarting);
  return true;
}

// Expects temperature as the configuration's first sensor and conductivity as its second. A
// mismatch ends the playback, with no choice to go on.
bool CDataReaderThread::CompareSerialNumbers(const CCTD& configuration) {
  const CSensor* first = configuration.GetSensor(0);
  const CSensor* second = configuration.GetSensor(1);
  if (!first || !second) {
    // The comparison needs both sensors; a configuration without them
    // cannot be the instrument that wrote the file.
    CastviewMessageBox(nullptr,
                       "Error, the instrument configuration has no first or second sensor to compare with the data "
                       "file's serial numbers.",
                       kCannotReadData, MB_OK | MB_ICONWARNING);
    return false;
  }
  struct SComparison {
    const char* format;
    const std::string header;
    const std::string configured;
  };
  const SComparison comparisons[] = {
      {"Error, temperature serial numbers do not match:\nheader = '%s', .xmlcon or .con file = '%s'",
       Trimmed(m_pHeader->m_temperatureSN.c_str()), Trimmed(first->GetSerialNum())},
      {"Error, conductivity serial numbers do not match:\nheader = '%s', .xmlcon or .con file = '%s'",
       Trimmed(m_pHeader->m_conductivitySN.c_str()), Trimmed(second->GetSerialNum())},
  };
  // Numbers are compared as trimmed text, so "0123" and "123" differ, as do an empty number and a
  // filled one. The first mismatch is shown and the second pair is then not looked at.
  for (const SComparison& c : comparisons) {
    if (c.header == c.configured) continue;
    const std::string text = tw::os::CrtFormat(c.format, c.header.c_str(), c.configured.c_str());
    CastviewMessageBox(nullptr, text.c_str(), kCannotReadData, MB_OK | MB_ICONWARNING);
    return false;
  }
  return true;
}

// Looks for a header interval that differs from the configured one; found stays empty as long as
// none does. A mismatch does not forbid the playback: the user decides.
bool CDataReaderThread::CheckSampleInterval(const CCTD& configuration) {
  const std::string configured = Interval4(configuration.GetScanInterval());
  std::string found;
  const CalcCTD::CReadDataFileHeader& h = *m_pHeader;
  // The plain sample interval is tested first. The sources tied to an instrument type are looked
  // at when it is missing or agrees.
  if (h.HasSampleInterval() && Interval4(h.m_dSampleInterval) != configured) found = Interval4(h.m_dSampleInterval);
  const int type = m_nInstrumentType;
  if (found.empty()) {
    if (type == CTD_66 && h.m_b66Interval && Interval4(h.m_d66Interval) != configured) found = Interval4(h.m_d66Interval);
    if (found.empty() && (type == CTD_66 || IsProfilerFamily(type))) {
      // In mode 1 the interval follows from four scans a second: 8 averaged scans make 2.0000
      // seconds. In mode 2 the header gives it directly.
      if (h.m_nMode == 1 && h.m_bScansAveraged && h.m_nScansAveraged > 0 &&
          Interval4(h.m_nScansAveraged / 4.0) != configured)
        found = Interval4(h.m_nScansAveraged / 4.0);
      else if (h.m_nMode == 2 && h.m_bMode2Interval && Interval4(h.m_dMode2Interval) != configured)
        found = Interval4(h.m_dMode2Interval);
    }
    // This type takes eight scans a second: 4 averaged scans make 0.5000 seconds.
    if (type == CTD_72 && h.m_bScansAveraged && h.m_nScansAveraged > 0 &&
        Interval4(h.m_nScansAveraged * 0.125) != configured)
      found = Interval4(h.m_nScansAveraged * 0.125);
  }
  std::string text;
  if (!found.empty()) {
    text = tw::os::CrtFormat("Error, sample intervals do not match,\nData file %s, .con or .xmlcon file %s.",
                             found.c_str(), configured.c_str());
  } else if (type == CTD_264PLUS && h.m_b264ScansAveraged && h.m_n264ScansAveraged != 0 &&
             h.m_n264ScansAveraged != ScansAveragedOf(configuration)) {
    text = tw::os::CrtFormat("Error, scans averaged do not match\ndata file %d, .con or .xmlcon file %d.",
                             h.m_n264ScansAveraged, ScansAveragedOf(configuration));
    CDiagnostics::LogShown(text.c_str(), CDiagnostics::LOG_ERRORS);
  }
  // Still empty when nothing differed, and then the user is not asked.
  if (text.empty()) return true;
  text += "\n\nHit 'OK' to continue playback, 'Cancel' to cancel.";
  return CastviewMessageBox(nullptr, text.c_str(), kCannotReadData, MB_OKCANCEL | MB_ICONINFORMATION) == IDOK;
}

// Starts from the configured interval and one scan averaged, then lets the header's mode and
// counts override them. For the profiler types a zero interval is replaced by a default, in each
// of the modes 0, 1 and 2.
void CDataReaderThread::DecideScanInterval(const CCTD& configuration) {
  const CalcCTD::CReadDataFileHeader& h = *m_pHeader;
  const int type = m_nInstrumentType;
  m_nScansAveraged = 1;
  m_dScanInterval = configuration.GetScanInterval();
  if (IsProfilerFamily(type)) {
    const bool averaging = (type == CTD_69PLUS || type == CTD_69PLUS_V2) && ModeOf(configuration) != 1;
    // In mode 0 the averaging count comes from the configuration. A count of 0 sets 0.25 seconds
    // even over a configured interval; a count of 8 gives 2.0 seconds, but just where the
    // configured interval is zero.
    if (h.m_nMode == 0) {
      if (averaging) {
        const int n = ScansAveragedOf(configuration);
        m_nScansAveraged = n > 0 ? n : 1;
        if (n == 0) m_dScanInterval = 0.25;
        else if (m_dScanInterval == 0.0) m_dScanInterval = n * 0.25;
      } else if (m_dScanInterval == 0.0) {
        m_dScanInterval = 10.0;
      }
    } else if (h.m_nMode == 1) {
      if (h.m_bScansAveraged) {
        // A count of zero or less is taken as 1, so the interval does not become zero: it is then
        // 0.25 seconds.
        m_nScansAveraged = h.m_nScansAveraged > 0 ? h.m_nScansAveraged : 1;
        m_dScanInterval = m_nScansAveraged / 4.0;
      } else if (m_dScanInterval == 0.0) {
        m_dScanInterval = 0.25;
      }
    } else if (h.m_nMode == 2) {
      if (h.m_bMode2Interval) m_dScanInterval = h.m_dMode2Interval;
      // Tested after the header's value is taken, so a header interval of zero also ends as 10
      // seconds.
      if (m_dScanInterval == 0.0) m_dScanInterval = 10.0;
    }
  } else if (type == CTD_72) {
    if (h.m_bScansAveraged && h.m_nScansAveraged > 0) {
      m_nScansAveraged = h.m_nScansAveraged;
      m_dScanInterval = m_nScansAveraged * 0.125;
    } else if (h.HasSampleInterval() && h.m_dSampleInterval > 0.1) {
      m_dScanInterval = h.m_dSampleInterval;
    }
  } else if (type == CTD_264PLUS) {
    // Twenty-four scans a second: 12 averaged scans give 0.5 seconds. Without a count in the
    // header the configured interval stays.
    if (h.m_b264ScansAveraged && h.m_n264ScansAveraged > 0) {
      m_nScansAveraged = h.m_n264ScansAveraged;
      m_dScanInterval = m_nScansAveraged / 24.0;
    }
  }
}

// Tries the possible sources in a fixed order and keeps the first usable one; source stays null
// until then. The result is in seconds since 1 January 1988, so each count is shifted from its own
// epoch.
void CDataReaderThread::DecideStartTime(const CCTD& configuration) {
  const CalcCTD::CReadDataFileHeader& h = *m_pHeader;
  const CalcCTD::CReadFirstScanTimeStamp* s = m_pFirstScanTimeStamp.get();
  double seconds = 0.0;
  const char* source = nullptr;
  const int type = configuration.GetCTD_ID();
  auto fromHeader = [&](const struct tm& time, int present, const char* text, const char* warning) {
    // Does nothing once a source is chosen or when the header lacks this time. A time that does
    // not convert is logged, and the search goes on with the next source.
    if (source || !present) return;
    const double value = HeaderSeconds(time);
    if (value > 0.0) {
      seconds = value;
      source = text;
    } else {
      CDiagnostics::Log(warning, CDiagnostics::LOG_WARNINGS);
    }
  };
  if (s && s->m_bInstrumentTime) {
    // A count from 1980 began earlier, so the eight years are subtracted: 252460800 becomes 0. A
    // count from 2000 began later, so the twelve years are added: 0 becomes 378691200.
    seconds = s->m_dInstrumentTime +
              (type == CTD_66PLUS || type == CTD_69PLUS ? -kSeconds1980To1988 : kSeconds1988To2000);
    source = "Instrument's time stamp, first data scan.";
  }
  fromHeader(h.m_instrumentTime, h.m_bInstrumentTime, "Instrument's time stamp, header",
             "WARNING: Failed to parse start time from cast or hdr.");
  if (!source && s && (s->m_bNmeaTime1970 || s->m_bNmeaTime2000)) {
    // CTD_87 counts its NMEA time from 1970; the others are taken to count from 2000.
    seconds = s->m_dNmeaTime + (type == CTD_87 ? -kSeconds1970To1988 : kSeconds1988To2000);
    source = "NMEA time from first data scan.";
  }
  if (!source && s && s->m_bSystemTime) {
    seconds = s->m_dSystemTime - kSeconds1970To1988;
    source = "System UTC from first data scan.";
  }
  fromHeader(h.m_nmeaTime, h.m_bNmeaTime, "NMEA time from header.",
             "WARNING: Failed to parse start time NMEA time in header.");
  fromHeader(h.m_systemUTC, h.m_bSystemUTC, "System UTC from header.",
             "WARNING: Failed to parse start time System UTC in header.");
  fromHeader(h.m_uploadTime, h.m_bUploadTime, "System UpLoad time from header.",
             "WARNING: Failed to parse System UpLoad time.");
  if (!source) {
    // The last resort, so that the calculations have a start time; the log line names it as such.
    seconds = static_cast<double>(tw::os::CurrentTime()) - kSeconds1970To1988;
    source = "Start time not found - using current time.";
  }
  CCalc::SetUploadTime(seconds);
  m_dStartTime = seconds;
  m_strStartTimeSource = source;
  struct tm time {};
  CCastviewCalculator::SecondsToTm(seconds, &time);
  CDiagnostics::Log(tw::os::CrtFormat("Start time = %02d %s %d %02d:%02d:%02d [%s]", time.tm_mday,
                                      TWUtility::GetMonthName(time.tm_mon + 1), time.tm_year + 1900, time.tm_hour,
                                      time.tm_min, time.tm_sec, source)
                        .c_str(),
                    CDiagnostics::LOG_INFORMATION);
}

bool CDataReaderThread::OpenInputFile() {
  CloseInputFile();
  // Opened as binary so that the bytes of binary scans arrive unchanged; ReadLine removes the CR
  // of text lines itself.
  m_pFile = std::fopen(m_strInputPath.c_str(), "rb");
  if (m_pFile) return true;
  CDiagnostics::LogError(
      tw::os::CrtFormat("CDataReaderThread::OpenInputFile failed to open '%s' for reading.", m_strInputPath.c_str())
          .c_str(),
      GetLastError(), CDiagnostics::LOG_ERRORS);
  return false;
}

// On true the file stands just behind the "*END*" line, at the first scan. False means that the
// file ended without that line.
bool CDataReaderThread::SkipHeader() {
  // Header lines are text whether the scans are or not.
  char header[kScanLineSize + 1];
  while (TWLfgets(header, sizeof header, m_pFile))
    if (StartsWithNoCase(header, "*END*")) return true;
  return false;
}

// Leaves one scan as NUL-terminated text in m_line and its length in length. A blank line is still
// a scan, of length 0, which the callers pass over. A line that the 72Plus parser refuses counts
// as the end.
CDataReaderThread::ELine CDataReaderThread::ReadLine(int& length) {
  length = 0;
  if (m_bBinary) {
    const std::size_t want = m_binary.size();
    // Records have no separators, so a whole one is needed: a cut last record counts as the end of
    // the file.
    if (want == 0 || std::fread(m_binary.data(), 1, want, m_pFile) != want) return ELine::kEnd;
    TWUtility::BinToHex(m_binary.data(), static_cast<int>(want), m_line.data());
    length = static_cast<int>(2 * want);
    m_line[static_cast<std::size_t>(length)] = '\0';
    return ELine::kScan;
  }
  // One whole line, however long: what does not fit the line buffer is
  // passed over, so that a line is never taken for several scans (its
  // length tells the length check it is none). NUL bytes count as any
  // other byte: a line of them is what a crash can leave on a disk.
  const std::size_t room = std::min<std::size_t>(m_line.size() - 1, kScanLineSize);
  std::size_t read = 0;
  // Tells a blank line from the end of the file: a lone newline sets it, while EOF at once does
  // not.
  bool any = false;
  // getc_unlocked skips the stream's own lock. That holds because one thread at a time uses the
  // file: the preparation closes it before the reader opens it again.
  for (int c; (c = getc_unlocked(m_pFile)) != EOF;) {
    any = true;
    if (c == '\n') break;
    if (read < room) m_line[read] = static_cast<char>(c);
    ++read;
  }
  if (!any) return ELine::kEnd;
  // Text-mode reading: the file's CR LF, and any trailing blanks, go.
  std::size_t kept = std::min(read, room);
  while (kept > 0 && std::isspace(static_cast<unsigned char>(m_line[kept - 1]))) --kept;
  m_line[kept] = '\0';
  length = static_cast<int>(kept);
  if (m_bParse72Plus) {
    if (!CalcCTD::CSharedCalc72Plus::m_parse72PlusScan.ParseScan(m_line.data(), static_cast<int>(m_line.size())))
      return ELine::kEnd;
    // Measured again, since the parser works in the line buffer itself and may leave a text of
    // another length.
    length = static_cast<int>(std::strlen(m_line.data()));
  }
  return ELine::kScan;
}

// Each scan must reach the shortest length. Beyond that just plain text lines are held to
// m_nScanLength: with 60 expected, 59 characters fail. Binary records are whole by the way they
// are read.
bool CDataReaderThread::IsValidScan(int length) const {
  if (length < kShortestScanLine) return false;
  return m_bBinary || m_pConverter || m_nInstrumentType == CTD_87 || length == m_nScanLength;
}

bool CDataReaderThread::FindFirstScan() {
  // The lines of such data are not held to the length worked out above, so the file is not
  // searched.
  if (m_pHeader->m_b267plusData) return true;
  if (!OpenInputFile()) return false;
  bool found = false;
  if (SkipHeader()) {
    int errors = 0;
    int length = 0;
    while (ReadLine(length) == ELine::kScan) {
      // Blank and very short lines are passed over without counting as length errors.
      if (length < kShortestScanLine) continue;
      if (IsValidScan(length)) {
        m_pFirstScanTimeStamp = std::make_unique<CalcCTD::CReadFirstScanTimeStamp>();
        // The first scan of valid length decides: if its time stamp cannot be read, the search
        // fails without trying a later one.
        found = m_pFirstScanTimeStamp->Read(m_line.data(), length, CurrentConfiguration()) != FALSE;
        break;
      }
      if (++errors > kMaxScanLengthErrors) {
        const char* text = "Found 100 scan length errors - CDataReaderThread can not continue.";
        CDiagnostics::LogShown(text, CDiagnostics::LOG_ERRORS);
        CastviewMessageBox(nullptr, text, kCannotReadData, MB_OK | MB_ICONWARNING);
        break;
      }
    }
  }
  // The thread opens the file again from its start, so the scan looked at here is played too.
  CloseInputFile();
  return found;
}

// Undoes a preparation that got as far as the calculations. Setting m_bStop last also keeps a
// reader loop from running on what was released here.
void CDataReaderThread::GiveUp() {
  if (!m_bBeingDestroyed) {
    m_pOwner->SetState(0);
    // An automatic playback is closed by the partition, which sees every
    // failed preparation.
    if (m_hHubWindow) ::PostMessage(m_hHubWindow, 1343, 0, 0);
  }
  m_nFinalStatus = IDS_PLAYBACK_READ_ERROR;
  PostStatus(IDS_PLAYBACK_READ_ERROR);
  m_pHeader.reset();
  m_pConverter.reset();
  CloseInputFile();
  m_bStop = true;
}

void CDataReaderThread::WaitWhilePaused() {
  std::unique_lock<std::mutex> hold(m_gateLock);
  // The stop flag is part of the condition, so a stopped playback does not stay asleep in its
  // pause. The condition is tested again at each wake-up.
  m_gate.wait(hold, [this] { return !m_bPaused || m_bStop.load(); });
}

void CDataReaderThread::SleepDelay() {
  uint32_t slept = 0;
  for (;;) {
    // Read anew at each step: when 300 ms are slept and the delay drops from 1000 to 200, the wait
    // ends there. An unchanged 250 is slept as 100, 100 and 50.
    const uint32_t delay = m_nDelay.load();
    if (slept >= delay || m_bStop) return;
    const uint32_t step = std::min(kSleepStepMs, delay - slept);
    Sleep(step);
    slept += step;
  }
}

DWORD CDataReaderThread::ThreadFunction() {
  CDiagnostics::Log("CDataReaderThread::ThreadFunction() starting.", CDiagnostics::LOG_INFORMATION);
  UINT finalStatus = IDS_PLAYBACK_COMPLETED;
  const CProgramSetupData* setup = CurrentSetup();
  const int skip = setup ? setup->m_playback.m_nNumberOfScansToSkipOverAtStart : 0;
  const bool readToEnd = !setup || setup->m_playback.m_bReadToEndOfFile;
  const int scansToRead = setup ? setup->m_playback.m_nNumberOfScansToRead : 0;
  // Binary scans go out as hexadecimal text of twice their length.
  int expected = m_nInstrumentType == CTD_87 ? 0 : (m_bBinary ? 2 * m_nScanLength : m_nScanLength);
  if (m_nInstrumentType == CTD_48271S || m_nInstrumentType == CTD_PAYLOAD || m_nInstrumentType == CTD_81) expected = -1;
  m_pHost->ResetScanLengthCheck(expected);

  if (!m_bStop && (!OpenInputFile() || !SkipHeader())) {
    m_bStop = true;
    finalStatus = IDS_PLAYBACK_READ_ERROR;
  }
  if (!m_bStop && skip > 0) {
    int skipped = 0;
    long long characters = 0;
    int length = 0;
    while (skipped < skip && ReadLine(length) == ELine::kScan) {
      // Invalid lines do not count, so a skip of 10 passes over ten valid scans however many
      // damaged ones lie between them.
      if (!IsValidScan(length)) continue;
      ++skipped;
      characters += length;
    }
    // The file ended too early. Nothing is played, and the run ends with the read error status.
    if (skipped < skip) {
      m_bStop = true;
      finalStatus = IDS_PLAYBACK_READ_ERROR;
      const std::string text = tw::os::CrtFormat("Scans to skip %d is more than number of scans in file '%s'.", skip,
                                                 m_strInputPath.c_str());
      CDiagnostics::LogShown(text.c_str(), CDiagnostics::LOG_ERRORS);
      CastviewMessageBox(nullptr, text.c_str(), kCannotReadData, MB_OK | MB_ICONWARNING);
    } else if (CCalc::m_pSharedCalc) {
      // With ten scans skipped the index is 9, so the next scan is number 11.
      CCalc::m_pSharedCalc->m_nScanIndex = skipped - 1;
      // For a 264Plus the count is in bytes, half the characters: ten scans of 60 characters give
      // 300.
      CCalc::m_pSharedCalc->m_nSkippedCharacters =
          static_cast<int>(m_nInstrumentType == CTD_264PLUS ? characters / 2 : characters);
    }
  } else if (!m_bStop && CCalc::m_pSharedCalc) {
    // -1 means that no scan has been handled, so the first one becomes number 1.
    CCalc::m_pSharedCalc->m_nScanIndex = -1;
    CCalc::m_pSharedCalc->m_nSkippedCharacters = 0;
  }
  // A bottle source that cannot be brought to the starting scan is dropped, and the playback goes
  // on without it.
  if (!m_bStop && m_pBottles && !m_pBottles->Prepare(skip)) m_pBottles.reset();

  int length = 0;
  // The counter goes on from earlier use, so its value here is subtracted at the end to get this
  // run's share.
  const int unreadableAtStart = CCastviewCalculator::GetUnreadableScanCount();
  int wrongLength = 0;
  bool lastIncomplete = false;
  // "Number of scans to read" means that many scans: none for 0.
  while (!m_bStop && (readToEnd || m_nScansSent < scansToRead) && ReadLine(length) == ELine::kScan) {
    // A piece of a scan at the end is what a full disk or a cut leaves.
    if (length > 0) lastIncomplete = !IsValidScan(length);
    if (length < kShortestScanLine) continue;
    // Such a scan is counted for the closing report but still sent, and it counts towards the
    // scans to read.
    if (!IsValidScan(length)) ++wrongLength;
    if (m_pConverter) {
      std::string text(m_line.data(), static_cast<std::size_t>(length));
      m_pConverter->DoConvert(text);
      // The converted text may have another length than the line read, so it is cut to the buffer
      // with room for its NUL.
      const std::size_t n = std::min(text.size(), m_line.size() - 1);
      std::memcpy(m_line.data(), text.data(), n);
      m_line[n] = '\0';
      length = static_cast<int>(n);
    }
    // The pause is taken with a scan already in hand, which goes out first after resuming.
    WaitWhilePaused();
    if (m_bNormalPacing) {
      while (!m_bStop && m_pHub && !m_pHub->AreDisplayQueuesClear()) Sleep(kDisplayPollMs);
    }
    // Both waits above also end on a stop, so the flag is tested before the scan is used.
    if (m_bStop) break;
    if (m_pBottles) {
      // A bottle is reported before its scan goes out. The source gives a running count, and the
      // partition ignores a count it has already handled.
      const int fired = m_pBottles->AdvanceToScan(LibraryScanNumber());
      if (m_nInstrumentType != CTD_264PLUS && CCalc::m_pSharedCalc) CCalc::m_pSharedCalc->m_nBottlesFired = fired;
      m_pOwner->OnBottleFired(fired, m_pBottles->LastBottlePosition());
    }
    if (m_bStop) break;
    // SendMessage returns after the window's thread has handled the scan, so m_line can be filled
    // again right after it. It also means that this window's thread must not wait for the reader
    // while a scan is on its way.
    if (m_hDataProviderWindow)
      ::SendMessage(m_hDataProviderWindow, 1232, static_cast<WPARAM>(length), reinterpret_cast<LPARAM>(m_line.data()));
    if (m_bStop) break;
    SleepDelay();
    ++m_nScansSent;
  }
  // Must come before EndOfRun, which can end an automatic run.
  TellScansLeftOut(wrongLength, CCastviewCalculator::GetUnreadableScanCount() - unreadableAtStart, lastIncomplete);
  m_nFinalStatus = finalStatus;
  PostStatus(finalStatus);
  CDiagnostics::Log(tw::os::CrtFormat("CDataReaderThread::ThreadFunction() has exited main loop. Scan Count = %d.",
                                      CCalc::m_pSharedCalc ? CCalc::m_pSharedCalc->m_nScanIndex + 1 : 0)
                        .c_str(),
                    CDiagnostics::LOG_INFORMATION);
  EndOfRun();
  return 0;
}

void CDataReaderThread::TellScansLeftOut(int wrongLength, int unreadable, bool lastIncomplete) {
  if (wrongLength == 0 && unreadable == 0 && !lastIncomplete) return;
  // Of 1000 scans sent with 3 of the wrong length and 2 unreadable, 995 were played.
  const int played = m_nScansSent.load() - wrongLength - unreadable;
  std::string text = "Playback of " + m_strInputPath + ": ";
  if (lastIncomplete) {
    text += tw::os::CrtFormat("last scan incomplete, %d scans played", played);
  } else {
    text += tw::os::CrtFormat("%d scans played", played);
  }
  if (wrongLength > 0) text += tw::os::CrtFormat(", %d of the wrong length left out", wrongLength);
  if (unreadable > 0) text += tw::os::CrtFormat(", %d unreadable left out", unreadable);
  text += ".";
  CDiagnostics::Log(text.c_str(), CDiagnostics::LOG_WARNINGS);
  // The count of a run that nobody watches goes with its end.
  if (!tw::mfc::CurrentRenderer().HasUser()) {
    std::fprintf(stderr, "Castview: %s\n", text.c_str());
    std::fflush(stderr);
  }
}

// Expects m_nFinalStatus to be set, since an automatic playback ends as failed or not by it. The
// state goes to 0 before the hub hears of the end, so whoever asks then finds the playback over.
void CDataReaderThread::EndOfRun() {
  if (!m_bBeingDestroyed) {
    m_pOwner->SetState(0);
    if (m_hHubWindow) ::SendMessage(m_hHubWindow, 1343, 0, 0);
    if (m_pHost->IsAutomaticPlayback()) m_pHost->EndAutomaticPlayback(m_nFinalStatus == IDS_PLAYBACK_READ_ERROR);
  }
  DeleteHelpers();
  CloseInputFile();
  m_bStop = true;
}

// One command both pauses and resumes. The flag is copied under the lock, and the status, log and
// wake-up follow after the lock is released.
void CDataReaderThread::OnPause() {
  bool paused = false;
  {
    std::lock_guard<std::mutex> hold(m_gateLock);
    m_bPaused = !m_bPaused;
    paused = m_bPaused;
  }
  m_pOwner->ToggleStateBits(kStatePaused);
  if (paused) {
    CDiagnostics::Log(tw::os::CrtFormat("CDataReaderThread pausing playback.  Scan count = %d.",
                                        CCalc::m_pSharedCalc ? CCalc::m_pSharedCalc->m_nScanIndex + 1 : 0)
                          .c_str(),
                      CDiagnostics::LOG_INFORMATION);
    PostStatus(IDS_PLAYBACK_PAUSED);
  } else {
    PostStatus(IDS_PLAYING_ARCHIVED_DATA);
    m_gate.notify_all();
    CDiagnostics::Log("CDataReaderThread resuming playback.", CDiagnostics::LOG_INFORMATION);
  }
}

void CDataReaderThread::OnFaster() {
  // Works during a wait too: SleepDelay reads the new delay at its next step, within about 100 ms.
  m_nDelay = FasterDelay(m_nDelay.load(), m_bNormalPacing);
  OutputDebugString(tw::os::CrtFormat("Delay between computations = %d milliseconds\n", static_cast<int>(m_nDelay.load())).c_str());
}

void CDataReaderThread::OnSlower() {
  m_nDelay = SlowerDelay(m_nDelay.load());
  OutputDebugString(tw::os::CrtFormat("Delay between computations = %d milliseconds\n", static_cast<int>(m_nDelay.load())).c_str());
}

void CDataReaderThread::OnNoWait() {
  m_nDelay = NoWaitDelay(m_nDelay.load(), m_bNormalPacing);
  OutputDebugString(tw::os::CrtFormat("Delay between computations = %d milliseconds\n", static_cast<int>(m_nDelay.load())).c_str());
}

// Runs on the partition's stop thread, because the reader may need the user-interface thread to
// answer its last scan before it can end.
void CDataReaderThread::OnStop() {
  PostStatus(IDS_PLAYBACK_STOPPED_BY_USER);
  // Set before the pause is lifted, so that a paused reader wakes to stop and does not send the
  // scan it holds.
  m_bStop = true;
  {
    std::lock_guard<std::mutex> hold(m_gateLock);
    if (m_bPaused) {
      m_bPaused = false;
      m_pOwner->ClearStateBits(kStatePaused);
    }
  }
  m_gate.notify_all();
  Sleep(100);
  // No handle means there is no thread to wait for.
  if (!GetThreadHandle()) {
    CDiagnostics::Log("CDataReaderThread::OnStop() - thread handle = 0x00000000", CDiagnostics::LOG_INFORMATION);
    return;
  }
  if (!IsThreadRunning()) {
    CDiagnostics::Log("CDataReaderThread::OnStop() took less than 0.1 seconds.", CDiagnostics::LOG_INFORMATION);
    return;
  }
  int polls = 0;
  // Waits at most 100 times 200 ms, about 20 seconds, after the first 100 ms.
  while (IsThreadRunning() && polls < 100) {
    CDiagnostics::Log("CDataReaderThread::OnStop() - thread is still active!", CDiagnostics::LOG_INFORMATION);
    Sleep(200);
    ++polls;
  }
  // Gives up waiting but not the thread: the stop flag stays set, and the next start or the
  // destruction joins it.
  if (IsThreadRunning()) {
    CDiagnostics::Log("Warning: Closing the CDataReaderThread took too long.", CDiagnostics::LOG_WARNINGS);
    return;
  }
  // Five polls are told as 1.0 seconds; the first 100 ms are not counted.
  CDiagnostics::Log(tw::os::CrtFormat("CDataReaderThread::OnStop() took approximately %6.1lf seconds.", polls * 0.2).c_str(),
                    CDiagnostics::LOG_INFORMATION);
}

}  // namespace CV2004
