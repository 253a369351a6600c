/*
 * Builds a bar of buttons from one table, lays them out for the side it is docked on and turns
 * presses into WM_COMMAND messages posted to a target window. Initialize follows Create: it
 * measures the dialog units, makes the buttons at places worked out from that scale and collects
 * them in m_Buttons, which layout, lookup and enabling go through. A button keeps its own press
 * state and border strips, posts its command on release and passes typed keys to another window.
 */
#include "terminals/autofire/TBCustomToolBar.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/WindowDC.h"
#include "platform/mfc/Resources.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/NumberFormat.h"

namespace ptaf {

namespace {

// Each position is 67 by 34 dialog units: a button of 65 by 32 and 2 of space.
constexpr int kColumnUnits = 67;
constexpr int kRowUnits = 34;
constexpr int kGapUnits = 2;
constexpr int kPictureSize = 32;
constexpr int kPictureRaise = 6;
constexpr int kBorderWidth = 3;
constexpr UINT kClosureCommand = 1016;
constexpr UINT kCaptureCommand = 1002;
// Zero-based places in kRows. Initialize tests these and not the command, so they must change
// whenever rows are moved or inserted.
constexpr int kClosurePosition = 5;
constexpr int kCapturePosition = 8;

// The order here is the order on the bar. The closure row has no icons because its button shows
// text only.
const CTBCustomToolBar::SButtonRow kRows[CTBCustomToolBar::kButtons] = {
    {"Connect CTD", 1001, 147, 149, 148},  {"Connect AFM", 1000, 147, 149, 148},
    {"View CTD", 1168, 236, 235, 234},     {"Status", 1014, 168, 170, 169},
    {"Headers", 1015, 162, 164, 163},      {"Closure", kClosureCommand, 0, 0, 0},
    {"Set Time", 32855, 212, 213, 214},    {"Initialize Logging", 1017, 201, 202, 203},
    {"Capture", kCaptureCommand, 165, 167, 166}, {"Upload", 1003, 141, 143, 142},
    {"Program", 1018, 144, 146, 145},      {"Arm", 1019, 153, 155, 154},
    {"Diagnostics", 1020, 159, 161, 160},  {"Stop", 1021, 156, 158, 157},
    {"Disconnect", 1005, 150, 152, 151},   {"Cancel", 1133, 204, 205, 206},
};

// An empty dialog that is never shown: it serves to get the dialog font and the size of a dialog
// unit. It is registered once.
void RegisterUnitsTemplate() {
  if (tw::mfc::FindDialogResource(IDD_TOOLBAR_UNITS)) return;
  DLGTEMPLATE t;
  t.style = WS_POPUP | DS_SETFONT;
  t.cx = 100;
  t.cy = 50;
  tw::mfc::AddDialogResource(IDD_TOOLBAR_UNITS, t);
}

}  // namespace

// ---- the buttons

BOOL CTBButtonKT::CreateBorders() {
  // The strips are sized from the client area as it is now, so the button must already have its
  // size. They are created without WS_VISIBLE and stay hidden until ShowBorder.
  CRect client;
  GetClientRect(&client);
  const int w = client.Width(), h = client.Height();
  const CRect strips[4] = {{0, 0, kBorderWidth, h},
                           {0, 0, w, kBorderWidth},
                           {w - kBorderWidth, 0, w, h},
                           {0, h - kBorderWidth, w, h}};
  for (int i = 0; i < 4; ++i)
    if (!m_Borders[i].Create("", WS_CHILD, strips[i], this)) return FALSE;
  return TRUE;
}

void CTBButtonKT::Redraw() { Invalidate(TRUE); }

void CTBButtonKT::ShowBorder(int showCommand) {
  m_bBorderShown = showCommand != SW_HIDE;
  for (CTBButtonBorder& strip : m_Borders)
    if (strip.m_hWnd) strip.ShowWindow(showCommand);
}

// m_nPressState is 1 while the button is pressed, 2 after a release and 0 once the mouse has left.
void CTBButtonKT::OnLeftButtonDown() {
  OutputDebugString("CTBButtonKT::OnLeftButtonDown--------------------\n");
  m_nPressState = 1;
  Redraw();
  ShowBorder(SW_SHOW);
  // The window layer tells a window when the mouse leaves it.
  m_bTracking = 1;
  OutputDebugString("_TrackMouseEvent succeeded!-----------------\n");
}

void CTBButtonKT::OnLeftButtonUp() {
  OutputDebugString("CTBButtonKT::OnLeftButtonUp--------------------\n");
  // Read before it is overwritten, since it decides whether this release completes a press.
  // Pressing, dragging off and coming back leaves 0 here, so letting go then sends nothing.
  const int before = m_nPressState;
  m_nPressState = 2;
  Redraw();
  ShowBorder(SW_HIDE);
  // Posted rather than sent, so the command runs after this mouse message is finished. The zero
  // lParam gives it the form of a menu command.
  if (before == 1 && m_hCommandTarget) {
    OutputDebugString("Thank you for pressing this button.--------------\n");
    ::PostMessage(m_hCommandTarget, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), 0);
  }
}

void CTBButtonKT::OnMouseLeave() {
  OutputDebugString("CTBButtonKT::OnMouseLeave--------------------\n");
  m_bTracking = 0;
  m_nPressState = 0;
  Redraw();
  ShowBorder(SW_HIDE);
}

// The mouse messages stop here and do not reach CButton, so its own press handling does not act on
// them. Ignoring WM_SETFOCUS likewise keeps the standard focus handling out.
LRESULT CTBButtonKT::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN: OnLeftButtonDown(); return 0;
    case WM_LBUTTONUP: OnLeftButtonUp(); return 0;
    case WM_MOUSELEAVE: OnMouseLeave(); return 0;
    case WM_SETFOCUS: return 0;
    // The keyboard stays with the terminal: a key typed on a button goes there.
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
      if (m_hKeyTarget) return ::SendMessage(m_hKeyTarget, message, wParam, lParam);
      return 0;
    default: return CButton::WindowProc(message, wParam, lParam);
  }
}

BOOL CTBButtonWithPictureAndLabel::InitializePicture(UINT normal, UINT pressed, UINT disabled) {
  CRect client;
  GetClientRect(&client);
  OutputDebugString(tw::os::CrtFormat("CTBButtonWithPictureAndLabel::InitializePicture width = %d, height = %d\n",
                                      client.Width(), client.Height())
                        .c_str());
  // Centred, then raised to leave room for the label at the bottom edge. A client area of 130 by
  // 64 puts the picture at x = 49 and y = 16 - 6 = 10.
  const int x = (client.Width() - kPictureSize) / 2;
  const int y = (client.Height() - kPictureSize) / 2 - kPictureRaise;
  m_Picture.m_nEnabledIcon = normal;
  m_Picture.m_nAlternateIcon = pressed;
  m_Picture.m_nDisabledIcon = disabled;
  if (!m_Picture.Create("", WS_CHILD | WS_VISIBLE | SS_ICON, CRect(x, y, x + kPictureSize, y + kPictureSize), this))
    return FALSE;
  // Set only once the picture window exists; EnableButton checks it before it touches the picture.
  m_bPictureReady = 1;
  return TRUE;
}

void CTBButtonWithPictureAndLabel::Redraw() {
  m_Picture.m_bUseAlternate = m_nPressState == 1 ? 1 : 0;
  Invalidate(TRUE);
  // The picture is a window of its own, so it is invalidated separately to show the icon just
  // chosen. It may not exist yet when this is called.
  if (m_Picture.m_hWnd) m_Picture.Invalidate(TRUE);
}

void CTBButtonWithPictureAndLabel::EnablePicture(bool enabled) {
  EnableWindow(enabled);
  // CurrentIcon asks the picture's own enabled state, so disabling the button alone would leave
  // the normal icon showing.
  m_Picture.EnableWindow(enabled);
  m_Picture.m_bUseAlternate = 0;
  m_Picture.Invalidate(TRUE);
}

void CTBButtonCapture::ShowBorder(int showCommand) {
  // The strips stay up as long as the capture runs.
  CTBButtonWithPictureAndLabel::ShowBorder(m_bCapturing ? SW_SHOW : showCommand);
}

// ---- the bar

const CTBCustomToolBar::SButtonRow* CTBCustomToolBar::ButtonRows() { return kRows; }

BOOL CTBCustomToolBar::PreCreateWindow(CREATESTRUCT& cs) {
  OutputDebugString("CTBCustomToolBar::PreCreateWindow starting\n");
  cs.dwExStyle |= WS_EX_CLIENTEDGE;
  cs.style &= ~WS_BORDER;
  const BOOL made = CWnd::PreCreateWindow(cs);
  OutputDebugString(made ? "CTBCustomToolBar::PreCreateWindow SUCCEEDED\n" : "CTBCustomToolBar::PreCreateWindow FAILED!!!!\n");
  return made;
}

BOOL CTBCustomToolBar::Create(CWnd* parent, UINT id) {
  // Starts with no size; Arrange works out what the bar needs.
  return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, id);
}

// Gives the pixels of the button in column c and row r, with the gap on its left and top. At a
// scale of 1.5, column 1 of row 0 runs from 69 * 1.5 = 103 to 134 * 1.5 = 201 across and from 3 to
// 51 down.
CRect CTBCustomToolBar::PositionRect(int c, int r) const {
  const double hs = m_dHorizontalScale, vs = m_dVerticalScale;
  return CRect(static_cast<int>((kColumnUnits * c + kGapUnits) * hs), static_cast<int>((kRowUnits * r + kGapUnits) * vs),
               static_cast<int>((kColumnUnits * c + kColumnUnits) * hs),
               static_cast<int>((kRowUnits * r + kRowUnits) * vs));
}

// Must run before the buttons are made, because PositionRect and FinishButton use its results. If
// the dialog cannot be created, the scales and the font flag keep the values they had.
void CTBCustomToolBar::MeasureDialogUnits() {
  RegisterUnitsTemplate();
  CDialog units;
  if (!units.Create(IDD_TOOLBAR_UNITS, nullptr)) {
    OutputDebugString("Failed to create a dialog for computing screen units.\n");
    return;
  }
  // A long distance makes the rounding negligible: 1500 units mapped to 2250 pixels give a scale
  // of 1.5.
  CRect rect(0, 0, 1500, 1500);
  units.MapDialogRect(&rect);
  m_dHorizontalScale = rect.Width() / 1500.0;
  m_dVerticalScale = rect.Height() / 1500.0;
  if (CFont* font = units.GetFont()) m_bHasFont = font->GetLogFont(&m_LogFont);
  // The bar makes its own font from the description, as the dialog it came from is destroyed next.
  if (m_bHasFont) m_Font.CreateFontIndirect(&m_LogFont);
  units.DestroyWindow();
}

// Called only after the button's window was created, since the font and the strips need it. A
// button that could not be created thus never enters m_Buttons, and those after it move up when
// the bar is arranged. The list points to members of the bar and does not own them.
BOOL CTBCustomToolBar::FinishButton(CTBButtonKT& button) {
  m_Buttons.push_back(&button);
  if (m_bHasFont) button.SetFont(&m_Font);
  button.SetCommandTarget(m_hCommandTarget);
  return button.CreateBorders();
}

BOOL CTBCustomToolBar::AddPictureButton(CTBButtonWithPictureAndLabel& button, const SButtonRow& row, int position) {
  button.SetKeyTarget(m_hKeyTarget);
  if (!button.Create(row.label, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_BOTTOM, PositionRect(position, 0), this,
                     row.command))
    return FALSE;
  button.InitializePicture(row.normalIcon, row.pressedIcon, row.disabledIcon);
  return FinishButton(button);
}

BOOL CTBCustomToolBar::AddClosureButton(CTBButtonKT& button, int position) {
  button.SetKeyTarget(m_hKeyTarget);
  if (!button.Create(kRows[position].label, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_MULTILINE,
                     PositionRect(position, 0), this, kClosureCommand))
    return FALSE;
  return FinishButton(button);
}

int CTBCustomToolBar::Initialize(CWnd* commandTarget, CWnd* keyTarget) {
  // The handles are taken once, here, so both windows must already exist.
  m_hCommandTarget = commandTarget ? commandTarget->GetSafeHwnd() : nullptr;
  m_hKeyTarget = keyTarget ? keyTarget->GetSafeHwnd() : nullptr;
  MeasureDialogUnits();
  // Counts picture buttons apart from positions, because closure and capture have members of their
  // own: position 6 uses m_Pictures[5] and position 9 uses m_Pictures[7].
  int picture = 0;
  for (int position = 0; position < kButtons; ++position) {
    const SButtonRow& row = kRows[position];
    if (position == kClosurePosition) AddClosureButton(m_Closure, position);
    else if (position == kCapturePosition) AddPictureButton(m_Capture, row, position);
    else AddPictureButton(m_Pictures[picture++], row, position);
  }
  m_bCreated = 1;
  return 1;
}

// Sides 0 and 4 fill rows from the left, side 1 fills columns from the top. For another side the
// buttons and the two results are left untouched. Either result pointer may be null.
void CTBCustomToolBar::Arrange(int dockSide, int width, int height, int* neededWidth, int* neededHeight) {
  m_nDockSide = dockSide;
  const double hs = m_dHorizontalScale, vs = m_dVerticalScale;
  const int count = static_cast<int>(m_Buttons.size());
  // At least 1, since both are divided by below.
  const int column = std::max(1, static_cast<int>(kColumnUnits * hs));
  const int row = std::max(1, static_cast<int>(kRowUnits * vs));
  int perLine = 1, lines = 0;
  if (dockSide == 0 || dockSide == 4) {
    // At a scale of 2 a column is 134 pixels, so a width of 800 holds (800 - 4) / 134 = 5 buttons.
    // Sixteen buttons then take 4 lines and need a height of 8 + 4 * 68 = 280.
    perLine = std::max(1, static_cast<int>((width - kGapUnits * hs) / column));
    lines = (count + perLine - 1) / perLine;
    if (neededWidth) *neededWidth = width;
    if (neededHeight) *neededHeight = static_cast<int>(4 * vs) + lines * row;
    for (int i = 0; i < count; ++i) m_Buttons[i]->MoveWindow(PositionRect(i % perLine, i / perLine), TRUE);
  } else if (dockSide == 1) {
    // At least one button to a line even when the bar is too low for it, which also keeps the
    // divisions below from dividing by zero.
    perLine = std::max(1, static_cast<int>((height - kGapUnits * vs) / row));
    lines = (count + perLine - 1) / perLine;
    if (neededHeight) *neededHeight = height;
    if (neededWidth) *neededWidth = static_cast<int>(4 * hs) + lines * column;
    for (int i = 0; i < count; ++i) m_Buttons[i]->MoveWindow(PositionRect(i / perLine, i % perLine), TRUE);
  }
}

// Null when no button with a window has the command, which EnableButton takes as nothing to do.
CTBButtonKT* CTBCustomToolBar::FindButton(UINT command) {
  for (CTBButtonKT* button : m_Buttons)
    if (button->m_hWnd && static_cast<UINT>(button->GetDlgCtrlID()) == command) return button;
  return nullptr;
}

void CTBCustomToolBar::EnableButton(UINT command, bool enable) {
  CTBButtonKT* button = FindButton(command);
  if (!button) return;
  // Picture buttons go through EnablePicture so that the icon follows; the closure button has just
  // its window to enable.
  if (auto* picture = dynamic_cast<CTBButtonWithPictureAndLabel*>(button)) {
    if (picture->PictureReady()) picture->EnablePicture(enable);
    return;
  }
  button->EnableWindow(enable);
}

BOOL CTBCustomToolBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A click that the window layer hands a button whole is its press and its
  // release on it.
  if (HIWORD(wParam) == BN_CLICKED && lParam) {
    for (CTBButtonKT* button : m_Buttons) {
      if (button->GetSafeHwnd() != reinterpret_cast<HWND>(lParam)) continue;
      // Both calls are needed, in this order: the release posts the command only if the press has
      // set the state to 1.
      button->OnLeftButtonDown();
      button->OnLeftButtonUp();
      return TRUE;
    }
  }
  // Cancel (Esc) and everything else does nothing here.
  return TRUE;
}

void CTBCustomToolBar::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
}

LRESULT CTBCustomToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
    case WM_SETFOCUS: return 0;
    case WM_MOVE:
      // The casts to short keep the sign of a position left of or above the origin: 65534 is
      // logged as -2.
      OutputDebugString(tw::os::CrtFormat("CTBCustomToolBar::OnMove - x = %d, y = %d\n",
                                          static_cast<int>(static_cast<short>(LOWORD(lParam))),
                                          static_cast<int>(static_cast<short>(HIWORD(lParam))))
                            .c_str());
      return 0;
    default: return CWnd::WindowProc(message, wParam, lParam);
  }
}

}  // namespace ptaf
