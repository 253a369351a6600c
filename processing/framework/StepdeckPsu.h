#pragma once
// The program setup of a module: the file setup every module shares, and the
// module's own data setup in a derived class.
#include <string>
#include <vector>

class CStepdeckPsu {
 public:
  CStepdeckPsu() = default;
  virtual ~CStepdeckPsu() = default;
  CStepdeckPsu(const CStepdeckPsu&) = default;
  CStepdeckPsu& operator=(const CStepdeckPsu&) = default;

  // The default file setup in the process's current directory, then the data setup.
  virtual void SetDefaults();
  virtual void SetDefaultData() = 0;
  virtual int GetModuleKind() const = 0;
  virtual std::string GetDefaultFileName() const = 0;

  // Equal file setups: everything but the resume index (input names compared with case).
  bool FileSetupEquals(const CStepdeckPsu& other) const;

  // Empties the input list and the output file; resume index 0.
  void ClearInputFiles();
  // `folder` when it is an existing directory, else the current directory,
  // becomes instrument path, input and output directory; the rest is cleared.
  void SetDefaultFileSetup(const std::string& folder);
  void ResetFileSetup() { SetDefaultFileSetup(std::string()); }

  // Input directory and file i; empty when the list is empty or i is outside it.
  std::string GetInputFilePath(int i) const;
  // Output directory and the output file (when set) or input file i, without
  // its extension, then the name append.
  std::string GetOutputFilePath(int i) const;
  std::string GetRootElementName() const;
  int GetInputFileCount() const { return static_cast<int>(m_InputFileArray.size()); }

  std::string m_InstrumentPath;
  int m_InstrumentMatch = 0;
  std::string m_InputDir;
  std::vector<std::string> m_InputFileArray;
  std::string m_OutputDir;
  std::string m_NameAppend;
  std::string m_OutputFile;
  int m_LastProcessed = 0;
};
