#pragma once
// Portalk's main window: a multiple-document frame whose one child is the
// terminal window, with its toolbar of 12 buttons, its status bar of nine
// panels, the menus and two timers. It starts the program, keeps the state
// every other part shares (the current instrument, the record in force, the
// stored and default records, the flags), dispatches every menu and toolbar
// command and shuts the program down. It is the instruments' host.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classic/portalk/common/ProgramVersion.h"
#include "classic/portalk/common/frmProgress.h"
#include "classic/portalk/config/PortalkIni.h"
#include "classic/portalk/instruments/AllInstruments.h"
#include "classic/portalk/instruments/PortalkHost.h"
#include "classic/portalk/main/PortalkCommands.h"
#include "platform/mfc/Afx.h"

namespace portalk {

class SuperTerm;
class frmConfig;

// The program's version, as its caption, splash, about box and files write it.
extern const classic::SProgramVersion kPortalkVersion;
// "TWL 64, 66, 66plus 67, 69, 69plus, 71, 72" and "77, 78, 79, 81, 82, 83, 83IM, 86, 87, 89, 91".
extern const char* const kModelLines[2];

class frmMDI : public CMDIFrameWnd, public IPortalkHost {
 public:
  frmMDI();
  ~frmMDI() override;

  // Makes the window and runs the start-up: the -r option, the splash, the
  // settings file (the first-run setup when it cannot be read), the window's
  // place, the instrument of the last type, the bars and menus, the port.
  // False when the program must end (no Windows folder, the first-run setup
  // closed without OK).
  bool Load(const std::vector<std::string>& arguments);

  // The commands the menus and toolbar run; the main window's own until a
  // test gives others.
  void SetCommands(std::unique_ptr<IPortalkCommands> commands);
  IPortalkCommands& Commands() { return *commands_; }

  // IPortalkHost
  ModuleState& State() override { return state_; }
  ConfigInfo& CurConfig() override { return curConfig_; }
  void OutputString(std::string& text) override;
  void wait(int32_t milliseconds) override;
  void SetLogging(bool logging) override;
  void ShowMessage(const std::string& text) override;

  // The pauses, the log commands' time-out, the button states and the port check.
  void StartTimer2(UINT milliseconds);
  void Timer2();
  void EnableButtons();
  bool CheckPort();
  void UpdateMenus();
  void UpdateStatusBar();
  // Status panels 8 (logging) and 9 (capturing) as truth-valued indicators.
  void SetLoggingPanel(bool on);
  void SetCapturingPanel(bool on);
  // The whole toolbar (a connect attempt and an upload disable it).
  void EnableToolbar(bool enabled);
  bool ToolbarEnabled() const { return toolbarEnabled_; }
  // Toolbar buttons 7 (capture) and 10 (diagnostics) shown pressed.
  void PressToolButton(int index, bool pressed);
  bool ToolButtonPressed(int index) const { return pressed_[static_cast<std::size_t>(index - 1)]; }
  bool ToolButtonEnabled(int index) const;
  bool ToolButtonVisible(int index) const { return index != 2; }
  bool MenuCommandEnabled(UINT id) const;
  // An item of the Baud menu (0 is 300 baud ... 7 is 38400) offered or not,
  // beyond what the instrument's table allows (an inductive modem runs at
  // 1200 to 9600 only).
  void EnableBaudMenuItem(int index, bool enabled);
  // The configuration dialog, made at its first use and kept while the program runs.
  frmConfig& ConfigDialog();
  // Empties the port's input buffer.
  void ClearBuffer();

  // The connection's services: the wait for the prompt (or for the
  // instrument to fall silent after a line, and at most three times the
  // time asked), the upload options brought in line with the instrument's
  // mode, the ID of an RS-485 instrument or one behind an inductive modem.
  void AwaitResponse(int16_t seconds);
  // Lets events run until `done` holds (set by an event: a character, a timer).
  void WaitForFlag(const std::function<bool()>& done);
  void SyncMode();
  void InitRS485();
  void InitInductMod();
  // A received character for the reply buffer while collecting; past its
  // cap the oldest half goes.
  void AppendReply(char character);
  static constexpr std::size_t kReplyBufferCap = 4u << 20;
  // A capture or diagnostics file that could not be written: it is closed
  // and the user told.
  void CaptureFailed(const std::string& path);
  // The instrument's end of the line went (a pulled cable, a hang-up): the
  // port is closed, the waits end and the user is told.
  // The port's line is gone (a pulled cable): closed, told unless `tell` is false.
  void LineGone(bool tell = true);
  // The bytes of an upload block under way, in the progress window.
  void ShowBytesUploaded(int32_t bytes);
  // The progress window of the connect attempts and uploads.
  classic::frmProgress& Progress();
  // What the progress window's Cancel does during a transfer (the upload's).
  std::function<void()> onCancelTransfer;
  // The main window's file dialog (open style): false when cancelled.
  bool AskFile(const std::string& title, const std::string& filter, std::string& path);
  // The main window taking no input while a command sequence runs.
  void DisableMainWindow();
  void EnableMainWindow();

  // The settings file (the first-run setup form's procedures).
  void MakeDefaultIni();
  SProgramRecord DefaultProgramRecord() const;
  bool GetPortalkIni();
  void SaveIniFile();
  const std::string& IniPath() const { return iniPath_; }
  SProgramRecord& Program() { return settings_.program; }
  std::array<ConfigInfo, 22>& InstConfig() { return settings_.InstConfig; }
  const std::array<ConfigInfo, 22>& DefaultInstConfig() const { return defaultInstConfig_; }
  // Copies the record in force into the current type's stored record.
  void StoreCurConfig();

  // The terminal window, the one child.
  SuperTerm* Terminal() { return terminal_; }
  CurrentInstrument CurInstrument;

  // The program's own folder (help), the upload file given with -r.
  const std::string& ProgramFolder() const { return programFolder_; }
  CStatusBar& StatusBar() { return statusBar_; }
  CToolBar& ToolBar() { return toolBar_; }

  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
  // The main window's own commands and their states, wherever the routing
  // starts (the toolbar asks the terminal window, its active child, first).
  BOOL HandleCommand(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo);
  void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) override;
  void OnTimer(UINT_PTR id) override;
  void OnClose() override;
  void RecalcLayout(BOOL notify = TRUE) override;

 protected:
  int OnCreate(LPCREATESTRUCT createStruct) override;

 private:
  void BuildMenu();
  void BuildBars();
  void PlaceWindow();
  void ApplyCommandLine(const std::vector<std::string>& arguments);
  // The first-run setup; false when it was closed without OK.
  bool RunFirstRunSetup();
  void RunToolButton(int index);
  void RunMenuCommand(UINT id);
  void ChooseBaud(int index);
  void ChooseParity(int index);
  void ChooseDatabits(int index);
  void SetPortState();
  void ShowHelpContents();
  void ShowAbout();
  void Unload();
  std::string Caption() const;

  ModuleState state_;
  ConfigInfo curConfig_;
  SPortalkSettings settings_;
  std::array<ConfigInfo, 22> defaultInstConfig_;
  std::unique_ptr<IPortalkCommands> commands_;
  std::unique_ptr<classic::IProgressOwner> progressOwner_;
  std::unique_ptr<classic::frmProgress> progress_;
  std::unique_ptr<frmConfig> config_;
  std::array<bool, 8> baudItemEnabled_{true, true, true, true, true, true, true, true};
  bool replyCapWarned_ = false;
  SuperTerm* terminal_ = nullptr;
  CToolBar toolBar_;
  CStatusBar statusBar_;
  CMenu menu_;
  std::string iniPath_;
  std::string programFolder_;
  std::array<bool, 12> buttonEnabled_{};
  std::array<bool, 12> pressed_{};
  std::array<bool, 14> menuEnabled_{};  // by the index of MenuSettings
  bool toolbarEnabled_ = true;
  bool loggingPanel_ = false;
  bool capturingPanel_ = false;
  bool unloaded_ = false;
};

// The main window of the running program.
frmMDI* MainWindow();

}  // namespace portalk
