/*
 * Feeds an instrument's reply, character by character, to a parser thread and turns the elements
 * found into messages and end codes. Put fills m_dataSource, the parse in ThreadFunction drains it
 * through the blocking Read, and the element callbacks report to the controller and the command
 * view. A queued -1 ends one parse and lets the loop start the next, which is how a new command or
 * StopThread breaks into a waiting read. The string classes run the same parser over a fixed text
 * to test its nesting.
 */
#include "terminal/link/ParseErrorsAndWarnings.h"

#include <cctype>

#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Handles.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/SystemError.h"
#include "platform/utility/QDParser.h"
#include "platform/utility/QDParserException.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWTerminal {

using TWUtility::CDiagnostics;

CParserCharQueue::CParserCharQueue() {
  InitializeCriticalSection(&m_lock);
  // With a maximum count of 1 this is a wake-up signal, not a count of characters. Read looks at
  // the queue again after each wake-up, so a release refused at the maximum loses nothing and a
  // stale signal only costs one more turn.
  m_hSemaphore = CreateSemaphore(nullptr, 0, 1, nullptr);
  if (!m_hSemaphore) {
    CDiagnostics::LogError("CreateSemaphore() failed in CParserCharQueue::CParserCharQueue().", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
  }
}

CParserCharQueue::~CParserCharQueue() {
  if (m_hSemaphore) CloseHandle(m_hSemaphore);
  DeleteCriticalSection(&m_lock);
}

void CParserCharQueue::Put(char c) {
  if (c == 0) return;
  tw::os::CriticalSectionLock hold(m_lock);
  // The signed cast makes byte 0xFF the end mark -1 whether or not plain char is signed.
  m_codes.push_back(static_cast<signed char>(c));
  m_nSize = static_cast<int>(m_codes.size());
  if (m_hSemaphore) ReleaseSemaphore(m_hSemaphore, 1, nullptr);
}

int CParserCharQueue::Read() {
  for (;;) {
    {
      tw::os::CriticalSectionLock hold(m_lock);
      if (!m_codes.empty()) {
        const int code = m_codes.front();
        m_codes.pop_front();
        m_nSize = static_cast<int>(m_codes.size());
        // Data bytes come out as 0 to 254: 0xE9 is stored as -23 and returned as 233, so only the
        // end mark is negative.
        return code == -1 ? -1 : static_cast<unsigned char>(code);
      }
    }
    // The wait is outside the locked block, since Put needs the lock to add the character waited
    // for. Without a semaphore the loop polls the queue about every 100 ms.
    if (!m_hSemaphore || WaitForSingleObject(m_hSemaphore, INFINITE) == WAIT_FAILED) {
      OutputDebugString(
          tw::os::CrtFormat("WAIT_FAILED in CParserCharQueue::Read - error = %d \n", static_cast<int>(GetLastError()))
              .c_str());
      Sleep(100);
    }
  }
}

void CParserCharQueue::ForceEndOfFile() {
  tw::os::CriticalSectionLock hold(m_lock);
  m_codes.clear();
  m_codes.push_back(-1);
  m_nSize = 1;
  if (m_hSemaphore) ReleaseSemaphore(m_hSemaphore, 1, nullptr);
}

void CParserCharQueue::Cleanup() {
  tw::os::CriticalSectionLock hold(m_lock);
  m_codes.clear();
  m_nSize = 0;
}

CParseErrorsAndWarnings::CParseErrorsAndWarnings(CAlgorithm* controller, ICommandViewEntries* commandView)
    : m_pAlgorithm(controller), m_pCommandView(commandView) {}

CParseErrorsAndWarnings::~CParseErrorsAndWarnings() { StopThread(); }

int CParseErrorsAndWarnings::FinalConstruct() {
  m_bStop = 0;
  if (StartThread()) return 1;
  CDiagnostics::LogError("CParseErrorsAndWarnings::Start() failed.", GetLastError(), CDiagnostics::LOG_ERRORS);
  return 0;
}

void CParseErrorsAndWarnings::StopThread() {
  // The flag must be set before the end mark is queued. Otherwise the thread could finish its
  // parse, still see 0, start another parse and block in Read while WaitForThread waits for it.
  m_bStop = 1;
  m_dataSource.ForceEndOfFile();
  WaitForThread();
}

int CParseErrorsAndWarnings::BeginTaskSendCommand() {
  m_dataSource.Cleanup();
  {
    tw::os::CriticalSectionLock hold(m_warningLock);
    m_strWarning.Empty();
    m_bInsideWarning = 0;
  }
  m_nCharCount = 0;
  // Ends the parse still reading the previous reply; ThreadFunction then starts a fresh one for
  // the characters that follow.
  m_dataSource.Put(static_cast<char>(-1));
  return 1;
}

void CParseErrorsAndWarnings::Put(char c) {
  // The count before this character decides: 0 to 2000 are queued, so 2001 characters reach the
  // parser and the 2002nd ends the command.
  const int before = m_nCharCount++;
  if (before <= kCharacterLimit) {
    m_dataSource.Put(c);
  } else if (before == kCharacterLimit + 1 && m_pAlgorithm) {
    // Only once: every later character of the same reply is dropped here.
    m_pAlgorithm->EndTaskSendCommand(1);
  }
}

CString CParseErrorsAndWarnings::ProcessForDisplay(const CString& text) {
  std::string out;
  bool inWhite = false;
  for (const char c : text.str()) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      inWhite = true;
      continue;
    }
    // A blank is written only when the next visible character arrives, and not at the start. "  a
    // \r\n b " becomes "a b ", the last blank coming from the check after the loop.
    if (inWhite && !out.empty()) out += ' ';
    inWhite = false;
    out += c;
  }
  if (inWhite && !out.empty()) out += ' ';
  return CString(out);
}

DWORD CParseErrorsAndWarnings::ThreadFunction() {
  while (!m_bStop) {
    {
      tw::os::CriticalSectionLock hold(m_warningLock);
      m_strWarning.Empty();
    }
    try {
      // One call handles one reply and returns at the end mark or by an exception. Parser errors
      // and CException objects are deleted here and the loop goes on; any other exception ends the
      // thread with 1.
      TWUtility::CQDParser::Parse(this, &m_dataSource);
    } catch (TWUtility::CQDExceptionBase* error) {
      OutputDebugString((error->GetMessage() + "\n").c_str());
      error->Delete();
    } catch (CException* error) {
      OutputDebugString("CParseErrorsAndWarnings: an exception ended a parse.\n");
      error->Delete();
    } catch (...) {
      return 1;
    }
  }
  return 0;
}

void CParseErrorsAndWarnings::startElement(const std::string& name, TWUtility::CXMLAttributeList& attributes) {
  {
    tw::os::CriticalSectionLock hold(m_warningLock);
    // Each start tag drops the text gathered so far, so a warning keeps only text that follows the
    // latest tag.
    m_strWarning.Empty();
    m_bInsideWarning = name == "WARNING" ? 1 : 0;
  }
  if (name == "Error" || name == "ERROR") BeginError(attributes);
}

void CParseErrorsAndWarnings::text(const std::string& text) {
  tw::os::CriticalSectionLock hold(m_warningLock);
  if (m_bInsideWarning) m_strWarning = CString(text);
}

void CParseErrorsAndWarnings::endElement(const std::string& name) {
  if (name == "WARNING") {
    EndWarning();
  } else if (name == "Executed" && m_pAlgorithm) {
    m_pAlgorithm->EndTaskSendCommand(7);
  }
}

void CParseErrorsAndWarnings::BeginError(TWUtility::CXMLAttributeList& attributes) {
  std::string list;
  for (int i = 0; i < attributes.Size(); ++i) {
    const TWUtility::CXMLAttribute* attribute = attributes.GetAt(i);
    list += " " + attribute->GetName() + "='" + attribute->GetValue() + "'";
  }
  // An error element without attributes is neither shown nor logged. Errors do not end the command
  // here; WARNING and Executed end tags do.
  if (list.empty()) return;
  if (m_pCommandView) m_pCommandView->DisplayErrorMessage(ProcessForDisplay(CString("<Error>" + list + "</Error>")));
  CDiagnostics::Log(ProcessForDisplay(CString("Error from instrument: " + list + ".")).GetString(),
                    CDiagnostics::LOG_ERRORS);
}

void CParseErrorsAndWarnings::EndWarning() {
  CString warning;
  {
    tw::os::CriticalSectionLock hold(m_warningLock);
    // The text is taken and the state reset first, so logging and display work on a copy outside
    // the locked block.
    warning = m_strWarning;
    m_strWarning.Empty();
    m_bInsideWarning = 0;
  }
  if (!warning.IsEmpty()) {
    const CString shown = ProcessForDisplay(warning);
    CDiagnostics::Log(tw::os::CrtFormat("WARNING from instrument: '%s'.", shown.GetString()).c_str(),
                      CDiagnostics::LOG_WARNINGS);
    if (m_pCommandView) {
      m_pCommandView->DisplayErrorMessage(CString(tw::os::CrtFormat("<WARNING>%s</WARNING>", shown.GetString())));
    }
  }
  // The command ends with code 6 even when the warning had no text.
  if (m_pAlgorithm) m_pAlgorithm->EndTaskSendCommand(6);
}

int CStringDataSource::Read() {
  if (m_nPosition >= m_nLength) return -1;
  // The cast keeps a 0xFF byte in the text at 255, distinct from the -1 that marks the end.
  return static_cast<unsigned char>(m_strText.GetAt(m_nPosition++));
}

int CStringParseTest::DoesParse(const CString& text) {
  CString trimmed = text;
  trimmed.Trim();
  if (trimmed.IsEmpty()) return 0;
  CStringParseTest handler;
  CStringDataSource source(trimmed);
  try {
    TWUtility::CQDParser::Parse(&handler, &source);
  } catch (TWUtility::CQDExceptionBase* error) {
    // The handlers throw exceptions made with new, so each one caught has to be released through
    // Delete.
    error->Delete();
    return 0;
  } catch (CException* error) {
    error->Delete();
    return 0;
  }
  return 1;
}

void CStringParseTest::startElement(const std::string& name, TWUtility::CXMLAttributeList&) {
  m_openElements.push_back(name);
}

void CStringParseTest::endElement(const std::string& name) {
  if (m_openElements.empty()) {
    OnStackEmptyError(name);
    // Needed in case an override of OnStackEmptyError does not throw: back() and pop_back() must
    // not run on an empty vector.
    return;
  }
  if (m_openElements.back() != name) OnTagMisMatch(m_openElements.back(), name);
  m_openElements.pop_back();
}

void CStringParseTest::OnTagMisMatch(const std::string& expected, const std::string& found) {
  throw new TWUtility::CQDParserException(
      tw::os::CrtFormat("Tag mismatch: expected %s, found %s.", expected.c_str(), found.c_str()).c_str());
}

void CStringParseTest::OnStackEmptyError(const std::string& tag) {
  throw new TWUtility::CQDParserException(
      tw::os::CrtFormat("Parse error: encountered tag %s when stack was empty.", tag.c_str()).c_str());
}

}  // namespace TWTerminal
