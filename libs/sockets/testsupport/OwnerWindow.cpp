#include "libs/sockets/testsupport/OwnerWindow.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/os/Handles.h"

namespace tw::testing {

namespace {

// How long a pump waits for what a test expects before it reports failure.
constexpr auto kSafetyLimit = std::chrono::seconds(20);

}  // namespace

COwnerWindow::COwnerWindow() : m_hWnd(tw::os::RegisterWindow(this)) {}

COwnerWindow::~COwnerWindow() { DestroyWindow(m_hWnd); }

LRESULT COwnerWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY || message == WM_NCDESTROY) return 0;
  SRecordedMessage record;
  record.message = message;
  record.wParam = wParam;
  record.lParam = lParam;
  if (m_hook) m_hook(record);
  m_messages.push_back(std::move(record));
  return 0;
}

std::vector<SRecordedMessage> COwnerWindow::Of(UINT message) const {
  std::vector<SRecordedMessage> found;
  for (const SRecordedMessage& m : m_messages)
    if (m.message == message) found.push_back(m);
  return found;
}

std::size_t COwnerWindow::CountOf(UINT message) const {
  std::size_t n = 0;
  for (const SRecordedMessage& m : m_messages) n += m.message == message;
  return n;
}

bool COwnerWindow::PumpUntil(const std::function<bool()>& ready) {
  std::atomic<bool> expired{false};
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> lock(mutex);
    if (!finished.wait_for(lock, kSafetyLimit, [&] { return done; })) {
      expired = true;
      KernelNotifyAll();
    }
  });
  tw::os::RunModalLoop([&] { return expired || ready(); });
  {
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
  }
  finished.notify_all();
  watchdog.join();
  return ready();
}

bool COwnerWindow::PumpUntilCount(UINT message, std::size_t count) {
  return PumpUntil([this, message, count] { return CountOf(message) >= count; });
}

}  // namespace tw::testing
