#pragma once
// The hand-off of an upload to the processing suite's data conversion: a
// thread that starts LaunchUnitize with a one-line batch file and waits for
// it. When the terminal knows no data-conversion setup file, a default one is
// written first; after a run that ended well, the setup file the user kept in
// the data conversion module is remembered for the next hand-off.
#include <string>

#include "platform/utility/ThreadBase.h"

namespace TWTerminal {

class CAlgorithm;

class CLaunchUnitize : public TWUtility::CThreadBase {
 public:
  CLaunchUnitize(CAlgorithm* controller, std::string configuration, std::string input, std::string output);
  ~CLaunchUnitize() override;

  // "Unitize /w /c"..." /i"..." /o"..." /f"..." /p"..."" and a new line; empty
  // when a path holds a double quote, a carriage return or a line feed,
  // which would change the line's meaning.
  static std::string BatchLine(const std::string& configuration, const std::string& input,
                               const std::string& outputFolder, const std::string& outputName,
                               const std::string& setupFile);
  // The 54 lines of the default data-conversion setup file.
  static const char* DefaultSetupFile();
  // Writes the default setup file as a new Unitize.psa, or UnitizeNNN.psa
  // when that exists, in `folder`, never over an existing file; its path,
  // or empty after the failure was logged.
  static std::string WriteDefaultSetupFile(const std::string& folder);

  // Where LaunchUnitize is looked for: the running program's folder.
  void SetProgramFolder(std::string folder) { m_strProgramFolder = std::move(folder); }
  // LaunchUnitize's exit code, once the thread has ended (-1 when it never ran).
  int GetExitCode() const { return m_nExitCode; }
  // Runs LaunchUnitize over `batchPath` and waits for it without a limit; its
  // exit code, -1 when it did not start or its code could not be read. Every
  // failure is logged, a non-zero exit as "Data Conversion failed: ...".
  int RunLaunchUnitize(const std::string& batchPath);

 protected:
  DWORD ThreadFunction() override;

 private:
  void Finish();

  CAlgorithm* m_pController;
  int m_bSetupFileKnown = 0;
  std::string m_strConfiguration;
  std::string m_strInput;
  std::string m_strOutput;
  std::string m_strProgramFolder;
  int m_nExitCode = -1;
};

}  // namespace TWTerminal
