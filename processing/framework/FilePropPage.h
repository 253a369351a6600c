#pragma once
// Page 0 of every module's sheet: the file setup, the setup files, the input
// and output choices, starting and stopping a run with its progress, and
// what happens to unsaved changes when the window closes. A module derives
// it for the copy of its setup (CFilePropPageOf below) and its checks.
#include <memory>
#include <string>
#include <vector>

#include "platform/builddlg/DynDlg.h"
#include "processing/framework/InputFileChecks.h"
#include "processing/framework/Stepdeck.h"
#include "processing/framework/StepdeckSettings.h"
#include "processing/framework/VariableMatch.h"

class CStepdeckPropSheet;
class CHeadPropPage;
class CModuleDataPage;
namespace CalcCTD {
class CCalcStaticDataPropertyPage;
}

namespace Stepdeck {
// The folder browser for an output folder, opened at `start` (when it names
// one): the folder chosen, empty when the user cancelled.
std::string BrowseForOutputFolder(HWND owner, const std::string& start);
}  // namespace Stepdeck

class CFilePropPage : public CDynPropertyPage {
 public:
  enum : UINT {
    IDC_INPUT_DIR = 301, IDC_INPUT_SELECT = 302, IDC_INPUT_LIST = 303, IDC_INPUT_COUNT = 304, IDC_MATCH = 305,
    IDC_CONFIG = 306, IDC_CONFIG_MODIFY = 307, IDC_CONFIG_SELECT = 308, IDC_NAME_APPEND = 309, IDC_OPEN = 310,
    IDC_OUTPUT_SELECT = 311, IDC_OUTPUT_DIR = 312, IDC_OUTPUT_FILE = 313, IDC_OUTPUT_FILE_LABEL = 314,
    IDC_STATUS = 315, IDC_PERCENT = 316, IDC_PROGRESS = 317, IDC_SETUP_PATH = 318, IDC_RESTORE = 319,
    IDC_SAVE = 320, IDC_SAVE_AS = 321, IDC_CONFIG_MATCHED = 322,
    // The frames of the groups and the name append's label.
    IDC_SETUP_GROUP = 330, IDC_CONFIG_GROUP = 331, IDC_INPUT_GROUP = 332, IDC_OUTPUT_GROUP = 333,
    IDC_NAME_APPEND_LABEL = 334,
  };

  CFilePropPage(CStepdeck* module, int rawDataInput = 0);
  // A module with a page of its own layout: its template and, for each of
  // the framework's controls the page has, the framework's identifier and
  // the page's. A framework control it does not list is absent.
  struct SControlId {
    UINT framework;
    UINT own;
  };
  CFilePropPage(CStepdeck* module, const DLGTEMPLATE* pageTemplate, std::vector<SControlId> controls);

  // The page's identifier of a framework control (kNoControl when it has
  // none), and the framework's identifier of one of the page's controls
  // (kNoControl for the module's own controls).
  static constexpr UINT kNoControl = 0xFFFE;
  UINT Ctl(UINT frameworkId) const;
  UINT FrameworkControl(UINT own) const;
  // The number of a message of the sheet or of the page to itself
  // (WM_STEPDECK_START_STOP ... WM_STEPDECK_OPEN_RECENT) on this page; a
  // module with numbers of its own maps them back in its WindowProc.
  virtual UINT PageMessage(UINT frameworkMessage) const { return frameworkMessage; }

  // The three flags of Run.
  void SetRunFlags(int minimized, int fromBatch, int autoStart);

  // The page's template: the other pages of the sheet take their height from it.
  const DLGTEMPLATE* GetTemplate() const { return &m_template; }

  BOOL OnInitDialog() override;
  void OnDestroy() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The module's slots, in the order every module's page has them.
  // Checks each file's header, drops those that fail and shows what failed
  // once; the first file kept must also pass CheckInputFile. The number kept;
  // the list becomes the kept names unless none was kept.
  virtual int CheckInputFiles(const std::string& directory, std::vector<std::string>& list);
  virtual void SavePsuCopy() = 0;
  virtual void RestorePsuCopy() = 0;
  virtual bool PsuObjectsEqual() const = 0;
  virtual bool LastProcessedChanged() const = 0;
  virtual void ClearLastProcessed() = 0;
  virtual int CheckInputFile(const std::string& path) {
    (void)path;
    return 1;
  }
  // The module's Data Setup page shows the setup again (once it was shown).
  virtual void UpdateDataPage();
  virtual int CanStartProcessing() { return 1; }
  virtual void WriteIniDefaults() {}
  virtual int ConfirmConfigurationChange(int reason) {
    (void)reason;
    return 1;
  }
  // The Modify button: the configuration library edits the selected
  // configuration; a change the module refuses is undone in memory and file.
  virtual void OnModifyConfiguration();
  virtual int ReadIniSettings(bool readPath);
  virtual void WriteIniSettings();
  virtual void ApplyProgramSetup(const std::string& previousPath);

  // What a module tells beyond those slots.
  // The selected configuration, for the raw data checks of data conversion:
  // an instrument of type 15 set to process the XML uploaded from its memory.
  virtual int IsType15Configuration() const { return m_bType15; }
  virtual int IsXmlUploadSelected() const { return m_bXmlUpload; }
  // The extension of a proposed output file name.
  virtual std::string OutputExtension() const { return "cnv"; }
  // The kind of file the dialog for a new name of an existing output offers.
  virtual std::string NewOutputNameExtension(const std::string& path) const;
  // The filter of the input selection: the module's input kind. Data
  // conversion's depends on the selected configuration's instrument type.
  virtual std::string InputFilter() const;
  // The input files the user picks, starting in `folder`: the folder they are
  // in and their names in the module's order (here ascending). False when
  // the user chose none.
  virtual bool ChooseInputFiles(const std::string& folder, std::string& directory, std::vector<std::string>& names);
  // The header test of each file of a new selection (the .cnv or raw header);
  // a module whose inputs have no such header replaces it.
  virtual int CheckFileHeader(const std::string& path, std::vector<std::string>& couldNotOpen,
                              std::vector<std::string>& errors, int xmlSelected, int type15);
  // The module's own pages take no changes while a run is under way (the
  // processing thread reads the setup without a lock).
  virtual void EnableModulePages(bool enable);

  // The same check as CheckInputFiles for modules whose settings name
  // variables: every kept file must carry the variables of the first, or the
  // user accepts the list without it. The window filter, derive and bin
  // average modules also leave off, after asking, the files whose scan
  // interval differs from the first file's.
  // With `nameReference` the question names the file whose variables the
  // others were compared with (the first that could be read) rather than
  // the first of the given list.
  int CheckInputFilesSameVariables(const std::string& directory, std::vector<std::string>& list,
                                   bool nameReference = false);

  // The checks a module's CheckInputFile builds on.
  // A named first input file that does not exist is told and the input
  // list cleared; 1 then and for an empty path, else 0.
  int CheckInputFileExists(const std::string& path);
  // Whether this CheckInputFile is the first since the page was made (the
  // input files came from the setup file).
  bool IsFirstCheck() const { return m_bFirstCheck != 0; }
  // A first input file the module refused after its own message: on the
  // first check the input list is cleared, so that the data setup is kept,
  // after "To preserve your data setup, ...". 0.
  int RefuseInputFile();
  // Empties the setup's input list and the input files' list box.
  void ClearInputFiles();
  // The first input file checked again for what it offers (a data page
  // refreshing its choices): a refusal is told but never clears the list.
  int RecheckFirstInputFile();
  // "Input file selections will be cleared." and the list cleared.
  void ReportInvalidInputList();
  // The variables that a new first input file lacks: with the sheet's
  // inconsistent data setup warning on, the user is asked whether they may
  // go; 1 when they may, else 0 (after RefuseInputFile).
  int ConfirmMissingVariables(const std::vector<std::string>& missing);
  // The same question for a list the caller worded (`listText`): 1 when
  // the variables may go (always with the warning off), else 0 after RefuseInputFile.
  int ConfirmRemovedVariables(const std::string& listText);
  int InconsistentWarning() const;
  // The CheckInputFile of a module whose setup holds a variable list with
  // one setting per variable: the list is rebuilt from the first input file
  // (the identifiers of `excluded`, ended by -1, left out), each setting goes
  // with its variable (Stepdeck::MatchVariables), new variables get `fresh`; the variables the
  // file lacks are asked about. 1 when the file is taken.
  template <class T>
  int TakeFileVariables(const std::string& path, const int* excluded, CCalcArray& list, std::vector<T>& settings,
                        const T& fresh);
  // A start that the module's settings leave nothing to do: `text` under
  // "Nothing To Do", the Data Setup page shown and its control `control`
  // pressed (else given the focus), so that the user can fix it (nobody is
  // there headless). 0.
  int RefuseNothingToDo(const std::string& text, UINT control, bool press = true);
  // The same refusal under another caption.
  int RefuseStart(const std::string& text, const char* caption, UINT control, bool press = true);
  // Files of a new selection left off for differing from the first file
  // (`firstGiven`), named in one question ("...do not have the same <what>...",
  // the display name and `caption`); true when there are none or Yes takes the
  // shortened list.
  bool AcceptEditedList(const std::string& firstGiven, const std::vector<std::string>& names, const char* what,
                        const char* caption);

  // The closing paths; false keeps the window open.
  bool OnCloseOK();
  bool OnCloseCancel();
  // While a run is under way: the stop question; true when the window may close.
  bool CloseCheck();
  void OnDiagnostics();
  // The overwrite question of an output file (on the window's thread).
  int QueryOverwrite(std::string& path, int fileCount);
  // Saves the setup to its .psa, else through Save As; true when saved.
  bool SaveSetup();
  // Undoes configuration modifications made in this window when the user agrees.
  void UndoConfigurationChanges();
  // The configuration that belongs to input file `name` of `directory`: its
  // name with ".xmlcon", else ".con" (found without regard to case), else `fallback`.
  static std::string MatchedConfiguration(const std::string& directory, const std::string& name,
                                          const std::string& fallback);

  CStepdeck* m_pModule;
  CStepdeckPsu* m_pPsu;
  CStepdeckSettings m_Settings;
  int m_bRawDataInput;
  int m_bMinimized = 0;
  int m_bFromBatch = 0;
  int m_bAutoStart = 0;
  int m_bAutoStartMode = 0;
  int m_bClosingAutomatically = 0;
  int m_bMayStart = 1;
  int m_bCompleted = 0;
  int m_bConfigConfirmed = 0;
  int m_bConfigModified = 0;
  std::unique_ptr<CConfigCTD> m_pConfigCopy;  // before the first modification in this window
  int m_nFileCount = 0;
  int m_nCurrentFile = 0;
  int m_nActivePage = 0;
  int m_bListChanged = 0;
  int m_bRunning = 0;
  int m_bClosing = 0;
  // The kind of the selected configuration, noted when it is selected.
  int m_bType15 = 0;
  int m_bXmlUpload = 0;
  // The sheet's pages that this page keeps up to date; when the module does
  // not set them, the page finds them among the sheet's pages as it opens.
  CHeadPropPage* m_pHeadPage = nullptr;
  CalcCTD::CCalcStaticDataPropertyPage* m_pCalcPage = nullptr;
  // The module's Data Setup page, when it is built on CModuleDataPage.
  CModuleDataPage* m_pModuleDataPage = nullptr;

 protected:
  CStepdeckPropSheet* Sheet() const;
  // Closes the window (as Cancel does) when nobody answers it.
  void CloseIfNobodyAnswers();
  static constexpr UINT kCloseUnattended = WM_APP + 40;
  // Shows the setup in the controls (a module adds its own).
  virtual void WriteControls();
  void EnableControls(bool enable);
  // A path, file or processing-error message: restores a minimised sheet and ends auto-start.
  int Notice(const std::string& text, const char* caption, UINT type);
  void OnStart();
  void OnThreadEnded();
  // The input selection (the button, or the input directory edit); true when
  // the list changed.
  bool OnInputSelect(bool fromButton);
  bool SaveAs();
  void UpdateOutputFileRow();
  // With one input file, its name with the module's output extension becomes the output file.
  void ProposeOutputFile();
  // The Header View page follows the input list: added, refreshed or removed.
  void UpdateHeaderViewPage();

  // Open with `path` (empty: the file dialog), after the save question.
  void OnOpen(const std::string& path);
  void OnRestore();
  // The save question of every way that leaves the setup; false for Cancel.
  bool SaveQuestion();
  void OnOutputSelect();
  // Configuration Select with `path` (empty: the file dialog).
  void OnConfigSelect(const std::string& path);
  // Loads `path` into the module's configuration holder and notes its kind; 1 when loaded.
  int SelectConfiguration(const std::string& path);
  void NoteConfigurationKind();
  // Modify and input Select, which need a configuration.
  void EnableConfigurationButtons(bool enable);
  void DropConfigurationCopy();
  // The setup's input list checked again; false when it had none or was cleared.
  bool CheckSetupInputFiles();
  // The name append and output file edits into the setup (before a save question).
  void TakeFreeEdits();
  // A typed path that the button `button`, which took the focus, starts from.
  void Remember(UINT button, const std::string& typed);
  std::string TakeTypedPath(UINT button);
  // An edit that lost the focus.
  void OnEditKillFocus(UINT id);
  void OnSetupPathKillFocus();
  // The control of this page, or IDOK or IDCANCEL of the sheet, that now has the focus; 0 for another window.
  UINT FocusTarget() const;
  BOOL VistaStyle() const;

  std::string m_strCurrentFile;
  // A typed path and the button (Open, Save As, a Select) that starts from it.
  std::string m_strTypedPath;
  UINT m_nTypedPathFor = 0;
  // The configuration check of Start already told that the file is missing.
  int m_bConfigMissingTold = 0;
  int m_bFirstCheck = 1;
  // A refused first input file cleared the input list in this check.
  int m_bSelectionCleared = 0;

 private:
  std::vector<SControlId> m_Controls;
  int m_bOwnControls = 0;
};

template <class T>
int CFilePropPage::TakeFileVariables(const std::string& path, const int* excluded, CCalcArray& list,
                                     std::vector<T>& settings, const T& fresh) {
  if (CheckInputFileExists(path)) return 1;
  CCalcArray read;
  if (!Stepdeck::ReadCnvVariablesReported(path, read, excluded)) return 0;
  const std::size_t count = static_cast<std::size_t>(read.GetSize());
  if (list.GetSize() == 0) {
    list = read;
    settings.assign(count, fresh);
    return 1;
  }
  if (read.IsEqual(list)) {
    settings.resize(count, fresh);
    return 1;
  }
  const Stepdeck::SVariableMatch match = Stepdeck::MatchVariables(list, read);
  std::vector<T> carried = Stepdeck::CarrySettings(match, settings, fresh);
  if (!match.missing.empty() && !ConfirmMissingVariables(match.missing)) return 0;
  list = read;
  settings = std::move(carried);
  return 1;
}

// The setup copy of a module whose setup class is `Psu` (copyable, with
// DataEquals for the module's own fields).
template <class Psu>
class CFilePropPageOf : public CFilePropPage {
 public:
  using CFilePropPage::CFilePropPage;
  void SavePsuCopy() override { m_copy = Setup(); }
  void RestorePsuCopy() override { Setup() = m_copy; }
  bool PsuObjectsEqual() const override {
    return Setup().FileSetupEquals(m_copy) && Setup().DataEquals(m_copy);
  }
  bool LastProcessedChanged() const override { return Setup().m_LastProcessed != m_copy.m_LastProcessed; }
  void ClearLastProcessed() override { m_copy.m_LastProcessed = 0; }

 protected:
  Psu& Setup() const { return static_cast<Psu&>(*m_pPsu); }
  Psu m_copy;
};

// The same for a module over .cnv files, whose input files must all carry
// the variables of the first (and, for some kinds, its scan interval).
template <class Psu>
class CCnvFilePropPageOf : public CFilePropPageOf<Psu> {
 public:
  using CFilePropPageOf<Psu>::CFilePropPageOf;
  int CheckInputFiles(const std::string& directory, std::vector<std::string>& list) override {
    return this->CheckInputFilesSameVariables(directory, list);
  }
};
