/*
 * Lets the user pick a plot's font face and size, with a live sample of the face. BuildTemplate
 * lays out the controls, OnInitDialog fills the lists and preselects the values given to the
 * constructor, and a new face choice invalidates the sample area so that OnPaint redraws it. The
 * chosen face and size reach the members only in OnOK, so after Cancel the getters still return
 * the initial values.
 */
#include "castview/displays/XYPlotFontDlg.h"

#include <cstdio>
#include <cstring>

#include "platform/gdi/DC.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/WindowDC.h"

namespace CV2004 {

namespace {

enum : UINT { IDC_FONT_FACE = 1101, IDC_FONT_SIZE_LABEL = 1102, IDC_FONT_SIZE = 1103, IDC_FONT_SAMPLE = 1118 };
constexpr DWORD kDialogStyle = 0x90C80080;
// The sizes in list order; the value is what the chart takes.
const char* const kSizeNames[] = {"Small", "Medium", "Large"};
// Runs parallel to kSizeNames: the position in the size list is the index into both, so entry 0,
// "Small", stands for 2.
constexpr int kSizeValues[] = {2, 1, 0};
constexpr const char* kSample = "AaBbCcDdEeFf-012345";

// Called once per enumerated font, with the combo box passed through `data`. Returning nonzero
// keeps the enumeration going.
int CollectFace(const LOGFONT* font, const TEXTMETRIC*, DWORD type, LPARAM data) {
  if (type & TRUETYPE_FONTTYPE) reinterpret_cast<CComboBox*>(data)->AddString(font->lfFaceName);
  return 1;
}

}  // namespace

// Each control is placed relative to one positioned earlier, so the order of these calls matters.
// The caption's "n" is replaced by the plot number in OnInitDialog.
void CXYPlotFontDlg::BuildTemplate(CBuildDlg& b) {
  b.SetDlg(kDialogStyle, "Plot Display n - Font");
  b.SetComboBox(IDC_FONT_FACE, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT, 120, 96);
  b.SetX(8, IDC_FONT_FACE);
  b.SetY(8, IDC_FONT_FACE);
  b.SetControl(IDC_FONT_SAMPLE, WC_STATIC, 0x50000007, "", 120, 15);
  b.PosBelowCombo(IDC_FONT_SAMPLE, IDC_FONT_FACE, 12, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_FONT_SIZE_LABEL, WC_STATIC, 0x5000000C, "Size:", b.FindExtent("Size:") + 8, 10);
  b.PosBelow(IDC_FONT_SIZE_LABEL, IDC_FONT_SAMPLE, 6, CBuildDlg::kAlignLeft);
  // Unlike the face list this one has no CBS_SORT: sorting would break the match between list
  // position and kSizeValues.
  b.SetComboBox(IDC_FONT_SIZE, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, b.FindExtent("Medium") + 20, 40);
  b.PosRight(IDC_FONT_SIZE, IDC_FONT_SIZE_LABEL, 2, CBuildDlg::kAlignTop);
  b.SetControl(IDOK, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", 30, 12);
  b.PosBelow(IDOK, IDC_FONT_SIZE_LABEL, 14, CBuildDlg::kAlignLeft);
  b.SetControl(IDCANCEL, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, "Cancel", 30, 12);
  b.PosRight(IDCANCEL, IDOK, 10, CBuildDlg::kAlignTop);
  b.SetMargins(8, 6);
}

CXYPlotFontDlg::CXYPlotFontDlg(CBuildDlg& builder, const char* face, int size, int plotNumber, CWnd* parent)
    : CDynDlg(builder, parent), m_nSize(size), m_nPlotNumber(plotNumber) {
  std::snprintf(m_szFaceName, sizeof m_szFaceName, "%s", face ? face : "");
}

BOOL CXYPlotFontDlg::OnInitDialog() {
  CDynDlg::OnInitDialog();
  m_pFaces = static_cast<CComboBox*>(GetDlgItem(IDC_FONT_FACE));
  m_pSizes = static_cast<CComboBox*>(GetDlgItem(IDC_FONT_SIZE));
  LOGFONT all{};
  // DEFAULT_CHARSET with an empty face name asks for the fonts of all character sets.
  all.lfCharSet = DEFAULT_CHARSET;
  CClientDC dc(this);
  EnumFontFamiliesEx(dc.GetSafeHdc(), &all, CollectFace, reinterpret_cast<LPARAM>(m_pFaces), 0);
  const int face = m_pFaces->FindStringExact(-1, m_szFaceName);
  // An unknown face falls back to the first in the list. If the list is empty nothing is selected,
  // which OnPaint and OnOK both check for.
  m_pFaces->SetCurSel(face >= 0 ? face : 0);
  for (int i = 0; i < 3; ++i) {
    m_pSizes->AddString(kSizeNames[i]);
    // A size outside 0 to 2 matches no entry and leaves the list unselected, so OnOK asks for one.
    if (kSizeValues[i] == m_nSize) m_pSizes->SetCurSel(i);
  }
  char caption[64];
  std::snprintf(caption, sizeof caption, "Plot Display %d - Font", m_nPlotNumber);
  SetWindowText(caption);
  if (CWnd* sample = GetDlgItem(IDC_FONT_SAMPLE)) {
    sample->GetWindowRect(&m_sampleRect);
    // OnPaint draws in client coordinates, while GetWindowRect gives screen coordinates.
    ScreenToClient(&m_sampleRect);
  }
  return TRUE;
}

BOOL CXYPlotFontDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_FONT_FACE && HIWORD(wParam) == CBN_SELCHANGE) {
    InvalidateRect(&m_sampleRect);
    return TRUE;
  }
  return CDynDlg::OnCommand(wParam, lParam);
}

void CXYPlotFontDlg::OnPaint() {
  // Constructed before the early return, because it is what validates the window's update region;
  // without it the paint message would keep coming back.
  CPaintDC dc(this);
  const int selection = m_pFaces ? m_pFaces->GetCurSel() : -1;
  if (selection < 0) return;
  CString face;
  m_pFaces->GetLBText(selection, face);
  CRect inner(0, 0, 2, 2);
  MapDialogRect(&inner);  // 2 dialog units in pixels
  CFont font;
  font.CreateFont(m_sampleRect.Height() - 5, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
  CFont* old = dc.SelectObject(&font);
  CRect text(m_sampleRect.left + inner.Width(), m_sampleRect.top + inner.Height(), m_sampleRect.right - inner.Width(),
             m_sampleRect.bottom - inner.Height());
  dc.SetBkMode(TRANSPARENT);
  dc.DrawText(kSample, -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  // The font must be out of the device context before it is destroyed at the end of the method.
  dc.SelectObject(old);
}

void CXYPlotFontDlg::OnOK() {
  const int face = m_pFaces ? m_pFaces->GetCurSel() : -1;
  const int size = m_pSizes ? m_pSizes->GetCurSel() : -1;
  if (face < 0) {
    MessageBox("Please select a font.", "Select Font", MB_OK);
    return;
  }
  // Also guards the index into kSizeValues below. Nothing is stored until both choices are valid.
  if (size < 0 || size > 2) {
    MessageBox("Please select the font size.", "Select Font", MB_OK);
    return;
  }
  CString name;
  m_pFaces->GetLBText(face, name);
  std::snprintf(m_szFaceName, sizeof m_szFaceName, "%s", static_cast<const char*>(name));
  m_nSize = kSizeValues[size];
  CDynDlg::OnOK();
}

}  // namespace CV2004
