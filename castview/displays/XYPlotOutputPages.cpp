#include "castview/displays/XYPlotOutputPages.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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
  if (auto* sink = dynamic_cast<CXYPlotPageKindListener*>(page ? page->GetSheet() : nullptr)) sink->SetCurrentPageKind(kind);
}

// ---------------------------------------------------------------------------
// Save and copy options.

CXYPlotImageOptionsPropertyPage::CXYPlotImageOptionsPropertyPage(CBuildDlg& builder, CXYPlotSetupData* settings,
                                                                 COutputOptionsView* view, UINT base)
    : CXYPlotOutputPropertyPage(*builder.GetTemplate(), settings), m_pView(view), m_nBase(base) {
  std::vector<UINT> meta, jpeg, bitmap;
  for (UINT offset : {kMetaUnitsLabel, kMetaUnits, kMetaWidthLabel, kMetaWidth, kMetaHeightLabel, kMetaHeight})
    meta.push_back(base + offset);
  for (UINT offset : {kImageWidthLabel, kImageWidth, kImageHeightLabel, kImageHeight, kImagePixels}) {
    jpeg.push_back(base + kJpegGroup + offset);
    bitmap.push_back(base + kBitmapGroup + offset);
  }
  m_metafileSize = {base + kMetaSize, &view->m_MetafileSizeFrom, kSizeModes, 2, meta};
  m_units = {base + kMetaUnits, &view->m_MetafileView.m_OutputUnits, kUnits, 3, {}};
  m_jpegSize = {base + kJpegGroup + kImageSize, &view->m_JpegSizeFrom, kSizeModes, 2, jpeg};
  m_bitmapSize = {base + kBitmapGroup + kImageSize, &view->m_BitmapSizeFrom, kSizeModes, 2, bitmap};
  m_format = {base == kSaveBase ? UINT{IDC_SAVE_FORMAT} : UINT{IDC_COPY_FORMAT},
              base == kSaveBase ? &settings->m_OutputOptions.m_SaveToFileDefault
                                : &settings->m_OutputOptions.m_CopyToClipboardDefault,
              kFileFormats, 3, {}};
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
  FillComboGroup(m_format);
  for (const SComboGroup* size : {&m_metafileSize, &m_jpegSize, &m_bitmapSize}) {
    FillComboGroup(*size);
    ApplySizeMode(*size);
  }
  FillComboGroup(m_units);
  ShowNumberField(m_nBase + kMetaWidth, m_pView->m_MetafileView.m_OutputWidth);
  ShowNumberField(m_nBase + kMetaHeight, m_pView->m_MetafileView.m_OutputHeight);
  ShowIntegerField(m_nBase + kJpegGroup + kImageWidth, m_pView->m_JpegView.m_OutputWidth);
  ShowIntegerField(m_nBase + kJpegGroup + kImageHeight, m_pView->m_JpegView.m_OutputHeight);
  ShowIntegerField(m_nBase + kBitmapGroup + kImageWidth, m_pView->m_BitmapView.m_OutputWidth);
  ShowIntegerField(m_nBase + kBitmapGroup + kImageHeight, m_pView->m_BitmapView.m_OutputHeight);
  return TRUE;
}

void CXYPlotImageOptionsPropertyPage::EnableSizeGroup(const SComboGroup& group, bool enable) {
  if (enable) {
    ApplySizeMode(group);
    return;
  }
  for (UINT id : group.controlled)
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(FALSE);
}

void CXYPlotImageOptionsPropertyPage::EnableControls(std::initializer_list<UINT> ids, bool enable) {
  for (UINT id : ids)
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(enable);
}

void CXYPlotImageOptionsPropertyPage::EnableFormatGroup(int format, bool enable) {
  const UINT base = m_nBase + (format == 0 ? 0u : format == 1 ? UINT{kJpegGroup} : UINT{kBitmapGroup});
  const SComboGroup& size = format == 0 ? m_metafileSize : format == 1 ? m_jpegSize : m_bitmapSize;
  const UINT sizeLabel = base + (format == 0 ? kMetaSizeLabel : kImageSizeLabel);
  EnableControls({base, sizeLabel, size.id}, enable);
  EnableSizeGroup(size, enable);
}

BOOL CXYPlotImageOptionsPropertyPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) != CBN_SELCHANGE) return CXYPlotOutputPropertyPage::OnCommand(wParam, lParam);
  if (id == m_format.id) {
    OnFormatChanged();
    return TRUE;
  }
  if (id == m_units.id) {
    CMetafileOptions& meta = m_pView->m_MetafileView;
    ChangeUnits(m_units, m_nBase + kMetaWidth, &meta.m_OutputWidth, m_nBase + kMetaHeight, &meta.m_OutputHeight);
    return TRUE;
  }
  for (const SComboGroup* size : {&m_metafileSize, &m_jpegSize, &m_bitmapSize})
    if (id == size->id) {
      ReadCombo(*size);
      ApplySizeMode(*size);
      return TRUE;
    }
  return CXYPlotOutputPropertyPage::OnCommand(wParam, lParam);
}

int CXYPlotImageOptionsPropertyPage::ValidatePage() {
  if (!m_bInitialized || !m_hWnd) return 0;
  m_nInvalidId = 0;
  COutputOptionsView& v = *m_pView;
  int32_t jw = v.m_JpegView.m_OutputWidth, jh = v.m_JpegView.m_OutputHeight;
  int32_t bw = v.m_BitmapView.m_OutputWidth, bh = v.m_BitmapView.m_OutputHeight;
  double mw = v.m_MetafileView.m_OutputWidth, mh = v.m_MetafileView.m_OutputHeight;
  if (ReadIntegerField(m_nBase + kJpegGroup + kImageWidth, &jw) ||
      ReadIntegerField(m_nBase + kJpegGroup + kImageHeight, &jh) ||
      ReadIntegerField(m_nBase + kBitmapGroup + kImageWidth, &bw) ||
      ReadIntegerField(m_nBase + kBitmapGroup + kImageHeight, &bh) || ReadNumberField(m_nBase + kMetaWidth, &mw) ||
      ReadNumberField(m_nBase + kMetaHeight, &mh))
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
  ReadCombo(m_format);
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
  ReadCombo(m_format);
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
