/*
 * Records what the instrument sends during a script run and shows it when the run ends. OnRxChar
 * puts each character both in a temporary capture file and in a queue, from which a parser thread
 * reads the reply elements, counts errors and warnings and reports Executed to the owner.
 * FinalConstruct prepares a run and Quit ends it: capture stops, the parser finishes, the totals
 * are appended and a viewer opens the file. The capture lock guards the file pointer, which may be
 * used from several threads.
 */
#include "terminal/link/SendScriptReceiver.h"

#include <new>

#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Process.h"
#include "platform/os/Shell.h"
#include "terminal/link/SendScript.h"
#include "terminal/link/Settings.h"
#include "terminal/link/TempFolder.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWTerminal {

using TWUtility::CDiagnostics;

namespace {
constexpr int kScriptResultsPathKey = 43;

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}
}  // namespace

CSendScriptReceiver::CSendScriptReceiver(CSendScript* owner)
    : m_pOwner(owner), m_strProgramFolder(tw::os::ProgramFolder()) {}

CSendScriptReceiver::~CSendScriptReceiver() {
  {
    std::lock_guard<std::mutex> hold(m_captureLock);
    CloseCapture();
  }
  StopParser();
  m_queue.Cleanup();
}

// The queue is brought to its end before the reset, since the reset waits for the thread and a
// parser still reading needs an end to reach. Does nothing when no parser exists.
void CSendScriptReceiver::StopParser() {
  if (!m_pThread) return;
  m_pThread->StopThread();
  m_queue.ForceEndOfFile();
  m_pThread.reset();  // waits for the thread
}

// Callers hold the capture lock. The pointer is set to null because OnRxChar tests it, and so that
// a second call does nothing.
void CSendScriptReceiver::CloseCapture() {
  if (!m_pCapture) return;
  std::fflush(m_pCapture);
  std::fclose(m_pCapture);
  m_pCapture = nullptr;
}

// Called for each run: sets the counts to zero, replaces the parser thread and opens a new capture
// file. FALSE makes BeginScript give up before the script is started.
BOOL CSendScriptReceiver::FinalConstruct() {
  m_queue.Cleanup();
  m_nErrors = 0;
  m_nWarnings = 0;
  StopParser();
  m_pThread.reset(new (std::nothrow) TWUtility::CQDParserThread(this, &m_queue));
  if (!m_pThread) {
    CDiagnostics::Log("CSendScriptReceiver::FinalConstruct() - failed to allocate memory.", CDiagnostics::LOG_ERRORS);
    return FALSE;
  }
  // With 0 as its number, GetTempFileName picks an unused name and creates the file; a result of 0
  // means failure.
  if (GetTempFileName(GetTempFolder(), "cap", 0, m_szCaptureFile) == 0) {
    CDiagnostics::LogError("CSendScriptReceiver::BeginScript() - failed to get temp file name for capture.",
                           GetLastError(), CDiagnostics::LOG_ERRORS);
    return FALSE;
  }
  {
    std::lock_guard<std::mutex> hold(m_captureLock);
    CloseCapture();
    // Binary mode keeps the bytes as received, without changing line ends.
    m_pCapture = std::fopen(m_szCaptureFile, "wb");
    if (!m_pCapture) {
      CDiagnostics::LogError("Failed to create temporary file in CSendScriptReceiver::FinalConstruct().",
                             GetLastError(), CDiagnostics::LOG_ERRORS);
      return FALSE;
    }
  }
  if (!m_pThread->StartThread()) {
    CDiagnostics::LogError("CSendScriptReceiver::FinalConstruct() - failed to start the thread.", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
    return FALSE;
  }
  // Cleared last: after an earlier run the flag is still set, and OnRxChar drops characters until
  // the file and the parser are ready.
  m_bQuitting = 0;
  return TRUE;
}

// File and queue are filled under the same lock, so both hold the same characters in the same
// order.
void CSendScriptReceiver::OnRxChar(char c) {
  std::lock_guard<std::mutex> hold(m_captureLock);
  if (m_bQuitting || !m_pCapture) return;
  std::fputc(static_cast<unsigned char>(c), m_pCapture);
  m_queue.Put(c);
}

// Runs on the parser thread and counts closing tags. Only the listed spellings match: "Error" and
// "ERROR" count, "error" does not.
void CSendScriptReceiver::endElement(const std::string& name) {
  const std::string tag = Trim(name);
  if (tag == "Executed") {
    if (m_pOwner) m_pOwner->OnExecutedTagParsed();
  } else if (tag == "Error" || tag == "ERROR") {
    ++m_nErrors;
  } else if (tag == "Warning" || tag == "WARNING") {
    ++m_nWarnings;
  }
}

void CSendScriptReceiver::startDocument() { OutputDebugString("CSendScriptReceiver::startDocument()\n"); }
void CSendScriptReceiver::endDocument() { OutputDebugString("CSendScriptReceiver::endDocument()\n"); }

// One string per argument, so the spaces in the window title or in a path do not split it. The
// first entry is the program to start.
std::vector<std::string> CSendScriptReceiver::ViewerArguments() const {
  return {tw::os::JoinPath(m_strProgramFolder, "TWLTempFileViewer"),
          std::string("/Path=") + m_szCaptureFile,
          std::string("/IniFile=") + GetIniFullPath(),
          std::string("/Section=") + GetIniFileSectionName(),
          std::string("/Key=") + GetKeyStringFromIndex(kScriptResultsPathKey),
          "/Delete=1",
          "/WindowTitle=Send Script Results"};
}

void CSendScriptReceiver::Quit() {
  // No character is captured once the flag is set; one being written now
  // finishes first, since the flag is tested under the capture's lock.
  {
    std::lock_guard<std::mutex> hold(m_captureLock);
    m_bQuitting = 1;
  }
  // Stopped before the totals are written, because the parser may still be adding to them. The
  // lock is not held here, so OnRxChar is not blocked during the wait; it sees the flag and
  // returns.
  StopParser();
  {
    std::lock_guard<std::mutex> hold(m_captureLock);
    if (m_pCapture) {
      std::fprintf(m_pCapture, "\r\n--------------------------------------\r\nErrors: %d  Warnings: %d", m_nErrors.load(),
                   m_nWarnings.load());
    }
    CloseCapture();
  }
  // Without the program folder the viewer's path cannot be built, so the capture goes to the
  // general text viewer.
  if (m_strProgramFolder.empty()) {
    CDiagnostics::LogError("GetModuleFileName failed in CSendScriptReceiver::Quit().", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
    if (!tw::os::StartTextViewer(m_szCaptureFile)) {
      CDiagnostics::LogError("CSendScriptReceiver::Quit() failed to launch TWLTempFileViewer", GetLastError(),
                             CDiagnostics::LOG_ERRORS);
    }
  } else {
    // An argument list, never a shell: a path may hold any character.
    tw::os::StartedProcess viewer;
    if (tw::os::StartProcess(ViewerArguments(), tw::os::ProcessOptions{}, &viewer)) {
      // Closes just the handle; the viewer keeps running and is not waited for.
      CloseHandle(viewer.process);
    } else {
      CDiagnostics::LogError("CSendScriptReceiver::Quit() failed to launch TWLTempFileViewer", GetLastError(),
                             CDiagnostics::LOG_ERRORS);
    }
  }
  m_queue.Cleanup();
}

}  // namespace TWTerminal
