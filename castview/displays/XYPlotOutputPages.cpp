#include "castview/displays/XYPlotOutputPages.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "castview/hub/ShellHelpers.h"
#include "platform/os/DebugOutput.h"

namespace CV2004 {

namespace {

constexpr DWORD kPageStyle = 0x90C80080;
constexpr DWORD kLabel = 0x5000000C;
constexpr DWORD kList = 0x50210003;
constexpr DWORD kCheck = 0x50010003;
constexpr DWORD kTextEdit = 0x50810000;
constexpr DWORD kNumberEdit = 0x50812000;
constexpr DWORD kFirstRadio = 0x50030009;
constexpr DWORD kRadio = 0x50010009;

// Print page.
enum : UINT {
  IDC_PRINT_ORIENTATION_LABEL = 20001, IDC_PRINT_ORIENTATION = 20002, IDC_PRINT_FULL_PAGE = 20004,
  IDC_PRINT_UNITS_LABEL = 20005, IDC_PRINT_UNITS = 20006, IDC_PRINT_WIDTH_LABEL = 20007, IDC_PRINT_WIDTH = 20008,
  IDC_PRINT_HEIGHT_LABEL = 20009, IDC_PRINT_HEIGHT = 20010, IDC_PRINT_SIZE_LABEL = 20011, IDC_PRINT_SIZE = 20012,
  IDC_PRINT_WHITE = 20013,
};
// Save and copy pages: offsets within the metafile group and within the
// JPEG and bitmap groups, and the controls above the groups.
enum : UINT {
  kMetaTitle = 0, kMetaUnitsLabel = 1, kMetaUnits = 2, kMetaWidthLabel = 3, kMetaWidth = 4, kMetaHeightLabel = 5,
  kMetaHeight = 6, kMetaSizeLabel = 7, kMetaSize = 8,
  kImageTitle = 0, kImageWidthLabel = 1, kImageWidth = 2, kImageHeightLabel = 3, kImageHeight = 4,
  kImageSizeLabel = 5, kImageSize = 6, kImagePixels = 7,
  kGroupFrame = 40,  // the frame drawn around a group
  kJpegGroup = 100, kBitmapGroup = 200,
};
enum : UINT {
  IDC_COPY_FORMAT_LABEL = 20400, IDC_COPY_FORMAT = 20401, IDC_COPY_USE_SELECTED = 20402, IDC_COPY_SHOW_DIALOG = 20403,
  IDC_SAVE_FORMAT_LABEL = 20404, IDC_SAVE_FORMAT = 20405,
};
constexpr UINT kSaveBase = 20100, kCopyBase = 20150;

const TWUtility::SComboItem kUnits[] = {{"Millimeters", 0}, {"Inches", 1}, {"Points", 2}};
const TWUtility::SComboItem kFormats[] = {{"Metafile (.wmf)", 0}, {"JPG (.jpg)", 1}, {"Bitmap (.bmp)", 2}};
const TWUtility::SComboItem kSizeModes[] = {{"Plot display size", 0}, {"Values entered below", 1}};
const TWUtility::SComboItem kOrientations[] = {{"Driver default", 0}, {"Landscape", 1}, {"Portrait", 2}};

int LabelWidth(CBuildDlg& b) { return b.FindExtent("Size determined by:") + 8; }

// A label with its control to the right (gap 4), the pair below `above`.
void LabelRow(CBuildDlg& b, UINT label, const char* text, int labelWidth, UINT control, UINT above, int gap) {
  b.SetControl(label, WC_STATIC, kLabel, text, labelWidth, 12);
  if (above) b.PosBelowCombo(label, above, gap, CBuildDlg::kAlignLeft);
  b.PosRight(control, label, 4, CBuildDlg::kAlignTop);
}

void Log(const char* text) { OutputDebugString(text); }

}  // namespace

void ReportPageKind(CPropertyPage* page, int kind) {
  if (auto* sink = dynamic_cast<CXYPlotSetupPageSink*>(page ? page->GetSheet() : nullptr)) sink->SetCurrentPageKind(kind);
}

// ---------------------------------------------------------------------------
// The base of the output pages.

CXYPlotOutputPropertyPage::CXYPlotOutputPropertyPage(CBuildDlg& builder, CXYPlotSetupData* settings)
    : CDynPropertyPage(builder), m_pSettings(settings), m_pOptions(&settings->m_OutputOptions) {}

BOOL CXYPlotOutputPropertyPage::OnSetActive() {
  const BOOL result = CDynPropertyPage::OnSetActive();
  ReportPageKind(this, GetPageKind());
  return result;
}

BOOL CXYPlotOutputPropertyPage::OnKillActive() {
  if (ValidatePage() == 0) return CDynPropertyPage::OnKillActive();
  if (m_nInvalidControl) {
    const UINT invalid = m_nInvalidControl;
    MessageBox("Please enter a number.", "", MB_OK);
    if (CWnd* edit = GetDlgItem(static_cast<int>(invalid))) edit->SetFocus();
    m_nInvalidControl = 0;
  }
  return FALSE;
}

int CXYPlotOutputPropertyPage::ReadNumberField(UINT id, double& value) {
  CString text;
  GetDlgItemText(static_cast<int>(id), text);
  if (!IsNumberText(static_cast<const char*>(text), false)) {
    m_nInvalidControl = id;
    return 1;
  }
  value = std::atof(text);
  return 0;
}

int CXYPlotOutputPropertyPage::ReadUnsignedField(UINT id, int32_t& value) {
  BOOL translated = FALSE;
  const UINT read = GetDlgItemInt(static_cast<int>(id), &translated, FALSE);
  if (!translated) {
    m_nInvalidControl = id;
    return 1;
  }
  value = static_cast<int32_t>(read);
  return 0;
}

void CXYPlotOutputPropertyPage::ShowNumberField(UINT id, double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%0.2lf", value);
  SetDlgItemText(static_cast<int>(id), text);
}

void CXYPlotOutputPropertyPage::ShowUnsignedField(UINT id, int32_t value) {
  SetDlgItemInt(static_cast<int>(id), static_cast<UINT>(value), FALSE);
}

void CXYPlotOutputPropertyPage::AttachGroup(SComboControlledGroup& group, const TWUtility::SComboItem* items,
                                            int count) {
  group.m_pCombo = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(group.m_nID)));
  TWUtility::FillCombo(group.m_pCombo, items, count, *group.m_pOption);
}

bool CXYPlotOutputPropertyPage::ReadGroup(SComboControlledGroup& group) {
  if (!group.m_pCombo) return false;
  const int selection = group.m_pCombo->GetCurSel();
  if (selection < 0) return false;
  *group.m_pOption = static_cast<int32_t>(group.m_pCombo->GetItemData(selection));
  return true;
}

void CXYPlotOutputPropertyPage::EnableSizeGroup(const SComboControlledGroup& group, bool enable) {
  const bool on = enable && *group.m_pOption == 1;
  for (WORD id : group.m_nControlled)
    if (id)
      if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on);
}

void CXYPlotOutputPropertyPage::EnableControls(std::initializer_list<UINT> ids, bool enable) {
  for (UINT id : ids)
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(enable);
}

void CXYPlotOutputPropertyPage::ChangeUnits(SComboControlledGroup& units, UINT widthId, UINT heightId, double& width,
                                            double& height) {
  ReadNumberField(widthId, width);
  ReadNumberField(heightId, height);
  m_nInvalidControl = 0;  // a field that held no number keeps its value
  const int old = *units.m_pOption;
  ReadGroup(units);
  width = ConvertOutputUnits(width, old, *units.m_pOption);
  height = ConvertOutputUnits(height, old, *units.m_pOption);
  ShowNumberField(widthId, width);
  ShowNumberField(heightId, height);
}

// ---------------------------------------------------------------------------
// Print options.

CXYPlotPrintOptionsPropertyPage::CXYPlotPrintOptionsPropertyPage(CBuildDlg& builder, CXYPlotSetupData* settings)
    : CXYPlotOutputPropertyPage(builder, settings),
      m_orientation(IDC_PRINT_ORIENTATION, &m_pOptions->m_PrintOptionsView.m_Orientation),
      m_units(IDC_PRINT_UNITS, &m_pOptions->m_PrintOptionsView.m_OutputUnits),
      m_sizeMode(IDC_PRINT_SIZE, &m_pOptions->m_PrintSizeFrom) {
  const WORD controlled[] = {IDC_PRINT_UNITS_LABEL, IDC_PRINT_UNITS,        IDC_PRINT_WIDTH_LABEL,
                             IDC_PRINT_WIDTH,       IDC_PRINT_HEIGHT_LABEL, IDC_PRINT_HEIGHT};
  std::copy(std::begin(controlled), std::end(controlled), m_sizeMode.m_nControlled);
}

void CXYPlotPrintOptionsPropertyPage::BuildTemplate(CBuildDlg& b) {
  b.SetDlg(kPageStyle, "Print Options");
  const int label = LabelWidth(b);
  b.SetControl(IDC_PRINT_ORIENTATION_LABEL, WC_STATIC, kLabel, "Orientation:", label, 12);
  b.SetX(8, IDC_PRINT_ORIENTATION_LABEL);
  b.SetY(8, IDC_PRINT_ORIENTATION_LABEL);
  b.SetComboBox(IDC_PRINT_ORIENTATION, kList, b.FindExtent("Driver default") + 20, 40);
  b.PosRight(IDC_PRINT_ORIENTATION, IDC_PRINT_ORIENTATION_LABEL, 4, CBuildDlg::kAlignTop);
  b.SetControl(IDC_PRINT_FULL_PAGE, WC_BUTTON, kCheck, "Full page", b.FindExtent("Full page") + 20, 10);
  b.PosBelowCombo(IDC_PRINT_FULL_PAGE, IDC_PRINT_ORIENTATION_LABEL, 6, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_PRINT_WHITE, WC_BUTTON, kCheck, "Print with white background",
               b.FindExtent("Print with white background") + 20, 10);
  b.PosBelow(IDC_PRINT_WHITE, IDC_PRINT_FULL_PAGE, 6, CBuildDlg::kAlignLeft);
  b.SetComboBox(IDC_PRINT_SIZE, kList, b.FindExtent("Values entered below") + 20, 32);
  LabelRow(b, IDC_PRINT_SIZE_LABEL, "Size determined by:", label, IDC_PRINT_SIZE, IDC_PRINT_WHITE, 6);
  const int edit = b.FindExtent("0000.00") + 8;
  b.SetControl(IDC_PRINT_WIDTH, WC_EDIT, kTextEdit, "", edit, 12);
  LabelRow(b, IDC_PRINT_WIDTH_LABEL, "Width:", label, IDC_PRINT_WIDTH, IDC_PRINT_SIZE_LABEL, 6);
  b.SetControl(IDC_PRINT_HEIGHT, WC_EDIT, kTextEdit, "", edit, 12);
  LabelRow(b, IDC_PRINT_HEIGHT_LABEL, "Height:", label, IDC_PRINT_HEIGHT, IDC_PRINT_WIDTH_LABEL, 6);
  b.SetComboBox(IDC_PRINT_UNITS, kList, b.FindExtent("Millimeters") + 20, 40);
  LabelRow(b, IDC_PRINT_UNITS_LABEL, "Units:", label, IDC_PRINT_UNITS, IDC_PRINT_HEIGHT_LABEL, 6);
  b.SetMargins(8, 6);
}

BOOL CXYPlotPrintOptionsPropertyPage::OnInitDialog() {
  CXYPlotOutputPropertyPage::OnInitDialog();
  Log("CXYPlotPrintOptionsPropertyPage::OnInitDialog()");
  SetWindowContextHelpId(4100);
  SetHelpID(4100);
  CPrintOptions& print = m_pOptions->m_PrintOptionsView;
  AttachGroup(m_sizeMode, kSizeModes, 2);
  AttachGroup(m_units, kUnits, 3);
  AttachGroup(m_orientation, kOrientations, 3);
  ShowNumberField(IDC_PRINT_WIDTH, print.m_OutputWidth);
  ShowNumberField(IDC_PRINT_HEIGHT, print.m_OutputHeight);
  CheckDlgButton(IDC_PRINT_FULL_PAGE, print.m_PrintFullPage ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_PRINT_WHITE, print.m_PrintBlackAndWhite ? BST_CHECKED : BST_UNCHECKED);
  ApplyFullPage();
  m_bInitialized = true;
  return TRUE;
}

void CXYPlotPrintOptionsPropertyPage::ApplyFullPage() {
  CPrintOptions& print = m_pOptions->m_PrintOptionsView;
  print.m_PrintFullPage = IsDlgButtonChecked(IDC_PRINT_FULL_PAGE) == BST_CHECKED;
  if (print.m_PrintFullPage) {
    EnableControls({IDC_PRINT_SIZE, IDC_PRINT_SIZE_LABEL, IDC_PRINT_UNITS_LABEL, IDC_PRINT_UNITS,
                    IDC_PRINT_WIDTH_LABEL, IDC_PRINT_WIDTH, IDC_PRINT_HEIGHT_LABEL, IDC_PRINT_HEIGHT},
                   false);
    return;
  }
  EnableControls({IDC_PRINT_SIZE, IDC_PRINT_SIZE_LABEL}, true);
  EnableSizeGroup(m_sizeMode);
}

BOOL CXYPlotPrintOptionsPropertyPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  CPrintOptions& print = m_pOptions->m_PrintOptionsView;
  if (code == CBN_SELCHANGE && id == IDC_PRINT_ORIENTATION) {
    ReadGroup(m_orientation);
    return TRUE;
  }
  if (code == CBN_SELCHANGE && id == IDC_PRINT_UNITS) {
    ChangeUnits(m_units, IDC_PRINT_WIDTH, IDC_PRINT_HEIGHT, print.m_OutputWidth, print.m_OutputHeight);
    return TRUE;
  }
  if (code == CBN_SELCHANGE && id == IDC_PRINT_SIZE) {
    ReadGroup(m_sizeMode);
    EnableSizeGroup(m_sizeMode);
    return TRUE;
  }
  if (code == BN_CLICKED && id == IDC_PRINT_FULL_PAGE) {
    ApplyFullPage();
    return TRUE;
  }
  return CXYPlotOutputPropertyPage::OnCommand(wParam, lParam);
}

int CXYPlotPrintOptionsPropertyPage::ValidatePage() {
  if (!m_bInitialized || !m_hWnd) return 0;
  CPrintOptions& print = m_pOptions->m_PrintOptionsView;
  // Both are read; the width, read last, is the one named when both fail.
  double height = print.m_OutputHeight, width = print.m_OutputWidth;
  const int badHeight = ReadNumberField(IDC_PRINT_HEIGHT, height);
  const UINT heightInvalid = m_nInvalidControl;
  m_nInvalidControl = 0;
  const int badWidth = ReadNumberField(IDC_PRINT_WIDTH, width);
  if (!badWidth) m_nInvalidControl = heightInvalid;
  if (!badHeight) print.m_OutputHeight = height;
  if (!badWidth) print.m_OutputWidth = width;
  print.m_PrintBlackAndWhite = IsDlgButtonChecked(IDC_PRINT_WHITE) == BST_CHECKED;
  return badHeight || badWidth ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Save and copy options.

CXYPlotImageOptionsPropertyPage::CXYPlotImageOptionsPropertyPage(CBuildDlg& builder, CXYPlotSetupData* settings,
                                                                 COutputOptionsView* view, UINT base)
    : CXYPlotOutputPropertyPage(builder, settings),
      m_pView(view),
      m_nBase(base),
      m_metafileSize(base + kMetaSize, &view->m_MetafileSizeFrom),
      m_units(base + kMetaUnits, &view->m_MetafileView.m_OutputUnits),
      m_jpegSize(base + kJpegGroup + kImageSize, &view->m_JpegSizeFrom),
      m_bitmapSize(base + kBitmapGroup + kImageSize, &view->m_BitmapSizeFrom),
      m_format(base == kSaveBase ? IDC_SAVE_FORMAT : IDC_COPY_FORMAT,
               base == kSaveBase ? &settings->m_OutputOptions.m_SaveToFileDefault
                                 : &settings->m_OutputOptions.m_CopyToClipboardDefault) {
  const UINT meta[] = {kMetaUnitsLabel, kMetaUnits, kMetaWidthLabel, kMetaWidth, kMetaHeightLabel, kMetaHeight};
  for (int i = 0; i < 6; ++i) m_metafileSize.m_nControlled[i] = static_cast<WORD>(base + meta[i]);
  const UINT image[] = {kImageWidthLabel, kImageWidth, kImageHeightLabel, kImageHeight, kImagePixels};
  for (int i = 0; i < 5; ++i) {
    m_jpegSize.m_nControlled[i] = static_cast<WORD>(base + kJpegGroup + image[i]);
    m_bitmapSize.m_nControlled[i] = static_cast<WORD>(base + kBitmapGroup + image[i]);
  }
}

void CXYPlotImageOptionsPropertyPage::BuildGroups(CBuildDlg& b, UINT base, UINT below, const char* const titles[3]) {
  const int label = LabelWidth(b);
  const int list = b.FindExtent("Values entered below") + 20;
  const int decimal = b.FindExtent("0000.00") + 8;
  const int pixels = b.FindExtent("00000") + 8;
  // Metafile group: title, size list, units, width, height.
  const UINT m = base;
  b.SetControl(m + kMetaTitle, WC_STATIC, kLabel, titles[0], label + 4 + list, 12);
  b.PosBelowCombo(m + kMetaTitle, below, 14, CBuildDlg::kAlignKeep);
  b.SetX(12, m + kMetaTitle);
  b.SetComboBox(m + kMetaSize, kList, list, 32);
  LabelRow(b, m + kMetaSizeLabel, "Size determined by:", label, m + kMetaSize, m + kMetaTitle, 3);
  b.SetComboBox(m + kMetaUnits, kList, b.FindExtent("Millimeters") + 20, 40);
  LabelRow(b, m + kMetaUnitsLabel, "Units:", label, m + kMetaUnits, m + kMetaSizeLabel, 3);
  b.SetControl(m + kMetaWidth, WC_EDIT, kTextEdit, "", decimal, 12);
  LabelRow(b, m + kMetaWidthLabel, "Width:", label, m + kMetaWidth, m + kMetaUnitsLabel, 3);
  b.SetControl(m + kMetaHeight, WC_EDIT, kTextEdit, "", decimal, 12);
  LabelRow(b, m + kMetaHeightLabel, "Height:", label, m + kMetaHeight, m + kMetaWidthLabel, 3);
  b.DrawBox(m + kGroupFrame, m + kMetaTitle, m + kMetaHeight, 4, 4, 8);
  // JPEG and bitmap groups: title, size list, "Units are pixels", width, height.
  for (int g = 1; g <= 2; ++g) {
    const UINT i = base + (g == 1 ? kJpegGroup : kBitmapGroup);
    b.SetControl(i + kImageTitle, WC_STATIC, kLabel, titles[g], label + 4 + list, 12);
    if (g == 1) {
      b.PosRight(i + kImageTitle, m + kMetaTitle, 20, CBuildDlg::kAlignTop);
    } else {
      b.PosBelow(i + kImageTitle, m + kGroupFrame, 14, CBuildDlg::kAlignKeep);
      b.SetX(12, i + kImageTitle);
    }
    b.SetComboBox(i + kImageSize, kList, list, 32);
    LabelRow(b, i + kImageSizeLabel, "Size determined by:", label, i + kImageSize, i + kImageTitle, 3);
    b.SetControl(i + kImagePixels, WC_STATIC, kLabel, "Units are pixels", b.FindExtent("Units are pixels") + 8, 12);
    b.PosBelowCombo(i + kImagePixels, i + kImageSizeLabel, 3, CBuildDlg::kAlignLeft);
    b.SetControl(i + kImageWidth, WC_EDIT, kNumberEdit, "", pixels, 12);
    LabelRow(b, i + kImageWidthLabel, "Width:", label, i + kImageWidth, i + kImagePixels, 3);
    b.SetControl(i + kImageHeight, WC_EDIT, kNumberEdit, "", pixels, 12);
    LabelRow(b, i + kImageHeightLabel, "Height:", label, i + kImageHeight, i + kImageWidthLabel, 3);
    b.DrawBox(i + kGroupFrame, i + kImageTitle, i + kImageHeight, 4, 4, 8);
  }
  b.SetMargins(8, 6);
}

BOOL CXYPlotImageOptionsPropertyPage::OnInitDialog() {
  CXYPlotOutputPropertyPage::OnInitDialog();
  AttachGroup(m_format, kFormats, 3);
  AttachGroup(m_metafileSize, kSizeModes, 2);
  EnableSizeGroup(m_metafileSize);
  AttachGroup(m_jpegSize, kSizeModes, 2);
  EnableSizeGroup(m_jpegSize);
  AttachGroup(m_bitmapSize, kSizeModes, 2);
  EnableSizeGroup(m_bitmapSize);
  AttachGroup(m_units, kUnits, 3);
  ShowNumberField(m_nBase + kMetaWidth, m_pView->m_MetafileView.m_OutputWidth);
  ShowNumberField(m_nBase + kMetaHeight, m_pView->m_MetafileView.m_OutputHeight);
  ShowUnsignedField(m_nBase + kJpegGroup + kImageWidth, m_pView->m_JpegView.m_OutputWidth);
  ShowUnsignedField(m_nBase + kJpegGroup + kImageHeight, m_pView->m_JpegView.m_OutputHeight);
  ShowUnsignedField(m_nBase + kBitmapGroup + kImageWidth, m_pView->m_BitmapView.m_OutputWidth);
  ShowUnsignedField(m_nBase + kBitmapGroup + kImageHeight, m_pView->m_BitmapView.m_OutputHeight);
  return TRUE;
}

void CXYPlotImageOptionsPropertyPage::EnableFormatGroup(int format, bool enable) {
  const UINT base = m_nBase + (format == 0 ? 0u : format == 1 ? UINT{kJpegGroup} : UINT{kBitmapGroup});
  SComboControlledGroup& size = format == 0 ? m_metafileSize : format == 1 ? m_jpegSize : m_bitmapSize;
  const UINT sizeLabel = base + (format == 0 ? kMetaSizeLabel : kImageSizeLabel);
  EnableControls({base, sizeLabel, size.m_nID}, enable);
  EnableSizeGroup(size, enable);
}

BOOL CXYPlotImageOptionsPropertyPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) != CBN_SELCHANGE) return CXYPlotOutputPropertyPage::OnCommand(wParam, lParam);
  if (id == m_format.m_nID) {
    OnFormatChanged();
    return TRUE;
  }
  if (id == m_units.m_nID) {
    CMetafileOptions& meta = m_pView->m_MetafileView;
    ChangeUnits(m_units, m_nBase + kMetaWidth, m_nBase + kMetaHeight, meta.m_OutputWidth, meta.m_OutputHeight);
    return TRUE;
  }
  for (SComboControlledGroup* size : {&m_metafileSize, &m_jpegSize, &m_bitmapSize})
    if (id == size->m_nID) {
      ReadGroup(*size);
      EnableSizeGroup(*size);
      return TRUE;
    }
  return CXYPlotOutputPropertyPage::OnCommand(wParam, lParam);
}

int CXYPlotImageOptionsPropertyPage::ValidatePage() {
  if (!m_bInitialized || !m_hWnd) return 0;
  m_nInvalidControl = 0;
  COutputOptionsView& v = *m_pView;
  int32_t jw = v.m_JpegView.m_OutputWidth, jh = v.m_JpegView.m_OutputHeight;
  int32_t bw = v.m_BitmapView.m_OutputWidth, bh = v.m_BitmapView.m_OutputHeight;
  double mw = v.m_MetafileView.m_OutputWidth, mh = v.m_MetafileView.m_OutputHeight;
  if (ReadUnsignedField(m_nBase + kJpegGroup + kImageWidth, jw) ||
      ReadUnsignedField(m_nBase + kJpegGroup + kImageHeight, jh) ||
      ReadUnsignedField(m_nBase + kBitmapGroup + kImageWidth, bw) ||
      ReadUnsignedField(m_nBase + kBitmapGroup + kImageHeight, bh) || ReadNumberField(m_nBase + kMetaWidth, mw) ||
      ReadNumberField(m_nBase + kMetaHeight, mh))
    return 1;
  v.m_JpegView.m_OutputWidth = jw;
  v.m_JpegView.m_OutputHeight = jh;
  v.m_BitmapView.m_OutputWidth = bw;
  v.m_BitmapView.m_OutputHeight = bh;
  v.m_MetafileView.m_OutputWidth = mw;
  v.m_MetafileView.m_OutputHeight = mh;
  return 0;
}

CXYPlotFileOptionsPropertyPage::CXYPlotFileOptionsPropertyPage(CBuildDlg& builder, CXYPlotSetupData* settings)
    : CXYPlotImageOptionsPropertyPage(builder, settings, &settings->m_OutputOptions.m_FileOptionsView, kSaveBase) {}

void CXYPlotFileOptionsPropertyPage::BuildTemplate(CBuildDlg& b) {
  b.SetDlg(kPageStyle, "Save Options");
  b.SetControl(IDC_SAVE_FORMAT_LABEL, WC_STATIC, kLabel, "Default format for save",
               b.FindExtent("Default format for save") + 8, 12);
  b.SetX(8, IDC_SAVE_FORMAT_LABEL);
  b.SetY(8, IDC_SAVE_FORMAT_LABEL);
  b.SetComboBox(IDC_SAVE_FORMAT, kList, b.FindExtent("Metafile (.wmf)") + 20, 48);
  b.PosRight(IDC_SAVE_FORMAT, IDC_SAVE_FORMAT_LABEL, 4, CBuildDlg::kAlignTop);
  static const char* const titles[] = {"Save as .wmf file options", "Save as .jpg file options",
                                       "Save as .bmp file options"};
  BuildGroups(b, kSaveBase, IDC_SAVE_FORMAT, titles);
}

BOOL CXYPlotFileOptionsPropertyPage::OnInitDialog() {
  Log("CXYPlotFileOptionsPropertyPage::OnInitDialog()\n");
  SetWindowContextHelpId(4102);
  SetHelpID(4102);
  CXYPlotImageOptionsPropertyPage::OnInitDialog();
  m_bInitialized = true;
  return TRUE;
}

void CXYPlotFileOptionsPropertyPage::OnFormatChanged() {
  char line[160];
  const int before = m_pOptions->m_SaveToFileDefault;
  std::snprintf(line, sizeof line, "CXYPlotFileOptionsPropertyPage::OnSelchangeCombo_FileFormat() - OLD option = %d == %d\n",
                before, before);
  Log(line);
  ReadGroup(m_format);
  const int after = m_pOptions->m_SaveToFileDefault;
  std::snprintf(line, sizeof line, "CXYPlotFileOptionsPropertyPage::OnSelchangeCombo_FileFormat() - NEW option = %d == %d\n",
                after, after);
  Log(line);
}

CXYPlotClipboardOptionsPropertyPage::CXYPlotClipboardOptionsPropertyPage(CBuildDlg& builder,
                                                                         CXYPlotSetupData* settings)
    : CXYPlotImageOptionsPropertyPage(builder, settings, &settings->m_OutputOptions.m_ClipOptionsView, kCopyBase) {}

void CXYPlotClipboardOptionsPropertyPage::BuildTemplate(CBuildDlg& b) {
  b.SetDlg(kPageStyle, "Copy Options");
  const char* use = "Use format selected below when copying plot to clipboard";
  const char* show = "Show dialog to select format when copying plot to clipboard";
  b.SetControl(IDC_COPY_USE_SELECTED, WC_BUTTON, kFirstRadio, use, b.FindExtent(use) + 12, 10);
  b.SetX(8, IDC_COPY_USE_SELECTED);
  b.SetY(8, IDC_COPY_USE_SELECTED);
  b.SetControl(IDC_COPY_SHOW_DIALOG, WC_BUTTON, kRadio, show, b.FindExtent(show) + 12, 10);
  b.PosBelow(IDC_COPY_SHOW_DIALOG, IDC_COPY_USE_SELECTED, 3, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_COPY_FORMAT_LABEL, WC_STATIC, kLabel, "Format for copy", b.FindExtent("Format for copy") + 8, 12);
  b.PosBelow(IDC_COPY_FORMAT_LABEL, IDC_COPY_SHOW_DIALOG, 6, CBuildDlg::kAlignLeft);
  b.SetComboBox(IDC_COPY_FORMAT, kList, b.FindExtent("Metafile (.wmf)") + 20, 48);
  b.PosRight(IDC_COPY_FORMAT, IDC_COPY_FORMAT_LABEL, 4, CBuildDlg::kAlignTop);
  static const char* const titles[] = {"Copy metafile to clipboard options", "Copy JPG to clipboard options",
                                       "Copy bitmap to clipboard options"};
  BuildGroups(b, kCopyBase, IDC_COPY_FORMAT, titles);
}

BOOL CXYPlotClipboardOptionsPropertyPage::OnInitDialog() {
  Log("CXYPlotClipboardOptionsPropertyPage::OnInitDialog()\n");
  SetWindowContextHelpId(4101);
  SetHelpID(4101);
  CXYPlotImageOptionsPropertyPage::OnInitDialog();
  const bool show = m_pOptions->m_DisplaySelectClipboardFormatDialog != 0;
  CheckRadioButton(IDC_COPY_USE_SELECTED, IDC_COPY_SHOW_DIALOG, show ? IDC_COPY_SHOW_DIALOG : IDC_COPY_USE_SELECTED);
  ApplyFormatChoice();
  m_bInitialized = true;
  return TRUE;
}

void CXYPlotClipboardOptionsPropertyPage::ApplyFormatChoice() {
  const bool show = IsDlgButtonChecked(IDC_COPY_SHOW_DIALOG) == BST_CHECKED;
  m_pOptions->m_DisplaySelectClipboardFormatDialog = show ? 1 : 0;
  EnableControls({IDC_COPY_FORMAT_LABEL, IDC_COPY_FORMAT}, !show);
  if (show) {
    for (int format = 0; format < 3; ++format) EnableFormatGroup(format, true);
    return;
  }
  ReadGroup(m_format);
  for (int format = 0; format < 3; ++format) EnableFormatGroup(format, format == m_pOptions->m_CopyToClipboardDefault);
}

BOOL CXYPlotClipboardOptionsPropertyPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && (id == IDC_COPY_USE_SELECTED || id == IDC_COPY_SHOW_DIALOG)) {
    Log(id == IDC_COPY_USE_SELECTED ? "void CXYPlotClipboardOptionsPropertyPage::OnButtonClick_UseSelectedFormat()\n"
                                    : "void CXYPlotClipboardOptionsPropertyPage::OnButtonClick_ShowDialog()\n");
    CheckRadioButton(IDC_COPY_USE_SELECTED, IDC_COPY_SHOW_DIALOG, static_cast<int>(id));
    ApplyFormatChoice();
    return TRUE;
  }
  return CXYPlotImageOptionsPropertyPage::OnCommand(wParam, lParam);
}

}  // namespace CV2004
