#pragma once
// What the auto-fire terminal's benchmarks share: the main frame they give
// its controller (every tool-bar button there, nothing shown, the settings
// the benchmark made, the end of start-up told), and the controller started
// up on the port of a simulated instrument, on the real clock.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/instruments/SimulatedInstrument.h"
#include "platform/os/Messages.h"
#include "platform/os/Waits.h"
#include "terminals/autofire/Algorithm.h"
#include "terminals/autofire/ControllerFrame.h"

namespace tw::bench {

class CAutofireBenchFrame : public ptaf::IControllerFrame {
 public:
  bool HasToolBarButton(int) override { return true; }
  void EnableToolBarButton(int, bool) override {}
  void SetToolBarButtonText(int, const std::string&) override {}
  void EnableMenuItem(int, bool) override {}
  void RedrawMenuBar() override {}
  void SetStatusPaneText(int, const std::string&) override {}
  void SetCaptureButtonState(bool) override {}
  void ShowConnectedDevice(int) override {}
  void FinishStartup() override { started = true; }
  ptaf::CSettings* GetCurrentSettings() override { return settings.get(); }
  void StoreCTDLineSettings(int, int, char) override {}
  std::string GetIniFilePath() override { return "/dev/null"; }
  std::unique_ptr<ptaf::CSettings> settings;
  std::atomic<bool> started{false};
};

// The instrument of `options` started, and the controller with settings of
// `type` on its port (`adjust` changes them first), started up.
class CAutofireBench {
 public:
  CAutofireBench(const tw::instruments::SSimulatedInstrumentOptions& options, int type,
                 const std::function<void(ptaf::CSettings&)>& adjust)
      : instrument(options) {
    frame.settings.reset(ptaf::CSettings::Create(type));
    frame.settings->m_ComPort = options.line.port;
    if (adjust) adjust(*frame.settings);
    if (!instrument.Start(&error)) return;
    controller = std::make_unique<ptaf::CAlgorithm>();
    if (!controller->CreateEx(0, nullptr, "PortalkAF2", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, nullptr, nullptr)) {
      error = "the controller's window was not made";
      controller.reset();
      return;
    }
    controller->SetFrame(&frame);
    controller->Initialize();
    tw::os::RunModalLoop([&] { return frame.started.load(); });
  }
  ~CAutofireBench() {
    if (controller) {
      controller->Cleanup();
      controller->DestroyWindow();
    }
    instrument.Stop();
  }
  CAutofireBench(const CAutofireBench&) = delete;
  CAutofireBench& operator=(const CAutofireBench&) = delete;

  bool Started() const { return controller != nullptr; }
  // The controller on the CTD behind the sampler, its line at `baud` 8N1.
  void OnCtdLine(long baud) {
    controller->SetTarget(ptaf::kTargetCtd);
    controller->SetLine(static_cast<int>(baud), 8, 'N', 0);
    controller->Reopen(0);
  }
  // The upload started, the window's messages handled until `ended` holds
  // and the controller is idle again.
  void RunUpload(std::unique_ptr<ptaf::CUpload> upload, const std::function<bool()>& ended) {
    controller->StartUpload(std::move(upload));
    tw::os::RunModalLoop([&] { return ended() && !controller->IsBusy(); });
  }

  tw::instruments::CSimulatedInstrument instrument;
  CAutofireBenchFrame frame;
  std::unique_ptr<ptaf::CAlgorithm> controller;
  std::string error;
};

}  // namespace tw::bench
