/*
 * Sends one command up to m_nRepeatCount times, ending early on a cancel or on the first send
 * without a prompt, and marks the owner busy for the whole run.
 */
#include "terminals/autofire/SimpleCommandThread.h"

#include "platform/os/Clock.h"
#include "platform/os/Handles.h"
#include "platform/os/Messages.h"
#include "terminals/autofire/Algorithm.h"

namespace ptaf {

namespace {
constexpr DWORD kBetweenRepeatsMs = 3000;
constexpr int kPromptSeconds = 3;
constexpr UINT kInformationIcon = 0x40;
}  // namespace

DWORD CSimpleCommandThread::ThreadFunction() {
  if (HANDLE cancel = m_pOwner->CancelEvent()) ResetEvent(cancel);
  m_pOwner->SetBusy(true);
  ::SendMessage(m_pOwner->GetSafeHwnd(), WM_PTAF_REFRESH_CONTROLS, 0, 0);
  m_pPromptWatcher->BeginSearch(false);
  for (int sent = 0; sent < m_nRepeatCount && !m_pPromptWatcher->Aborted(); ++sent) {
    if (!m_pOwner->SendCommandAndWaitForPrompt(m_strCommand.c_str(), kPromptSeconds)) {
      // SendMessage returns only once the window has handled the message, so the text pointer
      // stays valid while it is used.
      if (!m_strNoAnswer.empty() && !m_pPromptWatcher->Aborted())
        ::SendMessage(m_pOwner->GetSafeHwnd(), WM_PTAF_SHOW_MESSAGE, kInformationIcon,
                      reinterpret_cast<LPARAM>(m_strNoAnswer.c_str()));
      break;
    }
    // The pause also follows the last send: two sends take at least 6 seconds.
    if (m_nRepeatCount > 1) Sleep(kBetweenRepeatsMs);
  }
  m_pOwner->SetBusy(false);
  ::SendMessage(m_pOwner->GetSafeHwnd(), WM_PTAF_REFRESH_CONTROLS, 0, 0);
  return 0;
}

}  // namespace ptaf
