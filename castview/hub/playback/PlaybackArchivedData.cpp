/*
 * Lets the user pick a raw file, its instrument configuration and the playback options, stores
 * them in the program setup and returns whether to start playback, keep the settings or drop the
 * dialog. RunPlaybackArchivedDataDialog builds the sheet and its three pages on its own stack and
 * translates the modal result. While the dialog is open, the File page's controls hold the current
 * choices; they reach the setup only when the sheet calls StoreValues. The page and the sheet call
 * each other to keep the data path, configuration path, header text and configuration grid in
 * step.
 */
#include "castview/hub/playback/PlaybackArchivedData.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "castview/hub/ClientManager.h"
#include "castview/hub/ProgramSetupData.h"
#include "castview/outputs/headerform/HeaderPropertyPage.h"
#include "platform/config/ConfigCTD.h"
#include "platform/mfc/CommonDialogs.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "platform/os/NumberFormat.h"
#include "platform/utility/EditHelpers.h"

namespace CV2004 {
namespace {

constexpr DWORD kPageStyle = WS_CHILD | WS_CAPTION | DS_MODALFRAME;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
// Read-only, so a path changes only through ShowDataPath or ShowConfigurationPath, and reading the
// control back gives what was last shown.
constexpr DWORD kPathEdit = WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_READONLY;
constexpr DWORD kNumberEdit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER;
// Without ES_NUMBER, because the playback rate needs a decimal point, which kNumberEdit would
// refuse to accept as typed input.
constexpr DWORD kEdit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
// The paths' width; wider when the configuration's label needs it in the
// dialog font (its text stays on one line).
constexpr int kPathWidthAtLeast = 310;

constexpr const char* kConfigurationLabel =
    "Instrument Configuration [.con or .xmlcon] file (use Instrument Configuration tab to make changes)";
constexpr const char* kSynchronizeCaption = "Synchronize File Names";

// The path before its last dot, or empty when it has none after its first character.
std::string StemOf(const std::string& path) {
  // For example "D:\casts\c1.hex" gives "D:\casts\c1". Callers take an empty result to mean that
  // there is no partner file to look for.
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot == 0) return {};
  return path.substr(0, dot);
}

// The file of the name, found without regard to the case of its letters.
std::optional<std::string> Existing(const std::string& path) { return tw::os::FindFileNoCase(path); }

int AskSynchronize(CWnd* owner, const std::string& text) {
  CHubModalScope modal;
  return owner->MessageBox(text.c_str(), kSynchronizeCaption, MB_YESNO | MB_ICONQUESTION);
}

}  // namespace

// True when both paths agree up to their last dot, letter case aside: "C:\a\Cast1.hex" and
// "c:\A\cast1.XMLCON" both have the dot at index 10 and the same ten characters before it. The
// extensions themselves are not compared.
bool ArePathsSynchronized(const std::string& dataPath, const std::string& configurationPath) {
  OutputDebugString("CPlaybackArchivedDataTabFile::ArePathsSynchronized()\n");
  const std::size_t a = dataPath.rfind('.');
  const std::size_t b = configurationPath.rfind('.');
  // Equal dot positions also make the loop's index valid in both strings. One path with a dot and
  // one without differ here, since npos equals no real position.
  if (a != b) return false;
  // Both lack a dot at this point; two empty paths land here and count as synchronized.
  if (a == std::string::npos) return true;
  for (std::size_t i = 0; i < a; ++i)
    if (std::tolower(static_cast<unsigned char>(dataPath[i])) !=
        std::tolower(static_cast<unsigned char>(configurationPath[i])))
      return false;
  return true;
}

// Lays the page out from top to bottom. Only the first label gets absolute coordinates; the other
// controls are placed relative to one already set, so a control must be set before another is
// positioned against it.
BOOL BuildPlaybackFileTabTemplate(CBuildDlg& b) {
  b.SetDlg(kPageStyle, "File");
  b.SetMargins(8, 6);
  // The long configuration label sets the width when it needs more than 310 units with its margin
  // of 4. Both path edits use the same width, so the two groups line up.
  const int kPathWidth = std::max(kPathWidthAtLeast, b.FindExtent(kConfigurationLabel) + 4);
  const char* selectText = "Select &Data File";
  const int selectWidth = b.FindExtent(selectText) + 8;
  // The label gives up the button's width, so that label and button together are as wide as the
  // path edit below them.
  b.SetControl(IDC_PLAYBACK_DATA_FILE_LABEL, WC_STATIC, kLabel, "Data [.Dat or .Hex] file:", kPathWidth - selectWidth, 10);
  b.SetX(12, IDC_PLAYBACK_DATA_FILE_LABEL);
  b.SetY(16, IDC_PLAYBACK_DATA_FILE_LABEL);
  b.SetControl(IDC_PLAYBACK_SELECT_DATA_FILE, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, selectText, selectWidth, 14);
  b.PosRight(IDC_PLAYBACK_SELECT_DATA_FILE, IDC_PLAYBACK_DATA_FILE_LABEL, 0, CBuildDlg::kAlignMiddle);
  b.SetControl(IDC_PLAYBACK_DATA_FILE, WC_EDIT, kPathEdit, "", kPathWidth, 12);
  b.PosBelow(IDC_PLAYBACK_DATA_FILE, IDC_PLAYBACK_DATA_FILE_LABEL, 6, CBuildDlg::kAlignLeft);
  // The box is created with no size because DrawBox then fits it around the label and the edit,
  // which must already be in place.
  b.SetControl(IDC_PLAYBACK_DATA_FILE_BOX, WC_BUTTON, WS_VISIBLE | BS_GROUPBOX, "", 0, 0);
  b.DrawBox(IDC_PLAYBACK_DATA_FILE_BOX, IDC_PLAYBACK_DATA_FILE_LABEL, IDC_PLAYBACK_DATA_FILE, 4, 4, 8);

  b.SetControl(IDC_PLAYBACK_CONFIGURATION_LABEL, WC_STATIC, kLabel, kConfigurationLabel, kPathWidth, 10);
  b.PosBelow(IDC_PLAYBACK_CONFIGURATION_LABEL, IDC_PLAYBACK_DATA_FILE, 10 + 8, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_PLAYBACK_CONFIGURATION_FILE, WC_EDIT, kPathEdit, "", kPathWidth, 12);
  b.PosBelow(IDC_PLAYBACK_CONFIGURATION_FILE, IDC_PLAYBACK_CONFIGURATION_LABEL, 6, CBuildDlg::kAlignLeft);
  b.SetControl(IDC_PLAYBACK_CONFIGURATION_BOX, WC_BUTTON, WS_VISIBLE | BS_GROUPBOX, "", 0, 0);
  b.DrawBox(IDC_PLAYBACK_CONFIGURATION_BOX, IDC_PLAYBACK_CONFIGURATION_LABEL, IDC_PLAYBACK_CONFIGURATION_FILE, 4, 4, 8);

  const char* enableText = "Enable outputs selected in Configure Outputs";
  // One width for the labels of the rows puts their edits in a single column, whichever text is
  // the longest.
  const int labelWidth = b.FindMaxExtent({"Number of scans to skip over at start:", "Number of scans to read:",
                                          "Number of scans to skip between computations: ",
                                          "Data playback rate (seconds/scan):", enableText}) +
                         2;
  const int numberWidth = b.FindExtent("00000000") + 8;
  const int checkWidth = b.FindExtent(kConfigurationLabel) + 20;
  struct SRow {
    UINT label, edit;
    const char* text;
    DWORD style;
  };
  // Kept apart from the other rows because the "Read to end of file" check box goes between this
  // row and them.
  const SRow skipAtStart{IDC_SKIP_AT_START_LABEL, IDC_SKIP_AT_START, "Number of scans to skip over at start:",
                         kNumberEdit};
  const SRow rows[] = {
      {IDC_SCANS_TO_READ_LABEL, IDC_SCANS_TO_READ, "Number of scans to read:", kNumberEdit},
      {IDC_SKIP_BETWEEN_LABEL, IDC_SKIP_BETWEEN, "Number of scans to skip between computations:", kNumberEdit},
      {IDC_PLAYBACK_RATE_LABEL, IDC_PLAYBACK_RATE, "Data playback rate (seconds/scan):", kEdit},
  };
  // Places a label under the control named by above and its edit 8 units to the right of that
  // label. The next row therefore has to hang from the label, not the edit, to keep the left edge.
  auto addRow = [&](const SRow& row, UINT above, int gap) {
    b.SetControl(row.label, WC_STATIC, kLabel, row.text, labelWidth, 12);
    b.PosBelow(row.label, above, gap, CBuildDlg::kAlignLeft);
    b.SetControl(row.edit, WC_EDIT, row.style, "", numberWidth, 12);
    b.PosRight(row.edit, row.label, 8, CBuildDlg::kAlignTop);
  };
  addRow(skipAtStart, IDC_PLAYBACK_CONFIGURATION_FILE, 10 + 8);
  b.SetControl(IDC_READ_TO_END, WC_BUTTON, kCheck, "Read to end of file", checkWidth, 10);
  b.PosBelow(IDC_READ_TO_END, IDC_SKIP_AT_START_LABEL, 6, CBuildDlg::kAlignLeft);
  // Moves down the page as rows are added, and ends as the rate row's label, under which the
  // outputs check box is placed.
  UINT above = IDC_READ_TO_END;
  for (const SRow& row : rows) {
    addRow(row, above, 6);
    above = row.label;
  }
  b.SetControl(IDC_ENABLE_OUTPUTS, WC_BUTTON, kCheck, enableText, checkWidth, 10);
  b.PosBelow(IDC_ENABLE_OUTPUTS, above, 6, CBuildDlg::kAlignLeft);
  // Enter on the page starts, as the sheet's Start does.
  b.SetControl(IDC_PLAYBACK_START, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "", 1, 1);
  b.PosBelow(IDC_PLAYBACK_START, IDC_ENABLE_OUTPUTS, 10, CBuildDlg::kAlignLeft);
  return TRUE;
}

// ---- the File page

CPlaybackArchivedDataTabFile::CPlaybackArchivedDataTabFile(CBuildDlg& builder, CProgramSetupData& setup,
                                                           CConfigCTD& configuration, CPlaybackArchivedData& sheet)
    : CDynPropertyPage(builder, "File"), m_setup(setup), m_configuration(configuration), m_sheet(sheet) {
  m_psp.dwFlags |= PSP_HASHELP;
}

// Fills the controls from the stored settings, except for the configuration path, which comes from
// the loaded configuration object.
BOOL CPlaybackArchivedDataTabFile::OnInitDialog() {
  CDynPropertyPage::OnInitDialog();
  const CArchivedDataPlaybackSettings& p = m_setup.m_playback;
  ShowDataPath(p.m_strPlaybackFilePath);
  ShowConfigurationPath(m_configuration.GetConFilePath());
  TWUtility::IntToEdit(p.m_nNumberOfScansToSkipOverAtStart, GetDlgItem(IDC_SKIP_AT_START));
  TWUtility::IntToEdit(p.m_nNumberOfScansToSkipBetweenComputations, GetDlgItem(IDC_SKIP_BETWEEN));
  TWUtility::IntToEdit(p.m_nNumberOfScansToRead, GetDlgItem(IDC_SCANS_TO_READ));
  TWUtility::DoubleToEdit(p.m_dSecondsBetweenComputations, GetDlgItem(IDC_PLAYBACK_RATE), "%6.3lf");
  CheckDlgButton(IDC_ENABLE_OUTPUTS, p.m_bEnableSelectedOutputs ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_READ_TO_END, p.m_bReadToEndOfFile ? BST_CHECKED : BST_UNCHECKED);
  // The scan count has no use when reading to the end, so its edit starts disabled in that case;
  // OnReadToEnd keeps this up as the box is clicked.
  if (CWnd* edit = GetDlgItem(IDC_SCANS_TO_READ)) edit->EnableWindow(!p.m_bReadToEndOfFile);
  return TRUE;
}

void CPlaybackArchivedDataTabFile::ShowDataPath(const std::string& path) { SetDlgItemText(IDC_PLAYBACK_DATA_FILE, path.c_str()); }

void CPlaybackArchivedDataTabFile::ShowConfigurationPath(const std::string& path) {
  SetDlgItemText(IDC_PLAYBACK_CONFIGURATION_FILE, path.c_str());
}

std::string CPlaybackArchivedDataTabFile::DataPath() const {
  CString text;
  GetDlgItemText(IDC_PLAYBACK_DATA_FILE, text);
  return static_cast<const char*>(text);
}

std::string CPlaybackArchivedDataTabFile::ConfigurationPath() const {
  CString text;
  GetDlgItemText(IDC_PLAYBACK_CONFIGURATION_FILE, text);
  return static_cast<const char*>(text);
}

// Handles clicks of the page's own buttons and passes every other command to the base class.
BOOL CPlaybackArchivedDataTabFile::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case IDC_PLAYBACK_START:
        OutputDebugString("CPlaybackArchivedDataTabFile::OnButtonStart()\n");
        // Posted rather than sent, so that this click handler returns before the sheet validates
        // and possibly closes the dialog that owns the page.
        m_sheet.PostMessage(WM_COMMAND, MAKEWPARAM(IDC_PLAYBACK_START, BN_CLICKED), 0);
        return TRUE;
      case IDC_PLAYBACK_SELECT_DATA_FILE:
        OnSelectDataFile();
        return TRUE;
      case IDC_READ_TO_END:
        OnReadToEnd();
        return TRUE;
      default:
        break;
    }
  }
  return CDynPropertyPage::OnCommand(wParam, lParam);
}

void CPlaybackArchivedDataTabFile::OnReadToEnd() {
  // An automatic check box has already changed its state when BN_CLICKED arrives, so this reads
  // the new state.
  if (CWnd* edit = GetDlgItem(IDC_SCANS_TO_READ)) edit->EnableWindow(IsDlgButtonChecked(IDC_READ_TO_END) != BST_CHECKED);
}

// Shows the chosen file, passes it to the Header tab, and offers a matching configuration when the
// names differ. Nothing reaches the stored settings until StoreValues runs.
void CPlaybackArchivedDataTabFile::OnSelectDataFile() {
  OutputDebugString("CPlaybackArchivedDataTabFile::OnSelectDataFile()\n");
  const std::string current = DataPath();
  // An existing file is preselected in the dialog. If it is gone, only its folder is used as the
  // starting place, so the user does not begin with a name that OFN_FILEMUSTEXIST would reject.
  const bool exists = !current.empty() && tw::os::FileExists(current);
  CFileDialog dialog(TRUE, ".hex", exists ? current.c_str() : nullptr,
                     OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLESIZING,
                     "Hex, Binary, or XML Data files (*.hex;*.dat;*.xml)|*.hex; *.dat; *.xml||", this);
  dialog.m_ofn.lpstrTitle = "Select Data File";
  // Must live until DoModal returns, because lpstrInitialDir keeps only a pointer to its
  // characters.
  const std::string folder = tw::os::FolderOfPath(current);
  if (!exists && !folder.empty()) dialog.m_ofn.lpstrInitialDir = folder.c_str();
  INT_PTR answer = IDCANCEL;
  {
    // The inner block ends the modal scope before the answer is handled; the question that may
    // follow opens a scope of its own.
    CHubModalScope modal;
    answer = dialog.DoModal();
  }
  if (answer != IDOK) return;
  const std::string chosen = static_cast<const char*>(dialog.GetPathName());
  ShowDataPath(chosen);
  m_sheet.SetDataFileName(chosen);
  if (!ArePathsSynchronized(chosen, ConfigurationPath())) OfferConfigurationFor(chosen);
}

// Looks beside the data file for a configuration of the same stem, .xmlcon before .con: for
// "c1.hex" it tries "c1.xmlcon", then "c1.con". An answer of No, or a file that fails to load,
// moves on to the next extension; the first one loaded ends the search.
void CPlaybackArchivedDataTabFile::OfferConfigurationFor(const std::string& dataPath) {
  const std::string stem = StemOf(dataPath);
  if (stem.empty()) return;
  // Taken before any SelectConFile call, since it is needed to go back if a candidate fails to
  // load.
  const std::string previous = m_configuration.GetConFilePath();
  for (const char* extension : {".xmlcon", ".con"}) {
    const std::optional<std::string> candidate = Existing(stem + extension);
    if (!candidate) continue;
    const std::string question =
        tw::os::CrtFormat("Do you want to change your Instrument Configuration file to '%s'?", candidate->c_str());
    if (AskSynchronize(this, question) != IDYES) continue;
    if (m_configuration.SelectConFile(candidate->c_str())) {
      ShowConfigurationPath(*candidate);
      // The Configuration tab shows the same configuration object, so its grid has to be refreshed
      // after the change.
      m_sheet.OnSynchronizeConFile();
      return;
    }
    // The configuration stays the one loaded before.
    if (!previous.empty()) m_configuration.SelectConFile(previous.c_str());
  }
}

// Copies the controls into the playback settings and stops at the first value that cannot be read.
// Fields are written one after another, so those before the failing one keep their new values even
// though the result is false.
bool CPlaybackArchivedDataTabFile::StoreValues() {
  CArchivedDataPlaybackSettings& p = m_setup.m_playback;
  const TWUtility::CEditErrorModes modes(FALSE, TRUE);
  if (!TWUtility::EditToInt(GetDlgItem(IDC_SKIP_AT_START), p.m_nNumberOfScansToSkipOverAtStart)) return false;
  if (!TWUtility::EditToInt(GetDlgItem(IDC_SKIP_BETWEEN), p.m_nNumberOfScansToSkipBetweenComputations)) return false;
  p.m_bEnableSelectedOutputs = IsDlgButtonChecked(IDC_ENABLE_OUTPUTS) == BST_CHECKED ? 1 : 0;
  // Read even when "Read to end of file" has disabled the edit, so the text there must still be a
  // valid number.
  if (!TWUtility::EditToInt(GetDlgItem(IDC_SCANS_TO_READ), p.m_nNumberOfScansToRead)) return false;
  p.m_bReadToEndOfFile = IsDlgButtonChecked(IDC_READ_TO_END) == BST_CHECKED ? 1 : 0;
  if (!TWUtility::EditToDoubleTest(GetDlgItem(IDC_PLAYBACK_RATE), p.m_dSecondsBetweenComputations, 2, 0.0))
    return false;
  // Stored only after the numbers were accepted; whether the file exists is for StoreAndValidate
  // to check.
  p.SetPlaybackFilePath(DataPath());
  return true;
}

// ---- the sheet

CPlaybackArchivedData::CPlaybackArchivedData(CWnd* parent, CProgramSetupData& setup, CConfigCTD& configuration,
                                             CTextOutputClientsData& textOutputs, SAlarmSettings& deckUnitAlarms,
                                             CTWL65RemoteDisplaySettings& remoteDisplay, SAlarmSettingsPC& pcAlarms)
    : CConfigurePropertySheet(setup, configuration, textOutputs, deckUnitAlarms, remoteDisplay, pcAlarms,
                              "Playback Archived Data", parent, 0, -1, kPlaybackSheet),
      m_setup(setup),
      m_configuration(configuration) {}

// Goes by the control id alone, so the File page's posted click, the default button's message and
// the sheet's own buttons take the same path.
BOOL CPlaybackArchivedData::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDC_PLAYBACK_START:
      OnButtonStart();
      return TRUE;
    case IDC_PLAYBACK_SAVE_AND_EXIT:
      OnButtonSaveAndExit();
      return TRUE;
    default:
      return CConfigurePropertySheet::OnCommand(wParam, lParam);
  }
}

// The int form of StoreAndValidate: nonzero requireDataFile demands an existing data file, and the
// result is 1 or 0.
int CPlaybackArchivedData::SaveAllPages(int requireDataFile) { return StoreAndValidate(requireDataFile != 0) ? 1 : 0; }

void CPlaybackArchivedData::OnDefaultButtonPressed() {
  OutputDebugString("CPlaybackArchivedData::OnDefaultButtonPressed()\n");
  // Uses the same posted command as the File page's button, so Enter runs through OnButtonStart
  // with all its checks.
  PostMessage(WM_COMMAND, MAKEWPARAM(IDC_PLAYBACK_START, BN_CLICKED), 0);
}

void CPlaybackArchivedData::ShowFilePage() {
  if (m_pFilePage) SetActivePage(m_pFilePage);
}

// Closes with IDOK only when everything was stored and validated. Otherwise the dialog stays open
// on the File page, where the values can be corrected.
void CPlaybackArchivedData::OnButtonSaveAndExit() {
  OutputDebugString("CPlaybackArchivedData::OnButtonSaveAndExit()\n");
  if (SaveAllPages(1)) EndDialog(IDOK);
  else ShowFilePage();
}

void CPlaybackArchivedData::OnButtonStart() {
  OutputDebugString("CPlaybackArchivedData::OnButtonStart()\n");
  // SaveAllPages must come first, because it sets m_bEnableOutputs for the next test. The port
  // check runs only when outputs are enabled and a check was supplied; if it refuses, the dialog
  // stays open. The 6 is the result that RunPlaybackArchivedDataDialog turns into
  // kPlaybackDialogStart, distinct from the IDOK of save and exit.
  if (SaveAllPages(1) && (!m_bEnableOutputs || !m_portCheck || m_portCheck(this))) EndDialog(6);
  else ShowFilePage();
}

// Stores the File page, then checks the data file if required, then the configuration file. The
// page must have its window, because the values are read from its controls. A failure after
// StoreValues leaves the new settings in the setup.
bool CPlaybackArchivedData::StoreAndValidate(bool requireDataFile) {
  if (!m_pFilePage || !m_pFilePage->GetSafeHwnd() || !m_pFilePage->StoreValues()) return false;
  m_bEnableOutputs = m_setup.m_playback.m_bEnableSelectedOutputs;
  // Refers to the path that StoreValues has just written, not to the one the dialog opened with.
  const std::string& data = m_setup.m_playback.m_strPlaybackFilePath;
  if (requireDataFile && (data.empty() || !tw::os::FileExists(data))) {
    MessageBox("Please select a data file (.hex or .dat).", "Castview", MB_OK);
    return false;
  }
  // The tab keeps what it loaded in the copy; the file named there is checked below.
  if (m_pConfigurationTab) m_pConfigurationTab->SaveAndValidate();
  // The setup takes the path from the configuration object, so a file chosen on either tab is the
  // one checked and kept.
  m_setup.SetConfigurationFilePath(m_configuration.GetConFilePath());
  if (m_setup.m_strConfigurationFilePath.empty() || !tw::os::FileExists(m_setup.m_strConfigurationFilePath)) {
    MessageBox("Please choose an instrument configuration (.con or .xmlcon) file.", "Castview", MB_OK);
    return false;
  }
  return true;
}

void CPlaybackArchivedData::SetDataFileName(const std::string& path) {
  if (m_pHeaderTab) m_pHeaderTab->SetHeaderText(path);
}

void CPlaybackArchivedData::OnSynchronizeConFile() {
  OutputDebugString("CPlaybackArchivedData::OnSynchronizeConFile()\n");
  if (m_pConfigurationTab) m_pConfigurationTab->RefreshConfigGrid();
}

// The counterpart of OfferConfigurationFor: brings the File page up to date after a configuration
// change, then offers a data file with the configuration's stem. Does nothing while the page has
// no window to show it in.
void CPlaybackArchivedData::OnInstrumentConfigurationChange() {
  OutputDebugString("CPlaybackArchivedData::OnInstrumentConfigurationChange()\n");
  if (!m_pFilePage || !m_pFilePage->GetSafeHwnd()) return;
  const std::string path = m_configuration.GetConFilePath();
  std::string shown = m_pFilePage->ConfigurationPath();
  // The length test catches a change of extension alone: "c1.con" and "c1.xmlcon" count as
  // synchronized but differ by three characters, so the shown path is still replaced.
  if (!ArePathsSynchronized(shown, path) || shown.size() != path.size()) m_pFilePage->ShowConfigurationPath(path);
  const std::string data = m_pFilePage->DataPath();
  if (ArePathsSynchronized(data, path)) return;
  const std::string stem = StemOf(path);
  if (stem.empty()) return;
  // The first of the two files that exists is the only one offered. With both "c1.dat" and
  // "c1.hex" present the question names the .dat file, and answering No does not lead to the .hex
  // file.
  for (const char* extension : {".DAT", ".HEX"}) {
    const std::optional<std::string> candidate = Existing(stem + extension);
    if (!candidate) continue;
    const std::string question = tw::os::CrtFormat("Do you want to change your data file to (%s)?", candidate->c_str());
    if (AskSynchronize(this, question) == IDYES) {
      m_pFilePage->ShowDataPath(*candidate);
      // ShowDataPath changes only the File page, so the Header tab has to be told separately.
      SetDataFileName(*candidate);
    }
    return;
  }
}

namespace {

// The Header tab shows the header of the data file the File page names.
class CPlaybackHeaderTab : public CHeaderPropertyPage, public IPlaybackHeaderTab {
 public:
  using CHeaderPropertyPage::CHeaderPropertyPage;
  // Joins the sheet's small header interface to the page class, so the sheet can pass on a new
  // data path without knowing the page's type.
  void SetHeaderText(const std::string& dataPath) override { SetDataFilePath(dataPath); }
};

}  // namespace

// Runs the dialog modally and returns one of the three kPlaybackDialog results. The sheet receives
// plain pointers to pages that live in this function, which is enough because DoModal returns
// before they are destroyed.
int RunPlaybackArchivedDataDialog(CWnd* parent, CProgramSetupData& setup, CConfigCTD& configuration,
                                  std::function<bool(CWnd*)> portCheck) {
  // The outputs' settings, for the Report only.
  CTextOutputClientsData textOutputs;
  SAlarmSettings deckUnitAlarms;
  CTWL65RemoteDisplaySettings remoteDisplay;
  SAlarmSettingsPC pcAlarms;
  // Without a client manager the four settings objects stay as constructed. With one, they are
  // copied into locals that last as long as the sheet.
  if (CClientManager* hub = GetClientManager()) {
    textOutputs = *hub->GetTextOutputClientsData();
    deckUnitAlarms = *hub->GetDeckUnitAlarmSettings();
    remoteDisplay = *hub->GetRemoteDisplaySettings();
    pcAlarms = *hub->GetPCAlarmSettings();
  }
  CPlaybackArchivedData sheet(parent, setup, configuration, textOutputs, deckUnitAlarms, remoteDisplay, pcAlarms);
  sheet.SetPortCheck(std::move(portCheck));
  CBuildDlg fileBuilder(1024, 512);
  CBuildDlg configurationBuilder(1024, 512);
  CBuildDlg headerBuilder(1024, 512);
  BuildPlaybackFileTabTemplate(fileBuilder);
  BuildInstrumentConfigurationTabTemplate(configurationBuilder);
  BuildHeaderTabTemplate(headerBuilder);
  // Takes the three templates together, so it has to come after all of them are built and before
  // the pages are made from them.
  CBuildDlg::AdjustPlacementForPropertySheet({&fileBuilder, &configurationBuilder, &headerBuilder});
  CPlaybackArchivedDataTabFile filePage(fileBuilder, setup, configuration, sheet);
  CConfigureInputsTabInstrumentConfiguration configurationPage(configurationBuilder, configuration, sheet);
  CPlaybackHeaderTab headerPage(headerBuilder);
  // Gives the Header tab the stored data file before the sheet opens; later choices reach it
  // through SetDataFileName.
  headerPage.SetHeaderText(setup.m_playback.GetPlaybackFilePath());
  sheet.SetFilePage(&filePage);
  sheet.SetConfigurationTab(&configurationPage);
  sheet.SetHeaderTab(&headerPage);
  sheet.AddPage(&filePage);
  sheet.AddPage(&configurationPage);
  sheet.AddPage(&headerPage);
  INT_PTR result = IDCANCEL;
  {
    CHubModalScope modal;
    result = sheet.DoModal();
  }
  // IDOK comes from save and exit and 6 from Start. Any other result, such as Cancel, counts as
  // closed.
  if (result == IDOK) return kPlaybackDialogKept;
  if (result == 6) return kPlaybackDialogStart;
  return kPlaybackDialogClosed;
}

}  // namespace CV2004
