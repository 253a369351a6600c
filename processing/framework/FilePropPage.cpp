/*
 * Runs the "File Setup" page of a processing window: it shows the setup's paths and file list,
 * edits them, and starts, follows and ends a run. The module owns the setup object and the loaded
 * configuration; the page works on both through pointers and keeps copies to which Restore, or a
 * close without saving, can return. OnInitDialog fills the setup from the command line or the
 * files, OnCommand turns clicks and lost focus into changes, and OnStart checks everything again
 * before the module starts its thread. Progress, questions and the end of the run come back as
 * messages to WindowProc. The setup must stay unchanged while the thread runs, so the edits are
 * refused and the buttons disabled until the run has ended.
 */
#include "processing/framework/FilePropPage.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/builddlg/StandardDialogs.h"
#include "platform/calc/Calc.h"
#include "platform/calc/StaticData.h"
#include "platform/calc/StaticDataPage.h"
#include "platform/mfc/CommonDialogs.h"
#include "platform/mfc/MessageBoxes.h"
#include "platform/mfc/Renderer.h"
#include "platform/os/Files.h"
#include "platform/os/NumberFormat.h"
#include "processing/algorithms/frame/StepdeckMessages.h"
#include "processing/framework/HeadPropPage.h"
#include "processing/framework/InputFileChecks.h"
#include "processing/framework/ModuleDataPage.h"
#include "processing/framework/ModuleKinds.h"
#include "processing/framework/StepdeckPropSheet.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

namespace fs = std::filesystem;
using P = CFilePropPage;

constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
// The input selection's buffer of chosen names.
constexpr size_t kInputNamesBuffer = 32768;
// Each filter is a label and its patterns parted by '|', and the double bar closes the list, as
// CFileDialog expects.
constexpr const char* kConfigurationFilter = "Instrument Configuration Files (*.xmlcon, *.con)|*.xmlcon;*.con||";
constexpr DWORD kEdit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

// The error_code form keeps the file system call from throwing: a path that cannot be examined
// counts as no directory, just as an empty one does.
bool IsDir(const std::string& p) {
  std::error_code ec;
  return !p.empty() && fs::is_directory(p, ec);
}

// False for a directory as well, so a path that fails here may still exist; OnStart tests IsDir
// first to tell the two cases apart.
bool IsFile(const std::string& p) {
  std::error_code ec;
  return !p.empty() && fs::is_regular_file(p, ec);
}

std::string NameOf(const std::string& path) { return tw::os::FileNameOfPath(path); }

// The folder of a path without its last separator ("" when it has none).
std::string FolderOf(const std::string& path) {
  std::string folder = tw::os::FolderOfPath(path);
  // The size test keeps a root folder: "/" stays "/", while "/data/" becomes "/data".
  if (folder.size() > 1 && tw::os::IsPathSeparator(folder.back())) folder.pop_back();
  return folder;
}

// The extension of a file name with its dot, "" when it has none.
std::string ExtensionOf(const std::string& path) {
  const std::string name = NameOf(path);
  const size_t dot = name.rfind('.');
  // A dot in first place starts a hidden file's name, not an extension: ".psa" gives "",
  // "cast.v2.cnv" gives ".cnv".
  return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
}

// Compares without regard to case, so "CAST.PSA" passes for ".psa". The extensions in the list
// carry their dot, because ExtensionOf returns it with the dot.
bool HasExtension(const std::string& path, std::initializer_list<const char*> extensions) {
  const std::string extension = ExtensionOf(path);
  return std::any_of(extensions.begin(), extensions.end(),
                     [&](const char* e) { return strcasecmp(extension.c_str(), e) == 0; });
}

// Compares the text of the paths only and asks nothing of the disk, so it also works for paths
// that do not exist. "/data/a/../b/" equals "/data/b", but a link and its target differ, and so
// does a relative path from its absolute form.
bool SamePath(const std::string& a, const std::string& b) {
  auto normal = [](const std::string& p) {
    // lexically_normal keeps a trailing separator, which is why the loop below strips it; the size
    // test leaves the root alone.
    std::string n = fs::path(p).lexically_normal().string();
    while (n.size() > 1 && tw::os::IsPathSeparator(n.back())) n.pop_back();
    return n;
  };
  return normal(a) == normal(b);
}

// The message of a typed file path that names nothing: the file when its
// folder exists, else the folder.
std::string MissingPathText(const std::string& path) {
  // With "/data/x.con", an existing "/data" gives the file message and a missing "/data" the
  // directory message. A bare name has no folder to blame, so the file is named.
  const std::string folder = FolderOf(path);
  if (folder.empty() || IsDir(folder)) return tw::os::CrtFormat("File %s cannot be found.", path.c_str());
  return tw::os::CrtFormat("Directory %s cannot be found.", folder.c_str());
}

// Gives an empty string when the control holds no text. The id is the page's real one, so callers
// pass it through Ctl first.
std::string ControlText(const CWnd& page, UINT id) {
  CString text;
  page.GetDlgItemText(static_cast<int>(id), text);
  return static_cast<const char*>(text);
}

// The start folder can only be selected once the browser window exists, hence the wait for
// BFFM_INITIALIZED. TRUE tells the browser that the data is a path string and not an item list.
int BrowseCallback(HWND browser, UINT message, LPARAM, LPARAM data) {
  if (message == BFFM_INITIALIZED && data != 0) ::SendMessage(browser, BFFM_SETSELECTION, TRUE, data);
  return 0;
}

// The page's template: the framed groups in order (program setup file,
// instrument configuration file in the modules that take one, input
// directory, output directory), each opening with its path and buttons in
// one row, then the status with the progress.
CBuildDlg Template(int kind) {
  CBuildDlg b;
  b.SetDlg(WS_CHILD | WS_CAPTION | DS_MODALFRAME, "File Setup");
  b.SetMargins(8, 6);
  constexpr int kPathWidth = 200;
  constexpr int kBoxGap = 16;  // from one frame to the first row of the next, past its caption
  // The frame drawn last, 0 until there is one. pathRow places the first group at fixed
  // coordinates and each later one below this frame, so the groups must be built from top to
  // bottom, pathRow before frame.
  UINT lastBox = 0;
  // A path edit and its buttons: the first row of a group.
  auto pathRow = [&](UINT edit, std::initializer_list<std::pair<UINT, const char*>> buttons) {
    b.SetControl(edit, WC_EDIT, kEdit, "", kPathWidth, 12);
    if (lastBox == 0) {
      b.SetX(16, edit);
      b.SetY(20, edit);
    } else {
      b.PosBelow(edit, lastBox, kBoxGap, CBuildDlg::kAlignLeft);
      b.SetX(16, edit);
    }
    UINT left = edit;
    for (auto [id, text] : buttons) {
      // A button is as wide as its caption plus 10, but at least 44: an extent of 20 gives 44, an
      // extent of 50 gives 60.
      b.SetControl(id, WC_BUTTON, kButton, text, std::max(44, b.FindExtent(text) + 10), 14);
      // Each button is placed against the one before it, so the order in the list is the order on
      // the page.
      b.PosRight(id, left, 4, CBuildDlg::kAlignMiddle);
      left = id;
    }
  };
  // The frame and caption around the controls from `first` to `last`.
  auto frame = [&](UINT box, const char* caption, UINT first, UINT last) {
    // Created with no size because DrawBox works its size out from the controls it surrounds;
    // these must have their final places by then.
    b.SetControl(box, WC_BUTTON, WS_VISIBLE | BS_GROUPBOX, caption, 0, 0);
    b.DrawBox(box, first, last, 8, 6, 12);
    lastBox = box;
  };
  pathRow(P::IDC_SETUP_PATH, {{P::IDC_OPEN, "Open..."}, {P::IDC_SAVE, "Save"}, {P::IDC_SAVE_AS, "Save As..."},
                              {P::IDC_RESTORE, "Restore"}});
  frame(P::IDC_SETUP_GROUP, "Program setup file", P::IDC_SETUP_PATH, P::IDC_RESTORE);
  if (Stepdeck::ModuleTakesConfiguration(kind)) {
    pathRow(P::IDC_CONFIG, {{P::IDC_CONFIG_SELECT, "Select..."}, {P::IDC_CONFIG_MODIFY, "Modify..."}});
    // Shown in place of the configuration path while a run matches one to each file.
    b.SetControl(P::IDC_CONFIG_MATCHED, WC_EDIT, kEdit | ES_READONLY, "", kPathWidth, 12);
    // Both edits lie on the same spot, so only one of them may be visible at a time. WindowProc
    // swaps them as files begin and as the run ends.
    b.SetX(b.GetX(P::IDC_CONFIG), P::IDC_CONFIG_MATCHED);
    b.SetY(b.GetY(P::IDC_CONFIG), P::IDC_CONFIG_MATCHED);
    const char* match = "Match instrument configuration to input file";
    b.SetControl(P::IDC_MATCH, WC_BUTTON, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, match, b.FindExtent(match) + 20, 10);
    b.PosBelow(P::IDC_MATCH, P::IDC_CONFIG, 6, CBuildDlg::kAlignLeft);
    frame(P::IDC_CONFIG_GROUP, "Instrument configuration file", P::IDC_CONFIG, P::IDC_MATCH);
  }
  pathRow(P::IDC_INPUT_DIR, {{P::IDC_INPUT_SELECT, "Select..."}});
  b.SetControl(P::IDC_INPUT_COUNT, WC_STATIC, kLabel, "Input files, 0 selected", kPathWidth, 8);
  b.PosBelow(P::IDC_INPUT_COUNT, P::IDC_INPUT_DIR, 6, CBuildDlg::kAlignLeft);
  b.SetComboBox(P::IDC_INPUT_LIST, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, kPathWidth, 80);
  b.PosBelow(P::IDC_INPUT_LIST, P::IDC_INPUT_COUNT, 2, CBuildDlg::kAlignLeft);
  frame(P::IDC_INPUT_GROUP, "Input directory", P::IDC_INPUT_DIR, P::IDC_INPUT_LIST);
  pathRow(P::IDC_OUTPUT_DIR, {{P::IDC_OUTPUT_SELECT, "Select..."}});
  // "Name append" and "Output file" with their edits in one column.
  const int labels = b.FindMaxExtent({"Name append", "Output file"}) + 4;
  b.SetControl(P::IDC_NAME_APPEND_LABEL, WC_STATIC, kLabel, "Name append", labels, 8);
  b.PosBelow(P::IDC_NAME_APPEND_LABEL, P::IDC_OUTPUT_DIR, 8, CBuildDlg::kAlignLeft);
  b.SetControl(P::IDC_NAME_APPEND, WC_EDIT, kEdit, "", 80, 12);
  b.PosRight(P::IDC_NAME_APPEND, P::IDC_NAME_APPEND_LABEL, 4, CBuildDlg::kAlignMiddle);
  b.SetControl(P::IDC_OUTPUT_FILE_LABEL, WC_STATIC, kLabel, "Output file", labels, 8);
  b.PosBelow(P::IDC_OUTPUT_FILE_LABEL, P::IDC_NAME_APPEND_LABEL, 10, CBuildDlg::kAlignLeft);
  // The label, the gap of 4 and this width add up to kPathWidth, so the edit ends flush with the
  // output path above it whatever the width of the labels.
  b.SetControl(P::IDC_OUTPUT_FILE, WC_EDIT, kEdit, "", kPathWidth - labels - 4, 12);
  b.PosRight(P::IDC_OUTPUT_FILE, P::IDC_OUTPUT_FILE_LABEL, 4, CBuildDlg::kAlignMiddle);
  frame(P::IDC_OUTPUT_GROUP, "Output directory", P::IDC_OUTPUT_DIR, P::IDC_OUTPUT_FILE);
  // The frames as one column, as wide as the widest.
  const UINT boxes[] = {P::IDC_SETUP_GROUP, P::IDC_CONFIG_GROUP, P::IDC_INPUT_GROUP, P::IDC_OUTPUT_GROUP};
  // The configuration group is absent in modules that take no configuration, so each box is looked
  // up before it is measured or resized.
  int widest = 0;
  for (UINT box : boxes)
    if (b.HasControl(box)) widest = std::max(widest, b.GetWidth(box));
  for (UINT box : boxes)
    if (b.HasControl(box)) b.SetSize(box, widest, b.GetHeight(box));
  b.SetControl(P::IDC_STATUS, WC_STATIC, kLabel, "Not processing", kPathWidth, 8);
  b.PosBelow(P::IDC_STATUS, P::IDC_OUTPUT_GROUP, 10, CBuildDlg::kAlignLeft);
  b.SetControl(P::IDC_PROGRESS, PROGRESS_CLASS, WS_VISIBLE | WS_BORDER, "", kPathWidth, 10);
  b.PosBelow(P::IDC_PROGRESS, P::IDC_STATUS, 2, CBuildDlg::kAlignLeft);
  b.SetControl(P::IDC_PERCENT, WC_STATIC, kLabel, "", 24, 8);
  b.PosRight(P::IDC_PERCENT, P::IDC_PROGRESS, 4, CBuildDlg::kAlignMiddle);
  return b;
}

}  // namespace

// Builds the standard page for the module's kind. Its controls carry the framework's ids, so no id
// map is needed. The setup pointer is borrowed from the module: the module must outlive the page
// and keep the same setup object.
CFilePropPage::CFilePropPage(CStepdeck* module, int rawDataInput)
    : CDynPropertyPage(Template(module->GetKind()).GetTemplate(), "File Setup"),
      m_pModule(module),
      m_pPsu(module->m_pPsu.get()),
      m_bRawDataInput(rawDataInput) {
  m_Settings.m_strIniPath = CStepdeckSettings::FindIniPath();
}

// For a module that brings its own page template: the map pairs each framework id with the id used
// in that template. Framework code must then reach its controls through Ctl and FrameworkControl.
CFilePropPage::CFilePropPage(CStepdeck* module, const DLGTEMPLATE* pageTemplate, std::vector<SControlId> controls)
    : CDynPropertyPage(pageTemplate, "File Setup"),
      m_pModule(module),
      m_pPsu(module->m_pPsu.get()),
      m_bRawDataInput(0),
      m_Controls(std::move(controls)),
      m_bOwnControls(1) {
  m_Settings.m_strIniPath = CStepdeckSettings::FindIniPath();
}

// Translates a framework id to the one on this page. A control that the module's template leaves
// out yields kNoControl, so code that uses the window behind an id has to test GetDlgItem for
// null.
UINT CFilePropPage::Ctl(UINT frameworkId) const {
  if (!m_bOwnControls) return frameworkId;
  for (const SControlId& c : m_Controls)
    if (c.framework == frameworkId) return c.own;
  return kNoControl;
}

// The reverse of Ctl, for ids that arrive in messages. kNoControl marks a control of the module's
// own, which OnCommand passes on to the base class.
UINT CFilePropPage::FrameworkControl(UINT own) const {
  if (!m_bOwnControls) return own;
  for (const SControlId& c : m_Controls)
    if (c.own == own) return c.framework;
  return kNoControl;
}

// The automatic start is kept twice: m_bAutoStart decides in OnInitDialog whether a run starts by
// itself, while m_bAutoStartMode is cleared as soon as something needed the user, so that the
// window then stays open.
void CFilePropPage::SetRunFlags(int minimized, int fromBatch, int autoStart) {
  m_bMinimized = minimized;
  m_bFromBatch = fromBatch;
  m_bAutoStart = autoStart;
  m_bAutoStartMode = autoStart;
}

// Null while the page is in no sheet or in a sheet of another class, so callers test the result
// before they use it.
CStepdeckPropSheet* CFilePropPage::Sheet() const { return dynamic_cast<CStepdeckPropSheet*>(GetSheet()); }

// Brings a minimized window back before the message shows, and ends the automatic mode, so that
// OnThreadEnded does not close a window whose user has just been told something. Returns the
// button pressed.
int CFilePropPage::Notice(const std::string& text, const char* caption, UINT type) {
  if (Sheet() != nullptr && Sheet()->IsIconic()) Sheet()->ShowWindow(SW_RESTORE);
  m_bAutoStartMode = 0;
  return MessageBox(text.c_str(), caption, type);
}

// Returns 0 only when the path was asked for and the settings hold none. With readPath false the
// module keeps the setup path it has, which is how a setup named on the command line stays in
// force.
int CFilePropPage::ReadIniSettings(bool readPath) {
  std::string path;
  m_Settings.ReadIniSettings(*m_pModule, readPath, &path);
  m_Settings.ReadDiagnostics();
  // The sheet holds the working copy of these options while the window is open; WriteIniSettings
  // takes them back from there before it writes.
  if (CStepdeckPropSheet* s = Sheet()) {
    s->m_bConfirmPsuChanges = m_Settings.m_bConfirmPsuChanges;
    s->m_bConfirmConChanges = m_Settings.m_bConfirmConChanges;
    s->m_bOverwriteWarning = m_Settings.m_bOverwriteWarning;
    s->m_bInconsistentWarning = m_Settings.m_bInconsistentWarning;
    s->m_nVistaStyle = m_Settings.m_nVistaStyleFileDialogs;
  }
  // The text "PSU not found" stands for no path. It must not reach the module, which would treat
  // it as a file name.
  if (readPath && path != "PSU not found") m_pModule->m_strSetupFilePath = path;
  return readPath && path == "PSU not found" ? 0 : 1;
}

void CFilePropPage::WriteIniSettings() {
  // Options changed in the window live in the sheet, so they are fetched first; without this step
  // the values read at start-up would be written again.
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

int CFilePropPage::CheckFileHeader(const std::string& path, std::vector<std::string>& couldNotOpen,
                                   std::vector<std::string>& errors, int xmlSelected, int type15) {
  return CheckInputFileHeader(path, couldNotOpen, errors, xmlSelected, m_bRawDataInput, type15);
}

// Reduces the list to the files that can be processed and returns their number. Each file has its
// header checked, but CheckInputFile runs only until one file is taken, since that one stands for
// the rest. If A has a bad header, B is not taken, C is taken and D has a good header, C and D
// remain and the result is 2. When nothing remains the caller's list is left as it was, so callers
// must look at the result.
int CFilePropPage::CheckInputFiles(const std::string& directory, std::vector<std::string>& list) {
  Stepdeck::SCheckLists lists;
  const int type15 = IsType15Configuration();
  // The XML question only has a meaning for a type 15 configuration; for others the header check
  // is told 0.
  const int xml = type15 ? IsXmlUploadSelected() : 0;
  std::vector<std::string> kept;
  for (const std::string& name : list) {
    const std::string path = directory + "/" + name;
    if (!CheckFileHeader(path, lists.couldNotOpen, lists.errors, xml, type15)) continue;
    if (kept.empty()) {
      // CheckInputFile can end in RefuseInputFile, which clears the selection and sets this flag.
      // It is reset before the call so that a flag left from an earlier list does not stop this
      // one.
      m_bSelectionCleared = 0;
      const int taken = CheckInputFile(path);
      // RefuseInputFile clears the selection only on a first check. From here on, a refused file
      // is just skipped and the next one is tried.
      m_bFirstCheck = 0;
      if (m_bSelectionCleared) {
        kept.clear();
        break;
      }
      if (!taken) continue;
    }
    kept.push_back(name);
  }
  if (!lists.couldNotOpen.empty() || !lists.errors.empty()) {
    // A list that needed the user's eyes keeps the window open after an automatic run.
    if (Sheet() != nullptr && Sheet()->IsIconic()) Sheet()->ShowWindow(SW_RESTORE);
    m_bAutoStartMode = 0;
  }
  Stepdeck::ReportCheckLists(lists);
  // Result 0 leaves the list untouched, so the count and not the list tells a caller that nothing
  // passed.
  if (!kept.empty()) list = kept;
  return static_cast<int>(kept.size());
}

// A stricter form of CheckInputFiles: the files kept must also have the variables of the first one
// and, for some kinds, its interval. It works on copies and writes the list only at the end, so a
// "No" to either question returns 0 with the caller's list unchanged.
int CFilePropPage::CheckInputFilesSameVariables(const std::string& directory, std::vector<std::string>& list,
                                                bool nameReference) {
  // Taken before the checks, because the first file may be dropped by them. The question names
  // this file unless nameReference asks for the file that was really compared against.
  const std::string firstGiven = list.empty() ? std::string() : list.front();
  std::vector<std::string> checked = list;
  // The qualified call runs this class's version even when a derived page overrides
  // CheckInputFiles, so an override can call this method without calling itself again.
  if (CFilePropPage::CheckInputFiles(directory, checked) == 0) return 0;
  std::vector<std::string> kept, differing;
  CCalcArray reference;
  for (const std::string& name : checked) {
    CCalcArray variables;
    if (!Stepdeck::ReadCnvVariablesReported(directory + "/" + name, variables, nullptr)) continue;
    // The first file whose variables can be read becomes the reference; a file that cannot be read
    // is left out and does not become one.
    if (kept.empty()) {
      reference = variables;
    } else if (!variables.IsEqual(reference)) {
      differing.push_back(name);
      continue;
    }
    kept.push_back(name);
  }
  auto accept = [&](const std::vector<std::string>& names, const char* what, const char* caption) {
    return AcceptEditedList(nameReference && !kept.empty() ? kept.front() : firstGiven, names, what, caption);
  };
  if (!accept(differing, "set of data variables", ": Different Data Variables")) return 0;
  const int kind = m_pModule->GetKind();
  if ((kind == 3 || kind == 7 || kind == 8) && kept.size() > 1) {
    // Their settings are in scans or seconds of the first file's interval.
    std::vector<std::string> sameInterval, otherInterval;
    // Unit and value are compared as text, so "0.5" and "0.500" would count as different
    // intervals.
    std::string unit, value;
    if (!Stepdeck::ReadCnvIntervalReported(directory + "/" + kept.front(), unit, value)) return 0;
    sameInterval.push_back(kept.front());
    for (size_t i = 1; i < kept.size(); ++i) {
      std::string otherUnit, otherValue;
      if (!Stepdeck::ReadCnvIntervalReported(directory + "/" + kept[i], otherUnit, otherValue)) continue;
      (otherUnit == unit && otherValue == value ? sameInterval : otherInterval).push_back(kept[i]);
    }
    if (!accept(otherInterval, "interval setting", ": Different Interval Setting")) return 0;
    kept = sameInterval;
  }
  if (!kept.empty()) list = kept;
  return static_cast<int>(kept.size());
}

// Asks whether the list may go on without the named files; true means yes. With no names there is
// nothing to ask and the answer is true at once.
bool CFilePropPage::AcceptEditedList(const std::string& firstGiven, const std::vector<std::string>& names,
                                     const char* what, const char* caption) {
  if (names.empty()) return true;
  std::string text = std::string("The following input file selections do not have the same ") + what +
                     "\nas the first input file, " + firstGiven + ", and will not be included on the list:\n\n" +
                     names.front();
  // Ten names at most: of 12 files the first ten are listed and one line stands for the other two,
  // which keeps the box on the screen.
  for (size_t i = 1; i < names.size() && i < 10; ++i) text += ",\n" + names[i];
  if (names.size() > 10) text += ",\nand other files not shown";
  text += "\n\nDo you want to accept the edited list?";
  const std::string title = std::string(m_pModule->DisplayName()) + caption;
  // A question asked keeps the window open after an automatic run, as the file lists do.
  return Notice(text, title.c_str(), MB_YESNO | MB_ICONWARNING) == IDYES;
}

void CFilePropPage::UpdateDataPage() {
  if (m_pModuleDataPage != nullptr) m_pModuleDataPage->Reload();
}

void CFilePropPage::EnableModulePages(bool enable) {
  if (m_pModuleDataPage != nullptr) m_pModuleDataPage->EnableForRun(enable);
}

int CFilePropPage::RefuseNothingToDo(const std::string& text, UINT control, bool press) {
  return RefuseStart(text, "Nothing To Do", control, press);
}

// Tells why a run cannot start and leads the user to the control on the data page that needs
// attention. It returns 0 in every case, so a check can return its result directly and OnStart,
// which goes on only for 1, stops there.
int CFilePropPage::RefuseStart(const std::string& text, const char* caption, UINT control, bool press) {
  Notice(text, caption, MB_OK | MB_ICONWARNING);
  CStepdeckPropSheet* sheet = Sheet();
  if (sheet == nullptr || m_pModuleDataPage == nullptr) return 0;
  sheet->SetActivePage(m_pModuleDataPage);
  if (!press) {
    if (CWnd* w = m_pModuleDataPage->GetDlgItem(static_cast<int>(control))) w->SetFocus();
  } else if (tw::mfc::CurrentRenderer().HasUser()) {
    // Posted and not sent, so the button's dialog opens after the refused start has returned. With
    // nobody at the screen it is not pressed at all, since the dialog would wait for an answer.
    m_pModuleDataPage->PostMessage(WM_COMMAND, MAKEWPARAM(control, BN_CLICKED), 0);
  }
  return 0;
}

// The result is 0 when the file is there and 1 when the path is empty or the file is gone. Only
// the last case shows a message and clears the selection.
int CFilePropPage::CheckInputFileExists(const std::string& path) {
  if (path.empty()) return 1;
  if (IsFile(path)) return 0;
  Notice(path + " was not found.\n\nInput file selections will be cleared.", "Input File Is Missing",
         MB_OK | MB_ICONWARNING);
  ClearInputFiles();
  return 1;
}

// Empties the setup's list and the list box together. The count and the output file row follow at
// the next WriteControls.
void CFilePropPage::ClearInputFiles() {
  m_pPsu->ClearInputFiles();
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(Ctl(IDC_INPUT_LIST)))) list->ResetContent();
}

void CFilePropPage::ReportInvalidInputList() {
  // A refused first file has said already that the selections are cleared.
  if (!m_bSelectionCleared)
    Notice("Input file selections will be cleared.", "Input File List Is Invalid", MB_OK | MB_ICONINFORMATION);
  // The flag is used up here, so the next invalid list gets its message again.
  m_bSelectionCleared = 0;
  ClearInputFiles();
}

// Refuses the file under check and protects the data setup. On a first check it also clears the
// selection and raises the flag that makes CheckInputFiles give up the whole list; on later checks
// it refuses quietly. It returns 0 in both cases, for a check to hand on as "not taken".
int CFilePropPage::RefuseInputFile() {
  if (!m_bFirstCheck) return 0;
  Notice("To preserve your data setup, input file selections will be cleared.", "Notice", MB_OK | MB_ICONINFORMATION);
  ClearInputFiles();
  m_bSelectionCleared = 1;
  return 0;
}

// Checks the first selected file again, for instance after a setting changed. The first-check flag
// is lowered meanwhile, so a refusal reports only through the result and does not clear the user's
// selection, and then restored. The list must not be empty.
int CFilePropPage::RecheckFirstInputFile() {
  const int firstCheck = m_bFirstCheck;
  m_bFirstCheck = 0;
  const int taken = CheckInputFile(m_pPsu->GetInputFilePath(0));
  m_bFirstCheck = firstCheck;
  return taken;
}

// The sheet's option is the current one; the value from the settings file serves only when there
// is no such sheet.
int CFilePropPage::InconsistentWarning() const {
  CStepdeckPropSheet* sheet = Sheet();
  return sheet != nullptr ? sheet->m_bInconsistentWarning : m_Settings.m_bInconsistentWarning;
}

int CFilePropPage::ConfirmMissingVariables(const std::vector<std::string>& missing) {
  if (missing.empty()) return 1;
  return ConfirmRemovedVariables(Stepdeck::MissingVariablesText(missing));
}

// Returns 1 when the variables may go. With the warning switched off that happens without a
// question; a "No" refuses the input file instead, because the setup and the file cannot both stay
// as they are.
int CFilePropPage::ConfirmRemovedVariables(const std::string& listText) {
  if (!InconsistentWarning()) return 1;
  const std::string text = listText + "\n\nIs it OK to remove these variables from the data setup?";
  if (Notice(text, "Data Setup Has Become Inconsistent", MB_YESNO | MB_ICONQUESTION) == IDYES) return 1;
  return RefuseInputFile();
}

// Brings the window to its first state in a fixed order: settings and setup, configuration, input
// files, command line overrides, controls, and last the copy of the setup. Each step uses what the
// one before it loaded. Where the program cannot go on, the sheet's shutdown flag is set and the
// remaining steps are left out.
BOOL CFilePropPage::OnInitDialog() {
  CDynPropertyPage::OnInitDialog();
  m_pModule->m_hProgressWnd = m_hWnd;
  m_pModule->m_hOverwriteWnd = m_hWnd;
  if (CStepdeckPropSheet* sheet = Sheet()) {
    sheet->m_nIconResource = m_pModule->IconResource();
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
      CPropertyPage* page = sheet->GetPage(i);
      // The first page of each class wins. The pointers stay in use even when the header page is
      // later taken out of the sheet, so the page objects must live as long as this one.
      if (m_pHeadPage == nullptr) m_pHeadPage = dynamic_cast<CHeadPropPage*>(page);
      if (m_pCalcPage == nullptr) m_pCalcPage = dynamic_cast<CalcCTD::CCalcStaticDataPropertyPage*>(page);
    }
  }
  // The setup at start-up: the one the command line loaded, else the
  // settings file's, else the default setup file.
  const bool loaded = !m_pModule->m_strSetupFilePath.empty();
  // A setup already loaded keeps its path: the settings file is then read for its options alone.
  const int pathRead = ReadIniSettings(!loaded);
  // The diagnostics log runs with the window, so that whatever stops or
  // refuses a run leaves its reason there; with nobody at the screen the
  // reason goes to standard error as well.
  m_Settings.StartLog(m_pModule->DisplayName());
  TWUtility::CDiagnostics::EchoErrors(tw::mfc::CurrentRenderer().HasUser() ? 0 : 1);
  if (!loaded) {
    const std::string named = pathRead ? m_pModule->m_strSetupFilePath : std::string();
    bool defaultsWritten = false;
    // Called with the path of a setup file that cannot be read; true means that it may be
    // overwritten with defaults.
    auto overwrite = [](const std::string& path) {
      const std::string text = "Unable to read program setup file\n" + path + ".\nOverwrite it or rename it?";
      return tw::mfc::ShowButtonBox(nullptr, text, "Error reading program setup file", MB_ICONERROR,
                                    {{IDYES, "Overwrite"}, {IDNO, "Rename"}}, IDYES, IDNO) == IDYES;
    };
    if (!m_pModule->LoadOrCreateSetup(named, overwrite, defaultsWritten)) {
      if (Sheet() != nullptr) Sheet()->m_bShutdown = 1;
      return TRUE;
    }
    // Defaults written over a damaged file are new settings just as a new file's are.
    if (defaultsWritten) {
      WriteIniSettings();
      WriteIniDefaults();
    }
  }
  // An absolute path keeps naming the same file when the current directory changes, and it is the
  // form that goes into the recent files.
  m_pModule->m_strSetupFilePath = fs::absolute(m_pModule->m_strSetupFilePath).string();
  if (CWnd* matched = GetDlgItem(Ctl(IDC_CONFIG_MATCHED))) matched->ShowWindow(SW_HIDE);
  // The configuration of the command line, else the setup's.
  if (Stepdeck::ModuleTakesConfiguration(m_pModule->GetKind())) {
    const std::string given = m_pModule->m_strConfigurationOverride;
    if (!given.empty()) {
      if (IsFile(given)) SelectConfiguration(given);
      // Stored even when the file is not there, so that the check in OnStart can name the path
      // that was given.
      m_pPsu->m_InstrumentPath = given;
      // The number tells the check what led to it: 1 for a setup just loaded, 2 for the command
      // line or the start of a run, 3 for a file newly selected, 4 for one edited in the window. A
      // refusal matters for 2, 3 and 4; for 1 the result is not used.
      if (!ConfirmConfigurationChange(2)) {
        if (Sheet() != nullptr) Sheet()->m_bShutdown = 1;
        return TRUE;
      }
      // Spares the user the same question when the run starts.
      m_bConfigConfirmed = 1;
    } else if (IsFile(m_pPsu->m_InstrumentPath)) {
      SelectConfiguration(m_pPsu->m_InstrumentPath);
      ConfirmConfigurationChange(1);
    } else if (!m_pModule->m_InputFileOverride.empty()) {
      if (CStepdeckPropSheet* sheet = Sheet()) {
        sheet->m_bShutdown = 1;
        sheet->m_strShutdownText = "This program must be shutdown. Your program setup file\ndoes not contain a complete "
                                   "instrument configuration path.";
      }
      return TRUE;
    } else {
      // Without a configuration the input files cannot be judged, so their Select button stays off
      // until OnConfigSelect has loaded one.
      EnableConfigurationButtons(false);
    }
  }
  // Input files of the command line, else those of the setup.
  bool listOk = false;
  if (!m_pModule->m_InputFileOverride.empty()) {
    std::vector<std::string> list = m_pModule->m_InputFileOverride;
    const int kept = CheckInputFiles(m_pModule->m_strInputDirOverride, list);
    // Compared before the next statement replaces the setup's input directory; afterwards the two
    // directories would agree in every case.
    const bool sameList = SamePath(m_pPsu->m_InputDir, m_pModule->m_strInputDirOverride) &&
                          m_pPsu->m_InputFileArray == list;
    m_pPsu->m_InputDir = m_pModule->m_strInputDirOverride;
    if (kept > 0) {
      m_pPsu->m_InputFileArray = list;
      // The setup's output name belongs to the setup's own input: another
      // station named by the command line is written under its own name, not
      // over the file of the station the setup was saved with.
      if (!sameList) ProposeOutputFile();
      listOk = true;
    } else {
      ReportInvalidInputList();
    }
  } else {
    listOk = CheckSetupInputFiles();
  }
  // The overrides come after the input files, since ProposeOutputFile would replace an output file
  // given on the command line. WriteControls still empties that name unless exactly one input file
  // is selected.
  if (!m_pModule->m_strOutputDirOverride.empty()) m_pPsu->m_OutputDir = m_pModule->m_strOutputDirOverride;
  if (!m_pModule->m_strNameAppendOverride.empty()) m_pPsu->m_NameAppend = m_pModule->m_strNameAppendOverride;
  if (!m_pModule->m_strOutputFileOverride.empty()) m_pPsu->m_OutputFile = m_pModule->m_strOutputFileOverride;
  WriteControls();
  // Taken last, so that the command line's values and the proposed name belong to the state that
  // later comparisons and Restore go back to.
  SavePsuCopy();
  m_bListChanged = 0;
  if (Sheet() != nullptr) Sheet()->AddRecentFile(m_pModule->m_strSetupFilePath);
  if (m_bAutoStart && listOk) {
    // Posted, so that the run begins only after this method has returned and the page is complete.
    PostMessage(PageMessage(WM_STEPDECK_START_STOP));
  } else {
    CloseIfNobodyAnswers();
  }
  return TRUE;
}

void CFilePropPage::OnDestroy() {
  // The echo ends before the log is closed, and both before the base class takes the window down.
  TWUtility::CDiagnostics::EchoErrors(0);
  m_Settings.StopLog(m_pModule->DisplayName());
  CDynPropertyPage::OnDestroy();
}

void CFilePropPage::CloseIfNobodyAnswers() {
  // Headless with nobody at the screen (a batch run on a server), a window
  // that would wait for a person closes as if cancelled instead.
  if (tw::mfc::CurrentRenderer().HasUser()) return;
  // The flag makes OnCloseCancel leave out its question about a running process and the writing of
  // the settings. The message is posted so that the caller can finish first.
  m_bClosingAutomatically = 1;
  PostMessage(kCloseUnattended);
}

// One output name can serve only one input file. For none or several the name is cleared in the
// setup itself and not just hidden, so this call changes data and has to come before a copy of the
// setup is taken.
void CFilePropPage::UpdateOutputFileRow() {
  const bool one = m_pPsu->GetInputFileCount() == 1;
  if (!one) m_pPsu->m_OutputFile.clear();
  for (UINT id : {IDC_OUTPUT_FILE, IDC_OUTPUT_FILE_LABEL}) {
    if (CWnd* w = GetDlgItem(Ctl(id))) w->ShowWindow(one ? SW_SHOW : SW_HIDE);
  }
  SetDlgItemText(Ctl(IDC_OUTPUT_FILE), m_pPsu->m_OutputFile.c_str());
}

// Shows the whole setup, on this page and on those that depend on it. Every change of several
// fields ends here; typed text that was not yet taken into the setup is overwritten.
void CFilePropPage::WriteControls() {
  SetDlgItemText(Ctl(IDC_SETUP_PATH), m_pModule->m_strSetupFilePath.c_str());
  // Modules without a configuration have neither the path nor the check box.
  if (GetDlgItem(Ctl(IDC_CONFIG)) != nullptr) {
    SetDlgItemText(Ctl(IDC_CONFIG), m_pPsu->m_InstrumentPath.c_str());
    CheckDlgButton(Ctl(IDC_MATCH), m_pPsu->m_InstrumentMatch ? BST_CHECKED : BST_UNCHECKED);
  }
  SetDlgItemText(Ctl(IDC_INPUT_DIR), m_pPsu->m_InputDir.c_str());
  SetDlgItemText(Ctl(IDC_INPUT_COUNT),
                 tw::os::CrtFormat("Input files, %d selected", m_pPsu->GetInputFileCount()).c_str());
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(Ctl(IDC_INPUT_LIST)))) {
    list->ResetContent();
    for (const std::string& name : m_pPsu->m_InputFileArray) list->AddString(name.c_str());
    // Only a filled list has an item 0 to select.
    if (list->GetCount() > 0) list->SetCurSel(0);
  }
  SetDlgItemText(Ctl(IDC_OUTPUT_DIR), m_pPsu->m_OutputDir.c_str());
  SetDlgItemText(Ctl(IDC_NAME_APPEND), m_pPsu->m_NameAppend.c_str());
  UpdateOutputFileRow();
  UpdateDataPage();
  UpdateHeaderViewPage();
}

// Names the output after the single input file: "cast.v2.asc" with the extension "cnv" gives
// "cast.v2.cnv", as only the last extension is cut off. With no file or several the name stays as
// it is.
void CFilePropPage::ProposeOutputFile() {
  if (m_pPsu->GetInputFileCount() != 1) return;
  // A module writing several kinds of file offers the bare name.
  const std::string extension = OutputExtension();
  m_pPsu->m_OutputFile = fs::path(m_pPsu->m_InputFileArray.front()).stem().string() +
                         (extension.empty() ? std::string() : "." + extension);
}

// The header page is in the sheet only while there are input files to show. RemovePage takes it
// out of the sheet but the object is kept, so the same page can be added again.
void CFilePropPage::UpdateHeaderViewPage() {
  CStepdeckPropSheet* sheet = Sheet();
  if (sheet == nullptr || m_pHeadPage == nullptr) return;
  const bool present = sheet->GetPageIndex(m_pHeadPage) >= 0;
  if (m_pPsu->GetInputFileCount() == 0) {
    if (present) sheet->RemovePage(m_pHeadPage);
  } else if (!present) {
    sheet->AddPage(m_pHeadPage);
  } else {
    m_pHeadPage->Refresh();  // only a page that was shown has controls to refill
  }
}

// Locks the page for a run and unlocks it afterwards, together with the module's data page and the
// sheet. The path edits are not in the list; OnEditKillFocus puts their text back during a run.
void CFilePropPage::EnableControls(bool enable) {
  for (UINT id : {IDC_OPEN, IDC_SAVE, IDC_SAVE_AS, IDC_RESTORE, IDC_CONFIG_SELECT, IDC_CONFIG_MODIFY, IDC_MATCH,
                  IDC_INPUT_SELECT, IDC_OUTPUT_SELECT, IDC_NAME_APPEND, IDC_OUTPUT_FILE}) {
    if (CWnd* w = GetDlgItem(Ctl(id))) w->EnableWindow(enable ? TRUE : FALSE);
  }
  EnableModulePages(enable);
  if (Sheet() != nullptr) Sheet()->SetProcessingState(!enable);
}

// Receives the reports of a run, posted commands and the module's questions. Several messages
// carry pointers to strings in wParam or lParam, so the sender has to keep the strings alive until
// the message has been handled.
LRESULT CFilePropPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_STEPDECK_PROGRESS_RANGE:
      SendDlgItemMessage(Ctl(IDC_PROGRESS), PBM_SETRANGE32, wParam, lParam);
      return 0;
    case WM_STEPDECK_PROGRESS_POS:
      SendDlgItemMessage(Ctl(IDC_PROGRESS), PBM_SETPOS, wParam, 0);
      SetDlgItemText(Ctl(IDC_PERCENT), tw::os::CrtFormat("%d%%", static_cast<int>(wParam)).c_str());
      return 0;
    case WM_STEPDECK_CANNOT_FINISH: {
      std::string text = "Cannot finish processing " + m_strCurrentFile + ".";
      // A reason is optional: with wParam 0 the text is the first line alone.
      if (wParam != 0) text += std::string("\n") + reinterpret_cast<const char*>(wParam);
      Notice(text, "Application Error", MB_OK | MB_ICONWARNING);
      return 0;
    }
    case WM_STEPDECK_QUESTION: {
      if (Sheet() != nullptr && Sheet()->IsIconic()) Sheet()->ShowWindow(SW_RESTORE);
      const int answer = MessageBox(reinterpret_cast<const char*>(wParam), "Application Question",
                                    MB_YESNO | MB_ICONQUESTION);
      // The answer goes back through the module's state word and not through the result of the
      // message, which is 0 either way.
      m_pModule->m_nStateWord = answer == IDYES ? kStepdeckAnswerYes : kStepdeckAnswerNo;
      return 0;
    }
    case WM_STEPDECK_RUN_BEGINS:
      // The total shown in the status lines of all later files, so this message must come before
      // the first file begins.
      m_nFileCount = static_cast<int>(wParam);
      EnableControls(false);
      m_bCompleted = 0;
      return 0;
    case WM_STEPDECK_RUN_COMPLETE:
      // After an automatic run OnThreadEnded closes the window next, so its controls stay locked.
      // If something needed the user on the way, the mode was cleared and the page is unlocked
      // here.
      if (!m_bAutoStartMode) {
        EnableControls(true);
        SetDlgItemText(Ctl(IDC_PERCENT), "");
        SetDlgItemText(Ctl(IDC_STATUS), "Processing complete");
      }
      // Returns to the page from which the run was started, but only if the user has not moved to
      // another page meanwhile.
      if (Sheet() != nullptr && Sheet()->GetActiveIndex() == 0) Sheet()->SetActivePage(m_nActivePage);
      m_bCompleted = 1;
      if (CWnd* w = GetDlgItem(Ctl(IDC_CONFIG))) w->ShowWindow(SW_SHOW);
      if (CWnd* w = GetDlgItem(Ctl(IDC_CONFIG_MATCHED))) w->ShowWindow(SW_HIDE);
      return 0;
    case WM_STEPDECK_FILE_BEGINS:
      // The index counts from 0 and the display from 1: index 2 of 5 files shows "Processing 3/5".
      // The name is copied because the sender's string need not outlive the message.
      m_nCurrentFile = static_cast<int>(wParam);
      m_strCurrentFile = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
      SetDlgItemText(Ctl(IDC_STATUS), tw::os::CrtFormat("Processing %d/%d: %s...", m_nCurrentFile + 1, m_nFileCount,
                                                        m_strCurrentFile.c_str()).c_str());
      SetDlgItemText(Ctl(IDC_PERCENT), "0%");
      SendDlgItemMessage(Ctl(IDC_PROGRESS), PBM_SETPOS, 0, 0);
      // With matching switched on, the edit shows the configuration found for this very file, or
      // the setup's own when none is found.
      if (GetDlgItem(Ctl(IDC_CONFIG_MATCHED)) != nullptr && m_pPsu->m_InstrumentMatch) {
        SetDlgItemText(Ctl(IDC_CONFIG_MATCHED),
                       MatchedConfiguration(m_pPsu->m_InputDir, m_strCurrentFile, m_pPsu->m_InstrumentPath).c_str());
        GetDlgItem(Ctl(IDC_CONFIG_MATCHED))->ShowWindow(SW_SHOW);
        GetDlgItem(Ctl(IDC_CONFIG))->ShowWindow(SW_HIDE);
      }
      return 0;
    case WM_STEPDECK_FILE_DONE: return 0;
    case WM_STEPDECK_RUN_STOPPED: {
      EnableControls(true);
      SetDlgItemText(Ctl(IDC_PERCENT), "");
      const std::string status = tw::os::CrtFormat("Processing stopped, %d/%d: %s", static_cast<int>(wParam) + 1,
                                                   m_nFileCount, m_strCurrentFile.c_str());
      SetDlgItemText(Ctl(IDC_STATUS), status.c_str());
      // Nobody reads the window: the run's end goes where its reasons went.
      if (!tw::mfc::CurrentRenderer().HasUser())
        std::fprintf(stderr, "%s: %s\n", m_pModule->DisplayName(), status.c_str());
      // A stopped run is not a finished automatic one: the window stays open so that the user can
      // see where it stopped, unless nobody is there to look.
      m_bAutoStartMode = 0;
      // The setup's configuration again in place of the last file's matched one.
      if (CWnd* w = GetDlgItem(Ctl(IDC_CONFIG))) w->ShowWindow(SW_SHOW);
      if (CWnd* w = GetDlgItem(Ctl(IDC_CONFIG_MATCHED))) w->ShowWindow(SW_HIDE);
      return 0;
    }
    case WM_STEPDECK_THREAD_ENDED: OnThreadEnded(); return 0;
    case WM_STEPDECK_START_STOP: OnStart(); return 0;
    case kCloseUnattended:
      // Goes through the sheet's Cancel, so an automatic close takes the same way out as one by
      // hand.
      if (Sheet() != nullptr) Sheet()->PressCancel();
      return 0;
    case WM_STEPDECK_DEFAULT_DATA_SETUP:
      CalcCTD::LibraryStaticData().SetDefault();
      // The library's static data has been reset behind the calculation page, which must reload
      // its controls or it would go on showing the old values.
      if (m_pCalcPage != nullptr) m_pCalcPage->CalcObjects2PropertyPage();
      m_pPsu->SetDefaultData();
      UpdateDataPage();
      return 0;
    case WM_STEPDECK_DEFAULT_FILE_SETUP:
      m_pPsu->SetDefaultFileSetup(FolderOf(m_pModule->m_strSetupFilePath));
      WriteControls();
      // The default file setup has no configuration selected yet, so the buttons that need one are
      // switched off after the controls have been filled.
      if (Stepdeck::ModuleTakesConfiguration(m_pModule->GetKind())) EnableConfigurationButtons(false);
      return 0;
    case WM_STEPDECK_OPEN_RECENT:
      // wParam is an index into the list of recent files; one beyond its end is ignored.
      if (CStepdeckPropSheet* sheet = Sheet(); sheet != nullptr && wParam < sheet->RecentFiles().size()) {
        const std::string path = sheet->RecentFiles()[wParam];  // the list changes when the file opens
        OnOpen(path);
      }
      return 0;
    case WM_STEPDECK_QUERY_OVERWRITE:
      // The string behind lParam is read and may be replaced by a new output name, so the sender
      // must wait for the answer.
      return QueryOverwrite(*reinterpret_cast<std::string*>(lParam), static_cast<int>(wParam));
    default: break;
  }
  return CDynPropertyPage::WindowProc(message, wParam, lParam);
}

// Ends a run on the window's side once its thread is gone. The window closes by itself after an
// automatic run that needed nobody, or after a completed batch run; otherwise it stays for the
// user.
void CFilePropPage::OnThreadEnded() {
  if (!m_bRunning) return;  // already handled by a stop on closing
  // Cleared first, so that a second report of the same end finds nothing to do.
  m_bRunning = 0;
  m_pModule->OnThreadEnded();
  if (m_pCalcPage != nullptr) m_pCalcPage->OnProcessingFinished();
  if (m_bAutoStartMode || (m_bFromBatch && m_bCompleted)) {
    m_bClosingAutomatically = 1;
    if (Sheet() != nullptr) Sheet()->PressCancel();
  } else {
    CloseIfNobodyAnswers();
  }
}

// Serves both Start and Stop. A start checks the configuration, the directories, the files and
// then the module's own conditions, in the order in which they depend on each other; the first
// that fails tells its reason and nothing is started.
void CFilePropPage::OnStart() {
  // A run counts as under way until its end (1034) was handled: a second
  // Stop that arrives after the thread ended must not start a new run.
  if (m_bRunning || m_pModule->IsProcessing()) {
    if (m_pModule->IsProcessing()) m_pModule->StopProcessing();
    return;
  }
  CStepdeckPropSheet* sheet = Sheet();
  if (sheet != nullptr) {
    // Remembered for the end of the run, when WindowProc goes back to this page.
    m_nActivePage = sheet->GetActiveIndex();
    if (m_nActivePage != 0) sheet->SetActivePage(0);
  }
  TakeFreeEdits();  // what was typed on this page counts for the run
  if (!m_bMayStart) return;
  auto refuse = [this](const std::string& text, const char* caption, UINT button) {
    Notice(text, caption, MB_OK | MB_ICONWARNING);
    // Sent and not posted: the selection dialog runs right here, after the message. The start
    // itself is not repeated, so the user presses Start again once the choice is made.
    SendMessage(WM_COMMAND, MAKEWPARAM(Ctl(button), BN_CLICKED), 0);
    CloseIfNobodyAnswers();
  };
  // Points into the setup's own string. It is used only to build the messages, before the button
  // press that may change that string.
  const char* config = m_pPsu->m_InstrumentPath.c_str();
  if (Stepdeck::ModuleTakesConfiguration(m_pModule->GetKind())) {
    if (IsDir(config)) {
      return refuse(tw::os::CrtFormat("%s is a directory.", config), "Instrument Configuration File Not Selected",
                    IDC_CONFIG_SELECT);
    }
    if (!IsFile(config)) {
      m_bConfigMissingTold = 1;  // the Select button that follows need not tell it again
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
  // Only 1 lets the run go on. A module that refuses has told its reason by then, which is why
  // nothing more is said here.
  if (CanStartProcessing() != 1) {
    CloseIfNobodyAnswers();
    return;
  }
  if (Stepdeck::ModuleTakesConfiguration(m_pModule->GetKind()) && !m_bConfigConfirmed) {
    if (!ConfirmConfigurationChange(2)) {
      CloseIfNobodyAnswers();
      return;
    }
    m_bConfigConfirmed = 1;
  }
  // The count of finished files is also the index of the next one: after 3 files the run goes on
  // at index 3, the fourth file. A batch run resumes there without asking.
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
  // An automatic run must not wait at a question for each existing output file, so its warnings
  // are off, as they are without a sheet to hold the option.
  m_pModule->m_bOverwriteWarning = m_bAutoStartMode || sheet == nullptr ? 0 : sheet->m_bOverwriteWarning;
  m_pModule->m_bOverwriteAll = 0;
  if (m_pCalcPage != nullptr) m_pCalcPage->OnProcessingStarted();
  if (m_pModule->StartProcessing()) {
    m_bRunning = 1;
  } else if (m_pCalcPage != nullptr) {
    // The calculation page was told that a run starts; when none did, it must be released again.
    m_pCalcPage->OnProcessingFinished();
  }
}

// Tells whether the window may close. A running process is paused during the question, so that it
// does not advance while the user decides, and it is resumed on "No".
bool CFilePropPage::CloseCheck() {
  if (!m_pModule->IsProcessing()) return true;
  m_pModule->PauseProcessing();
  if (Sheet() != nullptr && Sheet()->IsIconic()) Sheet()->ShowWindow(SW_RESTORE);
  if (MessageBox("Are you sure you want to stop processing?", "Cannot Close Until Processing Is Stopped",
                 MB_YESNO | MB_ICONQUESTION) != IDYES) {
    m_pModule->ResumeProcessing();
    return false;
  }
  // A thread that would not stop has had its forced close asked for; no
  // save question runs beside it.
  if (!m_pModule->StopProcessing()) return false;
  // The end is handled here and not by the thread's message, because the window is about to go.
  // When that message still arrives, the cleared running flag makes it do nothing.
  OnThreadEnded();
  return true;
}

// Offers to take back edits made to the configuration file in this window. Nothing is asked if
// there were none, and the copy is dropped after either answer, so the question comes once.
void CFilePropPage::UndoConfigurationChanges() {
  if (!m_bConfigModified || m_pConfigCopy == nullptr) return;
  if (MessageBox("Program must undo the modifications made to your instrument configuration file,\nso that all your "
                 "output variables can be calculated.\n\nSelect 'Yes' to undo changes, 'No' to keep changes.",
                 "Notice", MB_YESNO | MB_ICONINFORMATION) == IDYES) {
    // The copy goes back to the file it was taken from, and into memory while
    // that file is still the selected one, so that file and memory agree.
    const std::string path = m_pConfigCopy->GetConFilePath();
    CConfigCTD& holder = m_pModule->m_ConfigCTD;
    if (SamePath(path, holder.GetConFilePath())) {
      holder = *m_pConfigCopy;
      NoteConfigurationKind();
    }
    m_pConfigCopy->WriteConFile(path.c_str());
  }
  DropConfigurationCopy();
}

// The copy and the flag belong together: after this call the configuration as it stands counts as
// accepted, and the next edit takes a new copy.
void CFilePropPage::DropConfigurationCopy() {
  m_pConfigCopy.reset();
  m_bConfigModified = 0;
}

// Writes the setup to its own file. Only the XML form is written, so a setup from an older binary
// file goes to Save As, and so does one whose file could not be written. False means that nothing
// was saved.
bool CFilePropPage::SaveSetup() {
  m_pModule->OnSetupSaving();
  if (m_pModule->IsPsaFile() && m_pModule->WritePsaFileXML(m_pModule->m_strSetupFilePath)) return true;
  return SaveAs();
}

BOOL CFilePropPage::VistaStyle() const { return Sheet() != nullptr && Sheet()->m_nVistaStyle ? TRUE : FALSE; }

// Hands out the path that was typed before a button took the focus, once and only to that button.
// It is forgotten in any case, so an old entry cannot turn up in a later dialog.
std::string CFilePropPage::TakeTypedPath(UINT button) {
  std::string typed = m_nTypedPathFor == button ? m_strTypedPath : std::string();
  m_strTypedPath.clear();
  m_nTypedPathFor = 0;
  return typed;
}

bool CFilePropPage::SaveAs() {
  std::string current = TakeTypedPath(IDC_SAVE_AS);
  if (current.empty()) current = m_pModule->m_strSetupFilePath;
  const bool named = !ExtensionOf(current).empty();
  // The extension is cut off because the dialog adds ".psa" by itself: "/setups/cast.psu" proposes
  // "/setups/cast" and is saved as "/setups/cast.psa".
  const std::string proposal = named ? current.substr(0, current.size() - ExtensionOf(current).size()) : "";
  CFileDialog dialog(FALSE, ".psa", proposal.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     "Ascii Program Setup File (*.psa)|*.psa||", this, 0, VistaStyle());
  dialog.m_ofn.lpstrTitle = "Save Program Setup File As";
  // A path without an extension is taken for a folder, the same reading that OnSetupPathKillFocus
  // applies to typed text.
  if (!named) dialog.m_ofn.lpstrInitialDir = current.c_str();
  if (dialog.DoModal() != IDOK) {
    // The edit may still show a typed path that was not used, so the path in force is put back.
    SetDlgItemText(Ctl(IDC_SETUP_PATH), m_pModule->m_strSetupFilePath.c_str());
    return false;
  }
  const std::string path = static_cast<const char*>(dialog.GetPathName());
  if (!m_pModule->WritePsaFileXML(path)) {
    SetDlgItemText(Ctl(IDC_SETUP_PATH), m_pModule->m_strSetupFilePath.c_str());
    return false;
  }
  // The setup takes its new name only after the file was written; a failed write leaves the old
  // name and the old copy in place.
  m_pModule->m_strSetupFilePath = path;
  SavePsuCopy();
  SetDlgItemText(Ctl(IDC_SETUP_PATH), path.c_str());
  DropConfigurationCopy();
  if (Sheet() != nullptr) Sheet()->AddRecentFile(path);
  return true;
}

// Deals with unsaved changes before the setup is left; true means that the caller may go on, false
// that the window and the setup must stay.
bool CFilePropPage::SaveQuestion() {
  // A save that fails or is cancelled keeps the window open, so that no
  // change and no stopped run's resume index is lost.
  if (PsuObjectsEqual()) {
    // Nothing but the resume index has changed. It is saved without a question, since it is no
    // change of the user's.
    if (LastProcessedChanged()) return SaveSetup();
    // Equal settings are enough only if they are in a file already. Settings that have not been
    // saved yet go on to the question below.
    if (m_pModule->m_bSetupSaved) return true;
  }
  if (Sheet() != nullptr && !Sheet()->m_bConfirmPsuChanges) return SaveSetup();
  const std::string text = tw::os::CrtFormat("Do you want to save your changes to %s?",
                                             NameOf(m_pModule->m_strSetupFilePath).c_str());
  switch (MessageBox(text.c_str(), "Program Setup Has Changed", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
      // Changes the user chose to keep are not dropped when they could not be written.
      return SaveSetup();
    case IDCANCEL: return false;
    default:
      if (!PsuObjectsEqual()) UndoConfigurationChanges();
      if (LastProcessedChanged()) {
        // A stopped run is kept on every way out; a list chosen in this window is not.
        const int index = m_bListChanged ? 0 : m_pPsu->m_LastProcessed;
        // The index was read first because restoring the copy overwrites it. It counts into the
        // list that comes back here, so an index that belongs to a newly chosen list would point
        // at the wrong file, and 0 is stored for it.
        RestorePsuCopy();
        m_pPsu->m_LastProcessed = index;
        SaveSetup();
      }
      return true;
  }
}

// Takes the two edits that need no checks straight from the controls, because a command may arrive
// before the edit has lost the focus. The output file counts only with a single input file;
// otherwise its row is hidden.
void CFilePropPage::TakeFreeEdits() {
  if (m_hWnd == nullptr) return;
  m_pPsu->m_NameAppend = ControlText(*this, Ctl(IDC_NAME_APPEND));
  if (m_pPsu->GetInputFileCount() == 1) m_pPsu->m_OutputFile = ControlText(*this, Ctl(IDC_OUTPUT_FILE));
}

bool CFilePropPage::OnCloseOK() {
  if (!CloseCheck()) return false;
  TakeFreeEdits();
  // Raised before any question opens: a message box takes the focus from the edit, and
  // OnEditKillFocus must not start checks and dialogs of its own while closing. It is lowered
  // again when the window stays.
  m_bClosing = 1;
  if (!SaveQuestion()) {
    m_bClosing = 0;
    return false;
  }
  WriteIniSettings();
  return true;
}

// Leaves without the question about changes. Only two things are still handled: edits made to the
// configuration file, and the resume index of a stopped run, which is saved with the setup's
// earlier settings.
bool CFilePropPage::OnCloseCancel() {
  if (!m_bClosingAutomatically && !CloseCheck()) return false;
  m_bClosing = 1;
  UndoConfigurationChanges();
  if (CWnd* w = GetDlgItem(Ctl(IDC_CONFIG))) w->ShowWindow(SW_SHOW);
  if (CWnd* w = GetDlgItem(Ctl(IDC_CONFIG_MATCHED))) w->ShowWindow(SW_HIDE);
  if (LastProcessedChanged()) {
    // A stopped run is kept on every way out; a list chosen in this window is not.
    const int index = m_bListChanged ? 0 : m_pPsu->m_LastProcessed;
    if (!PsuObjectsEqual()) RestorePsuCopy();
    m_pPsu->m_LastProcessed = index;
    SaveSetup();
  }
  // A window that closes by itself leaves the settings file as it is; only a close by the user
  // records the options.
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
  // The old log is stopped while the settings still hold its path and options. The new values are
  // put in after that, and the log is started again with them.
  m_Settings.StopLog(m_pModule->DisplayName());
  m_Settings.m_strLogPath = static_cast<const char*>(params.logPath);
  m_Settings.m_bKeepLog = params.keepLog;
  m_Settings.m_nLogLevel = params.level;
  m_Settings.StartLog(m_pModule->DisplayName());
  m_Settings.WriteDiagnostics();
}

// Kind 6 can write two kinds of file, so there the current name decides: "cast.cnv" keeps "cnv"
// and "cast.ros" gets "ros". The other kinds use "cnv".
std::string CFilePropPage::NewOutputNameExtension(const std::string& path) const {
  return m_pModule->GetKind() == 6 && fs::path(path).extension() != ".cnv" ? "ros" : "cnv";
}

// Asks what to do about an existing output file and returns the button pressed. IDNO comes back
// only with a new name in `path` that no file has yet; IDYES means overwriting the file now in
// `path`, which may be one chosen here and not the one first asked about.
int CFilePropPage::QueryOverwrite(std::string& path, int fileCount) {
  std::vector<tw::mfc::BoxButton> buttons = {{IDYES, "&Yes"}};
  // The answers for the rest of the run make sense only with more than one file.
  if (fileCount > 1) buttons.push_back({IDYESTOALL, "Yes to &All"});
  buttons.push_back({IDNO, "&No"});
  if (fileCount > 1) buttons.push_back({IDSKIP, "&Skip"});
  buttons.push_back({IDCANCEL, "&Cancel"});
  std::string name = NameOf(path);
  for (;;) {
    const int answer = tw::mfc::ShowButtonBox(m_hWnd, "Is it OK to overwrite " + name + "?",
                                              "Output File Already Exists", MB_ICONQUESTION, buttons, IDYES, IDCANCEL);
    if (answer != IDNO) return answer;
    // A name typed without its extension still names a file of the output's kind.
    const std::string extension = NewOutputNameExtension(path);
    const std::string filter = "Output File (*." + extension + ")|*." + extension + "||";
    CFileDialog dialog(FALSE, extension.c_str(), nullptr, OFN_HIDEREADONLY, filter.c_str(), this);
    dialog.m_ofn.lpstrTitle = "Enter a New Output File Name";
    // Cancelling the name dialog goes back to the question and does not cancel the run.
    if (dialog.DoModal() != IDOK) continue;
    // The chosen name is the output from now on: a Yes to the question that
    // names it overwrites that file, not the one just refused.
    path = static_cast<const char*>(dialog.GetPathName());
    std::error_code ec;
    if (fs::exists(path, ec)) {
      name = NameOf(path);
      continue;
    }
    return IDNO;
  }
}

// Takes over a setup that has just been read: its configuration first, then its input files, whose
// checks depend on the configuration, then the controls and the copy.
void CFilePropPage::ApplyProgramSetup(const std::string& previousPath) {
  (void)previousPath;
  SetDlgItemText(Ctl(IDC_STATUS), "Not processing");
  if (Stepdeck::ModuleTakesConfiguration(m_pModule->GetKind())) {
    // The file is loaded only if it exists. Otherwise the buttons that need a configuration are
    // switched off until one is selected.
    const bool loaded = IsFile(m_pPsu->m_InstrumentPath) && SelectConfiguration(m_pPsu->m_InstrumentPath);
    if (loaded) ConfirmConfigurationChange(1);
    EnableConfigurationButtons(loaded);
  }
  // The copy was taken from a configuration edited under the earlier setup, and there is nothing
  // left to undo for this one.
  DropConfigurationCopy();
  CheckSetupInputFiles();
  // The controls first: the output file row may empty the output file, and
  // the copy must hold what the page shows.
  WriteControls();
  SavePsuCopy();
  m_bListChanged = 0;
}

// Checks the files named in the setup and keeps those that pass. An empty list is false without a
// message; a list in which no file passes is reported and cleared.
bool CFilePropPage::CheckSetupInputFiles() {
  if (m_pPsu->GetInputFileCount() == 0) return false;
  std::vector<std::string> list = m_pPsu->m_InputFileArray;
  if (CheckInputFiles(m_pPsu->m_InputDir, list) == 0) {
    ReportInvalidInputList();
    return false;
  }
  m_pPsu->m_InputFileArray = list;
  return true;
}

// Opens another setup, from the given path or from a dialog when it is empty. The present setup is
// offered for saving first, and a cancelled or failed save ends the whole step.
void CFilePropPage::OnOpen(const std::string& given) {
  std::string chosen = given;
  if (chosen.empty()) {
    std::string start = TakeTypedPath(IDC_OPEN);
    if (start.empty()) start = m_pModule->m_strSetupFilePath;
    const bool exists = IsFile(start);
    CFileDialog dialog(TRUE, ".psa", exists ? start.c_str() : nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       "Ascii Program Setup File (*.psa)|*.psa|Program Setup File (*.psu)|*.psu||", this, 0,
                       VistaStyle());
    dialog.m_ofn.lpstrTitle = "Open Program Setup File";
    if (!exists) dialog.m_ofn.lpstrInitialDir = start.c_str();
    if (dialog.DoModal() != IDOK) {
      SetDlgItemText(Ctl(IDC_SETUP_PATH), m_pModule->m_strSetupFilePath.c_str());
      return;
    }
    chosen = static_cast<const char*>(dialog.GetPathName());
  }
  // What was typed last must be in the setup before it is compared for changes, or it would be
  // lost without a question.
  TakeFreeEdits();
  if (!SaveQuestion()) {
    SetDlgItemText(Ctl(IDC_SETUP_PATH), m_pModule->m_strSetupFilePath.c_str());
    return;
  }
  // Kept for the way back: after a failed read the module's path and setup must both return to
  // this file.
  const std::string previous = m_pModule->m_strSetupFilePath;
  if (!m_pModule->ReadPsuFile(chosen, 1)) {
    m_pModule->m_bSetupLoadFailed = 0;
    // A file read in part leaves nothing behind: the setup comes back from
    // its own file (or, for an older binary one, from the kept copy).
    m_pModule->m_strSetupFilePath = previous;
    if (!m_pModule->IsPsaFile() || !m_pModule->ReadPsuFile(previous, 0)) RestorePsuCopy();
    m_pModule->m_strSetupFilePath = previous;
    m_pModule->m_bSetupLoadFailed = 0;
    SavePsuCopy();
    WriteControls();
    return;
  }
  m_pModule->m_strSetupFilePath = fs::absolute(m_pModule->m_strSetupFilePath).string();
  ApplyProgramSetup(previous);
  if (Sheet() != nullptr) Sheet()->AddRecentFile(m_pModule->m_strSetupFilePath);
}

void CFilePropPage::OnRestore() {
  RestorePsuCopy();
  CheckSetupInputFiles();
  m_bListChanged = 0;
  WriteControls();
  if (Stepdeck::ModuleTakesConfiguration(m_pModule->GetKind())) {
    const bool loaded = IsFile(m_pPsu->m_InstrumentPath) && SelectConfiguration(m_pPsu->m_InstrumentPath);
    EnableConfigurationButtons(loaded);
  }
  // Comes last because the copy goes into memory only while its file is the selected one, and the
  // restored setup has just selected its own file again.
  UndoConfigurationChanges();
}

// Lets the user choose files and gives back their folder and their names in order. False means
// cancelled, with both results untouched.
bool CFilePropPage::ChooseInputFiles(const std::string& folder, std::string& directory, std::vector<std::string>& names) {
  std::vector<char> buffer(kInputNamesBuffer, '\0');
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT,
                     InputFilter().c_str(), this, 0, VistaStyle());
  dialog.m_ofn.lpstrTitle = "Select One or More Input Files";
  // The dialog writes all chosen names into this buffer and GetNextPathName reads them from it, so
  // it has to live until the loop below is done.
  dialog.m_ofn.lpstrFile = buffer.data();
  dialog.m_ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  dialog.m_ofn.lpstrInitialDir = folder.c_str();
  if (dialog.DoModal() != IDOK) return false;
  // Names in ascending order, each before the first that is greater.
  for (void* position = dialog.GetStartPosition(); position != nullptr;) {
    const std::string path = static_cast<const char*>(dialog.GetNextPathName(position));
    directory = FolderOf(path);
    const std::string name = NameOf(path);
    // The order is by character and not by number: "cast10.cnv" comes before "cast2.cnv".
    names.insert(std::upper_bound(names.begin(), names.end(), name), name);
  }
  return true;
}

// Chooses new input files; true means that they were taken. From the button, an input directory
// that no longer exists is replaced by the start-up folder. From a typed directory the caller has
// already put the text into the setup and takes it back on false.
bool CFilePropPage::OnInputSelect(bool fromButton) {
  std::string folder = TakeTypedPath(IDC_INPUT_SELECT);
  bool replaced = false;
  if (folder.empty() || !IsDir(folder)) {
    folder = m_pPsu->m_InputDir;
    if (fromButton && !IsDir(folder)) {
      folder = m_pModule->m_strStartupDir;
      replaced = true;
      m_pModule->m_bInputDirReset = 1;
    }
  }
  std::string directory;
  std::vector<std::string> names;
  const bool chosen = ChooseInputFiles(folder, directory, names);
  // Shows the setup's directory again in place of typed text; WriteControls shows the new one if
  // the choice is accepted.
  SetDlgItemText(Ctl(IDC_INPUT_DIR), m_pPsu->m_InputDir.c_str());
  if (!chosen) return false;
  // The names stay local until they have passed, so neither a cancelled dialog nor a list without
  // a usable file replaces the setup's list.
  if (names.empty() || CheckInputFiles(directory, names) == 0) return false;
  m_pPsu->m_InputFileArray = names;
  if (replaced || !SamePath(directory, m_pPsu->m_InputDir)) {
    m_pPsu->m_InputDir = directory;
    if (!SamePath(directory, m_pPsu->m_OutputDir)) {
      const std::string text = tw::os::CrtFormat("Do you want to change the output directory to %s?", directory.c_str());
      if (MessageBox(text.c_str(), "Input Directory Has Changed", MB_YESNO | MB_ICONQUESTION) == IDYES) {
        m_pPsu->m_OutputDir = directory;
      }
    }
  }
  // Needs the new list in the setup, because the name comes from its first file.
  ProposeOutputFile();
  // A list chosen here starts from its first file.
  m_pPsu->m_LastProcessed = 0;
  ClearLastProcessed();
  // From now on the resume index counts in a list that the saved setup does not have, which is why
  // closing without saving stores 0 for it.
  m_bListChanged = 1;
  WriteControls();
  return true;
}

void CFilePropPage::OnOutputSelect() {
  const std::string start = IsDir(m_pPsu->m_OutputDir) ? m_pPsu->m_OutputDir : m_pModule->m_strStartupDir;
  const std::string path = Stepdeck::BrowseForOutputFolder(m_hWnd, start);
  if (path.empty()) return;
  m_pPsu->m_OutputDir = path;
  SetDlgItemText(Ctl(IDC_OUTPUT_DIR), path.c_str());
}

// Returns "" when the user cancels or picks something that has no path in the file system. The
// start folder is passed on to BrowseCallback and is used only while the browser is open.
std::string Stepdeck::BrowseForOutputFolder(HWND owner, const std::string& start) {
  char name[MAX_PATH] = {};
  BROWSEINFO info;
  info.hwndOwner = owner;
  info.pszDisplayName = name;
  info.lpszTitle = "Select Output Directory";
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  info.lpfn = BrowseCallback;
  info.lParam = reinterpret_cast<LPARAM>(start.c_str());
  LPITEMIDLIST chosen = SHBrowseForFolder(&info);
  if (chosen == nullptr) return {};
  char path[MAX_PATH] = {};
  const BOOL ok = SHGetPathFromIDList(chosen, path);
  // The item list belongs to the caller and is released once its path has been read, whether or
  // not that worked.
  ILFree(chosen);
  return ok ? std::string(path) : std::string();
}

// Keeps two facts about the loaded configuration for the input checks. They are not updated by
// themselves, so this has to be called after each change of the module's configuration, also when
// an earlier one is put back.
void CFilePropPage::NoteConfigurationKind() {
  const CConfigCTD& holder = m_pModule->m_ConfigCTD;
  m_bType15 = holder.GetCTD() != nullptr && holder.m_selCTD_ID == 15 ? 1 : 0;
  m_bXmlUpload = m_bType15 && holder.IsSelected72XML() ? 1 : 0;
}

// Loads a configuration file into the module and returns 0 when it cannot be read. The setup's
// path is left alone; setting it is up to the caller.
int CFilePropPage::SelectConfiguration(const std::string& path) {
  const int loaded = m_pModule->m_ConfigCTD.SelectConFile(path.c_str());
  // A file that cannot be read leaves no configuration of another file
  // behind for Modify and the input checks to use.
  if (!loaded) m_pModule->m_ConfigCTD.DeleteCTD();
  NoteConfigurationKind();
  return loaded;
}

void CFilePropPage::EnableConfigurationButtons(bool enable) {
  for (UINT id : {IDC_CONFIG_MODIFY, IDC_INPUT_SELECT}) {
    if (CWnd* w = GetDlgItem(Ctl(id))) w->EnableWindow(enable ? TRUE : FALSE);
  }
}

// Makes another configuration the setup's, from a checked path or through a dialog. It is taken
// only if it can be read and the check accepts it; otherwise the module's configuration, its noted
// kind and the setup's path all go back to what they were.
void CFilePropPage::OnConfigSelect(const std::string& given) {
  const std::string current = m_pPsu->m_InstrumentPath;
  std::string chosen = given;
  if (chosen.empty()) {
    std::string start = TakeTypedPath(IDC_CONFIG_SELECT);
    // The dialog starts from the first of these that exists: the typed path, the present
    // configuration, the start-up folder.
    if (!IsFile(start) && !IsDir(start)) start = current;
    if (!IsFile(start) && !IsDir(start)) {
      if (!m_bConfigMissingTold) {
        Notice(tw::os::CrtFormat("%s cannot be found.", start.c_str()), "Instrument Configuration File Not Found",
               MB_OK | MB_ICONWARNING);
      }
      start = m_pModule->m_strStartupDir;
    }
    m_bConfigMissingTold = 0;
    const bool file = IsFile(start);
    CFileDialog dialog(TRUE, ".xmlcon", file ? start.c_str() : nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       kConfigurationFilter, this, 0, VistaStyle());
    dialog.m_ofn.lpstrTitle = "Select Instrument Configuration File";
    if (!file) dialog.m_ofn.lpstrInitialDir = start.c_str();
    const bool ok = dialog.DoModal() == IDOK;
    if (ok) chosen = static_cast<const char*>(dialog.GetPathName());
  }
  if (!chosen.empty() && !SamePath(chosen, current)) {
    CConfigCTD& holder = m_pModule->m_ConfigCTD;
    const CConfigCTD previous(holder);
    if (!SelectConfiguration(chosen)) {
      // The reason is fetched before the next statement overwrites the object that holds it.
      const std::string why = holder.GetLastError();
      holder = previous;  // the setup's configuration stays
      NoteConfigurationKind();
      Notice(chosen + "\n\n" + why, "Cannot Select Instrument Configuration File", MB_OK | MB_ICONINFORMATION);
    } else {
      // The module judges the new configuration as the setup's.
      m_pPsu->m_InstrumentPath = chosen;
      if (!ConfirmConfigurationChange(3)) {
        holder = previous;
        NoteConfigurationKind();
        m_pPsu->m_InstrumentPath = current;
      } else {
        const std::string folder = FolderOf(chosen);
        // The data are expected beside their configuration: choosing "/data/cast/a.xmlcon" sets
        // both directories to "/data/cast". The old input files were checked against another
        // configuration, so their list is emptied.
        m_pPsu->m_InputDir = folder;
        m_pPsu->m_OutputDir = folder;
        m_pPsu->ClearInputFiles();
        ClearLastProcessed();
        m_bListChanged = 1;
        EnableConfigurationButtons(true);
        WriteControls();
      }
    }
  }
  // Reached on every way through, so a typed or refused path does not stay in the edit.
  SetDlgItemText(Ctl(IDC_CONFIG), m_pPsu->m_InstrumentPath.c_str());
}

void CFilePropPage::OnModifyConfiguration() {
  CConfigCTD& holder = m_pModule->m_ConfigCTD;
  if (holder.GetCTD() == nullptr) return;
  // Taken only before the first edit, so that after several edits Undo still goes back to the
  // beginning. `before` holds the state just ahead of this one edit.
  if (m_pConfigCopy == nullptr) m_pConfigCopy = std::make_unique<CConfigCTD>(holder);
  const CConfigCTD before(holder);
  const int confirm = Sheet() != nullptr ? Sheet()->m_bConfirmConChanges : 1;
  if (!holder.DispSelectedConFile(Sheet(), confirm)) return;
  // A dialog closed without a change must not mark the configuration as modified, or closing would
  // ask about undoing nothing.
  if (CTD_ObjectsEqual(before.GetCTD(), holder.GetCTD())) return;
  if (ConfirmConfigurationChange(4)) {
    m_bConfigModified = 1;
    NoteConfigurationKind();
    return;
  }
  // Memory and file both go back to the configuration of before this edit:
  // processing reads the file, the checks read memory.
  holder = before;
  NoteConfigurationKind();
  // The file is written after memory was put back, so it gets the contents of before the edit.
  holder.WriteConFile(m_pPsu->m_InstrumentPath.c_str());
}

std::string CFilePropPage::InputFilter() const {
  switch (m_pModule->GetKind()) {
    case 1: return "ASCII Input Files (*.asc)|*.asc||";
    case 11: return "Mark Scan Input Files (*.mrk)|*.mrk||";
    case 12: return "Rosette Input Files (*.ros)|*.ros||";
    default: return "Converted Input Files (*.cnv)|*.cnv||";
  }
}

std::string CFilePropPage::MatchedConfiguration(const std::string& directory, const std::string& name,
                                                const std::string& fallback) {
  const std::string found = CStepdeck::FindMatchingConfiguration(tw::os::JoinPath(directory, name));
  return found.empty() ? fallback : found;
}

// Tells which control has the focus, so that an edit losing it can see where it went: the
// framework's id on this page, IDOK or IDCANCEL on the sheet, and 0 for anything else.
UINT CFilePropPage::FocusTarget() const {
  HWND focus = ::GetFocus();
  if (focus == nullptr) return 0;
  HWND parent = ::GetParent(focus);
  const UINT id = static_cast<UINT>(::GetDlgCtrlID(focus));
  if (parent == m_hWnd) return FrameworkControl(id);
  if (Sheet() != nullptr && parent == Sheet()->m_hWnd && (id == IDOK || id == IDCANCEL)) return id;
  return 0;
}

// Judges a typed setup path by the button that took the focus. An acceptable path is remembered
// for that button and stays visible until it is used; in every other case the path in force is
// shown again.
void CFilePropPage::OnSetupPathKillFocus() {
  const std::string typed = ControlText(*this, Ctl(IDC_SETUP_PATH));
  const std::string& current = m_pModule->m_strSetupFilePath;
  if (typed == current) return;
  const UINT to = FocusTarget();
  // A typed path counts only for the two buttons that start from it.
  if (to == IDC_OPEN) {
    std::string refusal;
    if (!IsFile(typed)) {
      refusal = MissingPathText(typed);
    } else if (!HasExtension(typed, {".psa", ".psu"})) {
      refusal = tw::os::CrtFormat("File %s does not have a '.psa' or '.psu' extension.", typed.c_str());
    }
    if (refusal.empty()) return Remember(IDC_OPEN, typed);
    Notice(refusal, "Cannot Open Program Setup File", MB_OK | MB_ICONINFORMATION);
  } else if (to == IDC_SAVE_AS) {
    // A path without an extension names the folder to save in.
    const bool named = !ExtensionOf(typed).empty();
    // "/setups/new.psa" is checked by its folder "/setups", and "/setups" by itself. A bare
    // "new.psa" has no folder and passes without a directory check.
    const std::string folder = named ? FolderOf(typed) : typed;
    std::string refusal;
    if (named && !HasExtension(typed, {".psa"})) {
      refusal = tw::os::CrtFormat("File %s does not have a '.psa' extension.", typed.c_str());
    } else if ((!named || !folder.empty()) && !IsDir(folder)) {
      refusal = tw::os::CrtFormat("Directory %s cannot be found.", folder.c_str());
    }
    if (refusal.empty()) return Remember(IDC_SAVE_AS, typed);
    Notice(refusal, "Cannot 'Save As' Program Setup File", MB_OK | MB_ICONINFORMATION);
  }
  SetDlgItemText(Ctl(IDC_SETUP_PATH), current.c_str());
}

// Passes a typed path from the lost focus to the click that follows it; TakeTypedPath picks it up
// there.
void CFilePropPage::Remember(UINT button, const std::string& typed) {
  m_nTypedPathFor = button;
  m_strTypedPath = typed;
}

// Takes or refuses the text of an edit that the user leaves. Directories and the configuration are
// checked before they enter the setup, and a refused text is replaced by the value in force.
void CFilePropPage::OnEditKillFocus(UINT id) {
  if (m_bClosing || m_hWnd == nullptr) return;
  // A path remembered for a button counts only until the next edit loses the focus.
  m_strTypedPath.clear();
  m_nTypedPathFor = 0;
  if (m_pModule->IsProcessing()) {
    // The processing thread reads the setup's paths and list without a lock:
    // nothing typed changes them during a run.
    const std::string* shown = id == IDC_SETUP_PATH   ? &m_pModule->m_strSetupFilePath
                               : id == IDC_CONFIG     ? &m_pPsu->m_InstrumentPath
                               : id == IDC_INPUT_DIR  ? &m_pPsu->m_InputDir
                               : id == IDC_OUTPUT_DIR ? &m_pPsu->m_OutputDir
                                                      : nullptr;
    if (shown != nullptr) SetDlgItemText(Ctl(id), shown->c_str());
    return;
  }
  const std::string text = ControlText(*this, Ctl(id));
  switch (id) {
    case IDC_SETUP_PATH: OnSetupPathKillFocus(); return;
    case IDC_NAME_APPEND: m_pPsu->m_NameAppend = text; return;
    case IDC_OUTPUT_FILE: m_pPsu->m_OutputFile = text; return;
    default: break;
  }
  const UINT to = FocusTarget();
  // On the way to OK or Cancel, a path that was typed but not taken is dropped without checks, so
  // that no message or dialog gets in the way of closing.
  if (to == IDOK || to == IDCANCEL) return;
  const UINT info = MB_OK | MB_ICONINFORMATION;
  if (id == IDC_CONFIG) {
    if (text == m_pPsu->m_InstrumentPath) return;
    // The Select button that took the focus starts from the typed path.
    if (to == IDC_CONFIG_SELECT) return Remember(IDC_CONFIG_SELECT, text);
    const char* caption = "Cannot Select Instrument Configuration File";
    if (!HasExtension(text, {".xmlcon", ".con"})) {
      Notice(tw::os::CrtFormat("File %s does not have a '.xmlcon' or '.con' extension.", text.c_str()), caption, info);
    } else if (!IsFile(text)) {
      Notice(MissingPathText(text), caption, info);
    } else {
      return OnConfigSelect(text);
    }
    SetDlgItemText(Ctl(IDC_CONFIG), m_pPsu->m_InstrumentPath.c_str());
  } else if (id == IDC_INPUT_DIR) {
    if (text == m_pPsu->m_InputDir) return;
    if (!IsDir(text)) {
      Notice(tw::os::CrtFormat("Directory %s cannot be found.", text.c_str()), "Cannot Select Input Files", info);
      SetDlgItemText(Ctl(IDC_INPUT_DIR), m_pPsu->m_InputDir.c_str());
      return;
    }
    if (to == IDC_INPUT_SELECT) return Remember(IDC_INPUT_SELECT, text);
    const std::string previous = m_pPsu->m_InputDir;
    // Set before the call because OnInputSelect opens its dialog in the setup's directory. If
    // nothing is chosen the old directory comes back, since the list still belongs to it.
    m_pPsu->m_InputDir = text;
    if (!OnInputSelect(false)) {
      m_pPsu->m_InputDir = previous;
      SetDlgItemText(Ctl(IDC_INPUT_DIR), previous.c_str());
    }
  } else if (id == IDC_OUTPUT_DIR) {
    if (text == m_pPsu->m_OutputDir) return;
    if (IsDir(text)) {
      m_pPsu->m_OutputDir = text;
      return;
    }
    Notice(tw::os::CrtFormat("Directory %s cannot be found.", text.c_str()), "Cannot Select Output Directory", info);
    SetDlgItemText(Ctl(IDC_OUTPUT_DIR), m_pPsu->m_OutputDir.c_str());
  }
}

// Translates the control's id first, so that the cases below hold for the standard page and for a
// module's own template alike.
BOOL CFilePropPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = FrameworkControl(LOWORD(wParam));
  const UINT code = HIWORD(wParam);
  // The module's own controls of its page are the module's to handle.
  if (id == kNoControl) return CDynPropertyPage::OnCommand(wParam, lParam);
  if (code == EN_KILLFOCUS) {
    OnEditKillFocus(id);
    return TRUE;
  }
  if (code == BN_CLICKED) {
    switch (id) {
      case IDC_OPEN: OnOpen(std::string()); return TRUE;
      case IDC_SAVE:
        // SaveSetup does not renew the copy when it writes the setup's own file, so this is done
        // here; from then on Restore goes back to the saved state, and the configuration edits
        // count as accepted.
        if (SaveSetup()) {
          SavePsuCopy();
          DropConfigurationCopy();
        }
        return TRUE;
      case IDC_SAVE_AS: SaveAs(); return TRUE;
      case IDC_RESTORE: OnRestore(); return TRUE;
      case IDC_INPUT_SELECT: OnInputSelect(true); return TRUE;
      case IDC_OUTPUT_SELECT: OnOutputSelect(); return TRUE;
      case IDC_CONFIG_SELECT: OnConfigSelect(std::string()); return TRUE;
      case IDC_CONFIG_MODIFY: OnModifyConfiguration(); return TRUE;
      case IDC_MATCH:
        m_pPsu->m_InstrumentMatch = IsDlgButtonChecked(Ctl(IDC_MATCH)) == BST_CHECKED ? 1 : 0;
        return TRUE;
      default: break;
    }
  }
  return CDynPropertyPage::OnCommand(wParam, lParam);
}
