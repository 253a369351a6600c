#pragma once
// The send-commands pane of every terminal program: the command set of the
// connected instrument as a tree, the chosen command's help, up to two
// argument fields (an edit or a drop-down list each), the check of what was
// typed and the text to send (instrument prefix, command, arguments, CR LF),
// handed to the program's controller. While a command runs, Abort stands in
// place of Execute and the tree is disabled. Each program derives its own
// view and supplies the two pure operations.
#include <functional>
#include <memory>
#include <optional>

#include "platform/mfc/Afx.h"
#include "terminal/link/Algorithm.h"
#include "terminal/link/CommandFileParams.h"
#include "terminal/link/CommandTreeCtrl.h"
#include "terminal/link/CommandTreeNodes.h"
#include "terminal/link/CommandViewEntries.h"
#include "terminal/link/KeyTrapControls.h"

namespace TWTerminal {

// Sent by the program once the pane's window exists: creates the controls.
inline constexpr UINT WM_COMMAND_VIEW_FINAL_CONSTRUCT = 0x5FC;
// wParam non-zero: busy state (an upload runs); zero: ready.
inline constexpr UINT WM_COMMAND_VIEW_CONTROLS_FOR_UPLOAD = 0x60E;
inline constexpr UINT WM_EDIT_INPUT_FOCUS = 0x7ED;
// The main window's "&Abort" command.
inline constexpr UINT ID_MAIN_ABORT = 32807;

// How far (in dialog units) the controls below the tree move for a pane of
// `height` pixels, laid out for 368 dialog units: the tree shrinks by at
// most 200 pixels. Nothing (no new layout) when the vertical factor is
// below 0.1.
std::optional<int> CommandViewShift(double verticalFactor, int height);

// Where programs' panes differ.
struct SCommandViewOptions {
  // Line feed and carriage return do nothing in the pane's controls (and
  // so never reach a default button).
  bool trapLineEnds = false;
};

class CCommandView : public CWnd, public ICommandViewEntries {
 public:
  enum {
    IDC_HELP_TEXT = 1020,
    IDC_TREE = 1033,
    IDC_ARG1_VALUE = 1034,
    IDC_ARG1_HELP = 1035,
    IDC_ARG2_VALUE = 1036,
    IDC_ARG2_HELP = 1037,
    IDC_ARG1_LIST = 1038,
    IDC_ARG2_LIST = 1039,
    IDC_EXECUTE = 1041,
    IDC_ARGUMENTS_BOX = 1042,
    IDC_CAPTION = 1044,
    IDC_TEXT_TO_SEND = 1045,
    IDC_SHRINK = 1046,
    IDC_EXPAND = 1047,
    IDC_SHRINK_ALL = 1048,
    IDC_EXPAND_ALL = 1049,
    IDC_ABORT = 1063,
    IDC_MESSAGES = 1064,
  };

  explicit CCommandView(SCommandViewOptions options = {});
  ~CCommandView() override;

  // Told the text just sent, without its CR LF; an empty text when a new
  // command is selected.
  virtual void OnCommandSent(CString text) = 0;
  virtual void SetFocusToTerminal() = 0;
  virtual void OnButtonExecute();
  // Hands the whole line (CR LF included) to the controller; false when it
  // was refused, so that the pane is given its controls back at once.
  virtual bool SendLine(const CString& line);

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  // Loading command sets: the file chosen in the load dialog; the file of
  // the connected instrument's device type and firmware; emptying the tree.
  int LoadCommandFile(SCommandFileParams& params);
  int LoadCommandFile_OnConnect(CString path, CString firmwareVersion, char prefix);
  void UnloadCommandFile();

  void SetAlgorithm(CAlgorithm* controller) { m_pAlgorithm = controller; }
  // The number printed into the prefix.
  void SetID(int id);
  // ICommandViewEntries: the error line, from any thread.
  HWND GetCommandViewWindow() const override { return m_hWnd; }
  void DisplayErrorMessage(const CString& text) override;
  // 210 dialog units in pixels.
  int GetFullWidthOfWindow() const;
  void Cleanup() {}

  // Validates one argument's field; 1 with `out` its text, or 0 after the
  // refusal was shown.
  int CreateArgumentString(CString& out, int index, CEditKT* edit, CComboBoxKT* combo);
  // The command string with the checked arguments; empty after a refusal.
  CString CreateStringFromSelectedCommand();
  void UpdateWhatToSend();
  CString FormatPrefix(char prefix);
  char CheckForPrefixOverride() const;

  CCommandTreeCtrl& Tree() { return m_tree; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnSetFocus(CWnd* oldWnd) override;
  void OnPaint() override;

 private:
  void OnFinalConstruct();
  void OnEnableControls(bool ready);
  void OnKeyTrapped(UINT key, UINT id);
  void SetFocusToNextControl(UINT id);
  void AdjustControlPositions(int height);
  CRect CalculateRect(int x, int y, int width, int height) const;
  void OnTreeSelectionChange();
  void OnSelectInstrumentNode();
  void OnSelectCommandNode(CCTN_Command* command);
  void DisableArguments();
  void ShowArgument(CCommandArgument* argument, CEditKT& edit, CComboBoxKT& combo, CEditKT& help);
  int DisplayListArgument(CCA_List* list, CComboBoxKT& combo, CEditKT& help);
  void OnSelChange(CComboBoxKT& combo, CEditKT& help);
  void EnableTreeControls(BOOL enable);
  void EnableTreeControlButtons(BOOL enable);
  CListOption* SelectedOption(CComboBoxKT& combo) const;
  // Appends the texts of the command's arguments (at most two) by the comma
  // rule; false as soon as one gives none.
  using ArgumentText = std::function<bool(int index, CEditKT& edit, CComboBoxKT& combo, CString& text)>;
  bool JoinArguments(CString& text, const ArgumentText& argumentText);
  // Frees the nodes that no item of the tree holds any more (those of
  // unloaded trees, of failed loads, of left-out groups and commands).
  void ReleaseUnusedNodes();
  HTREEITEM BuildTree(CCTN_CommandTarget* target, const char* path, const char* version, int byCommandSetVersion);

  SCommandViewOptions m_options;
  int m_bControlsCreated = 0;
  char m_chPrefix = 0;
  CAlgorithm* m_pAlgorithm = nullptr;
  CButtonKT m_buttonShrinkAll, m_buttonShrink, m_buttonExpandAll, m_buttonExpand;
  CStatic m_textToSend, m_caption;
  CEditKT m_helpText, m_arg2Help, m_arg2Value, m_arg1Help, m_arg1Value;
  CComboBoxKT m_arg2List;
  CButtonKT m_buttonExecute, m_buttonAbort;
  CComboBoxKT m_arg1List;
  CCommandTreeCtrl m_tree;
  CButton m_argumentsBox;
  CEditKT m_messages;
  // What the messages box says while a command runs: Abort stands where
  // Execute stood, and a click meant for Execute would otherwise stop the
  // command with no word why.
  CString m_strRunningNotice;
  int m_bFocusTree = 0;
  double m_dDUYtoSUYmultiplier = 1.0;
  double m_dDUXtoSUXmultiplier = 1.0;
  CCTN_Command* m_pSelectedCommand = nullptr;
  int m_nID = 0;
  std::unique_ptr<CFont> m_pFont;
};

}  // namespace TWTerminal
