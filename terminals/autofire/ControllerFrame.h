#pragma once
// What the controller needs of PortalkAF2's main frame and program setup:
// the tool-bar buttons (looked up, enabled, their texts), status panes 2, 3
// and 5, the menu items enabled with the tool bar, the capture button, the
// connection indicator, the end of start-up, the settings in use and the
// program's settings file. The main frame implements it; tests give the
// controller a frame of their own.
#include <string>

#include "terminals/autofire/Settings.h"

namespace ptaf {

class IControllerFrame {
 public:
  virtual ~IControllerFrame() = default;
  virtual bool HasToolBarButton(int id) = 0;
  virtual void EnableToolBarButton(int id, bool enabled) = 0;
  virtual void SetToolBarButtonText(int id, const std::string& text) = 0;
  virtual void EnableMenuItem(int id, bool enabled) = 0;
  virtual void RedrawMenuBar() = 0;
  virtual void SetStatusPaneText(int pane, const std::string& text) = 0;
  virtual void SetCaptureButtonState(bool capturing) = 0;
  // 0 none, 1 the CTD, 2 the firing controller.
  virtual void ShowConnectedDevice(int device) = 0;
  // Hides the splash window and shows the frame.
  virtual void FinishStartup() = 0;
  // The settings in use, or none.
  virtual CSettings* GetCurrentSettings() = 0;
  // The line a search found, into the settings' CTD fields.
  virtual void StoreCTDLineSettings(int baud, int dataBits, char parity) = 0;
  // PortalkAF.ini.
  virtual std::string GetIniFilePath() = 0;
};

}  // namespace ptaf
