/*
 * Builds the child dialogs shown in the panes of the main window and chooses the one that suits a
 * device. The constructors here register their dialog template in code, because CreatePanel needs
 * it to exist. The factories pass a new panel to Made, which returns it with its window or deletes
 * it and returns null. A panel goes through RemovePanel or WM_REMOVE_PANEL, and both save before
 * the window is destroyed, while the controls still hold their contents.
 */
#include "terminals/usbdevices/Panels.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/os/DebugOutput.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/SystemError.h"
#include "terminals/usbdevices/DeviceList.h"
#include "terminals/usbdevices/TWL83plusPanel.h"
#include "terminals/usbdevices/TWL97Panels.h"
#include "terminals/usbdevices/UsbDevicesDlg.h"
#include "terminals/usbdevices/UsbMessages.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace usbDevices {

using TWUtility::CDiagnostics;

namespace {

// The size is in dialog units, not pixels, as are the item positions added to the template.
DLGTEMPLATE PanelTemplate(short cx, short cy) {
  DLGTEMPLATE t;
  t.style = WS_CHILD | DS_CONTROL | DS_SETFONT;
  t.cx = cx;
  t.cy = cy;
  return t;
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, since an empty one is found at every
// position and the loop would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

// ---- the base

void CRemovablePanel::OnOK() { OutputDebugString("CRemovablePanel::OnOK() called.  Ignoring.\n"); }

// Escape reaches a dialog as OnCancel, whose MFC version ends the dialog. A panel has to stay in
// its pane until it is removed, so the base is not called.
void CRemovablePanel::OnCancel() { OutputDebugString("CRemovablePanel::OnCancel() called.  Ignoring.\n"); }

LRESULT CRemovablePanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    OutputDebugString("CRemovablePanel::OnMessageWM_CLOSE() called.  Ignoring.\n");
    return 0;
  }
  if (message == WM_REMOVE_PANEL) {
    // Destroys the window but not the object, which RemovePanel still has to delete.
    SaveBeforeRemoval();
    DestroyWindow();
    return 0;
  }
  return CDialogRequiringMFC_Workaround::WindowProc(message, wParam, lParam);
}

// On false the object still exists and belongs to the caller.
bool CRemovablePanel::CreatePanel(CWnd* parent, const CRect& rect, const char* failureText) {
  if (!Create(m_nIDTemplate, parent)) {
    CDiagnostics::Log(failureText, CDiagnostics::LOG_ERRORS);
    return false;
  }
  ShowWindow(SW_SHOW);
  // MoveWindow takes a width and a height, so the edges are converted: left 10 and right 110 give
  // 100.
  MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
  // Above the pane's group box and static it is put on, which would else
  // take the clicks meant for its controls.
  ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return true;
}

// Takes the pointer by reference and sets it to null, so a second call does nothing.
void RemovePanel(CRemovablePanel*& panel) {
  if (!panel) return;
  // WM_REMOVE_PANEL may already have saved and destroyed the window; then just the object is left
  // to delete.
  if (panel->m_hWnd) {
    panel->SaveBeforeRemoval();
    panel->DestroyWindow();
  }
  delete panel;
  panel = nullptr;
}

// Takes ownership of the new panel. CreatePanel has logged the failure by the time null is
// returned.
template <class Panel>
static CRemovablePanel* Made(Panel* panel, CWnd* parent, const CRect& rect, const char* failureText) {
  if (panel->CreatePanel(parent, rect, failureText)) return panel;
  delete panel;
  return nullptr;
}

// ---- the display of an instrument that cannot be described

CDisplayUnknownInstrument::CDisplayUnknownInstrument(CString message)
    : CRemovablePanel(IDD_UNKNOWN_INSTRUMENT), m_strMessage(std::move(message)) {
  RegisterTemplate();
}

void CDisplayUnknownInstrument::RegisterTemplate() {
  // Registered once; later panels of the same kind find the template and leave it alone.
  if (tw::mfc::FindDialogResource(IDD_UNKNOWN_INSTRUMENT)) return;
  DLGTEMPLATE t = PanelTemplate(216, 364);
  tw::mfc::AddDialogItem(t, "Static", IDC_UNKNOWN_MESSAGE, SS_LEFT | SS_NOPREFIX, "", 10, 10, 164, 174);
  tw::mfc::AddDialogResource(IDD_UNKNOWN_INSTRUMENT, t);
}

BOOL CDisplayUnknownInstrument::OnInitDialog() {
  CRemovablePanel::OnInitDialog();
  // The text waits in a member until now because the control does not exist when the constructor
  // runs.
  SetDlgItemText(IDC_UNKNOWN_MESSAGE, m_strMessage);
  return TRUE;
}

CRemovablePanel* CreateUnknownInstrumentDisplay(const CString& message, CWnd* parent, const CRect& rect) {
  return Made(new CDisplayUnknownInstrument(message), parent, rect, "Failed to create a display window.");
}

// ---- the generic middle panel

CGenericMiddlePannel::CGenericMiddlePannel(std::string path)
    : CRemovablePanel(IDD_GENERIC_MIDDLE_PANEL), m_strPath(std::move(path)) {
  RegisterTemplate();
}

void CGenericMiddlePannel::RegisterTemplate() {
  if (tw::mfc::FindDialogResource(IDD_GENERIC_MIDDLE_PANEL)) return;
  DLGTEMPLATE t = PanelTemplate(284, 333);
  tw::mfc::AddDialogItem(t, "Static", IDC_GENERIC_TITLE, SS_LEFT, "Current Configuration", 5, 4, 274, 10);
  tw::mfc::AddDialogItem(t, "Edit", IDC_GENERIC_TEXT,
                         ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL | WS_BORDER,
                         "", 5, 17, 274, 311);
  tw::mfc::AddDialogResource(IDD_GENERIC_MIDDLE_PANEL, t);
}

std::string CGenericMiddlePannel::TextOfStateFile(const std::string& contents) {
  std::string text = contents;
  const std::string marker = "<ENDOFLINE/>";
  // The pairs come before the single characters, otherwise one "\r\n" would count as two line
  // ends. The marker keeps finished line ends away from the later passes: "a\nb\r\nc" becomes a,
  // marker, b, marker, c, and then "a\r\nb\r\nc".
  for (const char* end : {"\r\n", "\n\r", "\n", "\r"}) ReplaceAll(text, end, marker);
  ReplaceAll(text, marker, "\r\n");
  const std::string open = "<InstrumentState>";
  const std::size_t opening = text.find(open);
  const std::size_t start = opening == std::string::npos ? 0 : opening + open.size();
  const std::size_t closing = text.find("</InstrumentState>");
  // A file cut short has no closing tag; everything after the opening one is shown then.
  const std::size_t end = closing == std::string::npos ? text.size() : closing;
  // Without an opening tag, or with nothing between the tags, the whole text is returned. For
  // "<InstrumentState></InstrumentState>" start and end are both 17, so the tags themselves are
  // shown.
  if (opening == std::string::npos || start >= end) return text;
  std::string inside = text.substr(start, end - start);
  // Removes leading blanks and line ends; content made of nothing else gives an empty string.
  const std::size_t first = inside.find_first_not_of(" \t\r\n");
  return first == std::string::npos ? std::string() : inside.substr(first);
}

void CGenericMiddlePannel::FillEditFromFile() {
  // Binary mode, so the line ends arrive unchanged and TextOfStateFile alone decides on them.
  std::FILE* file = std::fopen(m_strPath.c_str(), "rb");
  if (!file) {
    CDiagnostics::LogError(
        tw::os::CrtFormat("CGenericMiddlePannel::FillEditFromFile() failed to open file '%s' for reading.", m_strPath.c_str())
            .c_str(),
        tw::os::ErrorFromErrno(errno), CDiagnostics::LOG_ERRORS);
    return;
  }
  std::string contents;
  // A longer line arrives in pieces of up to 1023 characters, which the appending joins again.
  char line[1024];
  while (std::fgets(line, sizeof line, file)) contents += line;
  std::fclose(file);
  SetDlgItemText(IDC_GENERIC_TEXT, TextOfStateFile(contents).c_str());
}

void CGenericMiddlePannel::PlaceEdit() {
  CWnd* title = GetDlgItem(IDC_GENERIC_TITLE);
  CWnd* edit = GetDlgItem(IDC_GENERIC_TEXT);
  if (!title || !edit) return;
  CRect client, caption;
  GetClientRect(&client);
  title->GetWindowRect(&caption);
  // GetWindowRect gives screen coordinates, while MoveWindow on a child needs those of the
  // parent's client area.
  ScreenToClient(&caption);
  // Leaves 5 pixels on each side: a client area of 300 by 400 with the title ending at 20 puts the
  // edit at 5, 25 with a width of 290 and a height of 370, so it ends at 395.
  edit->MoveWindow(client.left + 5, caption.bottom + 5, client.Width() - 10, client.bottom - caption.bottom - 10, TRUE);
}

BOOL CGenericMiddlePannel::OnInitDialog() {
  CRemovablePanel::OnInitDialog();
  m_title.SubclassDlgItem(IDC_GENERIC_TITLE, this);
  m_title.SetWindowText("Current Configuration");
  FillEditFromFile();
  // Size messages that arrive before this point are passed over, so PlaceEdit is called once
  // directly.
  m_bInitialized = true;
  PlaceEdit();
  return TRUE;
}

LRESULT CGenericMiddlePannel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CRemovablePanel::WindowProc(message, wParam, lParam);
  if (m_bInitialized && (message == WM_SIZE || message == WM_MOVE)) PlaceEdit();
  return result;
}

CRemovablePanel* CreateGenericMiddlePanel(const std::string& path, CWnd* parent, const CRect& rect) {
  return Made(new CGenericMiddlePannel(path), parent, rect, "Failed to create the generic middle pannel.");
}

// ---- the tabbed panel

CTabbedPanel::CTabbedPanel() : CRemovablePanel(IDD_TABBED_PANEL) { RegisterTemplate(); }

void CTabbedPanel::RegisterTemplate() {
  if (tw::mfc::FindDialogResource(IDD_TABBED_PANEL)) return;
  DLGTEMPLATE t = PanelTemplate(314, 354);
  tw::mfc::AddDialogItem(t, "Static", IDC_TABBED_TITLE, SS_LEFT, "", 5, 4, 304, 10);
  tw::mfc::AddDialogItem(t, WC_TABCONTROL, IDC_TABBED_TABS, WS_TABSTOP, "", 5, 17, 304, 332);
  tw::mfc::AddDialogResource(IDD_TABBED_PANEL, t);
}

BOOL CTabbedPanel::OnInitDialog() {
  CRemovablePanel::OnInitDialog();
  m_title.SubclassDlgItem(IDC_TABBED_TITLE, this);
  m_tabs.SubclassDlgItem(IDC_TABBED_TABS, this);
  for (CConfigurationDialogPageInterface* page : m_pages) {
    // A page that cannot be created gets no tab and is not added to m_created, which keeps that
    // list in step with the tabs. If the second of three pages fails, tabs 0 and 1 belong to the
    // first and third.
    if (!page->CreatePage(m_tabs.GetParent())) continue;
    CString caption;
    caption.LoadString(page->GetCaptionId());
    m_tabs.InsertItem(m_tabs.GetItemCount(), caption);
    m_created.push_back(page);
  }
  return TRUE;
}

// The template is larger than the pane it is put on: its title and tabs
// follow the panel's size, with the template's margins.
LRESULT CTabbedPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CRemovablePanel::WindowProc(message, wParam, lParam);
  // A size message can come before OnInitDialog has attached the two controls.
  if (message == WM_SIZE && m_title.m_hWnd && m_tabs.m_hWnd) {
    const int width = LOWORD(lParam), height = HIWORD(lParam);
    CRect margins(5, 4, 5, 17);  // left, title top, right, tabs top
    MapDialogRect(&margins);
    // Only the height matters here: 14 - 4 = 10 dialog units, turned into pixels.
    CRect title(5, 4, 5, 14);
    MapDialogRect(&title);
    // Limited to 0 for a very small pane: with margins of 8 pixels on both sides, a width of 10
    // would give -6.
    m_title.MoveWindow(margins.left, margins.top, std::max(width - margins.left - margins.right, 0), title.Height());
    // The bottom field of margins is the top edge of the tabs, and its top field serves again as
    // the gap below them.
    m_tabs.MoveWindow(margins.left, margins.bottom, std::max(width - margins.left - margins.right, 0),
                      std::max(height - margins.bottom - margins.top, 0));
  }
  return result;
}

void CTabbedPanel::SaveBeforeRemoval() {
  // Goes through m_pages and not m_created, so SavePage is also called on a page that got no tab.
  for (CConfigurationDialogPageInterface* page : m_pages) page->SavePage();
}

BOOL CTWL83plusIM_RightPanel::OnInitDialog() {
  CTabbedPanel::OnInitDialog();
  // Has to follow the base call, which attaches m_title to its control.
  m_title.SetWindowText("TWL 83plus IM Configuration Options");
  return TRUE;
}

// ---- the factories

CRemovablePanel* CreateRightPanel(CWnd* parent, CDeviceListEntry* entry, const CRect& rect) {
  // Null when the parent is another kind of window; the command line then has no say and the TWL
  // 83plus panel is the default.
  const auto* main = dynamic_cast<CUsbDevicesDlg*>(parent);
  const CCommandLineInfoUSB* line = main ? &main->GetCommandLine() : nullptr;
  if (!entry) {
    // Tested first, so this option wins when both are given.
    if (line && line->m_bTWL83plusIM)
      return Made(new CTWL83plusIM_RightPanel, parent, rect, "Failed to create the TWL 83plus IM right panel.");
    if (line && line->m_bTWL97)
      return Made(new CTWL97RightPanel(nullptr), parent, rect, "Failed to create a 97 display window.");
    return Made(new CTWL83plusRightPanel(nullptr), parent, rect, "Failed to create the TWL 83plus right panel.");
  }
  if (!entry->m_pRecord) return CreateUnknownInstrumentDisplay(kStateNotDetermined, parent, rect);
  const std::string& type = entry->m_pRecord->DeviceType;
  if (type == "TWL97")
    return Made(new CTWL97RightPanel(entry->m_strSymbolicLink.c_str()), parent, rect,
                "Failed to create a 97 display window.");
  if (type == "TWL83plus")
    return Made(new CTWL83plusRightPanel(entry->m_strSymbolicLink.c_str()), parent, rect,
                "Failed to create the TWL 83plus right panel.");
  // Another device type has no right panel. Callers have to accept null here, just as when
  // creation fails.
  return nullptr;
}

// Goes from the most to the least specific display: the TWL97 panel, the text of the state file,
// then three fields of the record. An entry without a record gets the message that its state is
// not determined.
CRemovablePanel* CreateMiddlePanel(CDeviceListEntry* entry, CWnd* parent, const CRect& rect) {
  if (!entry || !entry->m_pRecord) return CreateUnknownInstrumentDisplay(kStateNotDetermined, parent, rect);
  const SInstrumentState& state = *entry->m_pRecord;
  if (state.DeviceType == "TWL97") return BuildTWL97MiddlePanel(state, parent, rect);
  std::error_code error;
  // The path may be set while the file is gone, in which case the summary below is shown. The
  // error_code form keeps a failed check from throwing.
  if (!entry->m_strStatePath.empty() && std::filesystem::exists(entry->m_strStatePath, error))
    return CreateGenericMiddlePanel(entry->m_strStatePath, parent, rect);
  CString text;
  text.Format("Device type = %s\n\nFirmware version = %s\n\nSerial number = %s", state.DeviceType.c_str(),
              state.FirmwareVersion.c_str(), state.SerialNumber.c_str());
  return CreateUnknownInstrumentDisplay(text, parent, rect);
}

}  // namespace usbDevices
