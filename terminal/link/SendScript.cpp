/*
 * Carries out an XML script against an instrument: a parser running on the processor's thread
 * calls back for tags, a table maps them to handlers, and the handlers send text, pause or change
 * the waits as the file is read. CSendScript owns the processor and the receiver, starts the
 * receiver first and then the processor, and is told the result through EndScript. Received
 * characters go to the receiver, whose parser reports a closing Executed element back to the
 * processor, releasing the semaphore the current send waits on. The semaphore handles are shared
 * between threads under one lock.
 */
#include "terminal/link/SendScript.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/mfc/CommonDialogs.h"
#include "platform/os/Clock.h"
#include "platform/os/Handles.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Sync.h"
#include "platform/utility/Paths.h"
#include "platform/utility/QDParser.h"
#include "platform/utility/QDParserException.h"
#include "terminal/link/PortalkEdit.h"
#include "terminal/link/Settings.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWTerminal {

using TWUtility::CDiagnostics;
using TWUtility::CQDParserEventHandlerException;

namespace {

constexpr int kScriptPathKey = 41;
constexpr int kScriptFileKey = 42;
// PromptForPath passes this as the default of an ini read and compares the result with it, so that
// a missing entry can be told from a stored one.
constexpr char kNotFound[] = "<<StringNotFound>>";
constexpr char kEscape = 0x1B;

void Log(int level, const std::string& text) { CDiagnostics::Log(text.c_str(), level); }

// Text of white space alone is caught first, since substr would throw with npos as its start. For
// " Wait " the first kept character is at 1 and the last at 4, so 4 - 1 + 1 = 4 characters remain.
std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Unequal lengths are refused first, which keeps the index inside both strings. The casts matter
// because toupper is undefined for negative values other than EOF.
bool EqualsIgnoringCase(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------- processor

CSendScriptFileProcessor::CSendScriptFileProcessor(CSendScript* owner) : m_pOwner(owner) {}

// The wait has to happen in this destructor, while the members that ThreadFunction uses still
// exist. Abort comes first so that a pause or a reply wait does not hold it up for its full time;
// the source is released once the thread no longer reads it.
CSendScriptFileProcessor::~CSendScriptFileProcessor() {
  Abort();
  WaitForThread();
  m_source.Cleanup();
}

// Keeps plain pointers and owns none of them, so the objects must outlive any run. The receiver
// comes from CSendScript, which is why that creates both parts before it calls this.
void CSendScriptFileProcessor::Bind(CAlgorithm* controller, CSuperComReadWrite* link, CStatusBar* statusBar,
                                    CTerminalProgressBar* progressBar, CSendScriptReceiver* receiver,
                                    HWND terminalWindow) {
  m_pAlgorithm = controller;
  m_pLink = link;
  m_pStatusBar = statusBar;
  m_pProgressBar = progressBar;
  m_pReceiver = receiver;
  m_hTerminalWindow = terminalWindow;
}

int CSendScriptFileProcessor::RegisterTags() {
  using Self = CSendScriptFileProcessor;
  // An instruction acts at its closing tag, because its text is known only then. The opening
  // handlers just check or prepare, and BeginNothing fills the slot where there is nothing to
  // prepare.
  static const TWUtility::CXMLTagLookupMap<Self>::STagEntry kTags[] = {
      {"PortalkV2Script", &Self::BeginRoot, &Self::EndRoot},
      {"SendString", &Self::BeginSendString, &Self::EndSendString},
      {"Wait", &Self::BeginNothing, &Self::EndWait},
      {"Escape", &Self::BeginNothing, &Self::EndEscape},
      {"SetGlobalTimeout", &Self::BeginNothing, &Self::EndSetGlobalTimeout},
      {"SetGlobalWait", &Self::BeginNothing, &Self::EndSetGlobalWait},
      {"SetPrependString", &Self::BeginNothing, &Self::EndSetPrependString},
  };
  m_pTags.reset(new (std::nothrow) TWUtility::CXMLTagLookupMap<Self>);
  m_nTags = m_pTags ? m_pTags->Initialize(kTags) : 0;
  return m_nTags;
}

bool CSendScriptFileProcessor::CanRun() const {
  return m_pAlgorithm && m_pLink && m_pStatusBar && m_pProgressBar && m_pReceiver && m_nTags > 0;
}

// Resets the state of a run before the thread exists, because the thread then uses most of it
// without a lock. FALSE means that no thread was started, so EndScript will not be called for this
// attempt.
BOOL CSendScriptFileProcessor::Start(const CString& path) {
  WaitForThread();  // the previous run's thread may still be in its last steps
  std::snprintf(m_szScriptPath, sizeof m_szScriptPath, "%s", path.GetString());
  // The status bar gets the bare name: in "C:/scripts/a.xml" the last slash is at 10, which leaves
  // "a.xml". A path without a slash is shown whole.
  std::string name = m_szScriptPath;
  const auto slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  SetPane(2, "Sending script: " + name);
  Log(CDiagnostics::LOG_INFORMATION, tw::os::CrtFormat("Send script: processing file '%s'.", m_szScriptPath));
  m_nRootCount = 0;
  m_strElementText.clear();
  m_nGlobalTimeout = kDefaultGlobalTimeoutMs;
  m_nGlobalWait = kDefaultGlobalWaitMs;
  m_bIgnorePrefix = 0;
  m_szPrependString[0] = 0;
  m_tagStack.clear();
  // Cleared only after the wait above, or a previous run that was aborted but not yet finished
  // could take up its waits again.
  m_bAborted = false;
  if (!m_source.Initialize(m_szScriptPath)) {
    CDiagnostics::LogError(tw::os::CrtFormat("SendScript failed to open file %s for reading.", m_szScriptPath).c_str(),
                           GetLastError(), CDiagnostics::LOG_ERRORS);
    return FALSE;
  }
  if (!StartThread()) {
    CDiagnostics::LogError("CreateThread failed in SendScript.", GetLastError(), CDiagnostics::LOG_ERRORS);
    // The thread normally releases the source as it ends; with no thread it has to be done here.
    m_source.Cleanup();
    return FALSE;
  }
  return TRUE;
}

// Returns without waiting for the thread. The flag is set before the semaphores are released: a
// wait that has not yet published its handle sees the flag, and one that has published it gets the
// release. The source is forced to its end so that the parser finds no further instructions.
void CSendScriptFileProcessor::Abort() {
  m_bAborted = true;
  m_source.ForceEndOfFile();
  std::lock_guard<std::mutex> hold(m_semaphoreLock);
  if (m_hPauseSemaphore) ReleaseSemaphore(m_hPauseSemaphore, 1, nullptr);
  if (m_hExecutedSemaphore) ReleaseSemaphore(m_hExecutedSemaphore, 1, nullptr);
}

// Without an armed wait the report is dropped, so an Executed that nobody waits for is not saved
// up for a later string.
void CSendScriptFileProcessor::OnExecutedTagParsed() {
  std::lock_guard<std::mutex> hold(m_semaphoreLock);
  if (m_hExecutedSemaphore) ReleaseSemaphore(m_hExecutedSemaphore, 1, nullptr);
}

// Turns whatever ends the parse into a run code and lets no exception leave the thread. Library
// exceptions arrive as pointers and must be released with Delete. Clauses are tried from the top,
// so the particular types have to stay above CException and the catch-all.
DWORD CSendScriptFileProcessor::ThreadFunction() {
  int code = 14;
  try {
    TWUtility::CQDParser::Parse(this, &m_source);
    code = 1;
    Log(CDiagnostics::LOG_INFORMATION, tw::os::CrtFormat("Send script: finished processing %s.  Success.", m_szScriptPath));
  } catch (TWUtility::CQDParserDataSourceException* error) {
    code = 2;
    Log(CDiagnostics::LOG_WARNINGS, "Send script: " + error->GetMessage());
    error->Delete();
  } catch (CQDParserEventHandlerException* error) {
    code = 3;
    Log(CDiagnostics::LOG_ERRORS, error->GetMessage().substr(0, 519));
    error->Delete();
  } catch (TWUtility::CQDParserException* error) {
    code = 3;
    Log(CDiagnostics::LOG_ERRORS, tw::os::CrtFormat("Send script: file '%s'; %s", m_szScriptPath,
                                                    error->GetMessage().substr(0, 259).c_str()));
    error->Delete();
  } catch (CException* error) {
    code = 13;
    char message[512] = {};
    error->GetErrorMessage(message, sizeof message);
    Log(CDiagnostics::LOG_ERRORS, tw::os::CrtFormat("SendScript: An exception occurred while processing '%s': %s",
                                                    m_szScriptPath, message));
    error->Delete();
  } catch (...) {
    code = 14;
    Log(CDiagnostics::LOG_ERRORS,
        tw::os::CrtFormat("SendScript: An exception .. occurred while processing '%s'.", m_szScriptPath));
  }
  // Ends the run for the owner before this thread has finished its own last steps, so a caller can
  // see the end code while the lines below still run. Start waits for the thread for that reason.
  m_pOwner->EndScript(code);
  m_tagStack.clear();
  SetPane(2, "");
  m_source.Cleanup();
  return static_cast<DWORD>(code);
}

// Throws a pointer, to match the catch clauses of ThreadFunction, which log the message and delete
// the object. The exception leaves the parse, so the rest of the script is not carried out.
void CSendScriptFileProcessor::Raise(const std::string& message) {
  throw new CQDParserEventHandlerException(message.c_str());
}

std::string CSendScriptFileProcessor::Position() const {
  return tw::os::CrtFormat("line %d, column %d.", m_source.m_nLine, m_source.m_nColumn);
}

void CSendScriptFileProcessor::startDocument() { m_nRootCount = 0; }

void CSendScriptFileProcessor::startElement(const std::string& name, TWUtility::CXMLAttributeList& attributes) {
  if (!m_pTags) Raise("Send script: software error; initialization failed.");
  const std::string tag = Trim(name);
  m_strElementText.clear();
  // Pushed before the dispatch, because BeginRoot expects to find its own tag as the single entry
  // of the stack.
  m_tagStack.push_back(tag);
  if (!m_pTags->DispatchStart(tag, attributes, this)) {
    Raise(tw::os::CrtFormat("Send script: error; file '%s'; instruction not supported: '%s', ", m_szScriptPath,
                            tag.c_str()) +
          Position());
  }
}

// Nesting is checked before the dispatch, so an instruction closed by the wrong tag is refused and
// not carried out. The entry is popped after the handler has run.
void CSendScriptFileProcessor::endElement(const std::string& name) {
  if (!m_pTags) Raise("Send script: software error; initialization failed.");
  const std::string tag = Trim(name);
  if (m_tagStack.empty()) {
    Raise(tw::os::CrtFormat("Send script: parse error; file '%s'; unexpected closing tag </%s>, ", m_szScriptPath,
                            tag.c_str()) +
          Position());
  }
  if (tag != m_tagStack.back()) {
    Raise(tw::os::CrtFormat("Send script: parse error; file '%s'; tags do not match - found </%s>, expected </%s>, ",
                            m_szScriptPath, tag.c_str(), m_tagStack.back().c_str()) +
          Position());
  }
  if (!m_pTags->DispatchEnd(tag, this)) {
    Raise(tw::os::CrtFormat("Send script: error; file '%s'; instruction not supported: '%s', ", m_szScriptPath,
                            tag.c_str()) +
          Position());
  }
  m_tagStack.pop_back();
  m_strElementText.clear();
}

// The count goes from 0 to 1 when the root opens and to 2 when it closes. This check comes after
// the instructions have been carried out: a file holding just a Wait does its wait, then fails
// here with the count still 0.
void CSendScriptFileProcessor::endDocument() {
  if (m_nRootCount != 2) {
    Raise(tw::os::CrtFormat("Send script: error; file '%s'; outer tags are not correct.", m_szScriptPath));
  }
}

// Replaces the text and does not append, so a handler sees the last run of text delivered before
// its closing tag. An element without text keeps the empty string set by startElement.
void CSendScriptFileProcessor::text(const std::string& text) { m_strElementText = text; }

void CSendScriptFileProcessor::BeginRoot(TWUtility::CXMLAttributeList&) {
  // Refuses a second root, which finds the count at 2, and a root inside another element, where
  // the stack holds more than one tag.
  if (m_nRootCount != 0 || m_tagStack.size() != 1) {
    Raise(tw::os::CrtFormat("Send script: error; file '%s'; outer tags are not correct.", m_szScriptPath));
  }
  m_nRootCount = 1;
}

void CSendScriptFileProcessor::EndRoot() { m_nRootCount = 2; }

// Looks at the first attribute alone. Its name must be exactly useprefix, while the values NO and
// NULL match in any case; another value leaves the prefix in use. With the prefix "A " and the
// text "ID", the string sent is "A ID", or "ID" when useprefix is "no".
void CSendScriptFileProcessor::BeginSendString(TWUtility::CXMLAttributeList& attributes) {
  m_bIgnorePrefix = 0;
  const TWUtility::CXMLAttribute* first = attributes.GetAt(0);
  if (!first) return;
  if (first->GetName() != "useprefix") {
    Raise(tw::os::CrtFormat("Send script: error: file '%s'; unsupported attribute %s on ", m_szScriptPath,
                            first->GetName().c_str()) +
          Position());
  }
  if (EqualsIgnoringCase(first->GetValue(), "NO") || EqualsIgnoringCase(first->GetValue(), "NULL")) m_bIgnorePrefix = 1;
}

void CSendScriptFileProcessor::BeginNothing(TWUtility::CXMLAttributeList&) {}

// Skips leading white space, reads digits and stops at the first other character; white space
// there ends the number quietly. "300ms" gives 300 with a warning, "12 34" gives 12 without one,
// "-5" gives 0 with a warning, and empty text gives 0.
unsigned CSendScriptFileProcessor::ReadNumber(const char* format) {
  const std::string& text = m_strElementText;
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  unsigned long long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
    // Capping after each digit also keeps the next multiplication by ten within 64 bits:
    // "5000000000" comes out as 4294967295.
    if (value > 0xFFFFFFFFull) value = 0xFFFFFFFFull;  // an absurd number waits as long as it can
  }
  const auto number = static_cast<unsigned>(value);
  if (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) {
    Log(CDiagnostics::LOG_WARNINGS, tw::os::CrtFormat(format, m_szScriptPath, text.c_str(), number));
  }
  return number;
}

void CSendScriptFileProcessor::EndSetGlobalTimeout() {
  m_nGlobalTimeout = ReadNumber(
      "Send script: WARNING; file '%s' contains '<SetGlobalTimeout>%s</SetGlobalTimeout>'. Setting global timeout to %d.");
}

void CSendScriptFileProcessor::EndSetGlobalWait() {
  m_nGlobalWait =
      ReadNumber("Send script: WARNING; file '%s' contains '<SetGlobalWait>%s</SetGlobalWait>'. Setting global wait to %d.");
}

void CSendScriptFileProcessor::EndSetPrependString() {
  // Keeps at most 63 characters and cuts a longer prefix without a message. It stays in force for
  // later strings until it is set again or a new run starts.
  std::snprintf(m_szPrependString, sizeof m_szPrependString, "%s", m_strElementText.c_str());
}

// SendMessage returns after the window has handled the text, so callers may pass a temporary
// string. A bar without a window is skipped.
void CSendScriptFileProcessor::SetPane(int pane, const std::string& text) {
  if (m_pStatusBar && m_pStatusBar->GetSafeHwnd()) {
    ::SendMessage(m_pStatusBar->GetSafeHwnd(), SB_SETTEXT, static_cast<WPARAM>(pane),
                  reinterpret_cast<LPARAM>(text.c_str()));
  }
}

bool CSendScriptFileProcessor::Pause(unsigned milliseconds) {
  // The semaphore starts at 0 with a maximum of 1, so the wait below runs its full time unless
  // Abort releases it. Zero milliseconds, or a run already aborted, counts as a completed pause.
  if (milliseconds == 0 || m_bAborted) return true;
  HANDLE semaphore = CreateSemaphore(nullptr, 0, 1, nullptr);
  if (!semaphore) return false;
  {
    std::lock_guard<std::mutex> hold(m_semaphoreLock);
    m_hPauseSemaphore = semaphore;
  }
  // The flag is tested again once the handle is published, since an Abort that came between the
  // first test and the publishing found no semaphore to release.
  if (!m_bAborted) WaitForSingleObject(semaphore, milliseconds);
  {
    std::lock_guard<std::mutex> hold(m_semaphoreLock);
    m_hPauseSemaphore = nullptr;
  }
  CloseHandle(semaphore);
  return true;
}

void CSendScriptFileProcessor::EndWait() {
  const unsigned n = ReadNumber("Send script: WARNING; file '%s' contains '<Wait>%s</Wait>'. Waiting %d milliseconds.");
  SetPane(0, tw::os::CrtFormat("<Wait>%d</Wait>", n));
  if (!Pause(n)) CDiagnostics::LogError("CSendScript - Failed to carry out <Wait> instruction.", GetLastError(), CDiagnostics::LOG_ERRORS);
}

// Gives null both when the timeout is 0 and when no semaphore could be created. The other two wait
// functions accept null and do nothing, so the script then goes on without waiting for the reply.
HANDLE CSendScriptFileProcessor::ArmExecutedWait() {
  if (m_nGlobalTimeout == 0) return nullptr;
  HANDLE semaphore = CreateSemaphore(nullptr, 0, 1, nullptr);
  if (!semaphore) {
    CDiagnostics::LogError("CreateSemaphre failed in SendScript::SendString - global timeout expires immediately.",
                           GetLastError(), CDiagnostics::LOG_ERRORS);
    return nullptr;
  }
  std::lock_guard<std::mutex> hold(m_semaphoreLock);
  m_hExecutedSemaphore = semaphore;
  return semaphore;
}

void CSendScriptFileProcessor::ExecutedWait(HANDLE semaphore, const std::string& sent) {
  if (!semaphore) return;
  if (m_pProgressBar && m_pProgressBar->GetSafeHwnd()) m_pProgressBar->BeginTimedUpdates();
  // A release made while characters were still going out has left the count at 1, so the wait
  // returns at once. An aborted run is treated as answered, which avoids a false timeout warning.
  const DWORD waited = m_bAborted ? WAIT_OBJECT_0 : WaitForSingleObject(semaphore, m_nGlobalTimeout);
  DisarmExecutedWait(semaphore);
  if (m_pProgressBar && m_pProgressBar->GetSafeHwnd()) m_pProgressBar->EndTimedUpdates();
  // A timeout is only logged; the script continues with its next instruction.
  if (waited == WAIT_TIMEOUT) {
    Log(CDiagnostics::LOG_WARNINGS, tw::os::CrtFormat("WARNING: SendScript: GlobalTimeout (%d milliseconds) expired when sending %s.",
                                                      m_nGlobalTimeout, sent.c_str()));
  }
}

void CSendScriptFileProcessor::DisarmExecutedWait(HANDLE semaphore) {
  if (!semaphore) return;
  {
    std::lock_guard<std::mutex> hold(m_semaphoreLock);
    // Cleared under the lock before the handle is closed, so that Abort or the receiver's thread
    // cannot release a handle that is already gone.
    m_hExecutedSemaphore = nullptr;
  }
  CloseHandle(semaphore);
}

// Sends the prefix and text one character at a time, then waits for Executed, then for the global
// wait. With 20 ms after each character, "ID?" and its CR LF take at least 5 * 20 = 100 ms. The
// loop does not test the abort flag, so a string once begun is sent to its end unless a write
// fails.
void CSendScriptFileProcessor::EndSendString() {
  const std::string s = (m_bIgnorePrefix ? std::string() : std::string(m_szPrependString)) + m_strElementText;
  // Done before the wait is armed: an Executed still being parsed from an earlier reply finds no
  // semaphore and cannot count as the answer to this string.
  m_pReceiver->ResetQueue();
  m_pLink->FlushComReceiveBuffer();
  SetPane(0, s);
  // Armed before the first character goes: a quick instrument's Executed may
  // come while the last pauses between characters run.
  HANDLE executed = ArmExecutedWait();
  const std::string line = s + "\r\n";
  for (const char c : line) {
    if (m_hTerminalWindow) ::SendMessage(m_hTerminalWindow, WM_PORTALK_EDIT_SHOW_CHAR, static_cast<WPARAM>(c), 0);
    const char one[2] = {c, 0};
    // A write the port refuses (a line gone) stops the run as an Escape's does.
    if (c != 0 && !m_pLink->SendString(one, 0)) {
      // Raise does not return, so the semaphore has to be taken down and closed first.
      DisarmExecutedWait(executed);
      Raise(tw::os::CrtFormat("Send script: error; failed to send '%s' to the instrument.", s.c_str()));
    }
    Sleep(kCharacterPauseMs);
  }
  ExecutedWait(executed, s);
  if (!Pause(m_nGlobalWait)) CDiagnostics::LogError("CSendScript - Global Wait failed.", GetLastError(), CDiagnostics::LOG_ERRORS);
  m_bIgnorePrefix = 0;
  SetPane(0, "");
}

// Sends ESC, CR and LF in a single call, the final 0 just ending the string. The prefix plays no
// part, but the waits for Executed and the global wait follow as for a string.
void CSendScriptFileProcessor::EndEscape() {
  SetPane(0, "Sending ESCAPE");
  const char escape[] = {kEscape, '\r', '\n', 0};
  HANDLE executed = ArmExecutedWait();
  if (!m_pLink->SendString(escape, static_cast<int>(kCharacterPauseMs))) {
    DisarmExecutedWait(executed);
    Raise("Send script: error; failed to send ESCAPE to the instrument.");
  }
  ExecutedWait(executed, "ESCAPE");
  if (!Pause(m_nGlobalWait)) CDiagnostics::LogError("CSendScript - Global Wait failed.", GetLastError(), CDiagnostics::LOG_ERRORS);
  SetPane(0, "");
}

// ---------------------------------------------------------------- runner

CSendScript::CSendScript() = default;

CSendScript::~CSendScript() {
  m_pProcessor.reset();  // its thread ends through the receiver, so the receiver goes last
  m_pReceiver.reset();
}

// Both parts must exist before Bind hands the receiver to the processor. FALSE, for failed memory
// or an empty tag table, leaves an object for which operator! is true, so BeginScript refuses to
// run.
BOOL CSendScript::FinalConstruct(CAlgorithm* controller, ICommandViewEntries* commandView, CSuperComReadWrite* link,
                                 CStatusBar* statusBar, CTerminalProgressBar* progressBar, HWND terminalWindow) {
  m_pAlgorithm = controller;
  m_pCommandView = commandView;
  m_pLink = link;
  m_pStatusBar = statusBar;
  m_pProgressBar = progressBar;
  m_pProcessor.reset(new (std::nothrow) CSendScriptFileProcessor(this));
  m_pReceiver.reset(new (std::nothrow) CSendScriptReceiver(this));
  if (!m_pProcessor || !m_pReceiver) return FALSE;
  m_pProcessor->Bind(controller, link, statusBar, progressBar, m_pReceiver.get(), terminalWindow);
  return m_pProcessor->RegisterTags() > 0 ? TRUE : FALSE;
}

bool CSendScript::operator!() const { return !m_pProcessor || !m_pReceiver || !m_pProcessor->CanRun(); }

// Offers the folder and file of the last accepted choice, falling back to the user's profile
// folder. The path and the ini entries change only on IDOK; the dialog's result is returned in
// every case.
int CSendScript::PromptForPath(HWND, CString& path) {
  std::string folder;
  if (const char* profile = std::getenv("USERPROFILE")) folder = profile;
  char buffer[261] = {};
  if (GetStringFromIniFile(kScriptPathKey, kNotFound, buffer, sizeof buffer) > 0 && std::strcmp(buffer, kNotFound) != 0) {
    folder = buffer;
  }
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  std::string fileName;
  if (GetStringFromIniFile(kScriptFileKey, kNotFound, buffer, sizeof buffer) > 0 && std::strcmp(buffer, kNotFound) != 0) {
    fileName = buffer;
  }
  CFileDialog dialog(TRUE, ".xml", fileName.empty() ? nullptr : fileName.c_str(), OFN_PATHMUSTEXIST | OFN_ENABLESIZING,
                     "XML files (*.xml)|*.xml||");
  // The dialog keeps this raw pointer, so folder must stay alive and unchanged until DoModal
  // returns.
  dialog.m_ofn.lpstrInitialDir = folder.c_str();
  const INT_PTR result = dialog.DoModal();
  if (result == IDOK) {
    path = dialog.GetPathName();
    std::string directory;
    std::string name;
    ::ExtractDirectory(path.str(), directory, 1);
    ::ExtractFileName(path.str(), name);
    WriteStringToIniFile(kScriptPathKey, directory.c_str());
    WriteStringToIniFile(kScriptFileKey, name.c_str());
  } else if (result != IDCANCEL) {
    Log(CDiagnostics::LOG_ERRORS, "CSendScript::PromptForPath() - Failed to present the dialog.");
  }
  return static_cast<int>(result);
}

// The code and the end claim are reset before anything starts, because a short script may reach
// EndScript before Start returns. The receiver is set up first so that the reply to the first
// string is already captured.
BOOL CSendScript::BeginScript(CString path) {
  if (!*this) return FALSE;
  m_nEndCode = 0;
  m_bEnding = false;
  if (!m_pReceiver->FinalConstruct()) return FALSE;
  return m_pProcessor->Start(path);
}

void CSendScript::OnRxChar(char c) {
  if (m_pReceiver) m_pReceiver->OnRxChar(c);
}

void CSendScript::Abort() {
  if (m_pProcessor) m_pProcessor->Abort();
}

// Called by the receiver's parser when a reply closes an Executed element, and passed on to end
// the wait of the current send.
void CSendScript::OnExecutedTagParsed() {
  if (m_pProcessor) m_pProcessor->OnExecutedTagParsed();
}

void CSendScript::EndScript(int code) {
  // The first caller gets false back and goes on; a later one gets true and leaves, so the flags
  // are reset and the viewer started once per run.
  if (m_bEnding.exchange(true)) return;
  if (m_pAlgorithm) m_pAlgorithm->ResetFlags(code);
  if (m_pReceiver) m_pReceiver->Quit();
  // Told last: a caller that sees the code may begin the next script, whose
  // receiver must not be set up while this one's capture is still closing.
  m_nEndCode = code;
}

}  // namespace TWTerminal
