#pragma once
// CastviewRem's menu bar, built in code, with the recently-used program setup
// files from CastviewRem.ini, and which of its commands are enabled (or
// checked) in the program's present state.
#include <memory>
#include <string>

#include "castview/hub/program/CastviewLocalMenu.h"
#include "platform/mfc/Afx.h"

namespace CVRem {

// The commands the frame handles itself.
inline constexpr UINT ID_REMOTE_TCPIP_PORTS = 32786;
inline constexpr UINT ID_REMOTE_DATA_SOURCE = 32787;
inline constexpr UINT ID_REMOTE_DIAGNOSTICS = 32788;
inline constexpr UINT ID_REMOTE_CONNECT = 32782;
inline constexpr UINT ID_REMOTE_DISCONNECT = 32783;
inline constexpr UINT ID_REMOTE_DO_NOT_ERASE_PLOTS = 32790;
inline constexpr UINT ID_REMOTE_EXIT = 61217;
inline constexpr UINT ID_REMOTE_DISPLAY_STATUS = 61269;
inline constexpr UINT ID_REMOTE_PROMPT_TO_SAVE = 61236;
inline constexpr UINT ID_REMOTE_SAVE_ON_EXIT = 61320;
inline constexpr UINT ID_REMOTE_MAXIMIZED_PLOT_MAY_COVER = 61334;
inline constexpr UINT ID_REMOTE_VISTA_FILE_DIALOGS = 61357;
inline constexpr UINT ID_REMOTE_OPEN_SETUP = 61213;
inline constexpr UINT ID_REMOTE_SAVE_SETUP = 61214;
inline constexpr UINT ID_REMOTE_SAVE_SETUP_AS = 61215;
inline constexpr UINT ID_REMOTE_RESTORE_SETUP = 61216;
inline constexpr UINT ID_REMOTE_ABOUT = 61241;
// Castview's recent setup files.
inline constexpr UINT ID_REMOTE_RECENT_FILE_FIRST = CV2004::ID_RECENT_FILE_FIRST;
inline constexpr int kRemoteRecentFileCount = CV2004::kRecentFileCount;

// What the enabled states depend on.
struct SRemoteMenuState {
  bool modal = false;                // a modal dialog is open
  bool dataPartitionActive = false;  // connecting or connected, by TCP or to the shared file
  bool dataReceiving = false;        // a partition receives and may be disconnected
  bool bottleFireConnected = false;
  bool statusWindowVisible = false;
  bool setupModified = false;
  int confirmProgramSetupChange = 1;
  int doNotErasePlotsOnConnect = 0;
  int maximizedPlotMayCover = 0;
};

// Whether `id` is enabled; `check` is set to 0 or 1 for a command with a
// check mark and left at -1 otherwise. False also for commands this table
// does not know.
bool IsRemoteCommandEnabled(UINT id, const SRemoteMenuState& state, int& check);

class CRemoteMenu {
 public:
  explicit CRemoteMenu(const std::string& iniFilePath);
  CRemoteMenu(const CRemoteMenu&) = delete;
  CRemoteMenu& operator=(const CRemoteMenu&) = delete;

  // Builds the bar and its popups; false when a menu cannot be made. The
  // Vista style item only above Windows major version 5.
  bool BuildMenu(DWORD osMajorVersion);
  CMenu* GetMenuBar() { return &m_menuBar; }
  void AddRecentFile(const std::string& path);
  std::string GetRecentFile(int index) const;

 private:
  CMenu m_menuBar;
  CMenu m_file, m_data, m_display, m_bottleFire, m_options, m_help;
  CV2004::CRecentSetupFilesMenu m_recentFiles;
};

}  // namespace CVRem
