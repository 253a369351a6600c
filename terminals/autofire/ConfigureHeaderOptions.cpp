/*
 * Shows the upload and header settings as radio groups and a number field, and reads them back. A
 * choice is stored as the button's offset from the first ID of its group, so the texts, the IDs
 * and the stored values share one order. The template holds the controls of every kind and
 * OnPageCreated hides what a kind lacks; hidden radio groups are still loaded and saved.
 * SaveToSettings checks the block size before it stores anything, so a refused page leaves the
 * settings unchanged.
 */
#include "terminals/autofire/ConfigureHeaderOptions.h"

#include "platform/os/NumberFormat.h"
#include "platform/utility/EditHelpers.h"
#include "terminals/autofire/Algorithm.h"
#include "terminals/autofire/HeaderForm.h"

namespace ptaf {

namespace {

// The position is the stored value: "By cast number range" is saved as 2. Reordering the texts
// would change the meaning of saved setups.
constexpr const char* kUploadChoices[] = {"All data separated by cast", "Single cast ", "By cast number range",
                                          "All data as a single file", "By scan number range"};
constexpr const char* kHeaderChoices[] = {"Prompt for header information", "Include default header information",
                                          "Do not include header information"};
constexpr int kUploadCount = 5;
constexpr int kHeaderCount = 3;

// Gives the buttons consecutive IDs from `first`, as CheckedIn and CheckIn expect, and puts them
// 12 units apart: y = 20 gives 20, 32, 44 and so on. WS_GROUP on the first alone makes the set one
// radio group.
void AddRadios(DLGTEMPLATE& t, UINT first, const char* const* texts, int count, short y) {
  for (int i = 0; i < count; ++i)
    tw::mfc::AddDialogItem(t, "Button", static_cast<int>(first) + i,
                           BS_AUTORADIOBUTTON | WS_TABSTOP | (i == 0 ? WS_GROUP : 0), texts[i], 16,
                           static_cast<short>(y + 12 * i), 290, 10);
}

}  // namespace

CConfigureHeaderOptions::CConfigureHeaderOptions(int type, CSettings* settings)
    : CConfigurationPage(type, settings, IDS_TAB_HEADER_OPTIONS) {}

void CConfigureHeaderOptions::BuildTemplate(DLGTEMPLATE& t) {
  tw::mfc::AddDialogItem(t, "Button", IDC_UPLOAD_GROUP, BS_GROUPBOX, "Upload options for CTD data upload (.hex) file", 7,
                         7, 308, 76);
  AddRadios(t, IDC_UPLOAD_FIRST, kUploadChoices, kUploadCount, 20);
  tw::mfc::AddDialogItem(t, "Button", IDC_CTD_HEADER_GROUP, BS_GROUPBOX, "Header options for CTD data upload (.hex) file",
                         7, 88, 308, 52);
  AddRadios(t, IDC_CTD_HEADER_FIRST, kHeaderChoices, kHeaderCount, 101);
  tw::mfc::AddDialogItem(t, "Button", IDC_FM_HEADER_GROUP, BS_GROUPBOX, "Header options for AFM data upload (.afm) file",
                         7, 145, 308, 52);
  AddRadios(t, IDC_FM_HEADER_FIRST, kHeaderChoices, kHeaderCount, 158);
  tw::mfc::AddDialogItem(t, "Button", IDC_BLOCK_GROUP, BS_GROUPBOX, "Scans per block for CTD upload", 7, 202, 150, 32);
  // WS_GROUP here ends the radio group of the AFM header options, which would otherwise run on
  // into the controls that follow.
  tw::mfc::AddDialogItem(t, "Edit", IDC_BLOCK_SIZE, ES_AUTOHSCROLL | ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_GROUP, "",
                         16, 215, 70, 12);
  tw::mfc::AddDialogItem(t, "Button", IDC_FORMAT_GROUP, BS_GROUPBOX, "Upload format", 165, 202, 150, 32);
  tw::mfc::AddDialogItem(t, "Button", IDC_BINARY, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, "Binary", 174, 216, 50, 10);
  tw::mfc::AddDialogItem(t, "Button", IDC_TEXT, BS_AUTORADIOBUTTON, "Text", 232, 216, 50, 10);
  tw::mfc::AddDialogItem(t, "Button", IDC_HEADER_FORM, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP,
                         "Configure Header Form...", 7, 242, 110, 14);
}

void CConfigureHeaderOptions::OnPageCreated() {
  const auto hideGroup = [this](UINT group, UINT first, int count) {
    Show(group, false);
    for (int i = 0; i < count; ++i) Show(first + static_cast<UINT>(i), false);
  };
  const auto hideFormat = [&] {
    Show(IDC_FORMAT_GROUP, false);
    Show(IDC_BINARY, false);
    Show(IDC_TEXT, false);
  };
  const auto hideBlock = [&] {
    Show(IDC_BLOCK_GROUP, false);
    Show(IDC_BLOCK_SIZE, false);
  };
  const int t = m_nType;
  if (t == kHoldfast2plus) hideGroup(IDC_FM_HEADER_GROUP, IDC_FM_HEADER_FIRST, kHeaderCount);
  // The choice between binary and text is offered for the two TWL 69plus V2 kinds alone.
  if (t != kAFM69plusV2 && t != kSipper69plusV2) hideFormat();
  // Kinds with a TWL 91 or without a CTD keep just the AFM header options and the header form
  // button.
  if (t == kAFM91 || t == kAFMNoCTD || t == kSipper91 || t == kSipperNoCTD) {
    hideBlock();
    hideGroup(IDC_CTD_HEADER_GROUP, IDC_CTD_HEADER_FIRST, kHeaderCount);
    hideGroup(IDC_UPLOAD_GROUP, IDC_UPLOAD_FIRST, kUploadCount);
  }
  // The TWL 72plus kinds lose the cast and block choices but keep the CTD header options, whose
  // file is .xml here.
  if (IsTwl72plus(t)) {
    hideGroup(IDC_UPLOAD_GROUP, IDC_UPLOAD_FIRST, kUploadCount);
    hideBlock();
    SetText(IDC_CTD_HEADER_GROUP, "Header options for CTD data upload (.xml) file");
  }
  if (t == kAFM69plusV2 || t == kSipper69plusV2) SetText(IDC_BLOCK_GROUP, "Byes per block for CTD upload");
  if (ConfigurationTypeOf(t).sampler == kSamplerSipper)
    SetText(IDC_FM_HEADER_GROUP, "Header options for TWL 96 data upload (.afm) file");
  SetWindowContextHelpId(1003);
  LoadFromSettings();
}

// Returns 0, the first choice, when no button is checked, so the result is a valid index even
// after a stored value outside the group was loaded.
int CConfigureHeaderOptions::CheckedIn(UINT first, int count) {
  for (int i = 0; i < count; ++i)
    if (IsChecked(first + static_cast<UINT>(i))) return i;
  return 0;
}

// Sets each button in turn, because checking one from code does not clear its neighbours as a
// click does. A value such as 7 in a group of three leaves them unchecked.
void CConfigureHeaderOptions::CheckIn(UINT first, int count, int value) {
  for (int i = 0; i < count; ++i) Check(first + static_cast<UINT>(i), i == value);
}

int CConfigureHeaderOptions::LoadFromSettings() {
  const CSettings& s = *m_pSettings;
  CheckIn(IDC_UPLOAD_FIRST, kUploadCount, s.m_UploadOption);
  CheckIn(IDC_CTD_HEADER_FIRST, kHeaderCount, s.m_HeaderOptionCTD);
  CheckIn(IDC_FM_HEADER_FIRST, kHeaderCount, s.m_HeaderOptionFM);
  // Any positive format counts as binary, and saving reduces it to 1 or 0.
  Check(IDC_BINARY, s.m_UploadFormat > 0);
  Check(IDC_TEXT, s.m_UploadFormat <= 0);
  SetText(IDC_BLOCK_SIZE, tw::os::CrtFormat("%d", s.m_UploadBlockSize));
  return 0;
}

int CConfigureHeaderOptions::SaveToSettings() {
  // The block size counts only where the kind offers it, and only as a number.
  int block = m_pSettings->m_UploadBlockSize;
  CWnd* box = GetDlgItem(static_cast<int>(IDC_BLOCK_SIZE));
  // Tests the control's own style bit. IsWindowVisible would also be false while the page itself
  // is hidden, and the number would then go unchecked.
  const bool offered = box && (box->GetStyle() & WS_VISIBLE);
  // Where the box is hidden its text is not read, and `block` keeps the stored size. Otherwise
  // text that is not a number, or a negative one, is refused, and the return value 1 reports it.
  if (offered && (!TWUtility::StringToInt(Text(IDC_BLOCK_SIZE).c_str(), block) || block < 0)) {
    Refuse(IDC_BLOCK_SIZE, "Field requires a whole number.");
    return 1;
  }
  CSettings& s = *m_pSettings;
  s.m_UploadOption = CheckedIn(IDC_UPLOAD_FIRST, kUploadCount);
  s.m_HeaderOptionCTD = CheckedIn(IDC_CTD_HEADER_FIRST, kHeaderCount);
  s.m_HeaderOptionFM = CheckedIn(IDC_FM_HEADER_FIRST, kHeaderCount);
  s.m_UploadFormat = IsChecked(IDC_BINARY) ? 1 : 0;
  s.m_UploadBlockSize = block;
  return 0;
}

void CConfigureHeaderOptions::OnConfigureHeaderForm() { CHeaderFormConfigurationDialog::Run(m_pSettings->m_HeaderForm, this); }

BOOL CConfigureHeaderOptions::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_HEADER_FORM && HIWORD(wParam) == BN_CLICKED) {
    OnConfigureHeaderForm();
    return TRUE;
  }
  return CConfigurationPage::OnCommand(wParam, lParam);
}

}  // namespace ptaf
