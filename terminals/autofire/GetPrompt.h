#pragma once
// The controller's prompt watcher: while it searches, every received
// character is fed to it on the reader thread, and it sets its event when
// the instrument's prompt ("\r\nS>" from the CTDs and the Holdfast, "\r\nA>"
// from the auto-fire module and the Sipper), "<Executed/>" or (when asked)
// a reply line has come in. Waiters wait on the event and read the found and
// abort flags; the controller's Cancel sets abort.
#include <atomic>
#include <string>

#include "platform/os/Sync.h"
#include "terminal/link/CharQueue.h"

namespace ptaf {

class CAlgorithm;

// The reply line detector: CR LF, a line of 3 to 100 printable characters
// without blanks, CR LF (which opens the next line). A CR that breaks the
// pattern may itself open the next line's CR LF.
class CReplyLineDetector {
 public:
  // 1 when this character completes a line.
  int Feed(char c);
  void Clear() { m_bMatched = m_nState = m_nCount = 0; }

 private:
  // Cleared, then at the CR of a CR LF when `c` is a CR.
  void Restart(char c);

  int m_bMatched = 0;
  int m_nState = 0;
  int m_nCount = 0;
};

class CGetPrompt {
 public:
  CGetPrompt();
  ~CGetPrompt();
  CGetPrompt(const CGetPrompt&) = delete;
  CGetPrompt& operator=(const CGetPrompt&) = delete;

  void SetOwner(CAlgorithm* owner) { m_pOwner = owner; }
  // Arms the searches for the prompt the owner's target gives ("\r\nA>"
  // without an owner) and for "<Executed/>"; with `lineDetection` a reply
  // line counts too. Clears found and abort, resets the event.
  void BeginSearch(bool lineDetection);
  // 1 when this character completes something awaited (found and the event are set).
  int OnRxChar(char c);
  void EndSearch();

  bool IsSearching() const { return m_bSearching != 0; }
  bool Found() const { return m_bFound != 0; }
  bool Aborted() const { return m_bAbort != 0; }
  void SetAbort() { m_bAbort = 1; }
  HANDLE Event() const { return m_hEvent; }
  // The prompt the last BeginSearch looked for.
  std::string Prompt();

 private:
  HANDLE m_hEvent;
  std::atomic<int> m_bSearching{0};
  std::atomic<int> m_bFound{0};
  std::atomic<int> m_bAbort{0};
  CAlgorithm* m_pOwner = nullptr;
  CRITICAL_SECTION m_lock;  // the searches, the detector and the prompt
  TWTerminal::CFastSearch m_promptSearch;
  TWTerminal::CFastSearch m_executedSearch;
  CReplyLineDetector m_lineDetector;
  bool m_bLineDetection = false;
  std::string m_prompt;
};

}  // namespace ptaf
