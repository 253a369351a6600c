/*
 * Builds the plot window's tool bar and answers the questions the control asks back about it.
 * Creation registers the strings and the bitmap first, then adds the buttons and keeps a copy of
 * their descriptions. Later notifications are sorted by code: tool tip requests are answered from
 * the command's string, customisation requests from the kept descriptions, and the rest go to the
 * base class. Picture index, command id and tip id run in the same button order, so moving or
 * inserting a button means changing all three together.
 */
#include "castview/displays/XYPlotToolBar.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/mfc/Resources.h"
#include "platform/os/DebugOutput.h"

namespace CV2004 {

namespace {

// Called on creation and also by TipOf, which is static and may run before a bar exists; the once
// flag keeps the tables from being added twice.
void RegisterResources() {
  static std::once_flag once;
  std::call_once(once, [] {
    tw::mfc::AddStringResources({{61270, "Scroll left 10%"},
                                 {61271, "Scroll left 80%"},
                                 {61272, "Scroll right 10%"},
                                 {61273, "Scroll right 80%"},
                                 {61274, "Scroll up 10%"},
                                 {61275, "Scroll up 80%"},
                                 {61276, "Scroll down 10%"},
                                 {61277, "Scroll down 80%"},
                                 {61278, "Zoom in"},
                                 {61279, "Zoom out"},
                                 {61280, "Undo last scroll or zoom."},
                                 {61281, "Print"},
                                 {61282, "Copy to clipboard"},
                                 {61283, "Save to file"}});
    // Fourteen pictures side by side, 16 pixels wide and 15 high, make a strip of 224 pixels;
    // SetUpButtons announces the same number through kButtonCount.
    tw::mfc::AddBitmapResource(kPlotToolBarBitmap, "plot tool bar", 14 * 16, 15);
    // What each button shows where no picture of it is drawn: the text after
    // the line break of its command's prompt.
    tw::mfc::AddStringResources({{3034, "Scroll left 10%\n<10%"},
                                 {3035, "Scroll left 80%\n<<80%"},
                                 {3036, "Scroll right 10%\n>10%"},
                                 {3037, "Scroll right 80%\n>>80%"},
                                 {3038, "Scroll up 10%\n^10%"},
                                 {3039, "Scroll up 80%\n^^80%"},
                                 {3040, "Scroll down 10%\nv10%"},
                                 {3041, "Scroll down 80%\nvv80%"},
                                 {3042, "Zoom in\nZoom +"},
                                 {3043, "Zoom out\nZoom -"},
                                 {3044, "Undo last scroll or zoom.\nUndo"},
                                 {3045, "Print\nPrint"},
                                 {3046, "Copy to clipboard\nCopy"},
                                 {3047, "Save to file\nSave"}});
  });
}

// The string table's text, cut to what a buffer of `size` characters holds.
CString LoadCut(UINT id, int size) {
  CString text;
  text.LoadString(id);
  // A size of 80 keeps 79 characters and leaves one for the terminating zero; a size of zero or
  // less leaves the text uncut.
  if (size > 0 && text.GetLength() > size - 1) text = text.Left(size - 1);
  return text;
}

}  // namespace

BOOL CXYPlotToolBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  RegisterResources();
  const BOOL created = CToolBarCtrl::Create(style, rect, parent, id);
  // The buttons are added by messages to the control, so its window must exist first.
  if (created) SetUpButtons();
  return created;
}

void CXYPlotToolBar::SetUpButtons() {
  m_nButtons = kButtonCount;
  AddBitmap(kButtonCount, kPlotToolBarBitmap);
  for (int j = 0; j < kButtonCount; ++j) {
    TBBUTTON& b = m_buttons[static_cast<std::size_t>(j)];
    b = TBBUTTON{};
    b.iBitmap = j;
    // Button 0 sends 3034 and button 10 sends 3044, which is kPlotToolUndo.
    b.idCommand = static_cast<int>(kPlotToolFirstCommand) + j;
    b.fsState = TBSTATE_ENABLED;
    b.fsStyle = TBSTYLE_BUTTON;
    AddButtons(1, &b);
    // The scroll buttons, the zoom pair, undo and the outputs stand in groups.
    if (j == 7 || j == 9 || j == 10) {
      // The control ends up with 17 items, while m_buttons holds only the 14 real buttons and its
      // indexes skip the separators.
      TBBUTTON separator{};
      separator.fsState = TBSTATE_ENABLED;
      separator.fsStyle = TBSTYLE_SEP;
      AddButtons(1, &separator);
    }
  }
}

CString CXYPlotToolBar::TipOf(UINT command) {
  RegisterResources();
  if (command < kPlotToolFirstCommand || command > kPlotToolLastCommand) return CString();
  // The tips stand 58236 above their commands in the string table.
  return LoadCut(command + 58236, 80);
}

BOOL CXYPlotToolBar::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_NOTIFY || !lParam) return CToolBarCtrl::OnChildNotify(message, wParam, lParam, result);
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header->code == TTN_NEEDTEXTA || header->code == TTN_NEEDTEXTW) return OnNeedText(header, result);
  // Notification codes are negative numbers held as unsigned and count down from TBN_FIRST, so the
  // range reaches from that code to 19 below it.
  if (header->code <= TBN_FIRST && header->code >= TBN_FIRST - 19) return OnCustomisation(header, result);
  return CToolBarCtrl::OnChildNotify(message, wParam, lParam, result);
}

BOOL CXYPlotToolBar::OnNeedText(NMHDR* header, LRESULT* result) {
  const UINT id = static_cast<UINT>(header->idFrom);
  if (id < kPlotToolFirstCommand || id > kPlotToolLastCommand) return FALSE;
  const CString tip = TipOf(id);
  char line[64];
  if (header->code == TTN_NEEDTEXTA) {
    std::snprintf(line, sizeof line, "OnNeedTextA - nID = %u", id);
    OutputDebugString(line);
    auto* info = reinterpret_cast<NMTTDISPINFO*>(header);
    // The text goes into the structure's own buffer, because tip is destroyed on return while
    // lpszText is still read afterwards.
    std::snprintf(info->szText, sizeof info->szText, "%s", tip.GetString());
    info->lpszText = info->szText;
  } else {
    std::snprintf(line, sizeof line, "OnNeedTextW - nID = %u", id);
    OutputDebugString(line);
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(tip.GetLength()), 79);
    // Widened byte by byte; the cast to unsigned char keeps a byte above 127 from being
    // sign-extended into a wrong character.
    for (std::size_t i = 0; i < n; ++i) info->szText[i] = static_cast<unsigned char>(tip.GetString()[i]);
    info->szText[n] = 0;
    info->lpszText = info->szText;
  }
  if (result) *result = 0;
  return TRUE;
}

BOOL CXYPlotToolBar::OnCustomisation(NMHDR* header, LRESULT* result) {
  auto* bar = reinterpret_cast<NMTOOLBAR*>(header);
  switch (header->code) {
    case TBN_GETBUTTONINFOA:
      // The control asks with a rising index until the result is 0, so index 14 ends the list.
      if (bar->iItem >= 0 && bar->iItem < m_nButtons) {
        const CString text = LoadCut(kPlotToolFirstTip + static_cast<UINT>(bar->iItem), bar->cchText);
        if (bar->pszText && bar->cchText > 0)
          std::snprintf(bar->pszText, static_cast<std::size_t>(bar->cchText), "%s", text.GetString());
        bar->tbButton = m_buttons[static_cast<std::size_t>(bar->iItem)];
        *result = 1;
      } else {
        *result = 0;
      }
      return TRUE;
    case TBN_BEGINDRAG: *result = 0; return FALSE;
    case TBN_ENDDRAG: *result = 0; return TRUE;
    case TBN_BEGINADJUST:
    case TBN_ENDADJUST:
    case TBN_TOOLBARCHANGE:
    case TBN_CUSTHELP: return TRUE;
    // For the two queries, a result of 1 allows the button to be inserted or deleted.
    case TBN_RESET:
    case TBN_QUERYINSERT:
    case TBN_QUERYDELETE: *result = 1; return TRUE;
    default: return FALSE;
  }
}

}  // namespace CV2004
