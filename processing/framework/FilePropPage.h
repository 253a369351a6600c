#pragma once
// Page 0 of every module's sheet: the file setup, the setup files, the input
// and output choices, starting and stopping a run with its progress, and
// what happens to unsaved changes when the window closes. A module derives
// it for the copy of its setup (CFilePropPageOf below) and its checks.
#include <memory>
#include <string>
#include <vector>

#include "platform/builddlg/DynDlg.h"
#include "processing/framework/Stepdeck.h"
#include "processing/framework/StepdeckSettings.h"

class CStepdeckPropSheet;

class CFilePropPage : public CDynPropertyPage {
 public:
  enum : UINT {
    IDC_INPUT_DIR = 301, IDC_INPUT_SELECT = 302, IDC_INPUT_LIST = 303, IDC_INPUT_COUNT = 304, IDC_MATCH = 305,
    IDC_CONFIG = 306, IDC_CONFIG_MODIFY = 307, IDC_CONFIG_SELECT = 308, IDC_NAME_APPEND = 309, IDC_OPEN = 310,
    IDC_OUTPUT_SELECT = 311, IDC_OUTPUT_DIR = 312, IDC_OUTPUT_FILE = 313, IDC_OUTPUT_FILE_LABEL = 314,
    IDC_STATUS = 315, IDC_PERCENT = 316, IDC_PROGRESS = 317, IDC_SETUP_PATH = 318, IDC_RESTORE = 319,
    IDC_SAVE = 320, IDC_SAVE_AS = 321, IDC_CONFIG_MATCHED = 322,
  };

  CFilePropPage(CStepdeck* module, int rawDataInput = 0);

  // The three flags of Run.
  void SetRunFlags(int minimized, int fromBatch, int autoStart);

  // The page's template: the other pages of the sheet take their height from it.
  const DLGTEMPLATE* GetTemplate() const { return &m_template; }

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The module's slots.
  // Checks each file's header, drops those that fail and shows what failed
  // once; the first file kept must also pass CheckInputFile. The number kept;
  // the list becomes the kept names unless none was kept.
  virtual int CheckInputFiles(const std::string& directory, std::vector<std::string>& list);
  // The same for modules whose settings name variables: every kept file must
  // carry the variables of the first, or the user accepts the list without it.
  int CheckInputFilesSameVariables(const std::string& directory, std::vector<std::string>& list);
  // The selected configuration, for the raw data checks of data conversion:
  // an instrument of type 15 set to process the XML uploaded from its memory.
  virtual int IsType15Configuration() const { return 0; }
  virtual int IsXmlUploadSelected() const { return 0; }
  virtual void SavePsuCopy() = 0;
  virtual void RestorePsuCopy() = 0;
  virtual bool PsuObjectsEqual() const = 0;
  virtual bool LastProcessedChanged() const = 0;
  virtual void ClearLastProcessed() = 0;
  virtual int CheckInputFile(const std::string& path) {
    (void)path;
    return 1;
  }
  virtual void UpdateDataPage() {}
  virtual int CanStartProcessing() { return 1; }
  virtual void WriteIniDefaults() {}
  virtual int ConfirmConfigurationChange(int reason) {
    (void)reason;
    return 1;
  }
  virtual int ReadIniSettings(bool readPath);
  virtual void WriteIniSettings();
  virtual void ApplyProgramSetup(const std::string& previousPath);
  // The extension of a proposed output file name.
  virtual std::string OutputExtension() const { return "cnv"; }
  virtual std::string InputFilter() const { return "Converted Input Files (*.cnv)|*.cnv||"; }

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

 protected:
  CStepdeckPropSheet* Sheet() const;
  void WriteControls();
  void EnableControls(bool enable);
  // A path, file or processing-error message: restores a minimised sheet and ends auto-start.
  int Notice(const std::string& text, const char* caption, UINT type);
  void OnStart();
  void OnThreadEnded();
  void OnInputSelect();
  bool SaveAs();
  void UpdateOutputFileRow();

  std::string m_strCurrentFile;
};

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
