#pragma once
// What the real-time partition takes from the Castview program: its
// windows, the application's settings and command line, and (through
// setters, since they live beside the link) the cast's companions.
#include <memory>

#include "castview/hub/realtime/RealTimeHost.h"

namespace CV2004 {

class CProgramRealTimeHost : public CRealTimeHost {
 public:
  HWND GetDataProviderWindow() override;
  HWND GetMainFrameWindow() override;
  HWND GetStatusWindow() override;
  void ShowStatusText(const std::string& text) override;
  void SetNotArchiving(bool notArchiving) override;
  std::string GetProgramFolder() override;
  std::string GetTempFolder() override;
  SAcqLaunchOptions GetLaunchOptions() override;
  int GetAutoStopMinutes() override;
  std::string GetCommandLineDataFilePath() override;
  void SetAutoStopped() override;
  bool IsAutoStopped() override;
  void SetConfigureCommandsEnabled(bool enabled) override;
  void OpenHelpTopic(DWORD topic) override;
  int GetHeaderInformation(std::string& text) override;
  void SetNmeaTimeBase(const struct tm& time) override;
  void SetNmeaArchiveOffset(unsigned long scanCount) override;
  HWND GetMarkDialog() override;
  bool OpenMarkDialog() override;
  void RebuildNmeaDialog() override;
  bool ShowTimeoutDialog(unsigned long code) override;
  void RetryTimeoutDialog() override;

  // The companions built beside the link (the mark and navigation
  // dialogs, the timeout dialog, the header form) plug in here; until then
  // each call gives the host's harmless answer.
  void SetCompanions(CRealTimeHost* companions) { m_pCompanions = companions; }
  // Where CastviewAcq is taken from when not from Castview's own folder
  // (tests run the build's programs from a folder of their own).
  void SetProgramFolder(const std::string& folder) { m_strProgramFolder = folder; }

 private:
  CRealTimeHost* m_pCompanions = nullptr;
  std::string m_strProgramFolder;
};

}  // namespace CV2004
