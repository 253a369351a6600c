#pragma once
// What the benchmarks of Castview's scan road share: the process's processor
// time and resident memory, and display-like consumers that take every
// record on a queue thread of their own and count them.
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include <cstdlib>
#include <string>

#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/program/CastviewApp.h"
#include "castview/hub/program/MainFrame.h"
#include "libs/sockets/RemotePublisherEx.h"
#include "castview/hub/ClientManager.h"
#include "castview/hub/DisplayWindow.h"
#include "castview/hub/queue/QueueThread.h"
#include "platform/calc/Calc.h"
#include "platform/config/ConfigCTD.h"

namespace CV2004 {

inline double ProcessSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

inline double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

class CBenchCalcArray : public CCalcArrayInterface {
 public:
  std::vector<std::unique_ptr<CCalc>> calcs;
  int GetCalcCount() override { return static_cast<int>(calcs.size()); }
  CCalc* GetCalc(int index) override { return calcs[static_cast<std::size_t>(index)].get(); }
};

// What every consumer here does: a queue thread of its own (the hub skips
// the consumer above 10 queued records) and counts of the records handed to
// it and received.
template <class Base>
class CBenchConsumer : public Base {
 public:
  CBenchConsumer() {
    m_thread.SetOwner(this);
    m_thread.SetNickname("CBenchConsumer");
    m_thread.StartThread();
  }
  // Derived consumers stop the thread before they go (StopThread), while
  // their part of the object still exists.
  ~CBenchConsumer() override { m_thread.StopAndWait(); }
  void StopThread() { m_thread.StopAndWait(); }
  void OnProcessedData(CProcessedData* data) override {
    Consume(*data);
    delete data;
    ++received;
  }
  int BeginNewCast() override { return 0; }
  void EndOfCast() override {}
  BOOL IsQueueBackedUp() override { return m_thread.GetQueueSize() > 10; }
  BOOL IsUpdateDue(int) override { return TRUE; }
  void QueueProcessedData(CProcessedData* data) override {
    ++handed;
    m_thread.AddToQueue(data);
  }
  CCalcArrayInterface* GetCalcArray() override { return &variables; }
  void InitializeAllCalcObjects(CCTD*) override {}
  // Waits until the queue is empty.
  void Drain() {
    while (received.load() < handed.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  CBenchCalcArray variables;
  std::atomic<long> handed{0}, received{0};

 protected:
  virtual void Consume(const CProcessedData&) {}

 private:
  CQueueThread m_thread;
};

// A display window's share of the road (the window itself is not made).
class CBenchDisplay : public CBenchConsumer<CDisplayWindow> {
 public:
  CBenchDisplay() { m_bReady = 1; }
  void StopQueueThread() override {}
  void OnInputSettingsChange() override {}
};

// The first `wanted` variables the calculator can compute, each in its first
// unit that it supports.
inline std::vector<std::pair<int, int>> SupportedVariables(CCTD* ctd, std::size_t wanted) {
  std::vector<std::pair<int, int>> found;
  for (int id = 1; id < 200 && found.size() < wanted; ++id) {
    std::unique_ptr<CCalc> calc(CreateCalcObject(id));
    if (!calc) continue;
    for (int unit = 0; unit < 100 && found.size() < wanted; ++unit) {
      calc->SetUnitID(unit);
      if (calc->GetUnitID() != unit && unit != 0) continue;
      if (CCastviewCalculator::IsSupported(calc.get())) {
        found.emplace_back(id, calc->GetUnitID());
        break;
      }
    }
  }
  (void)ctd;
  return found;
}

// Ten display windows' shares of the road in the hub, ten variables each
// (of the first thirty the calculator supports, three apart), registered
// with the calculator.
inline std::vector<std::unique_ptr<CBenchDisplay>> AddTenBenchDisplays(CClientManager* hub) {
  const auto variables = SupportedVariables(GetConfigCTD()->GetCTD(), 30);
  std::vector<std::unique_ptr<CBenchDisplay>> displays;
  for (int c = 0; c < 10; ++c) {
    displays.push_back(std::make_unique<CBenchDisplay>());
    for (int v = 0; v < 10; ++v) {
      const auto [id, unit] = variables[static_cast<std::size_t>((c * 3 + v) % static_cast<int>(variables.size()))];
      auto* calc = CreateCalcObject(id);
      calc->SetUnitID(unit);
      CCastviewCalculator::RegisterCalc(calc);
      displays.back()->variables.calcs.emplace_back(calc);
    }
    hub->AddDisplayWindow(displays.back().get());
  }
  return displays;
}

// A folder of the run's own for Castview's settings and temporary files
// (LOCALAPPDATA, TMP and TMPDIR point there); empty when none could be made.
inline std::string MakeBenchFolder(const char* prefix) {
  std::string pattern = std::string("/tmp/") + prefix + "_XXXXXX";
  if (!mkdtemp(pattern.data())) return std::string();
  for (const char* name : {"LOCALAPPDATA", "TMP", "TMPDIR"}) setenv(name, pattern.c_str(), 1);
  return pattern;
}

// Castview's application, program setup manager and hidden main frame, as
// start-up makes them; false when the frame could not be made.
inline bool StartBenchCastview(CCastviewApp& app) {
  app.BuildIniFilePath();
  app.CheckTempFolder();
  TWSockets::CRemotePublisherEx::InitializeStaticMembers();
  app.CreateProgramSetupManager();
  return app.CreateMainFrame() != 0;
}

// The frame cleaned up and gone, and the messages its end left behind.
inline void EndBenchCastview(CCastviewApp& app) {
  if (CMainFrame* frame = GetMainFrame()) {
    frame->Cleanup();
    frame->DestroyWindow();
  }
  app.m_pMainWnd = nullptr;
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

}  // namespace CV2004
