#pragma once
// The controller with a main frame of the tests' own, over a pseudo-terminal
// with the simulated sampler stack, on a manual clock that runs on by
// itself (fifty times real time) so that the controller's waits pass while
// the test's thread handles the window messages.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/config/CTDImportExport.h"
#include "platform/instruments/SimulatedInstrument.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/Clock.h"
#include "platform/os/Waits.h"
#include "platform/serial/PortInfo.h"
#include "platform/serial/PortMap.h"
#include "platform/testing/Sandbox.h"
#include "platform/testing/Sanitizers.h"
#include "terminals/autofire/Algorithm.h"
#include "terminals/autofire/Arm.h"
#include "terminals/autofire/Program.h"
#include "terminals/autofire/WorkerThreadGUI.h"
#include "terminals/autofire/XMLCommandProcessor.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace autofire_test {

using namespace ptaf;

constexpr int kControllerPort = 4;  // COM5

// What the controller shows of itself in its main frame.
class CTestFrame : public IControllerFrame {
 public:
  bool HasToolBarButton(int id) override { return missingButton != id; }
  void EnableToolBarButton(int id, bool enabled) override {
    std::lock_guard<std::mutex> hold(lock);
    buttons[id] = enabled;
  }
  void SetToolBarButtonText(int id, const std::string& text) override {
    std::lock_guard<std::mutex> hold(lock);
    texts[id] = text;
  }
  void EnableMenuItem(int id, bool enabled) override {
    std::lock_guard<std::mutex> hold(lock);
    menu[id] = enabled;
  }
  void RedrawMenuBar() override {}
  void SetStatusPaneText(int pane, const std::string& text) override {
    std::lock_guard<std::mutex> hold(lock);
    panes[pane] = text;
  }
  void SetCaptureButtonState(bool on) override { capturing = on; }
  void ShowConnectedDevice(int device) override { connectedDevice = device; }
  void FinishStartup() override { started = true; }
  CSettings* GetCurrentSettings() override { return settings.get(); }
  void StoreCTDLineSettings(int baud, int dataBits, char parity) override {
    std::lock_guard<std::mutex> hold(lock);
    stored.push_back({baud, dataBits, parity});
    storedOn.push_back(std::this_thread::get_id());
    if (settings) {
      settings->m_BaudRate = baud;
      settings->m_DataBits = dataBits;
      settings->m_Parity = parity;
    }
  }
  std::string GetIniFilePath() override { return (tw::testing::SandboxDir() / "PortalkAF.ini").string(); }

  struct SLine {
    int baud, dataBits;
    char parity;
    bool operator==(const SLine&) const = default;
  };
  std::mutex lock;
  std::map<int, bool> buttons, menu;
  std::map<int, std::string> texts, panes;
  std::vector<SLine> stored;
  std::vector<std::thread::id> storedOn;  // the thread each store ran on
  std::atomic<bool> capturing{false};
  std::atomic<int> connectedDevice{-1};
  std::atomic<bool> started{false};
  int missingButton = 0;
  std::unique_ptr<CSettings> settings;
};

// A worker that runs the test's job on its own thread; the characters it
// takes go to its reply queue and to the XML processor it is given.
class CTestWorker : public CCmdThread {
 public:
  explicit CTestWorker(std::function<int(CTestWorker&)> job) : m_job(std::move(job)) {}
  ~CTestWorker() override { WaitForThread(); }
  void OnRxChar(char c) override {
    CCmdThread::OnRxChar(c);
    if (CXMLCommandProcessor* processor = m_processor.load()) processor->OnRxChar(c);
  }
  std::atomic<int> result{-1};
  std::atomic<CXMLCommandProcessor*> m_processor{nullptr};
  // Set as the thread's function returns, for a test that outlives the worker.
  std::atomic<bool>* m_pEnded = nullptr;

 protected:
  DWORD ThreadFunction() override {
    result = m_job(*this);
    if (m_pEnded) *m_pEnded = true;
    KernelNotifyAll();
    return 0;
  }

 private:
  std::function<int(CTestWorker&)> m_job;
};

// How often the keeper moves the clock on. Under the sanitizers the code
// runs several times slower while the keeper keeps its pace, so the
// simulated time would run away from the threads it times (a character
// written 20 ms of the clock before the line changes would reach the
// simulated instrument after the change): it is moved on less often there.
inline constexpr std::chrono::microseconds kKeeperPause{tw::testing::kUnderSanitizer ? 400 : 100};

// The configuration as an .xmlcon file `name` in the sandbox: its path.
inline std::string WriteConfiguration(const CCTD& configuration, const std::string& name) {
  const std::string file = (tw::testing::SandboxDir() / name).string();
  std::unique_ptr<CCTD> copy(configuration.Clone());
  EXPECT_TRUE(Config2004::CCTDImportExport::WriteConFileXML(copy.get(), file.c_str()));
  return file;
}

class ControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    logPath = (tw::testing::SandboxDir() / "controller.log").string();
    TWUtility::CDiagnostics::Initialize(logPath.c_str(), 3, 1);
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    keeper = std::thread([this] {
      while (!stopKeeper) {
        if (keeperWaitsForTheInstrument) WaitUntilTheInstrumentHasReadWhatWasSent();
        clock.Advance(clockStep);
        std::this_thread::sleep_for(std::chrono::microseconds(keeperPauseMicros));
      }
    });
  }
  void TearDown() override {
    if (controller) {
      controller->Cleanup();
      controller->DestroyWindow();
      controller.reset();
    }
    if (instrument) instrument->Stop();
    stopKeeper = true;
    keeper.join();
    tw::mfc::DestroyThreadWindows();
    TWUtility::CDiagnostics::Cleanup();
    tw::serial::ClearPortDevice(kControllerPort);
  }
  // The stack on the controller's port: the firing controller and the CTD
  // behind it at `ctdLine`, awake and never asleep again.
  void StartStack(const std::string& firingController, const std::string& ctd,
                  tw::serial::SLineSettings ctdLine = {}, int dtr = -1, bool paced = false) {
    tw::instruments::SSimulatedInstrumentOptions options;
    options.line.port = kControllerPort;
    options.line.paced = paced;
    options.line.line = ctdLine;
    options.line.dtr = dtr;
    options.firingController = firingController;
    options.ctd = ctd;
    options.settings.startAwake = false;
    options.settings.sleepAfterMs = 0;
    options.settings.moored = mooredCtd;
    options.settings.files = ctdFiles;
    options.settings.stoppedClock = ctdClock;
    instrument = std::make_unique<tw::instruments::CSimulatedInstrument>(options);
    std::string error;
    ASSERT_TRUE(instrument->Start(&error)) << error;
  }
  // The CTD of the next stack left in moored mode.
  bool mooredCtd = false;
  // The clock of the next stack's CTD stopped at this time (unset: it runs).
  std::optional<std::time_t> ctdClock;
  // The files of the next stack's TWL 72plus (none: made from its casts).
  std::vector<tw::instruments::SInstrumentFile> ctdFiles;
  // The controller with settings of `type` on the controller's port, started
  // up (its configuration applied).
  void StartController(int type, const std::function<void(CSettings&)>& adjust = nullptr) {
    frame.settings.reset(CSettings::Create(type));
    frame.settings->m_ComPort = kControllerPort;
    if (adjust) adjust(*frame.settings);
    controller = std::make_unique<CAlgorithm>();
    ASSERT_TRUE(controller->CreateEx(0, nullptr, "PortalkAF2", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400,
                                     nullptr, nullptr));
    controller->SetFrame(&frame);
    ASSERT_EQ(controller->Initialize(), 1);
    tw::mfc::TestDriver::RunLoopUntil([&] { return frame.started.load(); });
  }
  // Handles the window messages until `done`. `done` is looked at between
  // the loop's runs, never from inside its wait (where the kernel's lock is
  // held and `done` may take other locks: the port's, the serial layer's, the
  // stack's); a timer of the test ends each run as the clock moves on.
  void RunUntil(const std::function<bool()>& done) {
    static std::atomic<bool> lookAgain{false};
    constexpr UINT_PTR kLookAgain = 0x7E57;
    const HWND window = controller ? controller->GetSafeHwnd() : nullptr;
    if (window) ::SetTimer(window, kLookAgain, 10, [](HWND, UINT, UINT_PTR, DWORD) { lookAgain = true; });
    const auto bound = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!done()) {
      if (std::chrono::steady_clock::now() > bound) {
        ADD_FAILURE() << "still waiting after two minutes";
        break;
      }
      if (window) {
        lookAgain = false;
        tw::mfc::TestDriver::RunLoopUntil([] { return lookAgain.load(); });
      } else {
        tw::mfc::TestDriver::PumpPending();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
      }
    }
    if (window) ::KillTimer(window, kLookAgain);
  }
  // Runs a connect command and handles its messages until the search has ended.
  void ConnectWith(int command) {
    controller->SendMessage(WM_COMMAND, static_cast<WPARAM>(command), 0);
    RunUntil([&] { return controller->IsBusy() || controller->ConnectGUI() != nullptr; });
    RunUntil([&] { return !controller->IsBusy() && controller->ConnectGUI() == nullptr; });
  }
  std::string Log() { return tw::testing::ReadFile(logPath); }
  // Programming as the Program command starts it: the cancel event reset,
  // the checks and Prepare on the window thread, the progress window, the
  // thread; the worker once it has ended, or null when it was refused.
  CProgram* RunProgramming(bool cancelFirst = false) {
    ResetEvent(controller->CancelEvent());
    std::unique_ptr<CProgram> program = CreateProgram(controller.get(), &controller->PromptWatcher());
    if (!program || !program->Prepare()) return nullptr;
    CProgram* running = program.get();
    controller->SetCurrentWorker(std::move(program));
    EXPECT_NE(CreateWorkerThreadGUI("Program"), nullptr);
    if (cancelFirst) running->m_bCancelled = true;
    EXPECT_TRUE(running->StartThread());
    RunUntil([&] { return !running->IsThreadRunning() && !controller->IsBusy(); });
    return running;
  }
  // Arming as the Arm command starts it; the worker once it has ended.
  CArm* RunArming() {
    ResetEvent(controller->CancelEvent());
    auto arm = std::make_unique<CArm>();
    arm->SetController(controller.get());
    arm->SetPromptWatcher(&controller->PromptWatcher());
    CArm* running = arm.get();
    controller->SetCurrentWorker(std::move(arm));
    EXPECT_NE(CreateWorkerThreadGUI("Arm"), nullptr);
    EXPECT_TRUE(running->StartThread());
    RunUntil([&] { return !running->IsThreadRunning() && !controller->IsBusy(); });
    EXPECT_EQ(CurrentWorkerThreadGUI(), nullptr) << "1053 closed the progress window";
    return running;
  }
  // The Upload command with its file question answered `path`, until the end
  // is told: the end box's text.
  std::string RunUpload(const std::string& path) {
    driver.AnswerFileDialog(path);
    std::atomic<bool> ended{false};
    std::string endText;
    driver.AnswerBox("PortalkAF2", "Upload *", [&](const std::string&, const std::string& text, UINT) {
      endText = text;
      ended = true;
      return IDOK;
    });
    controller->SendMessage(WM_COMMAND, ID_UPLOAD, 0);
    RunUntil([&] { return ended.load(); });
    RunUntil([&] { return !controller->IsBusy(); });
    return endText;
  }
  std::vector<std::string> Requests() {
    std::vector<std::string> described;
    for (const tw::instruments::SStackRequest& r : instrument->Stack()->Requests())
      described.push_back(tw::instruments::DescribeRequest(r));
    return described;
  }

  // The keeper's wait when keeperWaitsForTheInstrument is set: until the
  // instrument has read every byte the controller's port wrote, so that the
  // instrument notes each byte at the tick it was sent at (one step later at
  // most), however late its thread runs on a busy machine. A line that stops
  // reading holds the clock back for a second of real time at most.
  void WaitUntilTheInstrumentHasReadWhatWasSent() {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    tw::serial::SPortStatistics port;
    while (!stopKeeper && instrument && tw::serial::PortStatistics(kControllerPort, &port) &&
           instrument->Line().Statistics().received < port.bytesSent &&
           std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(kKeeperPause);
  }

  // For a CTD that moves to another rate a little after its command (the
  // program must reopen its port in between): the clock a millisecond a
  // step, each step three times as long in real time, so that a thread of
  // the program held up on a busy machine still reopens the port in time.
  void FollowRateChanges() {
    clockStep = 1;
    keeperPauseMicros = 3 * static_cast<long>(kKeeperPause.count());
  }

  std::string logPath;
  tw::os::ManualClock clock;
  // Milliseconds the clock moves each tenth of a millisecond of real time.
  std::atomic<int> clockStep{5};
  std::atomic<long> keeperPauseMicros{static_cast<long>(kKeeperPause.count())};
  // Set after StartStack, for tests that measure the gaps between the bytes
  // the instrument takes.
  std::atomic<bool> keeperWaitsForTheInstrument{false};
  std::atomic<bool> stopKeeper{false};
  std::thread keeper;
  tw::mfc::TestDriver driver;
  CTestFrame frame;
  std::unique_ptr<tw::instruments::CSimulatedInstrument> instrument;
  std::unique_ptr<CAlgorithm> controller;
};

}  // namespace autofire_test
