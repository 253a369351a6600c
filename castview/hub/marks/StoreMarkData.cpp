/*
 * Keeps the newest record of the mark variables and turns it into a line of text when a mark is
 * made. Records pass through m_queue to its thread, where KeepLatest stores them in m_pLatest
 * under m_lock; WriteMark copies the values out under that lock and does its formatting and file
 * work after releasing it. BeginNewCast drops the file object, and the next mark with data makes
 * another through CreateMarkFile. The file is closed between marks, so WriteMark reopens it before
 * it appends.
 */
#include "castview/hub/marks/StoreMarkData.h"

#include <cerrno>
#include <cstdio>

#include "castview/hub/ClientManager.h"
#include "castview/hub/marks/MarksHost.h"
#include "castview/outputs/OutputHost.h"
#include "castview/outputs/TextexportSettings.h"
#include "platform/calc/Calc.h"
#include "platform/calc/VariableTable.h"
#include "platform/os/Clock.h"
#include "platform/os/SystemError.h"
#include "platform/utility/DateTime.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

using TWUtility::CDiagnostics;

namespace {

// The calc ID whose column is headed "Scan" instead of the variable table's name.
constexpr int kScanCountCalc = 72;
// MarksTest compares this text word for word, so change both together.
constexpr const char* kNoDataText = "Failed to create a record in the .MRK file - no data.";

// The field width of a mark variable's name and value.
int FieldWidth(const CTextexportVariable& variable) { return variable.m_nDecimalDigits + 11; }

}  // namespace

CStoreMarkData::CStoreMarkData(CMarkVariablesOutputData* markVariables) : m_pMarkVariables(markVariables) {}

// The queue thread calls into m_receiver and takes m_lock, and both are destroyed before m_queue,
// so it must end here first.
CStoreMarkData::~CStoreMarkData() { StopThread(); }

int CStoreMarkData::StartQueueThread() { return m_queue.Start(&m_receiver, "CStoreMarkData"); }

void CStoreMarkData::StopThread() { m_queue.Stop(); }

BOOL CStoreMarkData::IsQueueBackedUp() { return m_queue.IsBackedUp(kQueueLimit); }

void CStoreMarkData::QueueProcessedData(CProcessedData* data) { m_queue.Queue(data); }

CCalcArrayInterface* CStoreMarkData::GetCalcArray() { return m_pMarkVariables; }

void CStoreMarkData::InitializeAllCalcObjects(CCTD* configuration) {
  if (m_pMarkVariables) m_pMarkVariables->InitializeAllCalcObjects(configuration, nullptr);
}

int CStoreMarkData::VariableCount() const {
  // Zero without a variable list, which also keeps the loops over the variables from touching the
  // null pointer.
  return m_pMarkVariables ? static_cast<int>(m_pMarkVariables->m_variables.GetSize()) : 0;
}

void CStoreMarkData::OnProcessedData(CProcessedData* data) { KeepLatest(data); }

void CStoreMarkData::KeepLatest(CProcessedData* data) {
  // Ownership is taken before the checks, so a refused record is freed too.
  std::unique_ptr<CProcessedData> record(data);
  // A record made for another list of variables (the list changed while it
  // was queued) would put values under the wrong names.
  if (!record || !record->GetValues() || record->GetCount() != VariableCount()) return;
  std::lock_guard<std::mutex> hold(m_lock);
  // The move frees the record kept before; under the lock, WriteMark cannot be reading it.
  m_pLatest = std::move(record);
}

int CStoreMarkData::BeginNewCast() {
  m_pMarkFile.reset();
  m_bWriteErrorLogged = 0;
  if (CClientManager* hub = GetClientManager())
    if (HWND provider = hub->GetHost()->GetDataProviderWindow()) ::PostMessage(provider, WM_REFRESH_MARK_COUNT, 0, 0);
  return 0;
}

std::string CStoreMarkData::GetMarkFilePath() const {
  return m_pMarkFile ? m_pMarkFile->GetFullPath() : std::string();
}

// Needs m_pMarkFile set and open. One flag serves the head and the mark lines, so the first
// failure of either silences both until BeginNewCast.
int CStoreMarkData::WriteText(const std::string& text, const char* failure) {
  DWORD written = 0;
  if (m_pMarkFile->Write(text.data(), static_cast<DWORD>(text.size()), &written)) return 1;
  if (!m_bWriteErrorLogged) {
    m_bWriteErrorLogged = 1;
    CDiagnostics::LogError(failure, tw::os::ErrorFromErrno(errno), CDiagnostics::LOG_ERRORS);
  }
  return 0;
}

int CStoreMarkData::CreateMarkFile() {
  // The file stays local until the head is complete, so an early return leaves m_pMarkFile null
  // and the next mark tries again.
  auto file = std::make_unique<TWUtility::CCastviewArchive>();
  std::string path;
  if (!MakeCastFilePath(GetOutputHost().GetDataFilePath(), "mrk", path)) {
    CDiagnostics::Log("Bad path for .mrk file", CDiagnostics::LOG_ERRORS);
    return 0;
  }
  DWORD error = 0;
  if (!file->SetFullPath(path.c_str(), static_cast<int>(path.size()) + 1) || !file->CreateInitial(&error)) {
    CDiagnostics::LogError("Failed to create the .mrk file.", error, CDiagnostics::LOG_ERRORS);
    return 0;
  }
  std::string head = path + ":\r\n";
  const int count = VariableCount();
  for (int i = 0; i < count; ++i) {
    const CTextexportVariable* variable = m_pMarkVariables->m_variables[i];
    const CCalc* calc = variable ? variable->m_pCalc : nullptr;
    if (!calc) {
      file->Close();
      return 0;
    }
    char name[128] = {};
    if (calc->GetCalcID() == kScanCountCalc) {
      std::snprintf(name, sizeof name, "Scan");
    } else if (!GetVariableNameFromID_Ex(calc->GetCalcID(), calc->GetUnitID(), calc->GetOrdinal(), name, sizeof name,
                                         nullptr, nullptr)) {
      file->Close();
      return 0;
    }
    char field[160];
    // Names are right-aligned to the values' width: no decimals gives 0 + 11 = 11, so "Scan" gets
    // seven leading spaces.
    std::snprintf(field, sizeof field, "%s%*s", i == 0 ? "" : ", ", FieldWidth(*variable), name);
    head += field;
  }
  if (count > 0) head += "\r\n";
  // WriteText writes through the member, so the move must come first.
  m_pMarkFile = std::move(file);
  const int written = WriteText(head, "Failed to write .mrk file header");
  m_pMarkFile->Close();
  return written;
}

int CStoreMarkData::WriteMark(int number) {
  const int count = VariableCount();
  bool haveData = false;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    // Counted again, because the list may have changed since KeepLatest took the record.
    haveData = m_pLatest && m_pLatest->GetValues() && m_pLatest->GetCount() == count;
    for (int i = 0; haveData && i < count; ++i)
      if (CTextexportVariable* variable = m_pMarkVariables->m_variables[i]) variable->m_dValue = m_pLatest->m_pValues[i];
  }
  if (!haveData) {
    CDiagnostics::LogShown(kNoDataText, CDiagnostics::LOG_ERRORS);
    CastviewMessageBox(nullptr, kNoDataText, nullptr, MB_OK | MB_ICONINFORMATION);
    return 0;
  }
  // The file is made at the cast's first mark that has data, whatever its
  // number: a refused first mark must not lose the marks after it.
  if (!m_pMarkFile || number == 1) {
    // Dropped first, so that a failed creation leaves no old file for the following mark.
    m_pMarkFile.reset();
    if (!CreateMarkFile()) return 0;
  }
  DWORD error = 0;
  // CreateMarkFile closes what it made, so a new file and an old one both arrive here closed.
  if (!m_pMarkFile->ReOpen(&error)) {
    CDiagnostics::LogError("Failed to re-open the .mrk file.", error, CDiagnostics::LOG_ERRORS);
    return 0;
  }
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char line[512];
  std::snprintf(line, sizeof line, "mark number %d, system time is %s %02d %d %02d:%02d:%02d\r\n", number,
                TWUtility::GetMonthName(now.wMonth), now.wDay, now.wYear, now.wHour, now.wMinute, now.wSecond);
  std::string text = line;
  for (int i = 0; i < count; ++i) {
    const CTextexportVariable* variable = m_pMarkVariables->m_variables[i];
    if (!variable) continue;
    // With 3 decimals the width is 14: -1.25 becomes "-1.250" after eight spaces.
    std::snprintf(line, sizeof line, "%s%*.*lf", i == 0 ? "" : ", ", FieldWidth(*variable),
                  variable->m_nDecimalDigits, variable->m_dValue);
    text += line;
  }
  if (count > 0) text += "\r\n";
  const int result = WriteText(text, "An error occurred when writing the .mrk file.");
  m_pMarkFile->Close();
  return result;
}

}  // namespace CV2004
