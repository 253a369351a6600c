#pragma once
// The main frame the auto-fire terminal's benchmarks give its controller:
// every tool-bar button there, nothing shown, the settings the benchmark
// made, and the end of start-up told.
#include <atomic>
#include <memory>
#include <string>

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

}  // namespace tw::bench
