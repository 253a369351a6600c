#pragma once
// PortalkAF's main window: a multiple-document frame whose one child is the
// terminal window, with its toolbar of 13 buttons, its status bar of nine
// panels and its menus. It starts the program, keeps the state every other
// part shares (the three instrument objects, the configured pair, the paths,
// the flags), carries out or dispatches every menu and toolbar command and
// shuts the program down. It is the instrument classes' host.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classic/portalk/common/ProgramVersion.h"
#include "classic/portalk/common/frmProgress.h"
#include "classic/portalkaf/instruments/AllInstruments.h"
#include "classic/portalkaf/instruments/AutoFireHost.h"
#include "classic/portalkaf/main/AutoFireCommands.h"
#include "classic/portalkaf/main/ConfigForm.h"
#include "classic/portalkaf/main/ProgramState.h"
#include "platform/mfc/Afx.h"
#include "platform/utility/CastviewArchive.h"

namespace portalkaf {

class SuperTerm;

// The status bar, whose panels answer a click (with their number, from 1).
class CPanelBar : public CStatusBar {
 public:
  std::function<void(int panel)> onClick;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The program's version, as its caption, splash, about box and files write it.
extern const classic::SProgramVersion kPortalkAFVersion;

class frmMDI : public CMDIFrameWnd, public IAutoFireHost {
 public:
  frmMDI();
  ~frmMDI() override;

  // Makes the window and runs the start-up: the splash, the window's place,
  // the settings file (the first-run setup when it cannot be read), the
  // configuration, the bars and menus, the port. False when the program must
  // end (the first-run setup could not be answered).
  bool Load();

  // The commands the window hands on (connect, upload, ...); its own until
  // a test gives others.
  void SetCommands(std::unique_ptr<IAutoFireCommands> commands);
  IAutoFireCommands& Commands() { return *commands_; }
  // The configuration dialog.
  void SetConfigForm(std::unique_ptr<IConfigForm> form);
  IConfigForm& ConfigForm() { return *configForm_; }

  SProgramState& State() { return state_; }
  CInstrumentSlot CurrentInstrument;
  CInstrumentSlot SavedCTD;
  CInstrumentSlot AutoFireUnit;
  // Whether the current instrument is the auto-fire unit (its InstrType "AFM" or "AFMonly").
  bool AutoFireUnitCurrent();

  // IAutoFireHost
  void OutputString(std::string& text) override;
  void AwaitResponse(int16_t seconds) override;
  void wait(int32_t milliseconds) override;
  std::string& ReplyBuffer() override { return state_.ReplyBuffer; }
  bool& CollectReply() override { return state_.CollectReply; }
  bool& PromptSeen() override { return state_.PromptSeen; }
  bool& Logging() override { return state_.Logging; }
  int32_t& UploadIdleTicks() override { return state_.UploadIdleTicks; }
  void ShowLogging(bool logging) override;
  void Message(const std::string& text) override { AfxMessageBox(text.c_str(), MB_OK); }

  // The settings file and the instrument of a configured type.
  bool GetPortalkConfig();
  void WritePortalkInfo();
  void SetCat(const std::string& instrType, const std::string& autoFireType);
  void getTWLConfigFileName();
  // The first-run setup; false when it was not answered.
  bool RunFirstRunSetup();

  // Menus, toolbar and status bar in step with the current instrument.
  void UpdateMenus();
  void UpdateStatusBar();
  void EnableButtons();
  bool ToolButtonEnabled(int index) const;
  std::string ToolButtonCaption(int index) const;
  bool MenuCommandEnabled(UINT id) const;
  bool MenuChecked(UINT id) const;

  // The commands of the menus (each callable directly, as the toolbar does).
  void mnuCommConnect_Click(int index);
  void mnuDisconnect_Click();
  void mnuStop_Click();
  void TWLConf_Click(int index);
  void mnuFileOpen_Click();
  void Baud_Click(int index);
  void Parity_Click(int index);
  void Databits_Click(int index);
  void CycleClick(UINT id);
  void ViewToggle(UINT id);
  void mnuHelpContents_Click();
  void mnuHelpAbout_Click();
  // A click on a toolbar button (1 to 13) and on a status panel (1 to 9).
  void ToolbarClick(int index);
  void StatusPanelClick(int index);

  // The connection: the port's receive buffer emptied, the readiness of the
  // instrument, the wake-up and the search through the baud rates, the
  // settings chosen from the menus.
  void ClearBuffer();
  bool CheckPort();
  // Events run until the reply collected holds one of `marks` or
  // `milliseconds` have passed (TimeUp then set); true when it does.
  bool WaitForReply(int32_t milliseconds, const char* marks);
  void Connect();
  void BaudSearch();
  void ToggleBaud();
  void SelectBaud(int16_t index);
  void SelectParity(int16_t index);
  void SelectDataBits(int16_t index);
  // A parameter command to the instrument: with LF and CR (put to the
  // caller's text), 10 ms a character, then 200 ms.
  // False when a byte could not be written (the link failed).
  bool SendParameter(std::string& command);
  // "Connect at default baud only" is checked.
  bool DefaultBaudOnly() const { return MenuChecked(kCycleOffId); }

  // The progress window of the connection search and of uploads.
  classic::frmProgress& Progress();
  // What the progress window's Cancel does while an upload transfer runs.
  std::function<void()> cancelTransfer;
  // The main window's file dialog: the chosen path, false when cancelled.
  bool AskFile(bool open, const std::string& title, const std::string& filter, const std::string& folder,
               const std::string& name, std::string& path);
  // The main window taking no input while a command sequence runs.
  void DisableMainWindow() { EnableWindow(FALSE); }
  void EnableMainWindow() { EnableWindow(TRUE); }

  // A capture or diagnostics file that could not be written: closed, its
  // signs cleared and the user told.
  void ReceivedFileFailed(TWUtility::CCastviewArchive& file);
  // Toolbar buttons 7 (capture) and 11 (diagnostics) shown pressed.
  void PressToolButton(int index, bool pressed);
  bool ToolButtonPressed(int index) const { return pressed_[static_cast<std::size_t>(index - 1)]; }
  void CheckMenu(UINT id, bool checked);

  SuperTerm* Terminal() { return terminal_; }
  CStatusBar& StatusBar() { return statusBar_; }
  CToolBar& ToolBar() { return toolBar_; }
  std::string PanelText(int index) const;
  bool PanelEnabled(int index) const { return panelEnabled_[static_cast<std::size_t>(index - 1)]; }
  void SetPanelEnabled(int index, bool enabled);
  std::string Caption() const;
  const std::string& ProgramFolder() const { return programFolder_; }
  // The main window's place in twips (left, top, width, height), and whether
  // it is neither minimised nor maximised.
  void PlaceTwips(float left, float top, float width, float height);
  bool NormalPlacement();
  // The place in twips, as last set when the window has not moved since
  // (twips are finer than the screen's pixels), else from its pixels.
  std::array<float, 4> PlacementTwips();

  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
  BOOL HandleCommand(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo);
  void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) override;
  void OnClose() override;
  void RecalcLayout(BOOL notify = TRUE) override;

 protected:
  int OnCreate(LPCREATESTRUCT createStruct) override;

 private:
  static constexpr UINT kCycleOffId = 3141;
  void BuildMenu();
  void BuildBars();
  void RunMenuCommand(UINT id);
  // The auto-fire unit made current, and the CTD again.
  void SwitchToAutoFireUnit();
  void SwitchToCtd();
  void Unload();

  SProgramState state_;
  std::unique_ptr<IAutoFireCommands> commands_;
  std::unique_ptr<IConfigForm> configForm_;
  std::unique_ptr<classic::IProgressOwner> progressOwner_;
  std::unique_ptr<classic::frmProgress> progress_;
  SuperTerm* terminal_ = nullptr;
  CToolBar toolBar_;
  CPanelBar statusBar_;
  CMenu menu_;
  HMENU commMenu_ = nullptr;
  std::string programFolder_;
  std::array<bool, 13> buttonEnabled_{};
  std::array<std::string, 13> buttonCaption_{};
  std::array<bool, 10> menuEnabled_{};  // by the index of MenuSettings
  std::array<bool, 9> panelEnabled_{};
  std::array<bool, 13> pressed_{};
  std::array<float, 4> placedTwips_{};
  CRect placedPixels_;
  bool unloaded_ = false;
};

// The main window of the running program.
frmMDI* MainWindow();

}  // namespace portalkaf
