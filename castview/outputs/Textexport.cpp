/*
 * Common base of the text outputs: owns the queue thread, the temporary settings document's path
 * and the line format. The caller queues records with QueueProcessedData, the thread hands them to
 * CReceiver, and the derived OnProcessedData formats them with MakeOutputString. The counters
 * m_nQueued and m_nHandled let WaitForEmptyQueue tell when all of them are done. The line format
 * is a copy of the settings under its own lock, so a settings change and the formatting of a line
 * cannot overlap.
 */
#include "castview/outputs/Textexport.h"

#include <cstdio>
#include <cstring>

#include "castview/outputs/OutputHost.h"
#include "platform/calc/Calc.h"
#include "platform/calc/VariableTable.h"
#include "platform/config/CTD.h"
#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"
#include "platform/os/Thread.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

namespace {

// Any name not matched here gets "SFO", so a new output class needs its own branch to be told
// apart.
const char* SettingsFilePrefix(const char* name) {
  if (std::strcmp(name, "CTextexportWinsock") == 0) return "WSK";
  if (std::strcmp(name, "CTextexportSerialPort") == 0) return "SPO";
  return "SFO";
}

}  // namespace

CTextexport::CTextexport(const char* name) : m_pszName(name) {
  m_bCalcTest = GetOutputHost().IsCalcTest() ? 1 : 0;
  const std::string folder = GetOutputHost().GetTempFolder();
  // With 0 as the unique number the call also creates the file, which is why the destructor has to
  // delete it.
  if (GetTempFileName(folder.c_str(), SettingsFilePrefix(name), 0, m_szSettingsFile) != 0) {
    m_settingsFileRemoval.Hold(m_szSettingsFile);
  } else {
    // An empty path marks that there is no file, and the destructor then deletes nothing.
    m_szSettingsFile[0] = '\0';
    TWUtility::CDiagnostics::LogError("GetTempFileName failed in CTextexport::CTextexport().", GetLastError(),
                                      TWUtility::CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
  }
}

CTextexport::~CTextexport() {
  StopThread();
  if (m_szSettingsFile[0]) DeleteFile(m_szSettingsFile);
}

BOOL CTextexport::FinalConstruct() {
  auto thread = std::make_unique<CQueueThread>();
  thread->SetNickname(m_pszName);
  thread->SetOwner(&m_receiver);
  // The thread is kept only once it runs. After a failed start m_pQueueThread stays null, and
  // QueueProcessedData deletes what it is given.
  if (!thread->StartThread()) return FALSE;
  m_dwQueueThreadId = thread->GetThreadID();
  m_pQueueThread = std::move(thread);
  return TRUE;
}

void CTextexport::StopThread() {
  // Moving the pointer out first makes a second call harmless, such as the one from the
  // destructor.
  std::unique_ptr<CQueueThread> thread = std::move(m_pQueueThread);
  if (thread) thread->StopAndWait();
}

void CTextexport::FinishThread() {
  std::unique_ptr<CQueueThread> thread = std::move(m_pQueueThread);
  if (thread) thread->FinishAndWait();
}

bool CTextexport::IsOnQueueThread() const {
  return m_dwQueueThreadId.load() == GetCurrentThreadId();
}

void CTextexport::UpdateEnabled() {
  m_bEnabled = m_pSettings && GetOutputHost().AreOutputsEnabled() && m_pSettings->m_bEnabled ? 1 : 0;
}

int CTextexport::OnChangeSettings_Base(CCTD* configuration, CTextexportDataEx* settings) {
  if (!configuration || !settings) return 0;
  m_pSettings = settings;
  InitializeAllCalcObjects(configuration);
  const double scanInterval = configuration->GetScanIntervalCalc();
  // One second between updates at a scan interval of 0.25 s gives 4. A shorter time, say 0.1 s,
  // gives 0 and is raised to 1 below, since IsUpdateDue divides by it.
  const int interval = scanInterval > 0.0 ? static_cast<int>(settings->m_dSecondsBetweenUpdates / scanInterval) : 1;
  m_nInterval = interval > 0 ? interval : 1;
  UpdateEnabled();
  return 1;
}

BOOL CTextexport::IsQueueBackedUp() { return m_pQueueThread && m_pQueueThread->GetQueueSize() > kQueueLimit; }

// With an interval of 4, scans 0, 4, 8 and so on are due.
BOOL CTextexport::IsUpdateDue(int scanNumber) {
  return m_bEnabled && m_pSettings && scanNumber % m_nInterval == 0;
}

// Takes ownership of the record. It is counted before it is queued, so that WaitForEmptyQueue
// cannot miss a record already on its way.
void CTextexport::QueueProcessedData(CProcessedData* data) {
  if (!m_pQueueThread) {
    delete data;
    return;
  }
  ++m_nQueued;
  m_pQueueThread->AddToQueue(data);
}

void CTextexport::CReceiver::OnProcessedData(CProcessedData* data) {
  m_pOutput->OnProcessedData(data);
  // Counted only after the output has finished with the record, so a waiting thread does not go on
  // while a line is still being written. The record may already be deleted here.
  ++m_pOutput->m_nHandled;
}

void CTextexport::InitializeAllCalcObjects(CCTD* configuration) {
  if (m_pSettings && configuration) m_pSettings->InitializeAllCalcObjects(configuration, nullptr);
  TakeLineFormat();
}

// Builds the new list without the lock and holds it only for the swap, so a line being formatted
// is hardly delayed.
void CTextexport::TakeLineFormat() {
  std::vector<SLineField> fields;
  if (m_pSettings) {
    for (const CTextexportVariable* variable : m_pSettings->m_variables) {
      SLineField field;
      if (variable) {
        field.present = true;
        field.format = variable->m_szFormat;
        if (variable->m_pCalc) {
          field.calcID = variable->m_pCalc->GetCalcID();
          field.unitID = variable->m_pCalc->GetUnitID();
        }
      }
      // A null variable still adds an empty entry, which keeps the list in step with the record's
      // values.
      fields.push_back(std::move(field));
    }
  }
  std::lock_guard<std::mutex> hold(m_formatLock);
  m_fields = std::move(fields);
  m_bXml = m_pSettings && m_pSettings->m_bFormatXML;
}

void CTextexport::EmptyQueue() {
  if (!m_pQueueThread) return;
  int remaining = 0;
  while (CProcessedData* data = m_pQueueThread->RemoveFromQueue(&remaining)) {
    delete data;
    // Discarded records count as handled; otherwise WaitForEmptyQueue would wait for them forever.
    ++m_nHandled;
  }
}

// Must not be called on the queue thread while it handles a record, as that record is counted only
// after the handler returns.
void CTextexport::WaitForEmptyQueue() {
  while (m_pQueueThread && m_nHandled.load() < m_nQueued.load()) Sleep(10);
}

void CTextexport::ResetForNewCast() {
  m_nScanIndex = 0;
  UpdateEnabled();
}

std::string CTextexport::MakeOutputString(const CProcessedData& data) {
  std::lock_guard<std::mutex> hold(m_formatLock);
  std::string line;
  char text[64];
  if (m_bXml) {
    std::snprintf(text, sizeof text, "<Scan index='%d'>", m_nScanIndex++);
    line += text;
  }
  const int variables = static_cast<int>(m_fields.size());
  // The smaller count wins, so a record made under other settings is never read past its end.
  const int count = data.GetCount() < variables ? data.GetCount() : variables;
  for (int i = 0; i < count; ++i) {
    const SLineField& field = m_fields[static_cast<std::size_t>(i)];
    const double value = data.GetValues()[i];
    if (!field.present) continue;
    if (m_bCalcTest) {
      if (!GetFormatStr(field.calcID, field.unitID, value, text, 32)) std::snprintf(text, sizeof text, " ##########");
    } else {
      // The format comes from the settings and must take exactly one double; the result is cut at
      // 63 characters.
      std::snprintf(text, sizeof text, field.format.c_str(), value);
    }
    if (!m_bXml) {
      line += text;
      continue;
    }
    // Padding only serves the columns of plain text, so XML drops the leading spaces. The element
    // number is the variable's position, so a missing variable leaves a gap in the numbering.
    const char* trimmed = text + std::strspn(text, " ");
    char element[96];
    std::snprintf(element, sizeof element, "<Field%d>%s</Field%d>", i, trimmed, i);
    line += element;
  }
  if (m_bXml) line += "</Scan>";
  return line;
}

}  // namespace CV2004
