/*
 * Shows the text header of one input file at a time in a property page, chosen with two buttons or
 * a drop-down list. The page is filled lazily: activation calls Refresh, which loads the list from
 * the setup object and shows the first file. The buttons and the list then go through ShowFile,
 * which keeps the list selection and the text on one index, while HeaderText reads the file from
 * disk again on each call.
 */
#include "processing/framework/HeadPropPage.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/utility/TextLines.h"
#include "processing/framework/InputFileChecks.h"
#include "processing/framework/StepdeckPsu.h"

namespace {

using P = CHeadPropPage;

CBuildDlg Template(const DLGTEMPLATE* pageZero) {
  CBuildDlg b;
  b.SetDlg(WS_CHILD | WS_CAPTION | DS_MODALFRAME, "Header View");
  b.SetMargins(8, 6);
  b.SetControl(P::IDC_PRIOR, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, "Prior", 40, 14);
  b.SetX(12, P::IDC_PRIOR);
  b.SetY(8, P::IDC_PRIOR);
  b.SetControl(P::IDC_NEXT, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, "Next", 40, 14);
  b.PosRight(P::IDC_NEXT, P::IDC_PRIOR, 4, CBuildDlg::kAlignTop);
  b.SetComboBox(P::IDC_FILE_LIST, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 200, 80);
  b.PosBelow(P::IDC_FILE_LIST, P::IDC_PRIOR, 4, CBuildDlg::kAlignLeft);
  b.SetControl(P::IDC_HEADER_TEXT, WC_EDIT,
               WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY, "", 300, 100);
  b.PosBelowCombo(P::IDC_HEADER_TEXT, P::IDC_FILE_LIST, 4, CBuildDlg::kAlignLeft);
  // The text box grows or shrinks to fit the first page of the sheet: a page 200 units high with
  // the box starting at 50 gives 200 - 12 - 50 = 138. A page too short for that keeps the default
  // height.
  if (pageZero != nullptr) {
    const int top = b.GetY(P::IDC_HEADER_TEXT);
    const int height = pageZero->cy - 12 - top;
    if (height > 0) b.SetSize(P::IDC_HEADER_TEXT, b.GetWidth(P::IDC_HEADER_TEXT), height);
  }
  return b;
}

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

CHeadPropPage::CHeadPropPage(CStepdeckPsu* setup, const DLGTEMPLATE* pageZero)
    : CDynPropertyPage(Template(pageZero).GetTemplate(), "Header View"), m_pPsu(setup) {}

BOOL CHeadPropPage::OnInitDialog() {
  CDynPropertyPage::OnInitDialog();
  m_bFilled = false;  // a page added again after its removal fills its new controls
  return TRUE;
}

BOOL CHeadPropPage::OnSetActive() {
  if (!m_bFilled) Refresh();
  return CDynPropertyPage::OnSetActive();
}

void CHeadPropPage::Refresh() {
  // Without a window nothing is marked as filled, so the next activation still loads the list.
  if (m_hWnd == nullptr) return;
  m_bFilled = true;
  auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_FILE_LIST));
  if (list == nullptr) return;
  list->ResetContent();
  for (const std::string& name : m_pPsu->m_InputFileArray) list->AddString(name.c_str());
  const BOOL several = m_pPsu->GetInputFileCount() > 1 ? TRUE : FALSE;
  for (UINT id : {IDC_PRIOR, IDC_NEXT}) {
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(several);
  }
  ShowFile(0);
}

void CHeadPropPage::ShowFile(int index) {
  const int count = m_pPsu->GetInputFileCount();
  // Returning here also keeps the remainder below from dividing by zero.
  if (count == 0) {
    SetDlgItemText(IDC_HEADER_TEXT, "");
    return;
  }
  // Wraps at both ends. With three files, Prior on the first passes -1 and gives (-1 + 3) % 3 = 2;
  // Next on the last passes 3 and gives 0.
  m_nCurrent = (index % count + count) % count;
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_FILE_LIST))) list->SetCurSel(m_nCurrent);
  SetDlgItemText(IDC_HEADER_TEXT, HeaderText(m_pPsu->GetInputFilePath(m_nCurrent)).c_str());
}

// Failures come back as the text to display, so the caller needs no separate error path.
std::string CHeadPropPage::HeaderText(const std::string& path) {
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (file == nullptr) return "Error, file could not be opened.";
  const std::string name = Stepdeck::FileNameOf(path);
  const size_t dot = name.find_last_of('.');
  const bool xml = dot != std::string::npos && strcasecmp(name.c_str() + dot + 1, "XML") == 0;
  const int first = std::fgetc(file.get());
  // An empty file fails here too, since fgetc then returns EOF.
  if (!xml && first != '*' && first != '#') return "Error, header is missing or invalid.";
  std::rewind(file.get());
  std::string text;
  char line[Stepdeck::kHeaderLineLength + 2];
  for (int lines = 0; TWLfgets(line, sizeof line, file.get()) != nullptr;) {
    size_t length = std::strlen(line);
    if (length > static_cast<size_t>(Stepdeck::kHeaderLineLength)) return "Error, header line exceeds buffer length.";
    // The *END* line itself isn't counted, so a header of exactly kMaxHeaderLines lines followed
    // by *END* still passes.
    if (std::strncmp(line, "*END*", 5) != 0 && ++lines > kMaxHeaderLines) {
      return "Error, '*END*' is missing from the header.";
    }
    if (length > 0 && line[length - 1] == '\r') line[--length] = '\0';
    text.append(line, length).append("\r\n");
    if (std::strncmp(line, "*END*", 5) == 0) break;
  }
  return text;
}

BOOL CHeadPropPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (code == BN_CLICKED && id == IDC_PRIOR) {
    ShowFile(m_nCurrent - 1);
    return TRUE;
  }
  if (code == BN_CLICKED && id == IDC_NEXT) {
    ShowFile(m_nCurrent + 1);
    return TRUE;
  }
  if (code == CBN_SELCHANGE && id == IDC_FILE_LIST) {
    // CB_ERR is negative and must not reach ShowFile, which would wrap it to the last file.
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_FILE_LIST)); list != nullptr && list->GetCurSel() >= 0) {
      ShowFile(list->GetCurSel());
    }
    return TRUE;
  }
  // Leaving the text box reloads the current file from disk.
  if (code == EN_KILLFOCUS && id == IDC_HEADER_TEXT) {
    ShowFile(m_nCurrent);
    return TRUE;
  }
  return CDynPropertyPage::OnCommand(wParam, lParam);
}
