/*
 * Plays an XML script to the instrument's port. PromptForPath chooses the file, OpenScript opens
 * it and builds the handler, and ThreadFunction parses it: the parser draws characters through
 * Read, and the handler acts at each end tag by calling back into the runner to send, wait or
 * change the timing. A refusal or a cancel leaves the parser as an exception thrown by pointer,
 * with code 1 for a refusal and 2 for a cancel, and ThreadFunction turns it into a log entry and,
 * for failures, a message.
 */
#include "terminals/autofire/SendScript.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/mfc/Afx.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Handles.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Profile.h"
#include "platform/os/Waits.h"
#include "platform/utility/Paths.h"
#include "platform/utility/QDParser.h"
#include "platform/utility/QDParserException.h"
#include "terminal/link/CommandFileEventHandler.h"
#include "terminals/autofire/Algorithm.h"
#include "terminals/autofire/ConfigurationTypes.h"
#include "terminals/autofire/GetPrompt.h"
#include "terminals/autofire/Messages.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace ptaf {

using TWUtility::CDiagnostics;
using TWUtility::CQDParserEventHandlerException;

namespace {

constexpr const char* kNotFound = "<<StringNotFound>>";
constexpr const char* kFolderKey = "Script folder";
constexpr const char* kFileKey = "Script file name";
constexpr const char* kEscape = "\x1b\r\n";
constexpr int kEscapePauseMs = 20;
constexpr UINT kInformationIcon = 0x40;

void LogError(const std::string& text) { CDiagnostics::Log(text.c_str(), CDiagnostics::LOG_ERRORS); }
void LogInformation(const std::string& text) { CDiagnostics::Log(text.c_str(), CDiagnostics::LOG_INFORMATION); }

std::string Setting(const char* section, const char* key, const std::string& iniPath) {
  char value[260] = {};
  GetPrivateProfileString(section, key, kNotFound, value, sizeof value, iniPath.c_str());
  // A missing key comes back as an empty string, so callers treat it like an empty value.
  return std::strcmp(value, kNotFound) == 0 ? std::string() : std::string(value);
}

// The script's own faults end the run with the element named.
[[noreturn]] void Refuse(const std::string& text) {
  LogError(text);
  // Thrown by pointer, as ThreadFunction catches it; the catch there frees it with Delete.
  throw new CQDParserEventHandlerException(text.c_str(), 1, 0);
}

}  // namespace

// ---- the element handler

CSendScriptEventHandler::CSendScriptEventHandler() {
  using H = CSendScriptEventHandler;
  static const TWUtility::CXMLTagLookupMap<H>::STagEntry kTags[] = {
      {"SendString", &H::start_SendString, &H::end_SendString},
      {"Wait", &H::start_Wait, &H::end_Wait},
      {"Escape", &H::start_Escape, &H::end_Escape},
      {"SetTimeout", &H::start_SetTimeout, &H::end_SetTimeout},
      {"PortalkAFV2Script", &H::start_PortalkAFV2Script, &H::end_PortalkAFV2Script},
      {"MillisBetweenCharsSent", &H::start_MillisBetweenCharsSent, &H::end_MillisBetweenCharsSent},
  };
  m_map.Initialize(kTags);
}

void CSendScriptEventHandler::startElement(const std::string& name, TWUtility::CXMLAttributeList& attributes) {
  const std::string trimmed = TWTerminal::TrimWhiteSpace(name);
  // Cleared at every start and end tag, so an end handler sees only the characters since the last
  // tag. Text ahead of a nested element is dropped.
  m_strText.clear();
  // Unsupported names are pushed too, so that their end tags still find a match.
  m_stack.push_back(trimmed);
  if (!m_map.DispatchStart(trimmed, attributes, this)) OnStartTagNotSupported(attributes);
}

void CSendScriptEventHandler::endElement(const std::string& name) {
  const std::string trimmed = TWTerminal::TrimWhiteSpace(name);
  if (m_stack.empty()) {
    OnStackEmptyError(trimmed);
  } else {
    const std::string expected = m_stack.back();
    // Popped before the comparison, so a wrong end tag also uses up one entry. For a </Wait> that
    // arrives while <Escape> is open, Escape leaves the stack and neither element's action runs.
    m_stack.pop_back();
    if (expected != trimmed) {
      OnTagMisMatch(trimmed, expected);
    } else {
      // Throws when the run was cancelled, so no further element acts after a cancel has been
      // noted.
      BeforeElement();
      if (!m_map.DispatchEnd(trimmed, this)) OnEndTagNotSupported();
    }
  }
  m_strText.clear();
}

// Only the upper limit is enforced here. Text without digits gives 0, and "250ms" gives 250. Zero
// and negative values are returned, and the callers ignore them, leaving the current setting or
// adding no wait.
long CSendScriptEventHandlerImp::Number(const char* element, long most) const {
  const long value = std::strtol(Text().c_str(), nullptr, 10);  // as atoi reads it, without its overflow
  if (value > most)
    Refuse(tw::os::CrtFormat("Error processing script file: <%s> %ld is out of range (at most %ld).", element, value,
                             most));
  return value;
}

void CSendScriptEventHandlerImp::BeforeElement() { m_pRunner->ThrowIfCancelled(); }

void CSendScriptEventHandlerImp::end_SendString() {
  const std::string text = TWTerminal::TrimWhiteSpace(Text());
  if (text.empty()) return;
  // The limit applies to the trimmed text, before the line end is added.
  if (text.size() > kMaxScriptCommandLength)
    Refuse(tw::os::CrtFormat("Error processing script file: <SendString> is longer than %d characters.",
                             static_cast<int>(kMaxScriptCommandLength)));
  // A false result, such as a timeout, does not end the script; the next element is still handled.
  m_pRunner->SendScriptCommand((text + "\r\n").c_str());
}

void CSendScriptEventHandlerImp::end_Wait() {
  const long ms = Number("Wait", kMaxScriptWaitMs);
  if (ms > 0) m_pRunner->Wait(static_cast<DWORD>(ms));
}

void CSendScriptEventHandlerImp::end_Escape() { m_pRunner->SendEscape(); }

void CSendScriptEventHandlerImp::end_SetTimeout() {
  const long ms = Number("SetTimeout", kMaxScriptTimeoutMs);
  if (ms > 0) m_pRunner->SetTimeout(static_cast<DWORD>(ms));
}

void CSendScriptEventHandlerImp::end_MillisBetweenCharsSent() {
  const long ms = Number("MillisBetweenCharsSent", kMaxScriptPauseMs);
  if (ms > 0) m_pRunner->SetPause(static_cast<int>(ms));
}

void CSendScriptEventHandlerImp::OnTagMisMatch(const std::string& found, const std::string& expected) {
  // Logged and noted instead of thrown, so parsing goes on and later faults reach the log as well.
  LogError(tw::os::CrtFormat("Error parsing script file: found end tag </%s> - expected </%s>.", found.c_str(),
                             expected.c_str()));
  m_pRunner->NoteFailure();
}

void CSendScriptEventHandlerImp::OnStackEmptyError(const std::string& found) {
  LogError(tw::os::CrtFormat("Error parsing script file: found end tag </%s> when stack was empty.", found.c_str()));
  m_pRunner->NoteFailure();
}

// ---- the runner

CSendScript::~CSendScript() {
  // The thread uses both the handler and the file, so it must have ended before either is
  // released.
  WaitForThread();
  m_pHandler.reset();
  if (m_pFile) std::fclose(m_pFile);
}

// Gives IDOK with `path` set, -1 when the dialog could not be shown, or the dialog's own result
// with `path` untouched. Folder and file name are remembered per configuration type, and only
// after IDOK.
int CSendScript::PromptForPath(const std::string& iniPath, int configurationType, std::string& path) {
  const char* section = ConfigurationTypeOf(configurationType).name;
  std::string folder = Setting(section, kFolderKey, iniPath);
  // With no remembered folder the dialog starts in the user's profile folder.
  if (folder.empty()) {
    const char* profile = std::getenv("USERPROFILE");
    folder = profile ? profile : "";
  }
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  const std::string name = Setting(section, kFileKey, iniPath);
  CFileDialog dialog(TRUE, ".xml", name.empty() ? nullptr : name.c_str(), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                     "XML files (*.xml)|*.xml||", nullptr);
  dialog.m_ofn.lpstrInitialDir = folder.c_str();
  const INT_PTR result = dialog.DoModal();
  if (result == -1) {
    LogError("CSendScript::PromptForPath() - Failed to present the dialog.");
    return -1;
  }
  if (result != IDOK) return static_cast<int>(result);
  path = static_cast<LPCTSTR>(dialog.GetPathName());
  std::string chosenFolder, chosenName;
  ExtractDirectory(path, chosenFolder, 1);
  ExtractFileName(path, chosenName);
  WritePrivateProfileString(section, kFolderKey, chosenFolder.c_str(), iniPath.c_str());
  WritePrivateProfileString(section, kFileKey, chosenName.c_str(), iniPath.c_str());
  return IDOK;
}

// Must have returned TRUE before ThreadFunction runs, since Read and the parse use the file and
// the handler without checking them.
BOOL CSendScript::OpenScript(CGetPrompt* promptWatcher, CAlgorithm* controller, const std::string& path) {
  SetPromptWatcher(promptWatcher);
  SetController(controller);
  try {
    m_pHandler = std::make_unique<CSendScriptEventHandlerImp>(this);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  m_pFile = std::fopen(path.c_str(), "r");
  if (!m_pFile) {
    LogError(tw::os::CrtFormat("Failed to open script file '%s' for reading. %s", path.c_str(), std::strerror(errno)));
    return FALSE;
  }
  return TRUE;
}

int CSendScript::Read() {
  const int c = std::fgetc(m_pFile);
  // fgetc gives EOF for a read error as well as for the end; the error is thrown so that a partly
  // read script is not taken for a complete one.
  if (c == EOF && std::ferror(m_pFile)) throw new TWUtility::CQDParserDataSourceException("read error", 0, 0);
  return c == EOF ? -1 : c;
}

void CSendScript::Cancelled() {
  m_bCancelled = true;
  m_bCapture = false;
  // Code 2 is what ThreadFunction recognises as a cancel.
  throw new CQDParserEventHandlerException("Cancelled", 2, 0);
}

void CSendScript::ThrowIfCancelled() {
  if (m_bCancelled) {
    LogInformation("Cancelled.");
    Cancelled();
  }
}

void CSendScript::SendEscape() {
  if (CSuperComReadWrite* port = m_pController->Port(); port && port->IsSerialPortConnected())
    port->WriteString(kEscape, kEscapePauseMs);
  // Goes through Wait instead of a plain sleep, so a cancel also ends this pause.
  Wait(static_cast<DWORD>(m_nPause.load()));
}

void CSendScript::Wait(DWORD ms) {
  // The cancel event serves as the timer: the wait normally runs out after `ms`, but a cancel ends
  // it at once and throws.
  if (WaitForSingleObject(m_pController->CancelEvent(), ms) == WAIT_OBJECT_0) {
    LogInformation("Cancelled.");
    Cancelled();
  }
}

bool CSendScript::SendScriptCommand(const char* command) {
  // Switches capture off on every way out, including the exceptions from Refuse and Cancelled.
  struct SCaptureOff {
    std::atomic<bool>& flag;
    ~SCaptureOff() { flag = false; }
  } captureOff{m_bCapture};
  const DWORD timeout = m_nTimeout;
  // Old input is emptied, and the prompt search and capture are started, before the command goes
  // out. Done later, the start of a quick reply could be missed, or leftovers counted as part of
  // it.
  m_pController->ClearReceiveBuffer();
  DWORD start = GetTickCount();
  m_ReplyQueue.Cleanup();
  m_pPromptWatcher->BeginSearch(false);
  m_bCapture = true;
  int largest = 0;
  if (!m_pController->SendString(command, m_nPause)) {
    // A command that did not leave the port (not connected, a write error, a hang-up) ends the run.
    const std::string shown = TWTerminal::TrimWhiteSpace(command);
    Refuse(tw::os::CrtFormat("Error processing script file: '%s' could not be sent.", shown.c_str()));
  }
  if (m_bCancelled) return false;
  // The order sets the result codes below. If both events are signalled, the lower index wins and
  // the command counts as answered.
  const HANDLE handles[2] = {m_pPromptWatcher->Event(), m_pController->CancelEvent()};
  for (;;) {
    const DWORD result = WaitForMultipleObjects(2, handles, FALSE, timeout);
    if (result == WAIT_OBJECT_0) return true;
    if (result == WAIT_OBJECT_0 + 1) {
      m_bCancelled = true;
      m_bCapture = false;
      // The instrument is sent an escape before the exception ends the run, if the port is still
      // connected.
      if (CSuperComReadWrite* port = m_pController->Port(); port && port->IsSerialPortConnected())
        port->WriteString(kEscape, kEscapePauseMs);
      LogInformation("Cancelled.");
      Cancelled();
    }
    if (result == WAIT_TIMEOUT) {
      const DWORD now = GetTickCount();
      // The timeout measures silence, not the whole reply. With 1000 ms, a queue that grew from 0
      // to 200 during a wait moves `start` to now and the wait is repeated; once it stops growing,
      // the command is given up when more than 1000 ms have passed since `start`.
      const int size = m_ReplyQueue.QueueSize();
      if (size > largest) {
        largest = size;
        start = now;
      } else if (now < start) {
        start = now;  // the tick count wrapped
      } else if (now - start > timeout) {
        LogInformation("Timed out.");
        return false;
      }
      if (m_bCancelled) return false;
      continue;
    }
    if (result == WAIT_FAILED) {
      LogInformation(tw::os::CrtFormat("WaitForMultipleObjects failed in SendScriptCommand(). Error %u.",
                                       static_cast<unsigned>(GetLastError())));
    } else {
      LogInformation("SendScriptCommand - undocumented return value of WaitForMultipleObjects()");
    }
    return false;
  }
}

DWORD CSendScript::ThreadFunction() {
  // SendMessage returns only after the window has handled the message, so the controller is marked
  // busy before the first command is sent.
  const HWND controller = m_pController->GetSafeHwnd();
  ::SendMessage(controller, WM_PTAF_BUSY, 1, 1);
  m_bTakesCharacters = true;
  bool cancelled = false;
  TWUtility::CQDParserLimits limits;
  limits.m_nMaxTextLength = 64 * 1024;  // far past any command; a longer text is refused as malformed
  try {
    TWUtility::CQDParser::Parse(m_pHandler.get(), this, limits);
  } catch (TWUtility::CQDParserDataSourceException* e) {
    LogError("Error reading script file.");
    m_bFailed = true;
    e->Delete();
  } catch (CQDParserEventHandlerException* e) {
    LogError("Error processing script file.");
    // A cancel arrives as the same exception type as a refusal; only the code keeps it from being
    // counted as a failure.
    cancelled = e->GetCode() == 2;
    if (!cancelled) m_bFailed = true;
    e->Delete();
  } catch (TWUtility::CQDParserException* e) {
    LogError(std::string("Error parsing script file. ") + e->GetMessage());
    m_bFailed = true;
    e->Delete();
  }
  // Reached after a normal end and after each handled exception, so the flags and the busy state
  // are always taken back together.
  m_bCapture = false;
  m_bTakesCharacters = false;
  ::SendMessage(controller, WM_PTAF_BUSY, 0, 0);
  // A cancelled run shows no message, even if a failure was recorded before the cancel.
  if (m_bFailed && !cancelled) {
    static const char kText[] = "The send script failed - see error log.";
    ::SendMessage(controller, WM_PTAF_SHOW_MESSAGE, kInformationIcon, reinterpret_cast<LPARAM>(kText));
  }
  return 0;
}

}  // namespace ptaf
