#include "processing/framework/FilePropPage.h"

#include <algorithm>
#include <filesystem>

#include "platform/builddlg/StandardDialogs.h"
#include "platform/calc/Calc.h"
#include "platform/mfc/MessageBoxes.h"
#include "platform/os/NumberFormat.h"
#include "processing/algorithms/frame/StepdeckMessages.h"
#include "processing/framework/HeadPropPage.h"
#include "processing/framework/InputFileChecks.h"
#include "processing/framework/ModuleKinds.h"
#include "processing/framework/StepdeckPropSheet.h"

namespace {

namespace fs = std::filesystem;
using P = CFilePropPage;

constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kEdit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

bool IsDir(const std::string& p) {
  std::error_code ec;
  return !p.empty() && fs::is_directory(p, ec);
}

bool IsFile(const std::string& p) {
  std::error_code ec;
  return !p.empty() && fs::is_regular_file(p, ec);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The page's template: the groups in order, one row each.
CBuildDlg Template(int kind) {
  CBuildDlg b;
  b.SetDlg(WS_CHILD | WS_CAPTION | DS_MODALFRAME, "File Setup");
  b.SetMargins(8, 6);
  UINT last = 0;
  auto row = [&](UINT edit, std::initializer_list<std::pair<UINT, const char*>> buttons) {
    b.SetControl(edit, WC_EDIT, kEdit, "", 200, 12);
    if (last == 0) {
      b.SetX(12, edit);
      b.SetY(18, edit);
    } else {
      b.PosBelow(edit, last, 18, CBuildDlg::kAlignLeft);
    }
    UINT left = edit;
    for (auto [id, text] : buttons) {
      b.SetControl(id, WC_BUTTON, kButton, text, 44, 14);
      b.PosRight(id, left, 4, CBuildDlg::kAlignTop);
      left = id;
    }
    last = edit;
  };
  row(P::IDC_SETUP_PATH, {{P::IDC_OPEN, "Open..."}, {P::IDC_SAVE, "Save"}, {P::IDC_SAVE_AS, "Save As..."},
                          {P::IDC_RESTORE, "Restore"}});
  if (Stepdeck::ModuleTakesConfiguration(kind)) {
    row(P::IDC_CONFIG, {{P::IDC_CONFIG_SELECT, "Select..."}, {P::IDC_CONFIG_MODIFY, "Modify..."}});
    b.SetControl(P::IDC_CONFIG_MATCHED, WC_EDIT, kEdit | ES_READONLY, "", 200, 12);
    b.SetX(b.GetX(P::IDC_CONFIG), P::IDC_CONFIG_MATCHED);
    b.SetY(b.GetY(P::IDC_CONFIG), P::IDC_CONFIG_MATCHED);
    const char* match = "Match instrument configuration to input file";
    b.SetControl(P::IDC_MATCH, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, match, b.FindExtent(match) + 20, 10);
    b.PosBelow(P::IDC_MATCH, P::IDC_CONFIG, 4, CBuildDlg::kAlignLeft);
    last = P::IDC_MATCH;
  }
  row(P::IDC_INPUT_DIR, {{P::IDC_INPUT_SELECT, "Select..."}});
  b.SetControl(P::IDC_INPUT_COUNT, WC_STATIC, kLabel, "Input files, 0 selected", 100, 8);
  b.PosBelow(P::IDC_INPUT_COUNT, P::IDC_INPUT_DIR, 4, CBuildDlg::kAlignLeft);
  b.SetComboBox(P::IDC_INPUT_LIST, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 200, 80);
  b.PosBelow(P::IDC_INPUT_LIST, P::IDC_INPUT_COUNT, 2, CBuildDlg::kAlignLeft);
  last = P::IDC_INPUT_LIST;
  b.SetControl(P::IDC_OUTPUT_DIR, WC_EDIT, kEdit, "", 200, 12);
  b.PosBelowCombo(P::IDC_OUTPUT_DIR, P::IDC_INPUT_LIST, 18, CBuildDlg::kAlignLeft);
  b.SetControl(P::IDC_OUTPUT_SELECT, WC_BUTTON, kButton, "Select...", 44, 14);
  b.PosRight(P::IDC_OUTPUT_SELECT, P::IDC_OUTPUT_DIR, 4, CBuildDlg::kAlignTop);
  b.SetControl(P::IDC_NAME_APPEND, WC_EDIT, kEdit, "", 80, 12);
  b.PosBelow(P::IDC_NAME_APPEND, P::IDC_OUTPUT_DIR, 4, CBuildDlg::kAlignLeft);
  b.SetControl(P::IDC_OUTPUT_FILE_LABEL, WC_STATIC, kLabel, "Output file", 40, 8);
  b.PosBelow(P::IDC_OUTPUT_FILE_LABEL, P::IDC_NAME_APPEND, 4, CBuildDlg::kAlignLeft);
  b.SetControl(P::IDC_OUTPUT_FILE, WC_EDIT, kEdit, "", 150, 12);
  b.PosRight(P::IDC_OUTPUT_FILE, P::IDC_OUTPUT_FILE_LABEL, 4, CBuildDlg::kAlignTop);
  b.SetControl(P::IDC_STATUS, WC_STATIC, kLabel, "Not processing", 200, 8);
  b.PosBelow(P::IDC_STATUS, P::IDC_OUTPUT_FILE_LABEL, 12, CBuildDlg::kAlignLeft);
  b.SetControl(P::IDC_PROGRESS, PROGRESS_CLASS, WS_VISIBLE | WS_BORDER, "", 200, 10);
  b.PosBelow(P::IDC_PROGRESS, P::IDC_STATUS, 2, CBuildDlg::kAlignLeft);
  b.SetControl(P::IDC_PERCENT, WC_STATIC, kLabel, "", 24, 8);
  b.PosRight(P::IDC_PERCENT, P::IDC_PROGRESS, 4, CBuildDlg::kAlignTop);
  return b;
}

}  // namespace

CFilePropPage::CFilePropPage(CStepdeck* module, int rawDataInput)
    : CDynPropertyPage(Template(module->GetKind()).GetTemplate(), "File Setup"),
      m_pModule(module),
      m_pPsu(module->m_pPsu.get()),
      m_bRawDataInput(rawDataInput) {
  m_Settings.m_strIniPath = CStepdeckSettings::FindIniPath();
}

void CFilePropPage::SetRunFlags(int minimized, int fromBatch, int autoStart) {
  m_bMinimized = minimized;
  m_bFromBatch = fromBatch;
  m_bAutoStart = autoStart;
  m_bAutoStartMode = autoStart;
}

CStepdeckPropSheet* CFilePropPage::Sheet() const { return dynamic_cast<CStepdeckPropSheet*>(GetSheet()); }

int CFilePropPage::Notice(const std::string& text, const char* caption, UINT type) {
  if (Sheet() != nullptr && Sheet()->IsIconic()) Sheet()->ShowWindow(SW_RESTORE);
  m_bAutoStartMode = 0;
  return MessageBox(text.c_str(), caption, type);
}

int CFilePropPage::ReadIniSettings(bool readPath) {
  std::string path;
  m_Settings.ReadIniSettings(*m_pModule, readPath, &path);
  m_Settings.ReadDiagnostics();
  if (CStepdeckPropSheet* s = Sheet()) {
    s->m_bConfirmPsuChanges = m_Settings.m_bConfirmPsuChanges;
    s->m_bConfirmConChanges = m_Settings.m_bConfirmConChanges;
    s->m_bOverwriteWarning = m_Settings.m_bOverwriteWarning;
    s->m_bInconsistentWarning = m_Settings.m_bInconsistentWarning;
    s->m_nVistaStyle = m_Settings.m_nVistaStyleFileDialogs;
  }
  if (readPath && path != "PSU not found") m_pModule->m_strSetupFilePath = path;
  return readPath && path == "PSU not found" ? 0 : 1;
}

void CFilePropPage::WriteIniSettings() {
  if (CStepdeckPropSheet* s = Sheet()) {
    m_Settings.m_bConfirmPsuChanges = s->m_bConfirmPsuChanges;
    m_Settings.m_bConfirmConChanges = s->m_bConfirmConChanges;
    m_Settings.m_bOverwriteWarning = s->m_bOverwriteWarning;
    m_Settings.m_bInconsistentWarning = s->m_bInconsistentWarning;
    m_Settings.m_nVistaStyleFileDialogs = s->m_nVistaStyle;
  }
  m_Settings.WriteIniSettings(*m_pModule);
  m_Settings.WriteDiagnostics();
}

int CFilePropPage::CheckInputFiles(const std::string& directory, std::vector<std::string>& list) {
  Stepdeck::SCheckLists lists;
  const int type15 = IsType15Configuration();
  const int xml = type15 ? IsXmlUploadSelected() : 0;
  std::vector<std::string> kept;
  for (const std::string& name : list) {
    const std::string path = directory + "/" + name;
    if (!CheckInputFileHeader(path, lists.couldNotOpen, lists.errors, xml, m_bRawDataInput, type15)) continue;
    if (kept.empty() && !CheckInputFile(path)) continue;
    kept.push_back(name);
  }
  Stepdeck::ReportCheckLists(lists);
  if (!kept.empty()) list = kept;
  return static_cast<int>(kept.size());
}

int CFilePropPage::CheckInputFilesSameVariables(const std::string& directory, std::vector<std::string>& list) {
  const std::string firstGiven = list.empty() ? std::string() : list.front();
  std::vector<std::string> checked = list;
  if (CFilePropPage::CheckInputFiles(directory, checked) == 0) return 0;
  std::vector<std::string> kept, differing;
  CCalcArray reference;
  for (const std::string& name : checked) {
    CCalcArray variables;
    if (!Stepdeck::ReadCnvVariablesReported(directory + "/" + name, variables, nullptr)) continue;
    if (kept.empty()) {
      reference = variables;
    } else if (!variables.IsEqual(reference)) {
      differing.push_back(name);
      continue;
    }
    kept.push_back(name);
  }
  if (!differing.empty()) {
    std::string text = "The following input file selections do not have the same set of data variables\nas the first "
                       "input file, " + firstGiven + ", and will not be included on the list:\n\n" + differing.front();
    for (size_t i = 1; i < differing.size() && i < 10; ++i) text += ",\n" + differing[i];
    if (differing.size() > 10) text += ",\nand other files not shown";
    text += "\n\nDo you want to accept the edited list?";
    const std::string caption = std::string(m_pModule->DisplayName()) + ": Different Data Variables";
    if (MessageBox(text.c_str(), caption.c_str(), MB_YESNO | MB_ICONWARNING) != IDYES) return 0;
  }
  if (!kept.empty()) list = kept;
  return static_cast<int>(kept.size());
}

BOOL CFilePropPage::OnInitDialog() {
  CDynPropertyPage::OnInitDialog();
  m_pModule->m_hProgressWnd = m_hWnd;
  m_pModule->m_hOverwriteWnd = m_hWnd;
  // The setup at start-up: the one the command line loaded, else the
  // settings file's, else the default setup file.
  if (!m_pModule->m_strSetupFilePath.empty()) {
    ReadIniSettings(false);
  } else {
    const std::string named = ReadIniSettings(true) ? m_pModule->m_strSetupFilePath : std::string();
    bool created = false;
    auto overwrite = [](const std::string& path) {
      const std::string text = "Unable to read program setup file\n" + path + ".\nOverwrite it or rename it?";
      return tw::mfc::ShowButtonBox(nullptr, text, "Error reading program setup file", MB_ICONERROR,
                                    {{IDYES, "Overwrite"}, {IDNO, "Rename"}}, IDYES, IDNO) == IDYES;
    };
    if (!m_pModule->LoadOrCreateSetup(named, overwrite, created)) {
      if (Sheet() != nullptr) Sheet()->m_bShutdown = 1;
      return TRUE;
    }
    if (created) {
      WriteIniSettings();
      WriteIniDefaults();
    }
  }
  m_pModule->m_strSetupFilePath = fs::absolute(m_pModule->m_strSetupFilePath).string();
  if (CWnd* matched = GetDlgItem(IDC_CONFIG_MATCHED)) matched->ShowWindow(SW_HIDE);
  // Input files of the command line, else those of the setup.
  bool listOk = false;
  if (!m_pModule->m_InputFileOverride.empty()) {
    std::vector<std::string> list = m_pModule->m_InputFileOverride;
    const int kept = CheckInputFiles(m_pModule->m_strInputDirOverride, list);
    m_pPsu->m_InputDir = m_pModule->m_strInputDirOverride;
    if (kept > 0) {
      m_pPsu->m_InputFileArray = list;
      listOk = true;
    } else {
      Notice("Input file selections will be cleared.", "Input File List Is Invalid", MB_OK | MB_ICONINFORMATION);
      m_pPsu->ClearInputFiles();
    }
  } else if (m_pPsu->GetInputFileCount() > 0) {
    std::vector<std::string> list = m_pPsu->m_InputFileArray;
    if (CheckInputFiles(m_pPsu->m_InputDir, list) > 0) {
      m_pPsu->m_InputFileArray = list;
      listOk = true;
    } else {
      Notice("Input file selections will be cleared.", "Input File List Is Invalid", MB_OK | MB_ICONINFORMATION);
      m_pPsu->ClearInputFiles();
    }
  }
  if (!m_pModule->m_strOutputDirOverride.empty()) m_pPsu->m_OutputDir = m_pModule->m_strOutputDirOverride;
  if (!m_pModule->m_strNameAppendOverride.empty()) m_pPsu->m_NameAppend = m_pModule->m_strNameAppendOverride;
  if (!m_pModule->m_strOutputFileOverride.empty()) m_pPsu->m_OutputFile = m_pModule->m_strOutputFileOverride;
  WriteControls();
  SavePsuCopy();
  m_bListChanged = 0;
  if (Sheet() != nullptr) Sheet()->AddRecentFile(m_pModule->m_strSetupFilePath);
  if (m_bAutoStart && listOk) PostMessage(WM_STEPDECK_START_STOP);
  return TRUE;
}

void CFilePropPage::UpdateOutputFileRow() {
  const bool one = m_pPsu->GetInputFileCount() == 1;
  if (!one) m_pPsu->m_OutputFile.clear();
  for (UINT id : {IDC_OUTPUT_FILE, IDC_OUTPUT_FILE_LABEL}) {
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(one ? SW_SHOW : SW_HIDE);
  }
  SetDlgItemText(IDC_OUTPUT_FILE, m_pPsu->m_OutputFile.c_str());
}

void CFilePropPage::WriteControls() {
  SetDlgItemText(IDC_SETUP_PATH, m_pModule->m_strSetupFilePath.c_str());
  if (GetDlgItem(IDC_CONFIG) != nullptr) {
    SetDlgItemText(IDC_CONFIG, m_pPsu->m_InstrumentPath.c_str());
    CheckDlgButton(IDC_MATCH, m_pPsu->m_InstrumentMatch ? BST_CHECKED : BST_UNCHECKED);
  }
  SetDlgItemText(IDC_INPUT_DIR, m_pPsu->m_InputDir.c_str());
  SetDlgItemText(IDC_INPUT_COUNT, tw::os::CrtFormat("Input files, %d selected", m_pPsu->GetInputFileCount()).c_str());
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_INPUT_LIST))) {
    list->ResetContent();
    for (const std::string& name : m_pPsu->m_InputFileArray) list->AddString(name.c_str());
    if (list->GetCount() > 0) list->SetCurSel(0);
  }
  SetDlgItemText(IDC_OUTPUT_DIR, m_pPsu->m_OutputDir.c_str());
  SetDlgItemText(IDC_NAME_APPEND, m_pPsu->m_NameAppend.c_str());
  UpdateOutputFileRow();
  UpdateDataPage();
  // A Header View page that exists shows the new list.
  if (CStepdeckPropSheet* sheet = Sheet()) {
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
      if (auto* head = dynamic_cast<CHeadPropPage*>(sheet->GetPage(i))) head->Refresh();
    }
  }
}

void CFilePropPage::EnableControls(bool enable) {
  for (UINT id : {IDC_OPEN, IDC_SAVE, IDC_SAVE_AS, IDC_RESTORE, IDC_CONFIG_SELECT, IDC_CONFIG_MODIFY, IDC_MATCH,
                  IDC_INPUT_SELECT, IDC_OUTPUT_SELECT, IDC_NAME_APPEND, IDC_OUTPUT_FILE}) {
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(enable ? TRUE : FALSE);
  }
  if (Sheet() != nullptr) Sheet()->SetProcessingState(!enable);
}

LRESULT CFilePropPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_STEPDECK_PROGRESS_RANGE:
      SendDlgItemMessage(IDC_PROGRESS, PBM_SETRANGE32, wParam, lParam);
      return 0;
    case WM_STEPDECK_PROGRESS_POS:
      SendDlgItemMessage(IDC_PROGRESS, PBM_SETPOS, wParam, 0);
      SetDlgItemText(IDC_PERCENT, tw::os::CrtFormat("%d%%", static_cast<int>(wParam)).c_str());
      return 0;
    case WM_STEPDECK_CANNOT_FINISH: {
      std::string text = "Cannot finish processing " + m_strCurrentFile + ".";
      if (wParam != 0) text += std::string("\n") + reinterpret_cast<const char*>(wParam);
      Notice(text, "Application Error", MB_OK | MB_ICONWARNING);
      return 0;
    }
    case WM_STEPDECK_QUESTION: {
      if (Sheet() != nullptr && Sheet()->IsIconic()) Sheet()->ShowWindow(SW_RESTORE);
      const int answer = MessageBox(reinterpret_cast<const char*>(wParam), "Application Question",
                                    MB_YESNO | MB_ICONQUESTION);
      m_pModule->m_nStateWord = answer == IDYES ? kStepdeckAnswerYes : kStepdeckAnswerNo;
      return 0;
    }
    case WM_STEPDECK_RUN_BEGINS:
      m_nFileCount = static_cast<int>(wParam);
      EnableControls(false);
      m_bCompleted = 0;
      return 0;
    case WM_STEPDECK_RUN_COMPLETE:
      if (!m_bAutoStartMode) {
        EnableControls(true);
        SetDlgItemText(IDC_PERCENT, "");
        SetDlgItemText(IDC_STATUS, "Processing complete");
      }
      if (Sheet() != nullptr && Sheet()->GetActiveIndex() == 0) Sheet()->SetActivePage(m_nActivePage);
      m_bCompleted = 1;
      if (CWnd* w = GetDlgItem(IDC_CONFIG)) w->ShowWindow(SW_SHOW);
      if (CWnd* w = GetDlgItem(IDC_CONFIG_MATCHED)) w->ShowWindow(SW_HIDE);
      return 0;
    case WM_STEPDECK_FILE_BEGINS:
      m_nCurrentFile = static_cast<int>(wParam);
      m_strCurrentFile = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
      SetDlgItemText(IDC_STATUS, tw::os::CrtFormat("Processing %d/%d: %s...", m_nCurrentFile + 1, m_nFileCount,
                                                   m_strCurrentFile.c_str()).c_str());
      SetDlgItemText(IDC_PERCENT, "0%");
      SendDlgItemMessage(IDC_PROGRESS, PBM_SETPOS, 0, 0);
      return 0;
    case WM_STEPDECK_FILE_DONE: return 0;
    case WM_STEPDECK_RUN_STOPPED:
      EnableControls(true);
      SetDlgItemText(IDC_PERCENT, "");
      SetDlgItemText(IDC_STATUS, tw::os::CrtFormat("Processing stopped, %d/%d: %s", static_cast<int>(wParam) + 1,
                                                   m_nFileCount, m_strCurrentFile.c_str()).c_str());
      m_bAutoStartMode = 0;
      return 0;
    case WM_STEPDECK_THREAD_ENDED: OnThreadEnded(); return 0;
    case WM_STEPDECK_START_STOP: OnStart(); return 0;
    case WM_STEPDECK_DEFAULT_DATA_SETUP:
      m_pPsu->SetDefaultData();
      UpdateDataPage();
      return 0;
    case WM_STEPDECK_DEFAULT_FILE_SETUP:
      m_pPsu->SetDefaultFileSetup(fs::path(m_pModule->m_strSetupFilePath).parent_path().string());
      WriteControls();
      if (CWnd* w = GetDlgItem(IDC_CONFIG_MODIFY)) {
        w->EnableWindow(FALSE);
        if (CWnd* s = GetDlgItem(IDC_INPUT_SELECT)) s->EnableWindow(FALSE);
      }
      return 0;
    case WM_STEPDECK_QUERY_OVERWRITE:
      return QueryOverwrite(*reinterpret_cast<std::string*>(lParam), static_cast<int>(wParam));
    default: break;
  }
  return CDynPropertyPage::WindowProc(message, wParam, lParam);
}

void CFilePropPage::OnThreadEnded() {
  if (!m_bRunning) return;  // already handled by a stop on closing
  m_bRunning = 0;
  m_pModule->OnThreadEnded();
  if (m_bAutoStartMode || (m_bFromBatch && m_bCompleted)) {
    m_bClosingAutomatically = 1;
    if (Sheet() != nullptr) Sheet()->PressCancel();
  }
}

void CFilePropPage::OnStart() {
  if (m_pModule->IsProcessing()) {
    m_pModule->StopProcessing();
    return;
  }
  CStepdeckPropSheet* sheet = Sheet();
  if (sheet != nullptr) {
    m_nActivePage = sheet->GetActiveIndex();
    if (m_nActivePage != 0) sheet->SetActivePage(0);
  }
  if (!m_bMayStart) return;
  auto refuse = [this](const std::string& text, const char* caption, UINT button) {
    Notice(text, caption, MB_OK | MB_ICONWARNING);
    SendMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
  };
  const char* config = m_pPsu->m_InstrumentPath.c_str();
  if (Stepdeck::ModuleTakesConfiguration(m_pModule->GetKind())) {
    if (IsDir(config)) {
      return refuse(tw::os::CrtFormat("%s is a directory.", config), "Instrument Configuration File Not Selected",
                    IDC_CONFIG_SELECT);
    }
    if (!IsFile(config)) {
      return refuse(tw::os::CrtFormat("%s cannot be found.", config), "Instrument Configuration File Not Found",
                    IDC_CONFIG_SELECT);
    }
  }
  if (!IsDir(m_pPsu->m_InputDir)) {
    return refuse(tw::os::CrtFormat("%s cannot be found.", m_pPsu->m_InputDir.c_str()), "Input Directory Not Found",
                  IDC_INPUT_SELECT);
  }
  if (m_pPsu->GetInputFileCount() == 0) {
    return refuse("Input files have not been selected.", "Cannot Start Process", IDC_INPUT_SELECT);
  }
  if (!IsDir(m_pPsu->m_OutputDir)) {
    return refuse(tw::os::CrtFormat("%s cannot be found.", m_pPsu->m_OutputDir.c_str()), "Output Directory Not Found",
                  IDC_OUTPUT_SELECT);
  }
  if (CanStartProcessing() != 1) return;
  if (Stepdeck::ModuleTakesConfiguration(m_pModule->GetKind()) && !m_bConfigConfirmed) {
    if (!ConfirmConfigurationChange(2)) return;
    m_bConfigConfirmed = 1;
  }
  const int n = m_pPsu->m_LastProcessed;
  int start = 0;
  if (n > 0 && m_bFromBatch) {
    start = n;
  } else if (n > 0) {
    const std::string caption = n == 1 ? "First File Has Already Been Processed"
                                       : tw::os::CrtFormat("%d Files Have Already Been Processed", n);
    const char* text = n == 1 ? "Do you want to skip this file?" : "Do you want to skip these files?";
    start = MessageBox(text, caption.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES ? n : 0;
  }
  m_pModule->m_nStartIndex = start;
  m_pModule->m_bFromBatch = m_bFromBatch;
  m_pModule->m_bOverwriteWarning = m_bAutoStartMode || sheet == nullptr ? 0 : sheet->m_bOverwriteWarning;
  m_pModule->m_bOverwriteAll = 0;
  if (m_pModule->StartProcessing()) m_bRunning = 1;
}

bool CFilePropPage::CloseCheck() {
  if (!m_pModule->IsProcessing()) return true;
  m_pModule->PauseProcessing();
  if (Sheet() != nullptr && Sheet()->IsIconic()) Sheet()->ShowWindow(SW_RESTORE);
  if (MessageBox("Are you sure you want to stop processing?", "Cannot Close Until Processing Is Stopped",
                 MB_YESNO | MB_ICONQUESTION) != IDYES) {
    m_pModule->ResumeProcessing();
    return false;
  }
  const bool stopped = m_pModule->StopProcessing();
  if (stopped) OnThreadEnded();
  return true;
}

void CFilePropPage::UndoConfigurationChanges() {
  if (!m_bConfigModified || m_pConfigCopy == nullptr) return;
  if (MessageBox("Program must undo the modifications made to your instrument configuration file,\nso that all your "
                 "output variables can be calculated.\n\nSelect 'Yes' to undo changes, 'No' to keep changes.",
                 "Notice", MB_YESNO | MB_ICONINFORMATION) != IDYES) {
    return;
  }
  // Memory and file get the same copy, so the two agree afterwards.
  m_pModule->m_ConfigCTD = *m_pConfigCopy;
  m_pModule->m_ConfigCTD.WriteConFile(m_pPsu->m_InstrumentPath.c_str());
  m_bConfigModified = 0;
}

bool CFilePropPage::SaveSetup() {
  m_pModule->OnSetupSaving();
  if (m_pModule->IsPsaFile() && m_pModule->WritePsaFileXML(m_pModule->m_strSetupFilePath)) return true;
  return SaveAs();
}

bool CFilePropPage::SaveAs() {
  const fs::path current(m_pModule->m_strSetupFilePath);
  const std::string proposal = current.has_extension() ? fs::path(current).replace_extension().string() : "";
  const bool vista = Sheet() != nullptr && Sheet()->m_nVistaStyle;
  CFileDialog dialog(FALSE, ".psa", proposal.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     "Ascii Program Setup File (*.psa)|*.psa||", this, 0, vista ? TRUE : FALSE);
  dialog.m_ofn.lpstrTitle = "Save Program Setup File As";
  if (!current.has_extension()) dialog.m_ofn.lpstrInitialDir = m_pModule->m_strSetupFilePath.c_str();
  if (dialog.DoModal() != IDOK) return false;
  const std::string path = static_cast<const char*>(dialog.GetPathName());
  if (!m_pModule->WritePsaFileXML(path)) return false;
  m_pModule->m_strSetupFilePath = path;
  SavePsuCopy();
  SetDlgItemText(IDC_SETUP_PATH, path.c_str());
  m_pConfigCopy.reset();
  if (Sheet() != nullptr) Sheet()->AddRecentFile(path);
  return true;
}

bool CFilePropPage::OnCloseOK() {
  if (!CloseCheck()) return false;
  if (PsuObjectsEqual()) {
    if (LastProcessedChanged()) SaveSetup();
  } else if (Sheet() == nullptr || Sheet()->m_bConfirmPsuChanges) {
    const std::string text = tw::os::CrtFormat("Do you want to save your changes to %s?",
                                               NameOf(m_pModule->m_strSetupFilePath).c_str());
    switch (MessageBox(text.c_str(), "Program Setup Has Changed", MB_YESNOCANCEL | MB_ICONQUESTION)) {
      case IDYES: SaveSetup(); break;
      case IDCANCEL: return false;
      default:
        UndoConfigurationChanges();
        if (LastProcessedChanged()) {
          const int index = m_bListChanged ? 0 : m_pPsu->m_LastProcessed;
          RestorePsuCopy();
          m_pPsu->m_LastProcessed = index;
          SaveSetup();
        }
        break;
    }
  } else {
    SaveSetup();
  }
  WriteIniSettings();
  return true;
}

bool CFilePropPage::OnCloseCancel() {
  if (!m_bClosingAutomatically && !CloseCheck()) return false;
  UndoConfigurationChanges();
  if (CWnd* w = GetDlgItem(IDC_CONFIG)) w->ShowWindow(SW_SHOW);
  if (CWnd* w = GetDlgItem(IDC_CONFIG_MATCHED)) w->ShowWindow(SW_HIDE);
  if (LastProcessedChanged()) {
    // A stopped run is kept on every way out; a list chosen in this window is not.
    const int index = m_bListChanged ? 0 : m_pPsu->m_LastProcessed;
    if (!PsuObjectsEqual()) RestorePsuCopy();
    m_pPsu->m_LastProcessed = index;
    SaveSetup();
  }
  if (!m_bClosingAutomatically) WriteIniSettings();
  return true;
}

void CFilePropPage::OnDiagnostics() {
  TWBuildDlg::SDiagnosticsDlgParamaters params;
  params.programName = "TWL Data Processing";
  params.logPath = m_Settings.m_strLogPath.c_str();
  params.keepLog = m_Settings.m_bKeepLog;
  params.level = m_Settings.m_nLogLevel;
  if (TWBuildDlg::CDiagnosticsDlg::DisplayDialog(params, this) != IDOK) return;
  m_Settings.StopLog(m_pModule->DisplayName());
  m_Settings.m_strLogPath = static_cast<const char*>(params.logPath);
  m_Settings.m_bKeepLog = params.keepLog;
  m_Settings.m_nLogLevel = params.level;
  m_Settings.StartLog(m_pModule->DisplayName());
  m_Settings.WriteDiagnostics();
}

int CFilePropPage::QueryOverwrite(std::string& path, int fileCount) {
  std::vector<tw::mfc::BoxButton> buttons = {{IDYES, "&Yes"}};
  if (fileCount > 1) buttons.push_back({IDYESTOALL, "Yes to &All"});
  buttons.push_back({IDNO, "&No"});
  if (fileCount > 1) buttons.push_back({IDSKIP, "&Skip"});
  buttons.push_back({IDCANCEL, "&Cancel"});
  std::string name = NameOf(path);
  for (;;) {
    const int answer = tw::mfc::ShowButtonBox(m_hWnd, "Is it OK to overwrite " + name + "?",
                                              "Output File Already Exists", MB_ICONQUESTION, buttons, IDYES, IDCANCEL);
    if (answer != IDNO) return answer;
    const bool ros = m_pModule->GetKind() == 6 && fs::path(path).extension() != ".cnv";
    CFileDialog dialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY,
                       ros ? "Output File (*.ros)|*.ros||" : "Output File (*.cnv)|*.cnv||", this);
    dialog.m_ofn.lpstrTitle = "Enter a New Output File Name";
    if (dialog.DoModal() != IDOK) continue;
    const std::string chosen = static_cast<const char*>(dialog.GetPathName());
    std::error_code ec;
    if (fs::exists(chosen, ec)) {
      name = NameOf(chosen);
      continue;
    }
    path = chosen;
    return IDNO;
  }
}

void CFilePropPage::ApplyProgramSetup(const std::string& previousPath) {
  (void)previousPath;
  SetDlgItemText(IDC_STATUS, "Not processing");
  m_pConfigCopy.reset();
  if (m_pPsu->GetInputFileCount() > 0) {
    std::vector<std::string> list = m_pPsu->m_InputFileArray;
    if (CheckInputFiles(m_pPsu->m_InputDir, list) == 0) {
      Notice("Input file selections will be cleared.", "Input File List Is Invalid", MB_OK | MB_ICONINFORMATION);
      m_pPsu->ClearInputFiles();
    } else {
      m_pPsu->m_InputFileArray = list;
    }
  }
  SavePsuCopy();
  WriteControls();
}

void CFilePropPage::OnInputSelect() {}

BOOL CFilePropPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (id) {
      case IDC_SAVE:
        if (SaveSetup()) {
          SavePsuCopy();
          m_pConfigCopy.reset();
        }
        return TRUE;
      case IDC_SAVE_AS: SaveAs(); return TRUE;
      case IDC_RESTORE:
        RestorePsuCopy();
        ApplyProgramSetup(m_pModule->m_strSetupFilePath);
        UndoConfigurationChanges();
        return TRUE;
      case IDC_INPUT_SELECT: OnInputSelect(); return TRUE;
      default: break;
    }
  }
  return CDynPropertyPage::OnCommand(wParam, lParam);
}
