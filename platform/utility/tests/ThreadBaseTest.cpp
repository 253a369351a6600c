// The worker-thread base: starts, exit codes, restarts, names and priorities,
// and waiting for a thread that is talking to the waiter's own window.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/os/Messages.h"
#include "platform/os/Sync.h"
#include "platform/utility/ThreadBase.h"

using namespace TWUtility;

namespace {

// Runs until its gate opens, then returns the code it was given.
class GatedThread : public CThreadBase {
 public:
  GatedThread() : m_hGate(CreateEvent(nullptr, TRUE, FALSE, nullptr)) {}
  ~GatedThread() override {
    Open();
    WaitForThread();
    CloseHandle(m_hGate);
  }
  void Open() { SetEvent(m_hGate); }
  DWORD m_dwCode = 7;
  std::atomic<int> m_nRuns{0};
  std::string m_strSeenName;

 protected:
  DWORD ThreadFunction() override {
    m_strSeenName = tw::os::CurrentThreadNickname();
    ++m_nRuns;
    WaitForSingleObject(m_hGate, INFINITE);
    return m_dwCode;
  }

 private:
  HANDLE m_hGate;
};

// Answers every message with its number plus one, counting them.
class Window : public tw::os::WindowProcedure {
 public:
  Window() : m_hWnd(tw::os::RegisterWindow(this)) {}
  ~Window() override { DestroyWindow(m_hWnd); }
  LRESULT WindowProc(UINT message, WPARAM, LPARAM) override {
    ++m_nHandled;
    return static_cast<LRESULT>(message) + 1;
  }
  HWND m_hWnd;
  int m_nHandled = 0;
};

// Sends one message to a window and returns its answer.
class SendingThread : public CThreadBase {
 public:
  explicit SendingThread(HWND window, bool lastAct) : m_hWnd(window), m_bLastAct(lastAct) {}
  LRESULT m_answer = 0;

 protected:
  DWORD ThreadFunction() override {
    if (m_bLastAct) {
      // What the thread still needs lives on its stack from here on.
      HWND window = m_hWnd;
      BeginLastAct();
      SendMessage(window, WM_USER + 1, 0, 0);
      return 0;
    }
    m_answer = SendMessage(m_hWnd, WM_USER + 1, 0, 0);
    return 0;
  }

 private:
  HWND m_hWnd;
  bool m_bLastAct;
};

}  // namespace

TEST(ThreadBase, ExitCodeIsStillActiveWhileRunningThenTheFunctionsResult) {
  GatedThread thread;
  DWORD code = 0;
  EXPECT_FALSE(thread.GetExitCode(&code)) << "no thread started yet";
  ASSERT_NE(thread.StartThread(), 0);
  ASSERT_TRUE(thread.GetExitCode(&code));
  EXPECT_EQ(code, 259u);
  EXPECT_EQ(thread.StartThread(), 0) << "one thread at a time";
  thread.Open();
  thread.WaitForThread();
  ASSERT_TRUE(thread.GetExitCode(&code));
  EXPECT_EQ(code, 7u);
  EXPECT_FALSE(thread.IsThreadRunning());
}

TEST(ThreadBase, StartsAgainAfterItsThreadEnded) {
  GatedThread thread;
  thread.Open();
  ASSERT_NE(thread.StartThread(), 0);
  thread.WaitForThread();
  thread.m_dwCode = 9;
  ASSERT_NE(thread.StartThread(), 0);
  thread.WaitForThread();
  DWORD code = 0;
  ASSERT_TRUE(thread.GetExitCode(&code));
  EXPECT_EQ(code, 9u);
  EXPECT_EQ(thread.m_nRuns, 2);
}

TEST(ThreadBase, NicknameAndPriorityReachTheThread) {
  GatedThread thread;
  thread.SetNickname("CListenerThread");
  EXPECT_NE(thread.SetThreadPriority(THREAD_PRIORITY_ABOVE_NORMAL), 0);
  ASSERT_NE(thread.StartThread(), 0);
  EXPECT_EQ(GetThreadPriority(thread.GetThreadHandle()), THREAD_PRIORITY_ABOVE_NORMAL);
  EXPECT_EQ(tw::os::ThreadNickname(thread.GetThreadHandle()), "CListenerThread");
  thread.Open();
  thread.WaitForThread();
  EXPECT_EQ(thread.m_strSeenName, "CListenerThread");
}

TEST(ThreadBase, WaitingHandlesWhatTheThreadSendsToTheWaitersWindow) {
  Window window;
  SendingThread thread(window.m_hWnd, false);
  ASSERT_NE(thread.StartThread(), 0);
  thread.WaitForThread();  // would never return if the sent message were not handled
  EXPECT_EQ(window.m_nHandled, 1);
  EXPECT_EQ(thread.m_answer, static_cast<LRESULT>(WM_USER + 2));
  EXPECT_FALSE(thread.IsThreadRunning());
}

TEST(ThreadBase, AThreadInItsLastActNeedsNoFurtherWaiting) {
  Window window;
  {
    SendingThread thread(window.m_hWnd, true);
    EXPECT_FALSE(thread.IsFinishing());
    ASSERT_NE(thread.StartThread(), 0);
    // Returns once the last act began, whether or not the message was handled.
    thread.WaitForThread();
    EXPECT_TRUE(thread.IsFinishing());
  }  // the object goes while its thread may still wait for the window
  tw::os::RunModalLoop([&] { return window.m_nHandled > 0; });
  EXPECT_EQ(window.m_nHandled, 1);
}
