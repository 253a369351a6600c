/*
 * Runs the command pane: it creates and lays out the controls, follows the tree selection, and
 * turns the chosen command and its arguments into a line for the instrument. A selection or an
 * edit leads to UpdateWhatToSend, which shows an unchecked preview; Execute goes through
 * CreateStringFromSelectedCommand, which checks each argument and can refuse. Both share
 * JoinArguments and FormatPrefix, so preview and sent line are put together alike.
 * OnFinalConstruct has to run before the pane is of use, and m_bControlsCreated holds back layout
 * and preview until then. While a command runs, Abort stands in place of Execute and the tree is
 * disabled.
 */
#include "terminal/link/CommandView.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <initializer_list>

#include "platform/builddlg/DynDlg.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/WindowDC.h"
#include "platform/os/DebugOutput.h"
#include "terminal/link/Application.h"

namespace TWTerminal {

namespace {

// One control's place in dialog units, so the layout scales with the dialog font. The edit and the
// list of an argument overlap, as do Execute and Abort; the code shows one of each pair at a time.
struct SControlPlace {
  UINT id;
  int x, y, width, height;
};

// The controls' rectangles in dialog units, for a pane 368 units high.
constexpr SControlPlace kPlaces[] = {
    {CCommandView::IDC_TREE, 10, 11, 186, 141},         {CCommandView::IDC_SHRINK, 10, 157, 44, 11},
    {CCommandView::IDC_EXPAND, 57, 157, 44, 11},        {CCommandView::IDC_SHRINK_ALL, 104, 157, 44, 11},
    {CCommandView::IDC_EXPAND_ALL, 151, 157, 44, 11},   {CCommandView::IDC_CAPTION, 13, 172, 185, 11},
    {CCommandView::IDC_HELP_TEXT, 10, 188, 186, 54},    {CCommandView::IDC_ARGUMENTS_BOX, 10, 246, 186, 50},
    {CCommandView::IDC_ARG1_VALUE, 15, 258, 76, 13},    {CCommandView::IDC_ARG1_LIST, 15, 258, 76, 59},
    {CCommandView::IDC_ARG1_HELP, 97, 258, 92, 13},     {CCommandView::IDC_ARG2_VALUE, 15, 277, 76, 13},
    {CCommandView::IDC_ARG2_LIST, 13, 277, 76, 59},     {CCommandView::IDC_ARG2_HELP, 97, 277, 92, 13},
    {CCommandView::IDC_EXECUTE, 10, 308, 38, 14},       {CCommandView::IDC_ABORT, 10, 308, 38, 14},
    {CCommandView::IDC_TEXT_TO_SEND, 53, 308, 143, 14}, {CCommandView::IDC_MESSAGES, 10, 332, 186, 26},
};

// The pane height the table was drawn for; CommandViewShift measures the real height against it.
constexpr int kDesignHeight = 368;
constexpr int kFullWidth = 210;

// The order Tab moves the focus in.
constexpr UINT kFocusOrder[] = {CCommandView::IDC_TREE,       CCommandView::IDC_SHRINK,     CCommandView::IDC_EXPAND,
                                CCommandView::IDC_SHRINK_ALL, CCommandView::IDC_EXPAND_ALL, CCommandView::IDC_HELP_TEXT,
                                CCommandView::IDC_ARG1_VALUE, CCommandView::IDC_ARG1_LIST,  CCommandView::IDC_ARG1_HELP,
                                CCommandView::IDC_ARG2_VALUE, CCommandView::IDC_ARG2_LIST,  CCommandView::IDC_ARG2_HELP,
                                CCommandView::IDC_EXECUTE,    CCommandView::IDC_ABORT,      CCommandView::IDC_MESSAGES};

// The result of the search is dereferenced unchecked, so an id passed here must have a row in
// kPlaces.
const SControlPlace& PlaceOf(UINT id) {
  return *std::find_if(std::begin(kPlaces), std::end(kPlaces), [id](const SControlPlace& p) { return p.id == id; });
}

CString WindowText(const CWnd& window) {
  CString text;
  window.GetWindowText(text);
  return text;
}

// A decimal number and nothing else: an optional sign, digits with an
// optional point, an optional exponent.
bool IsDecimalNumber(const CString& text) {
  // Checked before strtod, which would also take "inf", "nan" and hexadecimal text. "5", "5.",
  // ".5" and "-1.5e3" pass; ".", "1e" and " 5" do not. A NaN compares false with both limits and
  // would slip through CheckLimits.
  const char* p = text.GetString();
  auto digits = [&p] {
    const char* start = p;
    while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    return p != start;
  };
  if (*p == '+' || *p == '-') ++p;
  const bool whole = digits();
  bool fraction = false;
  if (*p == '.') {
    ++p;
    fraction = digits();
  }
  // A lone point has digits on neither side, so it is no number.
  if (!whole && !fraction) return false;
  if (*p == 'e' || *p == 'E') {
    ++p;
    if (*p == '+' || *p == '-') ++p;
    if (!digits()) return false;
  }
  // Anything left over after the number, a blank included, makes the text invalid.
  return *p == '\0';
}

bool AllDigits(const CString& text) {
  // An empty text passes, as there is no character to fail on; the integer check deals with empty
  // input before it calls this.
  for (int i = 0; i < text.GetLength(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

// Shows a refusal and gives 0 with an empty text.
int Refuse(CString& out, const CString& message) {
  // The output is emptied and 0 returned here so that a caller can end with "return Refuse(...)"
  // and leave no half-checked text behind.
  out.Empty();
  PortalkMessageBox(message, MB_OK);
  return 0;
}

// `text` when its value lies within the limits (a limit itself passes),
// else the refusal of argument n with the limit it passed.
template <class Value, class Limit>
int CheckLimits(CString& out, const CString& text, Value value, Limit minimum, Limit maximum, const char* below,
                const char* above, int n) {
  // Value and Limit are separate types so that a 64-bit number can be compared with 32-bit limits.
  // The two format texts must take an int and then a Limit: %d for the integer limits, %lf for the
  // double ones.
  CString message;
  if (value < minimum) {
    message.Format(below, n, minimum);
    return Refuse(out, message);
  }
  if (value > maximum) {
    message.Format(above, n, maximum);
    return Refuse(out, message);
  }
  // The text goes out as typed, not reformatted from the value: "007" with limits 0 and 10 is
  // checked as 7 and sent as "007".
  out = text;
  return 1;
}

}  // namespace

CCommandView::CCommandView(SCommandViewOptions options) : m_options(options) {}

CCommandView::~CCommandView() = default;

BOOL CCommandView::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CWnd::PreCreateWindow(cs)) return FALSE;
  // The sunken edge takes the place of the thin border; with both styles set the pane would have
  // two frames.
  cs.dwExStyle |= WS_EX_CLIENTEDGE;
  cs.style &= ~WS_BORDER;
  return TRUE;
}

// Converts dialog units to pixels. Width and height are truncated apart from the corner, so a
// control keeps its pixel size wherever it is moved. With factors of 1.5 and 1.5, the place 10,
// 11, 186, 141 gives left 15, top 16, width 279 and height 211.
CRect CCommandView::CalculateRect(int x, int y, int width, int height) const {
  const int left = static_cast<int>(x * m_dDUXtoSUXmultiplier);
  const int top = static_cast<int>(y * m_dDUYtoSUYmultiplier);
  return CRect(left, top, left + static_cast<int>(width * m_dDUXtoSUXmultiplier),
               top + static_cast<int>(height * m_dDUYtoSUYmultiplier));
}

int CCommandView::GetFullWidthOfWindow() const { return static_cast<int>(kFullWidth * m_dDUXtoSUXmultiplier); }

// --- creation and layout ------------------------------------------------------

void CCommandView::OnFinalConstruct() {
  // A repeated request must not create the controls a second time.
  if (m_bControlsCreated) return;
  // The dialog font and its dialog units, from a dialog that is made only to measure them.
  CBuildDlg builder(1024, 512);
  builder.SetDlg(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, "");
  builder.SetControl(130, WC_STATIC, WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP, "", 1, 1);
  builder.SetX(300, 130);
  builder.SetY(300, 130);
  builder.SetMargins(8, 6);
  CModelessDynDlg measure;
  LOGFONT logFont{};
  bool haveFont = false;
  if (measure.CreateModelessDynDlg(builder, this)) {
    // Mapping 1500 units at once keeps the fraction that a single unit would lose to whole pixels:
    // 2250 pixels give a factor of 1.5. If the dialog can't be made, the factors keep the values
    // they had.
    CRect units(0, 0, 1500, 1500);
    measure.MapDialogRect(&units);
    m_dDUXtoSUXmultiplier = units.Width() / 1500.0;
    m_dDUYtoSUYmultiplier = units.Height() / 1500.0;
    // The font is read as a description before the dialog is destroyed, and an own font is made
    // from it below, so nothing here depends on the dialog's font afterwards.
    if (CFont* font = measure.GetFont()) haveFont = font->GetLogFont(&logFont) != 0;
    measure.DestroyWindow();
  }
  if (haveFont) {
    m_pFont = std::make_unique<CFont>();
    if (!m_pFont->CreateFontIndirect(&logFont)) m_pFont.reset();
  }
  if (CWnd* main = AfxGetMainWnd(); main != nullptr && main != this) {
    CRect frame;
    main->GetWindowRect(&frame);
    // SWP_NOSIZE makes the two zeros for the size count for nothing; only the position changes, by
    // two pixels each way.
    main->SetWindowPos(nullptr, frame.left + 2, frame.top + 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  auto rect = [this](UINT id) {
    const SControlPlace& p = PlaceOf(id);
    return CalculateRect(p.x, p.y, p.width, p.height);
  };
  constexpr DWORD child = WS_CHILD | WS_VISIBLE;
  constexpr DWORD button = child | WS_TABSTOP | BS_PUSHBUTTON;
  constexpr DWORD valueEdit = child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
  constexpr DWORD helpEdit = child | ES_READONLY | ES_AUTOHSCROLL;
  // No WS_VISIBLE here: the lists share their places with the value edits and are shown by
  // ShowArgument when an argument has options.
  constexpr DWORD list = WS_CHILD | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
  constexpr DWORD multiLine = child | WS_BORDER | WS_TABSTOP | WS_VSCROLL | ES_READONLY | ES_MULTILINE;
  m_tree.Create(child | WS_BORDER | WS_TABSTOP | TVS_SHOWSELALWAYS | TVS_LINESATROOT | TVS_HASLINES | TVS_HASBUTTONS,
                rect(IDC_TREE), this, IDC_TREE);
  m_buttonShrink.Create("Shrink", button, rect(IDC_SHRINK), this, IDC_SHRINK);
  m_buttonExpand.Create("Expand", button, rect(IDC_EXPAND), this, IDC_EXPAND);
  m_buttonShrinkAll.Create("Shrink All", button, rect(IDC_SHRINK_ALL), this, IDC_SHRINK_ALL);
  m_buttonExpandAll.Create("Expand All", button, rect(IDC_EXPAND_ALL), this, IDC_EXPAND_ALL);
  m_caption.Create("No command selected", child | SS_LEFTNOWORDWRAP, rect(IDC_CAPTION), this, IDC_CAPTION);
  m_helpText.Create(multiLine, rect(IDC_HELP_TEXT), this, IDC_HELP_TEXT);
  m_argumentsBox.Create("Arguments", child | WS_TABSTOP | BS_GROUPBOX, rect(IDC_ARGUMENTS_BOX), this, IDC_ARGUMENTS_BOX);
  m_arg1Value.Create(valueEdit, rect(IDC_ARG1_VALUE), this, IDC_ARG1_VALUE);
  m_arg2Value.Create(valueEdit, rect(IDC_ARG2_VALUE), this, IDC_ARG2_VALUE);
  // For a drop-down list the height given at creation includes the opened part, which is why the
  // table has 59 units here and 13 for the edit.
  m_arg1List.Create(list, rect(IDC_ARG1_LIST), this, IDC_ARG1_LIST);
  m_arg2List.Create(list, rect(IDC_ARG2_LIST), this, IDC_ARG2_LIST);
  m_arg1Help.Create(helpEdit, rect(IDC_ARG1_HELP), this, IDC_ARG1_HELP);
  m_arg2Help.Create(helpEdit, rect(IDC_ARG2_HELP), this, IDC_ARG2_HELP);
  m_buttonExecute.Create("Execute", child | WS_TABSTOP | BS_DEFPUSHBUTTON, rect(IDC_EXECUTE), this, IDC_EXECUTE);
  // Stays disabled until OnTreeSelectionChange finds a command selected.
  m_buttonExecute.EnableWindow(FALSE);
  // Created hidden in the same place as Execute; OnEnableControls swaps the two.
  m_buttonAbort.Create("Abort", WS_CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON, rect(IDC_ABORT), this, IDC_ABORT);
  m_textToSend.Create("", child | SS_CENTER | SS_SUNKEN, rect(IDC_TEXT_TO_SEND), this, IDC_TEXT_TO_SEND);
  m_messages.Create(multiLine, rect(IDC_MESSAGES), this, IDC_MESSAGES);
  for (CKeyTrapping* control : std::initializer_list<CKeyTrapping*>{
           &m_tree, &m_buttonShrink, &m_buttonExpand, &m_buttonShrinkAll, &m_buttonExpandAll, &m_helpText, &m_arg1Value,
           &m_arg2Value, &m_arg1List, &m_arg2List, &m_arg1Help, &m_arg2Help, &m_buttonExecute, &m_buttonAbort, &m_messages})
    control->TrapLineEnds(m_options.trapLineEnds);
  // A window uses the font it is given without taking it over, so the font is held in a member and
  // not in a local variable.
  if (m_pFont) {
    for (const SControlPlace& p : kPlaces)
      if (CWnd* control = GetDlgItem(p.id)) control->SetFont(m_pFont.get(), FALSE);
  }
  DisableArguments();
  m_bFocusTree = 1;
  // Set after the controls exist: until now size messages and edit changes were ignored, as their
  // handlers reach for these windows. The layout for the present height is therefore made up for
  // right below.
  m_bControlsCreated = 1;
  CRect client;
  GetClientRect(&client);
  AdjustControlPositions(client.Height());
}

// How far the pane is higher or lower than its design, in dialog units. With a factor of 2 the
// design takes 736 pixels: a height of 800 gives 64 pixels or 32 units, and a height of 300 is
// held at -200 pixels or -100 units.
std::optional<int> CommandViewShift(double verticalFactor, int height) {
  const int shift = std::max(height - static_cast<int>(verticalFactor * kDesignHeight), -200);
  // Turns away a zero or tiny factor, as there is before the dialog units are measured, ahead of
  // the division.
  if (verticalFactor < 0.1) return std::nullopt;
  return static_cast<int>(shift / verticalFactor);
}

// The tree takes up the difference in height and the controls below it move by the same amount.
// Places are worked out from the table each time, not from where a control stands, so rounding
// doesn't add up over many resizes. With a shift of 32 units the tree is 173 units high and the
// caption moves from 172 to 204.
void CCommandView::AdjustControlPositions(int height) {
  const std::optional<int> shift = CommandViewShift(m_dDUYtoSUYmultiplier, height);
  if (!shift) return;
  const int shiftUnits = *shift;
  for (const SControlPlace& p : kPlaces) {
    CWnd* control = GetDlgItem(p.id);
    if (control == nullptr) continue;
    const CRect r = p.id == IDC_TREE ? CalculateRect(p.x, p.y, p.width, p.height + shiftUnits)
                                     : CalculateRect(p.x, p.y + shiftUnits, p.width, p.height);
    control->MoveWindow(&r, TRUE);
  }
  Invalidate();
}

void CCommandView::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // Windows sends the first size message while the pane itself is being created, before there are
  // controls to move.
  if (m_bControlsCreated) AdjustControlPositions(cy);
}

void CCommandView::OnPaint() {
  // Needed even if nothing were drawn: its construction and destruction mark the area as painted,
  // and without that the paint message would keep coming back.
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
}

void CCommandView::OnSetFocus(CWnd* oldWnd) {
  CWnd::OnSetFocus(oldWnd);
  // The pane has no input of its own, so the focus is handed on to the tree once that window
  // exists.
  if (m_bFocusTree && m_tree.m_hWnd != nullptr) m_tree.SetFocus();
}

// --- messages -------------------------------------------------------------------

LRESULT CCommandView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND_VIEW_FINAL_CONSTRUCT: OnFinalConstruct(); return 0;
    // Nonzero means ready for the next command, zero means busy. The upload message below is the
    // other way round: nonzero while busy.
    case WM_COMMAND_VIEW_CONTROLS: OnEnableControls(wParam != 0); return 0;
    case WM_COMMAND_VIEW_CONTROLS_FOR_UPLOAD: OnEnableControls(wParam == 0); return 0;
    case WM_KEY_TRAPPED: OnKeyTrapped(static_cast<UINT>(wParam), static_cast<UINT>(lParam)); return 0;
    case WM_EDIT_INPUT_FOCUS:
    case WM_ACTIVATE: return 1;
    default: return CWnd::WindowProc(message, wParam, lParam);
  }
}

BOOL CCommandView::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == IDCANCEL) return TRUE;  // Esc neither closes nor clears the pane
  // Also arrives when code changes the text of an edit with SetWindowText, so the preview follows
  // both typing and clearing.
  if (code == EN_CHANGE && (id == IDC_ARG1_VALUE || id == IDC_ARG2_VALUE)) {
    UpdateWhatToSend();
    return TRUE;
  }
  if (code == CBN_SELCHANGE && id == IDC_ARG1_LIST) {
    OnSelChange(m_arg1List, m_arg1Help);
    return TRUE;
  }
  if (code == CBN_SELCHANGE && id == IDC_ARG2_LIST) {
    OnSelChange(m_arg2List, m_arg2Help);
    return TRUE;
  }
  // BN_CLICKED is 0, a code that menu commands carry too, so an id not listed here goes on to the
  // base class.
  if (code == BN_CLICKED) {
    const HTREEITEM selected = m_tree.GetSelectedItem();
    switch (id) {
      case IDC_EXECUTE: OnButtonExecute(); return TRUE;
      case IDC_ABORT:
        // Posted rather than sent, so this handler returns without waiting for the main window to
        // deal with the abort.
        if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, ID_MAIN_ABORT, 0);
        return TRUE;
      case IDC_SHRINK:
        if (selected != nullptr) m_tree.Expand(selected, TVE_COLLAPSE);
        return TRUE;
      case IDC_EXPAND:
        if (selected != nullptr) m_tree.Expand(selected, TVE_EXPAND);
        return TRUE;
      case IDC_SHRINK_ALL:
        // Collapses the top-level items alone; a branch further down that was open is open again
        // when its parent is expanded.
        for (HTREEITEM item = m_tree.GetRootItem(); item != nullptr; item = m_tree.GetNextSiblingItem(item))
          m_tree.Expand(item, TVE_COLLAPSE);
        return TRUE;
      case IDC_EXPAND_ALL:
        // ExpandBranch works down from one item, so it is called for each top-level item.
        for (HTREEITEM item = m_tree.GetRootItem(); item != nullptr; item = m_tree.GetNextSiblingItem(item))
          m_tree.ExpandBranch(item);
        return TRUE;
      default: break;
    }
  }
  return CWnd::OnCommand(wParam, lParam);
}

BOOL CCommandView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // The notification is acted on here and still passed to the base class below.
  if (header != nullptr && header->idFrom == IDC_TREE && header->code == TVN_SELCHANGED) OnTreeSelectionChange();
  return CWnd::OnNotify(wParam, lParam, result);
}

void CCommandView::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (!IsTrappedKey(key, m_options.trapLineEnds)) CWnd::OnKeyDown(key, repeat, flags);
  // The pane reports 0 where a control would give its id, so the search for the next control has
  // no control to start from.
  SendMessage(WM_KEY_TRAPPED, key, 0);
}

void CCommandView::OnKeyTrapped(UINT key, UINT id) {
  if (key == VK_TAB) SetFocusToNextControl(id);
}

// Goes forward from the given control to the next one that is both enabled and visible. With an
// integer argument, Tab in the first value edit skips the hidden list and lands on the help field.
// There is no wrap-around: after the last control, or for an id outside the order, the focus goes
// to the terminal.
void CCommandView::SetFocusToNextControl(UINT id) {
  const UINT* end = std::end(kFocusOrder);
  const UINT* at = std::find(std::begin(kFocusOrder), end, id);
  if (at != end) {
    for (const UINT* next = at + 1; next != end; ++next) {
      CWnd* control = GetDlgItem(*next);
      if (control != nullptr && control->IsWindowEnabled() && control->IsWindowVisible()) {
        control->SetFocus();
        return;
      }
    }
  }
  SetFocusToTerminal();
}

void CCommandView::EnableTreeControls(BOOL enable) {
  m_tree.EnableWindow(enable);
  EnableTreeControlButtons(enable);
}

void CCommandView::EnableTreeControlButtons(BOOL enable) {
  m_buttonShrink.EnableWindow(enable);
  m_buttonExpand.EnableWindow(enable);
  m_buttonShrinkAll.EnableWindow(enable);
  m_buttonExpandAll.EnableWindow(enable);
}

// Switches the pane between ready and busy. Hiding Execute and disabling the tree keeps the user
// from starting or choosing another command while one runs. Ready shows Execute again but doesn't
// enable it: that state still comes from the last tree selection.
void CCommandView::OnEnableControls(bool ready) {
  if (!m_bControlsCreated) return;
  if (ready) {
    CWaitCursor wait;
    if (!m_strRunningNotice.IsEmpty()) {
      // An error the instrument reported meanwhile stays in view.
      CString shown;
      m_messages.GetWindowText(shown);
      if (shown == m_strRunningNotice) m_messages.SetWindowText("");
      // Cleared in either case, so that a later ready message can't take another text for this
      // notice.
      m_strRunningNotice.Empty();
    }
    m_buttonAbort.ShowWindow(SW_HIDE);
    m_buttonExecute.ShowWindow(SW_SHOW);
    m_buttonExecute.Invalidate();
    EnableTreeControls(TRUE);
  } else {
    m_buttonExecute.ShowWindow(SW_HIDE);
    m_buttonAbort.ShowWindow(SW_SHOW);
    m_buttonAbort.EnableWindow(TRUE);
    m_buttonAbort.Invalidate();
    EnableTreeControls(FALSE);
  }
}

void CCommandView::SetID(int id) {
  m_nID = id;
  // The id is part of the prefix, so the preview changes with it.
  UpdateWhatToSend();
}

void CCommandView::DisplayErrorMessage(const CString& text) {
  // A message that comes before the window exists is dropped.
  if (m_messages.m_hWnd != nullptr) m_messages.SetWindowText(text);
}

// --- selection --------------------------------------------------------------------

void CCommandView::OnTreeSelectionChange() {
  const HTREEITEM item = m_tree.GetSelectedItem();
  EnableTreeControlButtons(item != nullptr && m_tree.ItemHasChildren(item));
  // The item data must be a CCommandTreeNode pointer or null; the node type then decides which
  // class it may be cast to.
  auto* node = item != nullptr ? reinterpret_cast<CCommandTreeNode*>(m_tree.GetItemData(item)) : nullptr;
  if (node == nullptr) {
    OutputDebugString("CCommandView::OnTreeSelectionChange: the item has no node.\n");
  } else if (node->GetNodeType() == NODE_TYPE_COMMAND) {
    OnSelectCommandNode(static_cast<CCTN_Command*>(node));
    m_buttonExecute.EnableWindow(TRUE);
    m_messages.SetWindowText("");
  } else {
    m_buttonExecute.EnableWindow(FALSE);
    OnSelectInstrumentNode();
  }
  // Comes after the branches above because the preview reads which argument controls are visible,
  // and those have just been changed.
  UpdateWhatToSend();
}

// Serves target and group items alike: without a command there is nothing to describe or to send.
void CCommandView::OnSelectInstrumentNode() {
  DisableArguments();
  m_caption.SetWindowText("No command selected");
  m_pSelectedCommand = nullptr;
  m_helpText.SetWindowText("");
  m_messages.SetWindowText("");
}

// Shows the edits and help fields greyed and hides the lists that would cover the edits. The typed
// values are left in place; OnSelectCommandNode clears them when a command is chosen.
void CCommandView::DisableArguments() {
  for (CEditKT* edit : {&m_arg1Value, &m_arg2Value}) {
    edit->ShowWindow(SW_SHOW);
    edit->EnableWindow(FALSE);
  }
  for (CEditKT* help : {&m_arg1Help, &m_arg2Help}) {
    help->ShowWindow(SW_SHOW);
    help->EnableWindow(FALSE);
    help->SetWindowText("");
  }
  m_arg1List.ShowWindow(SW_HIDE);
  m_arg2List.ShowWindow(SW_HIDE);
  m_argumentsBox.SetWindowText("No command selected");
}

// Fills the pane for a command: old values go first, then prefix, captions and help, then a set of
// controls for each argument. The loop climbs through any number of nested groups to the target,
// which holds the prefix character.
void CCommandView::OnSelectCommandNode(CCTN_Command* command) {
  OnCommandSent(CString());
  m_arg1Value.SetWindowText("");
  m_arg2Value.SetWindowText("");
  m_pSelectedCommand = command;
  CCommandTreeNode* node = command->GetParent();
  while (node != nullptr && node->GetNodeType() != NODE_TYPE_COMMAND_TARGET) node = node->GetParent();
  if (node == nullptr) {
    OutputDebugString("CCommandView::OnSelectCommandNode: the command has no command target.\n");
    return;
  }
  m_chPrefix = static_cast<CCTN_CommandTarget*>(node)->GetPrefixChar();
  CString caption;
  caption.Format("Help for command %s", command->GetCommandString().GetString());
  m_caption.SetWindowText(caption);
  m_helpText.EnableWindow(TRUE);
  m_helpText.SetWindowText(command->GetHelpText());
  const int arguments = command->GetNumberOfArguments();
  if (arguments > 0) {
    CString box;
    box.Format("Argument%s for command %s", arguments >= 2 ? "s" : "", command->GetCommandString().GetString());
    m_argumentsBox.ShowWindow(SW_SHOW);
    m_argumentsBox.SetWindowText(box);
    ShowArgument(command->GetArgument(0), m_arg1Value, m_arg1List, m_arg1Help);
    // With one argument the second set of controls gets null and is hidden.
    ShowArgument(arguments >= 2 ? command->GetArgument(1) : nullptr, m_arg2Value, m_arg2List, m_arg2Help);
  } else {
    DisableArguments();
    CString box;
    box.Format("No Arguments for command %s", command->GetCommandString().GetString());
    m_argumentsBox.SetWindowText(box);
  }
}

void CCommandView::ShowArgument(CCommandArgument* argument, CEditKT& edit, CComboBoxKT& combo, CEditKT& help) {
  if (argument == nullptr) {
    edit.ShowWindow(SW_HIDE);
    combo.ShowWindow(SW_HIDE);
    help.ShowWindow(SW_HIDE);
    return;
  }
  help.ShowWindow(SW_SHOW);
  help.EnableWindow(TRUE);
  // Set before the list is filled, because choosing the first option may replace this text with
  // the option's own help.
  help.SetWindowText(argument->GetHelpText());
  if (argument->GetArgumentType() == ARGUMENT_LIST) {
    combo.ShowWindow(SW_SHOW);
    combo.EnableWindow(TRUE);
    edit.ShowWindow(SW_HIDE);
    DisplayListArgument(static_cast<CCA_List*>(argument), combo, help);
  } else {
    edit.ShowWindow(SW_SHOW);
    edit.EnableWindow(TRUE);
    combo.ShowWindow(SW_HIDE);
  }
}

// Fills the list from the options and selects the first one, so a list with entries is never left
// without a choice. The return value is the number of entries.
int CCommandView::DisplayListArgument(CCA_List* list, CComboBoxKT& combo, CEditKT& help) {
  combo.ResetContent();
  if (list->GetOptionCount() == 0) return 0;
  for (int slot = 0; slot < list->GetOptionCount(); ++slot) {
    CListOption* option = list->GetOption(slot);
    if (option == nullptr) continue;
    const CString alias = option->GetAlias();
    const int entry = combo.AddString(alias.IsEmpty() ? option->GetValue() : alias);
    // The option travels with its entry because entry and slot numbers part once an empty slot is
    // skipped: with slot 0 empty, slot 1 becomes entry 0. The argument still owns the option.
    combo.SetItemDataPtr(entry, option);
  }
  if (combo.GetCount() > 0) {
    combo.SetCurSel(0);
    // SetCurSel sends no CBN_SELCHANGE, so the help text and the preview are brought up to date by
    // hand.
    OnSelChange(combo, help);
  }
  return combo.GetCount();
}

CListOption* CCommandView::SelectedOption(CComboBoxKT& combo) const {
  const int selected = combo.GetCurSel();
  if (selected == CB_ERR) return nullptr;
  void* data = combo.GetItemDataPtr(selected);
  // GetItemDataPtr reports failure as -1, not as null, and that must not be used as a pointer.
  return data == reinterpret_cast<void*>(-1) ? nullptr : static_cast<CListOption*>(data);
}

void CCommandView::OnSelChange(CComboBoxKT& combo, CEditKT& help) {
  CListOption* option = SelectedOption(combo);
  if (option == nullptr) return;
  if (!option->GetHelpText().IsEmpty()) help.SetWindowText(option->GetHelpText());
  UpdateWhatToSend();
}

// --- the text to send -------------------------------------------------------------

char CCommandView::CheckForPrefixOverride() const {
  if (m_pSelectedCommand == nullptr) return 0;
  const CCommandTreeNode* parent = m_pSelectedCommand->GetParent();
  if (parent == nullptr || parent->GetNodeType() != NODE_TYPE_GROUP) return 0;
  return static_cast<const CCTN_Group*>(parent)->GetPrefixOverride();
}

// Builds the prefix from a character and the id with at least two digits: '#' and 1 give "#01",
// and '#' and 120 give "#120". An override of '!' makes the first "!01", even when the target has
// no prefix character, because it is applied before the test for 0. 'N' gives an empty text.
CString CCommandView::FormatPrefix(char prefix) {
  const char group = CheckForPrefixOverride();
  if (group == 'N' || group == 'n') return CString();
  if (group == '!' || group == '#') prefix = group;
  if (prefix == 0) return CString();
  CString text;
  text.Format("%c%02d", prefix, m_nID);
  return text;
}

// Checks one argument and gives its text. 1 with an empty text means an optional argument was left
// out; 0 means refused. The index is 0 or 1, as the pane has two sets of controls, while the
// messages count from 1.
int CCommandView::CreateArgumentString(CString& out, int index, CEditKT* edit, CComboBoxKT* combo) {
  out.Empty();
  CCommandArgument* argument = m_pSelectedCommand != nullptr && index >= 0 && index <= 1
                                   ? m_pSelectedCommand->GetArgument(index)
                                   : nullptr;
  if (argument == nullptr) {
    OutputDebugString("Bad call to CCommandView::CreateArgumentString!!!!!!!\n");
    return 0;
  }
  const int n = index + 1;
  const CString text = edit != nullptr ? WindowText(*edit) : CString();
  CString message;
  switch (argument->GetArgumentType()) {
    case ARGUMENT_INT: {
      const auto* a = static_cast<const CCA_Int*>(argument);
      if (text.IsEmpty()) {
        if (!a->IsRequired()) return 1;
        message.Format("Argument %d is required.  Please enter a number greater than or equal to %d.", n, a->GetMinimum());
        return Refuse(out, message);
      }
      if (!AllDigits(text)) {
        message.Format("Argument %d is must be an integer greater than or equal to %d.", n, a->GetMinimum());
        return Refuse(out, message);
      }
      // Read wide, so that a number past 32 bits is refused rather than wrapped into range.
      return CheckLimits(out, text, std::strtoll(text, nullptr, 10), a->GetMinimum(), a->GetMaximum(),
                         "Argument %d is not valid.  Value must be greater than or equal to %d.",
                         "Argument %d is not valid.  Value must be less than or equal to %d.", n);
    }
    case ARGUMENT_DOUBLE: {
      const auto* a = static_cast<const CCA_Double*>(argument);
      constexpr const char* kBelow = "Argument %d is not valid.  Value must be greater than %lf.";
      // Has to come before the limit check, or an omitted optional number would be judged as 0.
      if (text.IsEmpty() && !a->IsRequired()) return 1;
      // Letters would go to the instrument as they stand: only a number (or
      // nothing, read as 0) is checked against the limits.
      if (!text.IsEmpty() && !IsDecimalNumber(text)) {
        message.Format(kBelow, n, a->GetMinimum());
        return Refuse(out, message);
      }
      return CheckLimits(out, text, std::strtod(text, nullptr), a->GetMinimum(), a->GetMaximum(), kBelow,
                         "Argument %d is not valid.  Value must be less than %lf.", n);
    }
    case ARGUMENT_STRING: {
      const auto* a = static_cast<const CCA_String*>(argument);
      if (text.IsEmpty() && !a->IsRequired()) return 1;
      // A negative length means no limit, so each bound is tested for that before it is compared.
      if (a->GetMinimumLength() >= 0 && a->GetMinimumLength() > text.GetLength()) {
        message.Format("Argument %d is not valid.  String must have at least %d characters.", n, a->GetMinimumLength());
        return Refuse(out, message);
      }
      if (a->GetMaximumLength() >= 0 && a->GetMaximumLength() < text.GetLength()) {
        message.Format("Argument %d is not valid.  String can't have more than %d characters.", n, a->GetMaximumLength());
        return Refuse(out, message);
      }
      out = text;
      return 1;
    }
    case ARGUMENT_LIST: {
      if (combo == nullptr || combo->GetCurSel() == CB_ERR) {
        message.Format("Please make a selection for argument #%d.", n);
        return Refuse(out, message);
      }
      CListOption* option = SelectedOption(*combo);
      if (option == nullptr) return 0;
      // The value is sent, not the alias that the list may show in its place.
      out = option->GetValue();
      return 1;
    }
    default: return 0;
  }
}

// Appends the arguments to the text, asking argumentText for each one. "SET " with "5" and "7"
// gives "SET 5,7"; with an empty first argument it gives "SET 7". Both callers make sure a command
// is selected, since the pointer is used unchecked. On false the text may already hold the first
// argument and must be thrown away.
bool CCommandView::JoinArguments(CString& text, const ArgumentText& argumentText) {
  CEditKT* edits[] = {&m_arg1Value, &m_arg2Value};
  CComboBoxKT* combos[] = {&m_arg1List, &m_arg2List};
  CString previous;
  // A command has room for three arguments, but the pane has controls for two.
  const int arguments = std::min(m_pSelectedCommand->GetNumberOfArguments(), 2);
  for (int i = 0; i < arguments; ++i) {
    CString argument;
    if (!argumentText(i, *edits[i], *combos[i], argument)) return false;
    // A comma only between two texts that are both there.
    if (!argument.IsEmpty() && !previous.IsEmpty()) text += ",";
    text += argument;
    previous = argument;
  }
  return true;
}

// The checked counterpart of the preview, without prefix or line end. An empty result tells
// OnButtonExecute not to send.
CString CCommandView::CreateStringFromSelectedCommand() {
  if (m_pSelectedCommand == nullptr) return CString();
  CString text = m_pSelectedCommand->GetCommandString();
  const bool valid = JoinArguments(text, [this](int i, CEditKT& edit, CComboBoxKT& combo, CString& argument) {
    if (CreateArgumentString(argument, i, &edit, &combo)) return true;
    CString message;
    message.Format("Argument #%d is not valid.", i + 1);
    PortalkMessageBox(message, MB_OK);
    return false;
  });
  return valid ? text : CString();
}

// Runs on each change while typing, so it takes values as they are and shows no message boxes; the
// checks wait for Execute.
void CCommandView::UpdateWhatToSend() {
  if (!m_bControlsCreated) return;
  CString text;
  if (m_pSelectedCommand != nullptr) {
    text = FormatPrefix(m_chPrefix) + m_pSelectedCommand->GetCommandString();
    JoinArguments(text, [this](int, CEditKT& edit, CComboBoxKT& combo, CString& argument) {
      // An argument has its list or its edit on show, and the visible one tells where the value
      // is.
      if (combo.IsWindowVisible()) {
        if (CListOption* option = SelectedOption(combo)) argument = option->GetValue();
      } else if (edit.IsWindowVisible()) {
        argument = WindowText(edit);
      }
      return true;
    });
  }
  m_textToSend.SetWindowText(text);
}

bool CCommandView::SendLine(const CString& line) {
  if (m_pAlgorithm == nullptr) return false;
  m_pAlgorithm->SendCommand(line);
  return true;
}

void CCommandView::OnButtonExecute() {
  if (m_pSelectedCommand == nullptr) {
    PortalkMessageBox("Please select a command and try again.", MB_OK);
    return;
  }
  // The arguments are checked before the pane turns busy, so a refusal leaves the controls as they
  // were.
  const CString command = CreateStringFromSelectedCommand();
  if (command.IsEmpty()) return;
  // Sent, not posted, so Abort is already in place when the line goes out. On success the pane
  // stays busy until a ready message arrives.
  SendMessage(WM_COMMAND_VIEW_CONTROLS, 0, 0);
  const CString text = FormatPrefix(m_chPrefix) + command + "\r\n";
  OutputDebugString(text);
  if (!SendLine(text)) {
    // Refused: nothing will come back to end it.
    SendMessage(WM_COMMAND_VIEW_CONTROLS, static_cast<WPARAM>(-1), static_cast<LPARAM>(-1));
    return;
  }
  CString sent = text;
  sent.TrimRight("\r\n");
  // The notice is kept so that OnEnableControls can tell it from an error shown since and clear
  // just the notice.
  m_strRunningNotice.Format("\"%s\" is still running: Abort stops it.", sent.GetString());
  m_messages.SetWindowText(m_strRunningNotice);
  OnCommandSent(sent);
}

}  // namespace TWTerminal
