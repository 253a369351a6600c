#pragma once
// The base of every module object: it answers IStepdeck, keeps the overrides
// of the command line, owns the program setup and runs the file loop of a
// processing run on a thread of its own. A module derives one class and
// supplies its window (Run), its data record and the processing of one file.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/config/ConfigCTD.h"
#include "platform/os/Handles.h"
#include "platform/os/Messages.h"
#include "processing/algorithms/frame/StepdeckData.h"
#include "processing/framework/IStepdeck.h"
#include "processing/framework/StepdeckPsu.h"

class CStepdeck {
 public:
  // Takes a lock on the module library (made by the library's own server
  // code, passed in so that the count stays the library's), records the
  // current directory and resets the calculation library's static settings.
  using LockFn = void (*)();
  CStepdeck(LockFn lock, LockFn unlock);
  virtual ~CStepdeck();
  CStepdeck(const CStepdeck&) = delete;
  CStepdeck& operator=(const CStepdeck&) = delete;

  IUnknown* GetControllingUnknown() { return &m_xStepdeck; }
  IStepdeck* GetInterface() { return &m_xStepdeck; }

  // The module's operations.
  virtual int Run(int autoStart, int minimized, int fromBatch) = 0;
  // The check of a file named on the command line: a ".cnv" extension.
  virtual int ValidateInputFile(const char* path);
  virtual SStepdeckData* CreateData() = 0;
  virtual void FillData(SStepdeckData* record) = 0;
  virtual int ProcessFile(SStepdeckData* record, int index) = 0;
  // Loads a setup file of either kind into the setup, with its messages
  // (`show` 0 silences a file that cannot be opened and the conversion
  // notice); 1 when loaded. An old binary file is converted to a .psa beside it.
  virtual int ReadPsuFile(const std::string& path, int show);
  // Loads a .psa; 1 when loaded (also when single keys kept their values).
  int ReadPsaFileXML(const std::string& path, int show);
  // Saves the setup as a .psa; 1 when written.
  int WritePsaFileXML(const std::string& path);
  // Whether the setup file path ends in ".psa", case ignored.
  bool IsPsaFile() const;
  // The names of the elements the last .psa read could not take.
  std::string GetXMLErrorText() const;
  // The default setup file in the suite's per-user folder (else the
  // profile folder, else the current one); with `avoidExisting` a free
  // numbered name when that file exists. It becomes the setup file path.
  std::string MakeDefaultSetupPath(bool avoidExisting);
  // The setup at start-up from `named` (the settings file's setup path, or
  // empty): that file loaded quietly when it exists; else the default setup
  // file loaded when it exists; else defaults written to the default file.
  // Defaults never replace an existing file, except a damaged .psa that the
  // user chose to overwrite (`overwrite`, asked with its path).
  // `defaultsWritten` is set whenever defaults were written (a new file, or
  // a damaged one overwritten). 0 when no setup file could be written.
  int LoadOrCreateSetup(const std::string& named, bool (*overwrite)(const std::string& path),
                        bool& defaultsWritten);
  // Hooks for a module window's calculation settings page: refreshed after
  // a setup was loaded, stored into the library before one is saved.
  virtual void OnSetupLoaded() {}
  virtual void OnSetupSaving() {}
  // The overwrite question for `path` (which a "No" with a new name
  // replaces): IDYES, IDYESTOALL, IDNO, IDSKIP or IDCANCEL.
  virtual int QueryOverwrite(std::string& path, int fileCount);

  // The IStepdeck operations.
  int GetKind() const;
  int SetProgramSetupFile(const char* path, int fromSwitch);
  int SetConfigurationFile(const char* path);
  int SetInputFiles(const char* spec);
  int SetOutputDirectory(const char* dir);
  void SetNameAppend(const char* text) { m_strNameAppendOverride = text != nullptr ? text : ""; }
  void SetOutputFile(const char* name);
  void SetExtraParameters(const char* text) { m_strExtraParameters = text != nullptr ? text : ""; }
  int GetFileIndex() const { return m_pPsu != nullptr ? m_pPsu->m_LastProcessed : 0; }
  void SetStartFileIndex(int index) {
    if (m_pPsu != nullptr) m_pPsu->m_LastProcessed = index;
  }

  // The processing run.
  void FillCommonData(SStepdeckData* record);
  // False, with nothing started, while an earlier thread has not ended. A
  // module that may serve a run from memory decides first (Chartix).
  virtual bool StartProcessing();
  void PauseProcessing();
  void ResumeProcessing();
  int IsProcessing() const;
  // True when no thread runs afterwards. A thread that does not end in 20
  // rounds of 250 ms is reported, the sheet is asked to close, and the thread
  // object is kept (never killed) so that no new run starts until it has ended.
  bool StopProcessing();
  // The end of a run (message 1034, which the thread posts last): waits
  // for the thread's end and forgets it.
  void OnThreadEnded();
  // 1 to write the output at `path` (which the call may replace), 0 to skip it.
  int CheckOutputOverwrite(std::string& path);
  // Whether `path` is one of the setup's input files (an edit in place).
  bool IsInputFile(const std::string& path) const;
  // The paths of input file `index` in the record, its output the setup's
  // output path with ".cnv"; false when the overwrite question kept the old output.
  bool PrepareCnvFile(SStepdeckData& record, int index);

  const char* DisplayName() const;
  // The module's icon resource, made the first time: each kind has its own
  // number, as one process may hold the libraries of several modules.
  UINT IconResource() const;
  // The configuration that belongs to an input file: its path (at most 511
  // characters) without the extension, with ".XMLCON", else ".CON", found
  // without regard to case; empty when neither exists or the path has no
  // extension.
  static std::string FindMatchingConfiguration(const std::string& inputPath);

  std::string m_strSetupFilePath;
  CConfigCTD m_ConfigCTD;  // used by the kinds that take a configuration
  std::unique_ptr<CStepdeckPsu> m_pPsu;  // made by the derived class
  std::string m_strConfigurationOverride;
  std::string m_strInputDirOverride;
  std::vector<std::string> m_InputFileOverride;
  std::string m_strOutputDirOverride;
  std::string m_strNameAppendOverride;
  std::string m_strOutputFileOverride;
  std::string m_strExtraParameters;
  HANDLE m_hThread = nullptr;
  std::atomic<int> m_nStopFlag{0};
  std::atomic<int> m_nStateWord{0};
  HWND m_hProgressWnd = nullptr;  // the File Setup page
  HWND m_hSheetWnd = nullptr;     // the property sheet, closed when a thread will not stop
  HWND m_hOverwriteWnd = nullptr;  // asks the overwrite question on the window's thread
  int m_bPaused = 0;
  std::string m_strStartupDir;
  int m_nStartIndex = 0;
  int m_bOverwriteWarning = 1;
  int m_bOverwriteAll = 0;
  int m_bFromBatch = 0;
  int m_bInputDirReset = 0;
  int m_bSetupLoadFailed = 0;
  int m_bSetupSaved = 0;

 protected:
  // What follows the list of bad elements of a setup file that could not be
  // read at all (the setup then gets its defaults).
  virtual const char* SevereReadAdvice() const { return "\n\nYou will be asked to create a default file."; }
  // The caption of the notice that a default setup file was created.
  virtual const char* DefaultSetupCaption() const { return "Default program settup file"; }
  // The command-line refusal: an error box "Command Line Error, '/<letter>'
  // Option" with the text, no owner; 0.
  int CommandLineError(char letter, const std::string& text) const;
  // A command-line input file must have the (lower-case) extension, else the refusal above.
  int ValidateInputExtension(const char* path, const char* extension) const;

 private:
  // The nested interface part: every call forwards to the module object.
  class XStepdeck final : public IStepdeck {
   public:
    explicit XStepdeck(CStepdeck& outer) : m_outer(outer) {}
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    int GetKind() override { return m_outer.GetKind(); }
    int Run(int a, int m, int b) override { return m_outer.Run(a, m, b); }
    int SetProgramSetupFile(const char* p, int s) override { return m_outer.SetProgramSetupFile(p, s); }
    int SetConfigurationFile(const char* p) override { return m_outer.SetConfigurationFile(p); }
    int SetInputFiles(const char* s) override { return m_outer.SetInputFiles(s); }
    int SetOutputDirectory(const char* d) override { return m_outer.SetOutputDirectory(d); }
    void SetNameAppend(const char* t) override { m_outer.SetNameAppend(t); }
    void SetOutputFile(const char* n) override { m_outer.SetOutputFile(n); }
    void SetExtraParameters(const char* t) override { m_outer.SetExtraParameters(t); }
    int GetFileIndex() override { return m_outer.GetFileIndex(); }
    void SetStartFileIndex(int i) override { m_outer.SetStartFileIndex(i); }

   private:
    CStepdeck& m_outer;
  };

  DWORD ProcessingThread();

  XStepdeck m_xStepdeck{*this};
  std::atomic<ULONG> m_nRefs{0};
  LockFn m_unlock;
};

// The overwrite question's extra answers beside IDYES, IDNO and IDCANCEL.
inline constexpr int IDYESTOALL = 100;
inline constexpr int IDSKIP = 101;
// The overwrite question sent to the File Setup page: wParam the file count, lParam the std::string path.
inline constexpr UINT WM_STEPDECK_QUERY_OVERWRITE = WM_APP + 1;
