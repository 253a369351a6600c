/*
 * Writes converted scans as text lines to a file that is created anew for each cast. Scans arrive
 * on the queue thread through OnProcessedData, while settings changes and cast starts and ends
 * come through the other methods, so the file handle, path and skip count are guarded by m_lock.
 * The lock is recursive because the public methods call one another while holding it. BeginNewCast
 * creates the file with its head, and EndOfCast drains the queue before closing it.
 */
#include "castview/outputs/SharedFileOutput.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "castview/hub/ProgramSetupManager.h"
#include "castview/outputs/OutputHost.h"
#include "platform/calc/Calc.h"
#include "platform/calc/CalcClasses.h"
#include "platform/calc/VariableTable.h"
#include "platform/os/Clock.h"
#include "platform/os/SystemError.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

using TWUtility::CDiagnostics;

namespace {
constexpr std::size_t kSettingsPieceSize = 512;
}  // namespace

CTextexportSharedFile::CTextexportSharedFile() : CTextexport("CTextexportSharedFile") {}

// The base destructor calls StopThread again, which then finds no thread and does nothing.
CTextexportSharedFile::~CTextexportSharedFile() {
  StopThread();  // before this output's parts go: the thread calls OnProcessedData
  DoCloseFile();
}

void CTextexportSharedFile::ClearSkipCount() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  m_nSkipCount = 0;
}

bool CTextexportSharedFile::IsFileOpen() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  return m_file != nullptr;
}

void CTextexportSharedFile::DoCloseFile() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  if (!m_file) return;
  std::fclose(m_file);
  m_file = nullptr;
}

int CTextexportSharedFile::DoCreateFile() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  // The lock stays held through the pause, so no scan can be written between closing and creating.
  if (m_file) {
    DoCloseFile();
    Sleep(100);
  }
  m_bWriteFailureLogged = 0;
  // Mode "wb" empties an existing file at this path, so what an earlier cast left there is
  // replaced.
  m_file = std::fopen(m_strCurrentPath.c_str(), "wb");
  if (!m_file) {
    char line[400];
    std::snprintf(line, sizeof line, "Shared file output failed to create file %s.", m_strCurrentPath.c_str());
    CDiagnostics::LogError(line, tw::os::ErrorFromErrno(errno), CDiagnostics::LOG_ERRORS);
    return 0;
  }
  // XML wins when both apply. With neither, the file begins directly with the first scan line.
  if (m_pSharedSettings && m_pSharedSettings->m_bFormatXML)
    WriteSettingsToFile();
  else if (m_bCalcTest)
    WriteCnvHeader();
  return 1;
}

int CTextexportSharedFile::WriteBytes(const char* bytes, std::size_t size) {
  if (!m_file) return 0;
  // Flushed after every write so that programs reading the growing file see each line at once; a
  // failed flush counts as a failed write.
  const bool written = std::fwrite(bytes, 1, size, m_file) == size && std::fflush(m_file) == 0;
  if (!written && !m_bWriteFailureLogged) {
    // A full disk: said once for this file, not for every scan.
    m_bWriteFailureLogged = 1;
    char line[400];
    std::snprintf(line, sizeof line, "Shared file output failed to write to file %s.", m_strCurrentPath.c_str());
    CDiagnostics::LogError(line, tw::os::ErrorFromErrno(errno), CDiagnostics::LOG_ERRORS);
  }
  return written ? 1 : 0;
}

// Copies the settings document in pieces from the temporary file to the current end of the output.
// A document of 1300 bytes goes as 512, 512 and 276; an empty one gives 0.
int CTextexportSharedFile::WriteSettingsToFile() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  if (!m_file) return 0;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> settings(std::fopen(GetSettingsFilePath(), "rb"), &std::fclose);
  if (!settings) {
    CDiagnostics::LogError("Failed to read XML settings for shared file output.", tw::os::ErrorFromErrno(errno),
                           CDiagnostics::LOG_ERRORS);
    return 0;
  }
  int result = 0;
  char piece[kSettingsPieceSize];
  for (;;) {
    const std::size_t n = std::fread(piece, 1, sizeof piece, settings.get());
    if (n == 0) break;
    result = std::fwrite(piece, 1, n, m_file) == n ? 1 : 0;
    if (!result) {
      CDiagnostics::LogError("Failed to write XML settings to the shared file output.", tw::os::ErrorFromErrno(errno),
                             CDiagnostics::LOG_ERRORS);
      break;
    }
  }
  std::fflush(m_file);
  return result;
}

int CTextexportSharedFile::WriteString(const std::string& text) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  return WriteBytes(text.data(), text.size());
}

int CTextexportSharedFile::WriteCnvHeader() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  COutputHost& host = GetOutputHost();
  char text[1200];
  std::snprintf(text, sizeof text, "# Castview version %s Shared File Output\r\n", host.GetVersionText().c_str());
  WriteBytes(text, std::strlen(text));
  const int count = m_pSharedSettings ? static_cast<int>(m_pSharedSettings->m_variables.GetSize()) : 0;
  std::snprintf(text, sizeof text, "# nquan = %d\r\n# units = specified\r\n", count);
  WriteBytes(text, std::strlen(text));
  for (int i = 0; i < count; ++i) {
    const CTextexportVariable* variable = m_pSharedSettings->m_variables[i];
    // A skipped variable still uses up its number, so the names keep the positions of the
    // variables list: with entry 1 missing, the header lists name 0 and name 2.
    if (!variable || !variable->m_pCalc) continue;
    const CCalc* calc = variable->m_pCalc;
    char name[32] = {};
    GetVariableNameFromID_Ex(calc->GetCalcID(), calc->GetUnitID(), calc->GetOrdinal(), name, sizeof name, nullptr,
                             nullptr);
    std::snprintf(text, sizeof text, "# name %d = %s: %s\r\n", i, name, calc->FullName().c_str());
    WriteBytes(text, std::strlen(text));
  }
  CProgramSetupManager* manager = GetProgramSetupManager();
  const std::string configuration = manager ? manager->GetCurrentSetup().m_strConfigurationFilePath : std::string();
  std::snprintf(text, sizeof text,
                "# Data file name           = %s\r\n# Instrument configuration = %s\r\n"
                "# apply oxygen hysteresis correction = %s\r\n# apply oxygen tau correction = %s\r\n*END*\r\n",
                host.GetDataFilePath().c_str(), configuration.c_str(),
                COxTWL_Calc::m_bDoOxygenHysteresisCorrection ? "yes" : "no",
                COxTWL_Calc::m_bDoOxygenTauCorrection ? "yes" : "no");
  WriteBytes(text, std::strlen(text));
  return 1;
}

// Takes ownership of the record, which is deleted on every way out, including when the scan is
// skipped or has no values.
void CTextexportSharedFile::OnProcessedData(CProcessedData* data) {
  if (!data) return;
  std::unique_ptr<CProcessedData> record(data);
  if (!record->GetValues()) return;
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  // A count of 1 drops exactly one scan: it falls to 0 and the next scan is written.
  if (m_nSkipCount < 1)
    WriteString(MakeOutputString(*record) + "\r\n");
  else
    --m_nSkipCount;
}

int CTextexportSharedFile::OnChangeSettings(CCTD* configuration, CSharedFileOutputData* settings) {
  if (!configuration || !settings) return 0;
  // Compared with a private copy because the settings are held by pointer, and a caller changing
  // that same object would otherwise go unnoticed.
  bool changed = *settings != m_lastApplied;
  if (changed) m_lastApplied = *settings;
  const int wasEnabled = IsEnabled();
  // Scans still queued are discarded before the new line format takes effect; if the output was
  // enabled, the next scan to arrive is skipped too.
  EmptyQueue();
  if (wasEnabled) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_nSkipCount = 1;
  }
  // Has to be worked out before m_strCurrentPath is overwritten below.
  const bool pathChanged = settings->GetFilePath() != m_strCurrentPath;
  OnChangeSettings_Base(configuration, settings);
  {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // Only the pointer is kept, so the settings object must stay alive while this output uses it.
    m_pSharedSettings = settings;
    m_strCurrentPath = settings->GetFilePath();
  }
  if (pathChanged && IsFileOpen()) {
    DoCloseFile();
    if (IsEnabled()) DoCreateFile();
  }
  if (settings->m_bFormatXML) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    settings->WriteSettingsXML(GetSettingsFilePath());
  }
  if (IsEnabled() && !IsFileOpen() && !GetOutputHost().IsDataProviderStopped()) {
    DoCreateFile();
    // Creating the file has already written the document at its head; clearing the flag keeps the
    // next step from appending it a second time.
    changed = false;
  }
  // When the file stays open across a change, the new document goes in between the scan lines,
  // ahead of the lines that follow it.
  if (IsEnabled() && settings->m_bFormatXML && changed) WriteSettingsToFile();
  return 1;
}

int CTextexportSharedFile::BeginNewCast() {
  // Must come before the IsEnabled test, because it works out the enabled state again from the
  // settings.
  ResetForNewCast();
  if (IsEnabled()) DoCreateFile();
  return 0;
}

// The wait runs without m_lock: the queue thread needs that lock in OnProcessedData, so holding it
// here would block both threads for good.
void CTextexportSharedFile::EndOfCast() {
  if (IsFileOpen()) {
    // The scans still queued belong to the cast: written, then the file
    // closes, whether the user stopped the cast or a playback ended.
    WaitForEmptyQueue();
    if (GetOutputHost().IsAutomaticPlayback()) Sleep(1000);
    DoCloseFile();
  }
  Disable();
}

}  // namespace CV2004
