/*
 * Lets the user pick an XML command file, then shows a dialog with the firmware versions found in
 * it and, for programs that offer it, a choice of command prefix. DisplayLoadCommandFileDialog
 * runs both steps on a copy of the parameters and hands it back after OK. When the second dialog
 * opens, and again after another file is selected, FillListBox parses the file; the event handler
 * checks the place of the tags, counts them and adds the versions to the list as it meets them. A
 * file that fails to parse leaves the list empty, which keeps OnOK from accepting it.
 */
#include "terminal/link/LoadCommandFileDialog.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "platform/os/DebugOutput.h"
#include "platform/os/SystemError.h"
#include "platform/utility/Paths.h"
#include "platform/utility/QDParser.h"
#include "terminal/link/Application.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWTerminal {

namespace {

using TWUtility::CDiagnostics;

constexpr DWORD kDialogStyle = 0x90C80080;
constexpr DWORD kGroupBoxStyle = 0x50010007;
constexpr DWORD kPushButtonStyle = 0x50010000;
constexpr DWORD kFileFieldStyle = 0x50810880;
constexpr DWORD kListStyle = 0x10A00003;
constexpr DWORD kFirstRadioStyle = 0x50030009;
constexpr DWORD kRadioStyle = 0x50010009;

// The programs that do not address their instrument offer no prefix.
int OffersPrefix(int application) { return application != 1 && application != 8 ? 1 : 0; }

// Raises the parser's exception with the text cut to 255 characters.
[[noreturn]] void FailCut(const char* format, const std::string& a, const std::string& b = {}) {
  // snprintf cuts a longer text and still ends it with a zero. A format with a single %s ignores
  // the second argument.
  char message[256];
  std::snprintf(message, sizeof message, format, a.c_str(), b.c_str());
  FailParse(message);
}

}  // namespace

// --- the reading ------------------------------------------------------------

void CLoadCommandFileDialog_EventHandler::start_TWLInstrumentCommandFile(CXMLAttributeList&) {
  // The level already includes the tag being handled, so the root element is at 1 and the tags
  // inside it start at 2.
  if (Level() != 1) FailParse("Misplaced TWLInstrumentCommandFile tag - level must be 1.");
  ++m_nRootElements;
}

// Counted at the opening and the closing tag, so one whole root element gives 2. The counter is
// tested against zero only; counting at the opening lets end_FirmwareVersion see that the root was
// opened.
void CLoadCommandFileDialog_EventHandler::end_TWLInstrumentCommandFile() { ++m_nRootElements; }

void CLoadCommandFileDialog_EventHandler::end_TWLInstrumentCommandSet() {
  if (Level() != 2) FailParse("Misplaced InstrumentCommandSet tag - must be at level 2.");
  ++m_nCommandSets;
}

void CLoadCommandFileDialog_EventHandler::end_InstrumentIdentifier() {
  if (Level() != 3) FailParse("Misplaced InstrumentIdentifier tag - must be at level 3.");
  ++m_nIdentifiers;
}

void CLoadCommandFileDialog_EventHandler::end_FirmwareVersion() {
  if (m_nRootElements == 0) FailParse("Must have opening tag <TWLInstrumentCommandSet> before <FirmwareVersion> tag.");
  if (Level() != 4) FailParse("Misplaced FirmwareVersion tag - level must be 4.");
  // The text has to be there before the version is counted, so an empty entry never reaches the
  // list.
  if (m_strText.empty()) FailParse("FirmwareVersion tag has no text.");
  ++m_nFirmwareVersions;
  // Added while the parse is still running; if a later part of the file is wrong, OnParseFailed
  // clears the list again.
  m_dialog.AddFirmwareVersion(m_strText);
}

void CLoadCommandFileDialog_EventHandler::end_CommandGroup() {
  if (Level() != 3) FailParse("Misplaced CommandGroup tag - must be at level 3.");
  ++m_nCommandGroups;
}

void CLoadCommandFileDialog_EventHandler::end_InstrumentCommand() {
  // Level 4 and deeper are accepted, unlike the other tags, which must be at one exact level.
  if (Level() < 4) FailParse("Misplaced InstrumentCommand tag - must be at level 4.");
  ++m_nCommands;
}

void CLoadCommandFileDialog_EventHandler::OnTagMisMatch(const std::string& found, const std::string& expected) {
  FailCut("XML tag mismatch - found </%s>, expected </%s>.", found, expected);
}

void CLoadCommandFileDialog_EventHandler::OnStackEmptyError(const std::string& found) {
  FailCut("Found closing tag </%s> but there is no matching opening tag.", found);
}

// Runs after the parse, when a tag that never came shows as a zero count. The order of the tests
// decides which missing tag is named, as the first one raises the exception.
void CLoadCommandFileDialog_EventHandler::CheckComplete() const {
  if (m_nRootElements == 0) FailParse("<TWLInstrumentCommandFile> tag not found.");
  if (m_nIdentifiers == 0) FailParse("<InstrumentIdentifier> tag not found.");
  if (m_nCommandSets == 0) FailParse("<InstrumentCommandSet> tag not found.");
  if (m_nFirmwareVersions == 0) FailParse("<FirmwareVersion> tag not found.");
  if (m_nCommandGroups == 0) FailParse("<CommandGroup> tag not found.");
  if (m_nCommands == 0) FailParse("<InstrumentCommand> tag not found.");
}

// --- the exchange -------------------------------------------------------------

int CLoadCommandFileDialog::DisplayLoadCommandFileDialog(SCommandFileParams& params, CWnd* parent) {
  // Both dialogs change this copy, so a cancel in either leaves the caller's parameters as they
  // were.
  SCommandFileParams working(params);
  const int chosen = PresentFileDialog(working);
  if (chosen != IDOK) return chosen;
  CBuildDlg builder(1024, 512);
  // Uses the same test of the application number as the dialog's constructor, so the radio buttons
  // exist exactly when the dialog expects them.
  BuildDialogResource(builder, OffersPrefix(working.m_nApplication));
  CLoadCommandFileDialog dialog(builder, working, parent);
  const int result = static_cast<int>(dialog.DoModal());
  if (result == IDOK) params = working;
  return result;
}

int CLoadCommandFileDialog::PresentFileDialog(SCommandFileParams& params) {
  // An empty file name is passed as null, so the dialog opens with no name filled in.
  CFileDialog dialog(TRUE, ".XML", params.m_szFileName[0] != '\0' ? params.m_szFileName : nullptr,
                     OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_ENABLESIZING, "XML files (*.xml)|*.XML||",
                     AfxGetMainWnd());
  dialog.m_ofn.lpstrInitialDir = params.m_szFolder;
  CString trace;
  trace.Format("CLoadCommandFileDialog: folder = '%s'\n", params.m_szFolder);
  OutputDebugString(trace);
  const int result = static_cast<int>(dialog.DoModal());
  // A result of 0 is logged as a failure of the dialog itself; a plain cancel is returned without
  // a log line.
  if (result == 0) {
    CString line;
    line.Format("DoModal() failed in CLoadCommandFileDialog::PresentFileDialog(). Error %d.",
                static_cast<int>(CommDlgExtendedError()));
    CDiagnostics::Log(line, CDiagnostics::LOG_ERRORS);
  } else if (result == IDOK) {
    const std::string path(dialog.GetPathName());
    CopyToFixed(params.m_szFullPath, path.c_str());
    std::string folder;
    // The folder is replaced only when one could be extracted; otherwise the former one stays.
    if (ExtractDirectory(path, folder, 1)) CopyToFixed(params.m_szFolder, folder.c_str());
    std::string name;
    ExtractFileName(path, name);
    CopyToFixed(params.m_szFileName, name.c_str());
    ConstructAlias(params, params.m_szFileName);
  }
  return result;
}

// Makes a readable name: "TWL_19_CommandSet_V3.xml" loses its extension, becomes "TWL 19
// CommandSet V3" and ends as "TWL 19 Commands". What follows "CommandSet" is dropped, and that
// word must match in case, while the extension need not.
int CLoadCommandFileDialog::ConstructAlias(SCommandFileParams& params, const char* fileName) {
  CString alias = CString(fileName).Left(259);
  if (alias.GetLength() > 4 && alias.Right(4).CompareNoCase(".XML") == 0) alias = alias.Left(alias.GetLength() - 4);
  alias.Replace('_', ' ');
  const int at = alias.Find("CommandSet");
  if (at >= 0) alias = alias.Left(at) + "Commands";
  CopyToFixed(params.m_szAlias, alias);
  return 1;
}

// Sets the controls' sizes first and their places afterwards. A control is placed against another
// one, so the order of the placing calls matters: the one referred to has to be in place already.
void CLoadCommandFileDialog::BuildDialogResource(CBuildDlg& b, int prefixChoice) {
  b.SetDlg(kDialogStyle, "Load XML Command File");
  b.SetMargins(8, 6);
  const int w = b.FindExtent("Prefix to commands");
  // With the prefix choice the lower row takes 94 + 5 + (w + 18) = w + 117. The 42 of the buttons
  // at the right edge then leave 10 between, since w + 117 + 10 + 42 = w + 169.
  const int W = w + (prefixChoice ? 169 : 149);
  b.SetControl(IDC_FILE_BOX, WC_BUTTON, kGroupBoxStyle, "Command file", W, 29);
  b.SetControl(IDC_SELECT, WC_BUTTON, kPushButtonStyle, "Select...", 42, 14);
  // 5 + 42 + 5 + (W - 57) = W - 5, which leaves the same 5 at the right of the field as at the
  // left of the button.
  b.SetControl(IDC_FILE_FIELD, WC_EDIT, kFileFieldStyle, "", W - 57, 14);
  b.SetControl(IDC_FIRMWARE_BOX, WC_BUTTON, kGroupBoxStyle, "Firmware version", 94, 67);
  b.SetControl(IDC_FIRMWARE_LIST, WC_LISTBOX, kListStyle, "", 84, 52);
  if (prefixChoice) {
    b.SetControl(IDC_PREFIX_BOX, WC_BUTTON, kGroupBoxStyle, "Prefix to commands", w + 18, 67);
    b.SetControl(IDC_NO_PREFIX, WC_BUTTON, kFirstRadioStyle, "No prefix", w + 8, 14);
    b.SetControl(IDC_PREFIX_EXCLAMATION, WC_BUTTON, kRadioStyle, "!id", w + 8, 14);
    b.SetControl(IDC_PREFIX_HASH, WC_BUTTON, kRadioStyle, "#id", w + 8, 14);
  }
  b.SetControl(IDOK, WC_BUTTON, kPushButtonStyle, "OK", 42, 14);
  b.SetControl(IDCANCEL, WC_BUTTON, kPushButtonStyle, "Cancel", 42, 14);
  b.SetControl(IDC_HELP_BUTTON, WC_BUTTON, kPushButtonStyle, "Help", 42, 14);
  b.SetX(5, IDC_SELECT);
  b.SetY(10, IDC_SELECT);
  b.PosRight(IDC_FILE_FIELD, IDC_SELECT, 5, CBuildDlg::kAlignTop);
  b.PosBelow(IDC_FIRMWARE_BOX, IDC_FILE_BOX, 5, CBuildDlg::kAlignLeft);
  b.PosBelow(IDC_FIRMWARE_LIST, IDC_FILE_BOX, 15, CBuildDlg::kAlignLeft);
  // Has to follow PosBelow, whose left alignment would otherwise set the list back to the frame's
  // edge.
  b.SetX(5, IDC_FIRMWARE_LIST);
  b.PosBelow(IDOK, IDC_FILE_BOX, 15, CBuildDlg::kAlignRight);
  b.PosBelow(IDCANCEL, IDOK, 5, CBuildDlg::kAlignLeft);
  b.PosBelow(IDC_HELP_BUTTON, IDCANCEL, 5, CBuildDlg::kAlignLeft);
  if (prefixChoice) {
    b.PosRight(IDC_PREFIX_BOX, IDC_FIRMWARE_BOX, 5, CBuildDlg::kAlignTop);
    b.PosRight(IDC_NO_PREFIX, IDC_FIRMWARE_LIST, 15, CBuildDlg::kAlignTop);
    b.PosBelow(IDC_PREFIX_EXCLAMATION, IDC_NO_PREFIX, 5, CBuildDlg::kAlignLeft);
    b.PosBelow(IDC_PREFIX_HASH, IDC_PREFIX_EXCLAMATION, 5, CBuildDlg::kAlignLeft);
  }
}

CLoadCommandFileDialog::CLoadCommandFileDialog(CBuildDlg& builder, SCommandFileParams& params, CWnd* parent)
    : CCommandFileSource("Missing required opening tag <TWLInstrumentCommandFile>."),
      m_params(params),
      m_strPath(params.m_szFullPath),
      m_bPrefixChoice(OffersPrefix(params.m_nApplication)) {
  m_pParentWnd = parent;
  SetTemplate(builder);
}

CLoadCommandFileDialog::~CLoadCommandFileDialog() = default;

BOOL CLoadCommandFileDialog::OnInitDialog() {
  // The base class goes first, as the controls looked up next have to exist. The pointers must
  // then be set before the two calls below, which do nothing to a control whose pointer is null.
  CDynDlg::OnInitDialog();
  m_pFileField = static_cast<CEdit*>(GetDlgItem(IDC_FILE_FIELD));
  m_pFirmwareList = static_cast<CListBox*>(GetDlgItem(IDC_FIRMWARE_LIST));
  if (m_bPrefixChoice) {
    const int checked = m_params.m_chPrefix == '!'   ? IDC_PREFIX_EXCLAMATION
                        : m_params.m_chPrefix == '#' ? IDC_PREFIX_HASH
                                                     : IDC_NO_PREFIX;
    // Clears the buttons whose numbers lie between the first two arguments and checks the third,
    // so the three prefix identifiers must form one unbroken range.
    CheckRadioButton(IDC_NO_PREFIX, IDC_PREFIX_HASH, checked);
  }
  VariablesToControls();
  FillListBox();
  return TRUE;
}

// The field shows the bare file name; the full path stays in m_strPath, which is what gets opened
// and returned.
void CLoadCommandFileDialog::VariablesToControls() {
  std::string name;
  ExtractFileName(m_strPath.str(), name);
  if (m_pFileField != nullptr) m_pFileField->SetWindowText(name.c_str());
}

void CLoadCommandFileDialog::AddFirmwareVersion(const std::string& version) {
  if (m_pFirmwareList != nullptr) m_pFirmwareList->AddString(version.c_str());
}

void CLoadCommandFileDialog::FillListBox() {
  if (!Open(m_strPath)) {
    CString line;
    line.Format("Failed to open file %s for reading.", m_strPath.GetString());
    CDiagnostics::LogError(line, tw::os::ErrorFromErrno(errno), CDiagnostics::LOG_ERRORS);
    return;
  }
  try {
    // Emptied before the parse, because the handler adds versions during it and those of an
    // earlier file would stay in front.
    if (m_pFirmwareList != nullptr) m_pFirmwareList->ResetContent();
    // A new handler for each file, so the counts of an earlier one do not carry over.
    m_pHandler = std::make_unique<CLoadCommandFileDialog_EventHandler>(*this);
    ResetCount();
    try {
      TWUtility::CQDParser::Parse(m_pHandler.get(), this);
      // Inside the same try, so a missing tag is reported and cleaned up in the same way as a
      // syntax error.
      m_pHandler->CheckComplete();
    } catch (TWUtility::CQDExceptionBase* e) {
      char reason[512] = {};
      e->GetErrorMessage(reason, sizeof reason);
      e->Delete();
      CString text;
      text.Format("Command file '%s' is not valid: %s", m_strPath.GetString(), reason);
      PortalkMessageBox(text, MB_OK | MB_ICONINFORMATION);
      OnParseFailed();
      return;
    }
    Close();
    // Selects the last entry, so OK works without a click in the list. An empty list gets no
    // selection.
    if (m_pFirmwareList != nullptr && m_pFirmwareList->GetCount() > 0)
      m_pFirmwareList->SetCurSel(m_pFirmwareList->GetCount() - 1);
  } catch (const std::bad_alloc&) {
    CDiagnostics::Log("Failed to allocate memory in CLoadCommandFileDialog::FillListBox().", CDiagnostics::LOG_ERRORS);
    OnParseFailed();
  }
}

// The shared way out of a failed parse: the list is emptied, so no version can be selected, and
// the file is closed.
void CLoadCommandFileDialog::OnParseFailed() {
  if (m_pFirmwareList != nullptr) m_pFirmwareList->ResetContent();
  Close();
}

BOOL CLoadCommandFileDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case IDC_SELECT: OnButtonSelectPath(); return TRUE;
      case IDC_HELP_BUTTON: OnButtonHelp(); return TRUE;
      default: break;
    }
  }
  return CDynDlg::OnCommand(wParam, lParam);
}

void CLoadCommandFileDialog::OnButtonSelectPath() {
  // The file dialog writes straight into m_params; a cancel there keeps the current file and list.
  if (PresentFileDialog(m_params) != IDOK) return;
  m_strPath = m_params.m_szFullPath;
  VariablesToControls();
  FillListBox();
}

void CLoadCommandFileDialog::OnButtonHelp() {
  if (CWinApp* app = AfxGetApp()) app->WinHelp(kHelpTopic);
}

void CLoadCommandFileDialog::OnOK() {
  const int selected = m_pFirmwareList != nullptr ? m_pFirmwareList->GetCurSel() : LB_ERR;
  // The handler survives a failed parse and may have counted versions before the error, so the
  // count alone is not enough; the selection is tested as well.
  if (!m_pHandler || m_pHandler->m_nFirmwareVersions < 1 || selected == LB_ERR) {
    MessageBox("Must have valid command file, and must select a firmware version.", "Load Command File",
               MB_OK | MB_ICONINFORMATION);
    return;
  }
  // The text is read while the list pointer is still set; ReleaseControls below clears it.
  m_pFirmwareList->GetText(selected, m_strSelectedFirmware);
  CopyToFixed(m_params.m_szFirmwareVersion, m_strSelectedFirmware);
  CopyToFixed(m_params.m_szFullPath, m_strPath);
  // Cleared first, so "No prefix" and the programs without a choice both return 0 and not the
  // prefix passed in.
  m_params.m_chPrefix = 0;
  if (m_bPrefixChoice) {
    if (IsDlgButtonChecked(IDC_PREFIX_EXCLAMATION)) m_params.m_chPrefix = '!';
    else if (IsDlgButtonChecked(IDC_PREFIX_HASH)) m_params.m_chPrefix = '#';
  }
  ReleaseControls();
  EndDialog(IDOK);
}

void CLoadCommandFileDialog::OnCancel() {
  ReleaseControls();
  EndDialog(IDCANCEL);
}

// Called before EndDialog on both ways out. Methods that test these pointers then leave the
// controls alone while the window goes away.
void CLoadCommandFileDialog::ReleaseControls() {
  m_pFileField = nullptr;
  m_pFirmwareList = nullptr;
}

}  // namespace TWTerminal
