#pragma once
// The controller's thread for single commands (status, headers, closure
// parameters, initialize logging): sends its command a number of times and
// waits for the prompt after each.
#include <string>

#include "platform/utility/ThreadBase.h"

namespace ptaf {

class CAlgorithm;
class CGetPrompt;

class CSimpleCommandThread : public TWUtility::CThreadBase {
 public:
  CSimpleCommandThread() { SetNickname("CSimpleCommandThread"); }
  ~CSimpleCommandThread() override { WaitForThread(); }

  void SetOwner(CAlgorithm* owner) { m_pOwner = owner; }
  void SetPromptWatcher(CGetPrompt* watcher) { m_pPromptWatcher = watcher; }
  void SetRepeatCount(int count) { m_nRepeatCount = count; }
  // At most 259 characters.
  void SetCommand(const char* command) { m_strCommand = std::string(command ? command : "").substr(0, 259); }
  // Shown (1043) when a send sees no prompt and nobody cancelled; empty: only logged.
  void SetNoAnswerMessage(const std::string& text) { m_strNoAnswer = text; }

 protected:
  DWORD ThreadFunction() override;

 private:
  int m_nRepeatCount = 1;
  CAlgorithm* m_pOwner = nullptr;
  CGetPrompt* m_pPromptWatcher = nullptr;
  std::string m_strCommand;
  std::string m_strNoAnswer;
};

}  // namespace ptaf
