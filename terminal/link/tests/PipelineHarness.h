#pragma once
// The receive pipeline behind a controller of the tests that routes the
// characters as the RS-232 controller does: into a prompt search while it
// connects, else into the queue thread's character queue. Its requests wait
// on a worker thread for the reply parser's report, as the programs' do; the
// command view is a window that records what the pipeline tells it.
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/mfc/TestDriver.h"
#include "platform/os/Handles.h"
#include "platform/os/Sync.h"
#include "terminal/link/CharQueueThread.h"
#include "terminal/link/SuperComReadWrite.h"

namespace pipeline_test {

using namespace TWTerminal;

// Runs the window thread's loop until `done` holds (real time, a generous bound).
inline bool PumpUntil(const std::function<bool()>& done, int seconds = 30) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    tw::mfc::TestDriver::PumpPending();
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  tw::mfc::TestDriver::PumpPending();
  return true;
}

class CRecordingCommandView : public CWnd, public ICommandViewEntries {
 public:
  HWND GetCommandViewWindow() const override { return m_hWnd; }
  void DisplayErrorMessage(const CString& text) override {
    std::lock_guard<std::mutex> hold(lock);
    errors.push_back(text.str());
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND_VIEW_CONTROLS) {
      std::lock_guard<std::mutex> hold(lock);
      enabled.push_back({static_cast<int>(wParam), static_cast<int>(lParam)});
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<std::string> Errors() {
    std::lock_guard<std::mutex> hold(lock);
    return errors;
  }
  std::size_t EnabledCount() {
    std::lock_guard<std::mutex> hold(lock);
    return enabled.size();
  }

 private:
  std::mutex lock;
  std::vector<std::string> errors;
  std::vector<std::pair<int, int>> enabled;
};

class CRoutingController : public CAlgorithm {
 public:
  void Construct(CRecordingCommandView* commandView) {
    CreateEx(0, nullptr, "Controller", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr);
    parser = new CCommandParserXML;
    parser->CreateParserWindow(this);
    queueThread = std::make_unique<CCharQueueThread>(input, output, *parser, params, this, commandView);
    queueThread->Start();
    m_hReply = CreateSemaphore(nullptr, 0, 1, nullptr);
  }
  void Shutdown() {
    queueThread->StopThread();
    queueThread.reset();
    parser->DestroyWindow();
    DestroyWindow();
    CloseHandle(m_hReply);
  }

  // Characters from the link's reader thread.
  void OnRxChar(char c) override {
    {
      std::lock_guard<std::mutex> hold(lock);
      lastCharTick = GetTickCount64();
      ++received;
      if (connecting) {
        promptSearch += c;
        if (promptSearch.size() >= 2 && promptSearch.compare(promptSearch.size() - 2, 2, "S>") == 0) promptFound = true;
        return;
      }
    }
    input.Put(c);
    queueThread->Signal();
  }
  void SendCommand(CString) override {}
  void EndTaskSendCommand(int code) override {
    {
      std::lock_guard<std::mutex> hold(lock);
      commandCodes.push_back(code);
    }
    queueThread->EndTaskSendCommand(static_cast<unsigned>(code));
  }
  void EndTaskSendCommandEx(int result) override {
    queueThread->EndTaskSendCommandEx();
    ReleaseRequest(result);
  }
  void ClearFlags(int bits) override { clearedFlags |= bits; }
  void ResetFlags(int result) override { resetResult = result; }
  void OnTimer(UINT_PTR id) override { queueThread->OnTimer(static_cast<unsigned>(id)); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PORT_OPENED_OR_CLOSED) {
      std::lock_guard<std::mutex> hold(lock);
      portNotices.push_back(static_cast<int>(lParam));
      return 0;
    }
    if (message == WM_PARSER_REPORT) {
      {
        std::lock_guard<std::mutex> hold(lock);
        reportTicks.push_back(GetTickCount64());
        reports.push_back(static_cast<int>(wParam));
      }
      parser->StopTimers();
      queueThread->EndTaskSendCommandEx();
      ReleaseRequest(static_cast<int>(wParam));
      return 0;
    }
    return CAlgorithm::WindowProc(message, wParam, lParam);
  }

  // A request as the programs make one (never on the window thread): the
  // parameters filled, the reply's start searched, the command sent, and
  // then the wait for the report. The result: the report's code, or 0 when
  // the queue thread's limit or an abort ended it.
  int SendCommandEx(const std::function<void(const char*)>& send, const char* command, const char* target,
                    const char* popTag, int code, DWORD overallMs = CCharQueueThread::kDefaultTaskLimitMs) {
    params.Cleanup();
    params.m_hWndReport = m_hWnd;
    std::snprintf(params.m_szCommand, sizeof params.m_szCommand, "%s", command);
    auto* tag = new CCommandProcessorLookForTags;
    std::snprintf(tag->m_szTag, sizeof tag->m_szTag, "%s", popTag);
    tag->m_nResultCode = code;
    params.AddTagToLookForOnPop(tag);
    {
      std::lock_guard<std::mutex> hold(lock);
      waiting = true;
    }
    if (!queueThread->BeginTaskSendCommandEx(target, overallMs)) return -1;
    send(command);
    WaitForSingleObject(m_hReply, INFINITE);
    std::lock_guard<std::mutex> hold(lock);
    return requestResult;
  }

  std::vector<int> CommandCodes() {
    std::lock_guard<std::mutex> hold(lock);
    return commandCodes;
  }
  std::vector<int> PortNotices() {
    std::lock_guard<std::mutex> hold(lock);
    return portNotices;
  }
  std::vector<int> Reports() {
    std::lock_guard<std::mutex> hold(lock);
    return reports;
  }

  CCharQueue input;
  CCharQueueSearchable output;
  CCommandParserXML* parser = nullptr;
  CCommandProcessorParams params;
  std::unique_ptr<CCharQueueThread> queueThread;
  std::mutex lock;
  bool connecting = false;
  bool promptFound = false;
  std::string promptSearch;
  uint64_t lastCharTick = 0;
  std::size_t received = 0;
  std::vector<uint64_t> reportTicks;
  std::atomic<int> clearedFlags{0};
  std::atomic<int> resetResult{-1};

 private:
  void ReleaseRequest(int result) {
    std::lock_guard<std::mutex> hold(lock);
    if (!waiting) return;
    waiting = false;
    requestResult = result;
    ReleaseSemaphore(m_hReply, 1, nullptr);
  }

  std::vector<int> commandCodes;
  std::vector<int> reports;
  std::vector<int> portNotices;
  bool waiting = false;
  int requestResult = 0;
  HANDLE m_hReply = nullptr;
};

}  // namespace pipeline_test
