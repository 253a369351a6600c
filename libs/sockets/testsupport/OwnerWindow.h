#pragma once
// A window of the test's thread that records every message it gets, and a
// pump that runs the thread's messages until the test has what it waits for.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/os/Messages.h"

namespace tw::testing {

struct SRecordedMessage {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  // Whatever the window's hook copied while lParam was valid.
  std::string text;
  int values[6] = {};
};

class COwnerWindow : public tw::os::WindowProcedure {
 public:
  COwnerWindow();
  ~COwnerWindow() override;
  COwnerWindow(const COwnerWindow&) = delete;
  COwnerWindow& operator=(const COwnerWindow&) = delete;

  HWND Handle() const { return m_hWnd; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Called during each message, before it is recorded, to copy what lParam
  // points to; may also act on the message as an owner would.
  std::function<void(SRecordedMessage&)> m_hook;

  const std::vector<SRecordedMessage>& Messages() const { return m_messages; }
  // The messages with this number, in order of arrival.
  std::vector<SRecordedMessage> Of(UINT message) const;
  std::size_t CountOf(UINT message) const;
  void Clear() { m_messages.clear(); }

  // Handles this thread's messages until `ready` holds; false when it did
  // not within a generous safety limit (a failure, never a wait the test
  // relies on). `ready` may be asked under the kernel lock: it must only look
  // at what was recorded, or at flags that other threads set before calling
  // KernelNotifyAll().
  bool PumpUntil(const std::function<bool()>& ready);
  // Until `count` messages with this number have arrived.
  bool PumpUntilCount(UINT message, std::size_t count);

 private:
  HWND m_hWnd;
  std::vector<SRecordedMessage> m_messages;
};

}  // namespace tw::testing
