#include "castview/displays/XYPlotOutputPropertyPage.h"

#include <cstdio>
#include <cstdlib>

#include "castview/hub/ShellHelpers.h"
#include "platform/os/DebugOutput.h"

namespace CV2004 {

namespace {

enum : UINT {
  IDC_ORIENTATION_LABEL = 20001,
  IDC_ORIENTATION = 20002,
  IDC_FULL_PAGE = 20004,
  IDC_UNITS_LABEL = 20005,
  IDC_UNITS = 20006,
  IDC_WIDTH_LABEL = 20007,
  IDC_WIDTH = 20008,
  IDC_HEIGHT_LABEL = 20009,
  IDC_HEIGHT = 20010,
  IDC_SIZE_MODE_LABEL = 20011,
  IDC_SIZE_MODE = 20012,
  IDC_WHITE_BACKGROUND = 20013,
};
constexpr DWORD kPageStyle = 0x90C80080;
constexpr DWORD kLabelStyle = 0x5000000C;
constexpr DWORD kComboStyle = 0x50210003;
constexpr DWORD kCheckStyle = 0x50010003;
constexpr DWORD kEditStyle = 0x50810000;
constexpr DWORD kPrintPageHelpContext = 4100;

const TWUtility::SComboItem kOrientations[] = {{"Driver default", 0}, {"Landscape", 1}, {"Portrait", 2}};

}  // namespace

const TWUtility::SComboItem CXYPlotOutputPropertyPage::kUnits[3] = {{"Millimeters", 0}, {"Inches", 1}, {"Points", 2}};
const TWUtility::SComboItem CXYPlotOutputPropertyPage::kFileFormats[3] = {
    {"Metafile (.wmf)", 0}, {"JPG (.jpg)", 1}, {"Bitmap (.bmp)", 2}};
const TWUtility::SComboItem CXYPlotOutputPropertyPage::kSizeModes[2] = {{"Plot display size", 0},
                                                                       {"Values entered below", 1}};

CXYPlotOutputPropertyPage::CXYPlotOutputPropertyPage(const DLGTEMPLATE& dialogTemplate, CXYPlotSetupData* settings)
    : CDynPropertyPage(&dialogTemplate),
      m_pSettings(settings),
      m_pOptions(settings ? &settings->m_OutputOptions : nullptr) {}

BOOL CXYPlotOutputPropertyPage::OnSetActive() {
  const BOOL result = CDynPropertyPage::OnSetActive();
  if (auto* sheet = dynamic_cast<CXYPlotPageKindListener*>(GetParent())) sheet->SetCurrentPageKind(GetPageKind());
  return result;
}

BOOL CXYPlotOutputPropertyPage::OnKillActive() {
  if (ValidatePage() == 0) return CDynPropertyPage::OnKillActive();
  if (m_nInvalidId != 0) {
    MessageBox("Please enter a number.", nullptr, MB_OK);
    if (CWnd* field = GetDlgItem(static_cast<int>(m_nInvalidId))) field->SetFocus();
    m_nInvalidId = 0;
  }
  return FALSE;
}

int CXYPlotOutputPropertyPage::ReadNumberField(UINT id, double* value) {
  CString text;
  GetDlgItemText(static_cast<int>(id), text);
  if (!IsNumberText(text.str(), true)) {
    if (m_nInvalidId == 0) m_nInvalidId = id;
    return 1;
  }
  *value = std::atof(text.GetString());
  return 0;
}

void CXYPlotOutputPropertyPage::ShowNumberField(UINT id, double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%0.2lf", value);
  SetDlgItemText(static_cast<int>(id), text);
}

int CXYPlotOutputPropertyPage::ReadIntegerField(UINT id, int32_t* value) {
  BOOL ok = FALSE;
  const UINT read = GetDlgItemInt(static_cast<int>(id), &ok, FALSE);
  if (!ok) {
    if (m_nInvalidId == 0) m_nInvalidId = id;
    return 1;
  }
  *value = static_cast<int32_t>(read);
  return 0;
}

void CXYPlotOutputPropertyPage::ShowIntegerField(UINT id, int32_t value) {
  SetDlgItemInt(static_cast<int>(id), static_cast<UINT>(value), FALSE);
}

void CXYPlotOutputPropertyPage::FillComboGroup(const SComboGroup& group) {
  if (group.option) TWUtility::FillCombo(GetDlgItem(static_cast<int>(group.id)), group.items, group.count, *group.option);
}

void CXYPlotOutputPropertyPage::ReadCombo(const SComboGroup& group) {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(group.id)));
  if (!combo || !group.option) return;
  const int selection = combo->GetCurSel();
  if (selection < 0) return;
  *group.option = static_cast<int32_t>(combo->GetItemData(selection));
}

void CXYPlotOutputPropertyPage::ApplySizeMode(const SComboGroup& group) {
  const BOOL enable = group.option && *group.option == 1;
  for (UINT id : group.controlled)
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(enable);
}

void CXYPlotOutputPropertyPage::ChangeUnits(const SComboGroup& units, UINT widthId, double* width, UINT heightId,
                                           double* height) {
  ReadNumberField(widthId, width);
  ReadNumberField(heightId, height);
  m_nInvalidId = 0;
  const int before = units.option ? *units.option : 0;
  ReadCombo(units);
  const int after = units.option ? *units.option : 0;
  *width = ConvertOutputUnits(*width, before, after);
  *height = ConvertOutputUnits(*height, before, after);
  ShowNumberField(widthId, *width);
  ShowNumberField(heightId, *height);
}

// ---- the print options page

DLGTEMPLATE CXYPlotPrintOptionsPropertyPage::BuildTemplate() {
  CBuildDlg b;
  b.SetDlg(kPageStyle, "Print Options");
  const int labelWidth = b.FindExtent("Size determined by:") + 8;
  auto label = [&](UINT id, const char* text) { b.SetControl(id, WC_STATIC, kLabelStyle, text, labelWidth, 12); };
  label(IDC_ORIENTATION_LABEL, "Orientation:");
  b.SetX(8, IDC_ORIENTATION_LABEL);
  b.SetY(8, IDC_ORIENTATION_LABEL);
  b.SetComboBox(IDC_ORIENTATION, kComboStyle, b.FindExtent("Driver default") + 20, 40);
  b.PosRight(IDC_ORIENTATION, IDC_ORIENTATION_LABEL, 4, CBuildDlg::kAlignTop);
  b.SetControl(IDC_FULL_PAGE, WC_BUTTON, kCheckStyle, "Full page", b.FindExtent("Full page") + 20, 10);
  b.PosBelowCombo(IDC_FULL_PAGE, IDC_ORIENTATION, 6, CBuildDlg::kAlignKeep);
  b.SetX(8, IDC_FULL_PAGE);
  b.SetControl(IDC_WHITE_BACKGROUND, WC_BUTTON, kCheckStyle, "Print with white background",
               b.FindExtent("Print with white background") + 20, 10);
  b.PosBelow(IDC_WHITE_BACKGROUND, IDC_FULL_PAGE, 6, CBuildDlg::kAlignLeft);
  label(IDC_SIZE_MODE_LABEL, "Size determined by:");
  b.PosBelow(IDC_SIZE_MODE_LABEL, IDC_WHITE_BACKGROUND, 6, CBuildDlg::kAlignLeft);
  b.SetComboBox(IDC_SIZE_MODE, kComboStyle, b.FindExtent("Values entered below") + 20, 32);
  b.PosRight(IDC_SIZE_MODE, IDC_SIZE_MODE_LABEL, 4, CBuildDlg::kAlignTop);
  struct SRow {
    UINT label;
    const char* text;
    UINT field;
  };
  UINT above = IDC_SIZE_MODE_LABEL;
  for (const SRow& row : {SRow{IDC_WIDTH_LABEL, "Width:", IDC_WIDTH}, SRow{IDC_HEIGHT_LABEL, "Height:", IDC_HEIGHT}}) {
    label(row.label, row.text);
    if (above == IDC_SIZE_MODE_LABEL)
      b.PosBelowCombo(row.label, IDC_SIZE_MODE, 6, CBuildDlg::kAlignKeep), b.SetX(8, row.label);
    else
      b.PosBelow(row.label, above, 6, CBuildDlg::kAlignLeft);
    b.SetControl(row.field, WC_EDIT, kEditStyle, "", b.FindExtent("0000.00") + 8, 12);
    b.PosRight(row.field, row.label, 4, CBuildDlg::kAlignTop);
    above = row.label;
  }
  label(IDC_UNITS_LABEL, "Units:");
  b.PosBelow(IDC_UNITS_LABEL, IDC_HEIGHT_LABEL, 6, CBuildDlg::kAlignLeft);
  b.SetComboBox(IDC_UNITS, kComboStyle, b.FindExtent("Millimeters") + 20, 40);
  b.PosRight(IDC_UNITS, IDC_UNITS_LABEL, 4, CBuildDlg::kAlignTop);
  b.SetMargins(8, 6);
  return *b.GetTemplate();
}

CXYPlotPrintOptionsPropertyPage::CXYPlotPrintOptionsPropertyPage(CXYPlotSetupData* settings)
    : CXYPlotOutputPropertyPage(BuildTemplate(), settings) {
  CPrintOptions* print = m_pOptions ? &m_pOptions->m_PrintOptionsView : nullptr;
  m_orientation = {IDC_ORIENTATION, print ? &print->m_Orientation : nullptr, kOrientations, 3, {}};
  m_units = {IDC_UNITS, print ? &print->m_OutputUnits : nullptr, kUnits, 3, {}};
  m_sizeMode = {IDC_SIZE_MODE,
                m_pOptions ? &m_pOptions->m_PrintSizeFrom : nullptr,
                kSizeModes,
                2,
                {IDC_UNITS_LABEL, IDC_UNITS, IDC_WIDTH_LABEL, IDC_WIDTH, IDC_HEIGHT_LABEL, IDC_HEIGHT}};
}

BOOL CXYPlotPrintOptionsPropertyPage::OnInitDialog() {
  CXYPlotOutputPropertyPage::OnInitDialog();
  OutputDebugString("CXYPlotPrintOptionsPropertyPage::OnInitDialog()");
  SetWindowContextHelpId(kPrintPageHelpContext);
  if (!m_pOptions) return TRUE;
  FillComboGroup(m_sizeMode);
  FillComboGroup(m_units);
  FillComboGroup(m_orientation);
  const CPrintOptions& print = m_pOptions->m_PrintOptionsView;
  ShowNumberField(IDC_WIDTH, print.m_OutputWidth);
  ShowNumberField(IDC_HEIGHT, print.m_OutputHeight);
  CheckDlgButton(IDC_FULL_PAGE, print.m_PrintFullPage ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_WHITE_BACKGROUND, print.m_PrintBlackAndWhite ? BST_CHECKED : BST_UNCHECKED);
  ApplyFullPage();
  m_bInitialized = 1;
  return TRUE;
}

void CXYPlotPrintOptionsPropertyPage::ApplyFullPage() {
  CPrintOptions& print = m_pOptions->m_PrintOptionsView;
  print.m_PrintFullPage = IsDlgButtonChecked(IDC_FULL_PAGE) == BST_CHECKED ? 1 : 0;
  if (print.m_PrintFullPage) {
    for (UINT id : {IDC_SIZE_MODE, IDC_SIZE_MODE_LABEL, IDC_UNITS_LABEL, IDC_UNITS, IDC_WIDTH_LABEL, IDC_WIDTH,
                    IDC_HEIGHT_LABEL, IDC_HEIGHT})
      if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(FALSE);
    return;
  }
  for (UINT id : {IDC_SIZE_MODE, IDC_SIZE_MODE_LABEL})
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(TRUE);
  ApplySizeMode(m_sizeMode);
}

BOOL CXYPlotPrintOptionsPropertyPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (m_pOptions && m_bInitialized) {
    if (id == IDC_ORIENTATION && code == CBN_SELCHANGE) {
      ReadCombo(m_orientation);
      return TRUE;
    }
    if (id == IDC_UNITS && code == CBN_SELCHANGE) {
      CPrintOptions& print = m_pOptions->m_PrintOptionsView;
      ChangeUnits(m_units, IDC_WIDTH, &print.m_OutputWidth, IDC_HEIGHT, &print.m_OutputHeight);
      return TRUE;
    }
    if (id == IDC_SIZE_MODE && code == CBN_SELCHANGE) {
      ReadCombo(m_sizeMode);
      ApplySizeMode(m_sizeMode);
      return TRUE;
    }
    if (id == IDC_FULL_PAGE && code == BN_CLICKED) {
      ApplyFullPage();
      return TRUE;
    }
  }
  return CXYPlotOutputPropertyPage::OnCommand(wParam, lParam);
}

int CXYPlotPrintOptionsPropertyPage::ValidatePage() {
  // A page the sheet took away and put back has no controls until it is shown again.
  if (!m_bInitialized || !m_pOptions || !m_hWnd) return 0;
  CPrintOptions& print = m_pOptions->m_PrintOptionsView;
  double width = print.m_OutputWidth, height = print.m_OutputHeight;
  // The height is read first: it is the field reported when both hold no number.
  const int badHeight = ReadNumberField(IDC_HEIGHT, &height);
  const int badWidth = ReadNumberField(IDC_WIDTH, &width);
  print.m_PrintBlackAndWhite = IsDlgButtonChecked(IDC_WHITE_BACKGROUND) == BST_CHECKED ? 1 : 0;
  if (badHeight || badWidth) return 1;
  print.m_OutputWidth = width;
  print.m_OutputHeight = height;
  return 0;
}

}  // namespace CV2004
