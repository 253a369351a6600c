/*
 * Holds what the uploads have in common: texts for a data file's header, the thread frame,
 * messages to the controller's window and the handling of output files. ThreadFunction runs on the
 * worker thread and calls RunUpload, which a derived class supplies. Questions to the user travel
 * by SendMessage, so the asking thread waits and then finds the answer in members such as
 * fileNames and headerFormReply. File failures go to the log, and those added as end notes also
 * reach the user with the final outcome message.
 */
#include "terminals/autofire/Upload.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/os/Clock.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/SystemError.h"
#include "platform/utility/DateTime.h"
#include "terminal/conversion/UploadDataFile.h"
#include "terminals/autofire/Algorithm.h"
#include "terminals/autofire/ConfigurationTypes.h"
#include "terminals/autofire/Messages.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace ptaf {

using TWUtility::CDiagnostics;

std::string DataFileTitle(int type) {
  switch (type) {
    case kHoldfast2plus: return "* Tarnwell TWL67plus V2 Data File:\r\n";
    case kAFM69:
    case kSipper69: return "* Tarnwell TWL 69 Data File:\r\n";
    case kAFM69plus:
    case kSipper69plus: return "* Tarnwell TWL 69plus Data File:\r\n";
    case kAFM72:
    case kSipper72: return "* Tarnwell TWL 72 Data File:\r\n";
    case kAFM91:
    case kSipper91: return "* Tarnwell TWL91 Data File:\r\n";
    case kAFMNoCTD:
    case kSipperNoCTD: return "* Tarnwell AFMonly Data File:\r\n";
    case kAFM69plusV2:
    case kSipper69plusV2: return "* Tarnwell TWL 69plus V2 Data File:\r\n";
    default: return "";
  }
}

// The result has no line end, unlike DataFileTitle's. tm_mon counts from 0 and tm_year from 1900,
// hence the + 1 and + 1900: for 0 seconds the UTC half is month 1, day 01, 1970, 00:00:00.
std::string UploadTimeLine(std::time_t seconds) {
  std::tm local{}, utc{};
  localtime_r(&seconds, &local);
  gmtime_r(&seconds, &utc);
  return tw::os::CrtFormat(
      "* System UpLoad Time = %s %02d %d %02d:%02d:%02d (localtime) = %s %02d %d %02d:%02d:%02d (UTC)",
      TWUtility::GetMonthName(local.tm_mon + 1), local.tm_mday, local.tm_year + 1900, local.tm_hour, local.tm_min,
      local.tm_sec, TWUtility::GetMonthName(utc.tm_mon + 1), utc.tm_mday, utc.tm_year + 1900, utc.tm_hour,
      utc.tm_min, utc.tm_sec);
}

// Each pass makes one header line: "\r\nA\r\nB\r\n" becomes "* A", "* B" and a bare "* ", because
// the last CR LF starts a pass that finds no text. An empty reply gives an empty string.
std::string StatusLinesOf(const std::string& reply) {
  std::string lines;
  std::size_t at = 0;
  while (at < reply.size()) {
    // The character taken first is the line end before the line (or the
    // reply's first); the line ends after it are skipped.
    ++at;
    while (at < reply.size() && (reply[at] == '\r' || reply[at] == '\n')) ++at;
    std::size_t end = at;
    while (end < reply.size() && reply[end] != '\r' && reply[end] != '\n') ++end;
    lines += "* ";
    lines.append(reply, at, end - at);
    lines += "\r\n";
    at = end;
  }
  return lines;
}

// Both separators count, so "data\run/a.hex" gives "a.hex"; a path that ends in a separator gives
// an empty name.
std::string UploadFileNameOf(const std::string& path) {
  const std::size_t separator = path.find_last_of("/\\");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

const char* UploadOutcomeText(EUploadOutcome outcome) {
  switch (outcome) {
    case kUploadSucceeded: return "Upload complete.";
    case kUploadCancelled: return "Upload cancelled.";
    default: return "Upload failed - see error log.";
  }
}

// The caller's settings pointer is not kept. With null, m_pSettings stays null, so code using it
// has to test it first.
CUpload::CUpload(const CSettings* settings) : m_pSettings(settings ? settings->Clone() : nullptr) {}

// The thread must have ended before dataFile is touched, since RunUpload may still be writing to
// it. Derived classes also wait in their own destructors, because by the time this one runs their
// members and overrides are gone.
CUpload::~CUpload() {
  WaitForThread();
  AbandonOutput(dataFile);
}

int CUpload::ConfigurationType() const {
  return m_pSettings ? m_pSettings->m_ConfigurationType : kTypeWithoutSettings;
}

void CUpload::OnRxChar(char c) {
  CCmdThread::OnRxChar(c);
  if (replyProcessor) replyProcessor->OnRxChar(c);
}

DWORD CUpload::ThreadFunction() {
  if (m_pController) m_pController->SetBusy(true);
  SendToController(WM_PTAF_REFRESH_CONTROLS);
  m_bTakesCharacters = true;
  EUploadOutcome outcome = RunUpload();
  // A cancel changes only an outcome that is not a success: an upload that completed before the
  // cancel took effect is still reported as complete.
  if (outcome != kUploadSucceeded && m_bCancelled) outcome = kUploadCancelled;
  m_bTakesCharacters = false;
  // Closed before the end message goes out, so the log already names the partial file when the
  // user is told of the outcome.
  AbandonOutput(dataFile);
  // The note is passed as a bare pointer into m_strEndNote, valid because SendMessage returns only
  // after the window has handled the message.
  SendToController(WM_PTAF_UPLOAD_ENDED, static_cast<WPARAM>(outcome),
                   m_strEndNote.empty() ? 0 : reinterpret_cast<LPARAM>(m_strEndNote.c_str()));
  return 0;
}

// Blocks until the window procedure returns, which is why callers may pass addresses of members
// and temporary strings. Without a controller or window the result is 0, the same as a window's
// own answer of 0.
LRESULT CUpload::SendToController(UINT message, WPARAM wParam, LPARAM lParam) const {
  if (!m_pController || !m_pController->GetSafeHwnd()) return 0;
  return ::SendMessage(m_pController->GetSafeHwnd(), message, wParam, lParam);
}

int CUpload::ShowMessage(const std::string& text, UINT style) const {
  return static_cast<int>(SendToController(WM_PTAF_SHOW_MESSAGE, style, reinterpret_cast<LPARAM>(text.c_str())));
}

bool CUpload::AskFileNames() {
  // Reset first, so that an undelivered message or an old answer cannot pass for a chosen path.
  fileNames.result = 0;
  SendToController(WM_PTAF_UPLOAD_FILE_NAME, 0, reinterpret_cast<LPARAM>(&fileNames));
  return fileNames.result == 1;
}

void CUpload::AnnounceFile(int total, const std::string& name) const {
  if (m_hProgress) ::SendMessage(m_hProgress, WM_PTAF_UPLOAD_FILE, static_cast<WPARAM>(total),
                                 reinterpret_cast<LPARAM>(name.c_str()));
}

void CUpload::HideProgress() const {
  if (m_hProgress) ::SendMessage(m_hProgress, WM_PTAF_UPLOAD_FILE, 0, 0);
}

void CUpload::AddRecentUpload(const std::string& path) const {
  SendToController(WM_PTAF_RECENT_UPLOAD, 0, reinterpret_cast<LPARAM>(path.c_str()));
}

bool CUpload::OpenOutput(CUploadOutputFile& file, const std::string& path) {
  if (file.Open(path)) return true;
  // Saved before anything else, since building the texts and logging may change errno.
  const int error = errno;
  CDiagnostics::LogError(("Failed to open '" + file.PartialPath() + "' for writing.").c_str(),
                         tw::os::ErrorFromErrno(error), CDiagnostics::LOG_ERRORS);
  AddEndNote(TWTerminal::FileFailureText(file.PartialPath(), "created", error));
  return false;
}

bool CUpload::FinishOutput(CUploadOutputFile& file) {
  if (file.Finish()) return true;
  const int error = errno;
  CDiagnostics::LogError(("Failed to complete '" + file.Path() + "'; what was uploaded is in '" + file.PartialPath() +
                          "'.").c_str(),
                         tw::os::ErrorFromErrno(error), CDiagnostics::LOG_ERRORS);
  AddEndNote(TWTerminal::FileFailureText(file.Path(), "completed", error));
  return false;
}

// Logs only when Abandon returns true, so callers need not check the file's state beforehand.
void CUpload::AbandonOutput(CUploadOutputFile& file) {
  if (!file.Abandon()) return;
  CDiagnostics::Log(("The upload to '" + file.Path() + "' did not end well; what was uploaded is in '" +
                     file.PartialPath() + "'.").c_str(),
                    CDiagnostics::LOG_ERRORS);
}

// Without an open handle it returns 0 and logs nothing. An empty text skips fwrite but is still
// flushed and checked.
int CUpload::WriteText(CUploadOutputFile& file, const std::string& text) {
  FILE* handle = file.Handle();
  if (!handle) return 0;
  const std::size_t written = text.empty() ? 0 : std::fwrite(text.data(), 1, text.size(), handle);
  // Flushing after each text makes a failure to hand buffered bytes to the system show up here,
  // not at some later write or at the close. The error flag of a stream also stays set, so an
  // earlier failure makes this call fail too.
  const bool flushed = std::fflush(handle) == 0;
  if (std::ferror(handle) || !flushed) {
    const int error = errno;
    CDiagnostics::LogError("Failed to write to the disk.", tw::os::ErrorFromErrno(error), CDiagnostics::LOG_ERRORS);
    AddEndNote(TWTerminal::FileFailureText(file.PartialPath(), "written", error));
    return 0;
  }
  if (written != text.size()) {
    CDiagnostics::Log(tw::os::CrtFormat("Write failed: expected %d bytes, result %d bytes.",
                                        static_cast<int>(text.size()), static_cast<int>(written))
                          .c_str(),
                      CDiagnostics::LOG_ERRORS);
    return 0;
  }
  return 1;
}

int CUpload::CopyStatusLines() {
  std::string reply;
  // GetBinary takes characters out of the queue, so a second call finds only what has arrived
  // since. The length returned is that of the finished header lines: a reply of "\r\nA" gives "*
  // A\r\n", thus 5.
  for (char c; m_ReplyQueue.GetBinary(c);) reply += c;
  statusLines = StatusLinesOf(reply);
  return static_cast<int>(statusLines.size());
}

bool CUpload::GetUserHeader(int option, std::string& header) {
  header.clear();
  // Option 1 without settings falls through to the end and succeeds with an empty header, as
  // option 2 does.
  if (option == 1 && m_pSettings) {
    header = m_pSettings->m_HeaderForm.GetDefaultHeaderText();
  } else if (option == 0) {
    // Cleared before asking, so an earlier prompt's text or OK cannot be taken for this one's.
    headerFormReply.result = 0;
    headerFormReply.text.clear();
    SendToController(WM_PTAF_HEADER_INFORMATION, 0, reinterpret_cast<LPARAM>(&headerFormReply));
    if (headerFormReply.result != 1) return false;
    header.assign(headerFormReply.text.begin(), headerFormReply.text.end());
  }
  return true;
}

// Notes are separated by a line feed with none at the end: "a" then "b" gives "a\nb". A note must
// be added before RunUpload returns to be part of the end message.
void CUpload::AddEndNote(const std::string& note) {
  if (!m_strEndNote.empty()) m_strEndNote += "\n";
  m_strEndNote += note;
}

}  // namespace ptaf
