/*
 * Builds a one-line batch file from the upload's paths, starts LaunchUnitize on it and waits for
 * the end, on a thread of its own. The thread function splits the output path, finds or writes a
 * setup file, writes the batch file and passes it to RunLaunchUnitize, which leaves the result in
 * m_nExitCode. A step that fails before the launch calls Finish and ends the thread early, with
 * m_nExitCode unchanged. The program folder must be set before the thread starts, since the thread
 * reads it without a lock.
 */
#include "terminal/link/LaunchUnitize.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Handles.h"
#include "platform/os/Process.h"
#include "platform/os/Profile.h"
#include "platform/os/SystemError.h"
#include "platform/utility/Paths.h"
#include "processing/launchers/folders/Folders.h"
#include "terminal/link/Algorithm.h"
#include "terminal/link/Settings.h"
#include "terminal/link/TempFolder.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWTerminal {

namespace {

using TWUtility::CDiagnostics;

constexpr char kSection[] = "Data Conversion";
constexpr char kSetupKey[] = "program setup path";
// Passed as the default of a settings read, so a missing key comes back as this text. Comparing
// with it tells a missing key from a stored value, even an empty one.
constexpr char kNotFound[] = "[NOT FOUND]";

const char kDefaultSetup[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<Data_Conversion >\r\n"
    "  <Version value=\"7.21b\" />\r\n"
    "  <ServerName value=\"Data Conversion\" />\r\n"
    "  <InstrumentPath value=\"c:\\\" />\r\n"
    "  <InstrumentMatch value=\"0\" />\r\n"
    "  <InputDir value=\"c:\\\" />\r\n"
    "  <InputFileArray size=\"0\" GrowBy=\"-1\" />\r\n"
    "  <OutputDir value=\"c:\\\" />\r\n"
    "  <NameAppend value=\"\" />\r\n"
    "  <OutputFile value=\"\" />\r\n"
    "  <LastProcessed value=\"0\" />\r\n"
    "  <ProcessScansToEnd value=\"1\" />\r\n"
    "  <ScansToSkip value=\"0\" />\r\n"
    "  <ScansToProcess value=\"1\" />\r\n"
    "  <MergeHeaderFile value=\"0\" />\r\n"
    "  <OutputFormat value=\"0\" high=\"1\" low=\"0\" initialValue=\"0\" />\r\n"
    "  <FromCast value=\"0\" high=\"1\" low=\"0\" initialValue=\"0\" />\r\n"
    "  <CreateFile value=\"0\" high=\"2\" low=\"0\" initialValue=\"0\" />\r\n"
    "  <ScanRangeSource value=\"3\" high=\"3\" low=\"0\" initialValue=\"3\" />\r\n"
    "  <ScanRangeOffset value=\"0.000000\" />\r\n"
    "  <ScanRangeDuration value=\"2.000000\" />\r\n"
    "  <StartTimeOption value=\"0\" />\r\n"
    "  <PromptForNoteAndOrStartTime value=\"0\" />\r\n"
    "  <CalcArray Size=\"0\" />\r\n"
    "  <MiscellaneousDataForCalculations >\r\n"
    "    <Latitude value=\"0.000000\" />\r\n"
    "    <DescentRateAndAcceleration >\r\n"
    "      <WindowSize value=\"2.000000\" />\r\n"
    "    </DescentRateAndAcceleration>\r\n"
    "    <Oxygen >\r\n"
    "      <WindowSize value=\"2.000000\" />\r\n"
    "      <ApplyHysteresisCorrection value=\"1\" />\r\n"
    "      <ApplyTauCorrection value=\"1\" />\r\n"
    "    </Oxygen>\r\n"
    "    <AverageSoundVelocity >\r\n"
    "      <MinimumPressure value=\"20.000000\" />\r\n"
    "      <MinimumSalinity value=\"20.000000\" />\r\n"
    "      <PressureWindowSize value=\"20.000000\" />\r\n"
    "      <TimeWindowSize value=\"60.000000\" />\r\n"
    "    </AverageSoundVelocity>\r\n"
    "    <PlumeAnomaly >\r\n"
    "      <ThetaB value=\"0.000000\" />\r\n"
    "      <SalinityB value=\"0.000000\" />\r\n"
    "      <ThetaZSalinityZRatio value=\"0.000000\" />\r\n"
    "      <ReferencePressure value=\"0.000000\" />\r\n"
    "    </PlumeAnomaly>\r\n"
    "    <PotentialTempAnomaly >\r\n"
    "      <A0 value=\"0.000000\" />\r\n"
    "      <A1 value=\"0.000000\" />\r\n"
    "      <A1Multiplier value=\"0\" />\r\n"
    "    </PotentialTempAnomaly>\r\n"
    "  </MiscellaneousDataForCalculations>\r\n"
    "</Data_Conversion>\r\n";

// The paths stand between double quotes in the batch line: a quote inside would end one early, and
// a line break would cut the line in two. An empty path passes.
bool SafeInBatchLine(const std::string& path) { return path.find_first_of("\"\r\n") == std::string::npos; }

// A new file of exactly `bytes`, never over an existing one; false when the
// name is taken (EEXIST) or a write fails.
bool WriteNewFile(const std::string& path, const std::string& bytes) {
  // O_EXCL makes the test for an existing name and the creation one step, so two terminals that
  // try the same name cannot both get it.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::size_t done = 0;
  // write may take fewer bytes than asked, so the loop goes on from `done`. A return of 0 counts
  // as a failure, as it could otherwise repeat without progress.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      // close and unlink can change errno, and WriteDefaultSetupFile decides by errno whether to
      // try another name, so the write's own error is put back.
      const int error = errno;
      ::close(fd);
      ::unlink(path.c_str());
      errno = error;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  // close can be the first call to report a write that failed late, so the file counts as written
  // only after it succeeds.
  if (::close(fd) != 0) {
    ::unlink(path.c_str());
    return false;
  }
  return true;
}

}  // namespace

CLaunchUnitize::CLaunchUnitize(CAlgorithm* controller, std::string configuration, std::string input,
                               std::string output)
    : m_pController(controller),
      m_strConfiguration(std::move(configuration)),
      m_strInput(std::move(input)),
      m_strOutput(std::move(output)),
      m_strProgramFolder(tw::os::ProgramFolder()) {}

// The wait has to be here, while the strings the thread function reads still exist: they are
// destroyed right after this body, before the base class's destructor runs.
CLaunchUnitize::~CLaunchUnitize() { WaitForThread(); }

const char* CLaunchUnitize::DefaultSetupFile() { return kDefaultSetup; }

std::string CLaunchUnitize::BatchLine(const std::string& configuration, const std::string& input,
                                      const std::string& outputFolder, const std::string& outputName,
                                      const std::string& setupFile) {
  for (const std::string* path : {&configuration, &input, &outputFolder, &outputName, &setupFile})
    if (!SafeInBatchLine(*path)) return std::string();
  // Configuration /d/a.xml, input /d/a.hex, folder /d, name a.cnv and setup /s/U.psa give: Unitize
  // /w /c"/d/a.xml" /i"/d/a.hex" /o"/d" /f"a.cnv" /p"/s/U.psa"
  return "Unitize /w /c\"" + configuration + "\" /i\"" + input + "\" /o\"" + outputFolder + "\" /f\"" + outputName +
         "\" /p\"" + setupFile + "\"\r\n";
}

std::string CLaunchUnitize::WriteDefaultSetupFile(const std::string& folder) {
  // The name is joined with no separator added, so `folder` must end in one.
  std::string path = folder + "Unitize.psa";
  // A pass tries the name prepared by the pass before: pass 0 tries Unitize.psa, pass 1
  // Unitize0.psa and pass 1000 Unitize999.psa, where the loop stops.
  for (int number = 0; number <= 1000; ++number) {
    if (WriteNewFile(path, kDefaultSetup)) return path;
    // Only a taken name is worth another try; an error such as a missing folder would meet the
    // next name as well.
    if (errno != EEXIST) {
      CDiagnostics::LogError(("Failed to create the default Data Conversion setup file '" + path + "'.").c_str(),
                             tw::os::ErrorFromErrno(errno), CDiagnostics::LOG_ERRORS);
      return std::string();
    }
    if (number == 1000) break;
    char name[32];
    std::snprintf(name, sizeof name, "Unitize%d.psa", number);
    path = folder + name;
  }
  CDiagnostics::Log(("Every name from Unitize.psa to Unitize999.psa is taken in '" + folder +
                     "'; no default Data Conversion setup file was written.")
                        .c_str(),
                    CDiagnostics::LOG_ERRORS);
  return std::string();
}

// Called on each way out of ThreadFunction, just before the return, so the controller hears of the
// end once, whether or not the launch worked.
void CLaunchUnitize::Finish() {
  // The owner joins this thread before it frees it, so telling it is safe.
  if (m_pController) m_pController->OnLaunchUnitizeThreadExit();
}

DWORD CLaunchUnitize::ThreadFunction() {
  std::string outputFolder, outputName;
  // "/data/out/cast1.cnv" gives the folder "/data/out" and the name "cast1.cnv". Without a
  // separator the folder stays empty and the batch line carries /o"".
  const std::string::size_type separator = LastPathSeparator(m_strOutput);
  if (separator != std::string::npos) {
    outputFolder = m_strOutput.substr(0, separator);
    outputName = m_strOutput.substr(separator + 1);
  } else {
    outputName = m_strOutput;
  }
  std::string iniFolder;
  ExtractDirectory(GetIniFullPath(), iniFolder, 1);
  const std::string stepdeckSuite = iniFolder + "StepdeckSuite.ini";

  char setup[261] = {};
  // The size passed is 260, one less than the zero-filled array, so the last byte stays zero and
  // ends the text.
  GetStringFromIniFileSection(kSection, kSetupKey, kNotFound, setup, sizeof setup - 1);
  m_bSetupFileKnown = std::strcmp(setup, kNotFound) != 0;
  std::string setupFile = setup;
  if (!m_bSetupFileKnown) {
    std::string folder;
    static const char* const kFolders[] = {"LOCALAPPDATA", "Tarnwell", "PortalkV2"};
    // The file is written only once the folder was obtained. The assignment replaces the not-found
    // text that setupFile still holds, and an empty result means that no file was written.
    if (!TWUtility::GetOrCreateFolder(folder, kFolders, 3) || (setupFile = WriteDefaultSetupFile(folder)).empty()) {
      Finish();
      return 0;
    }
  }

  const std::string line = BatchLine(m_strConfiguration, m_strInput, outputFolder, outputName, setupFile);
  if (line.empty()) {
    CDiagnostics::Log("A path for Data Conversion holds a double quote or a line break - cannot launch Data Conversion",
                      CDiagnostics::LOG_ERRORS);
    Finish();
    return 0;
  }
  // The batch file is this run's own, in the terminals' private temporary
  // folder, so no other run and no other user can change what is run.
  const char* tempFolder = GetTempFolder();
  if (!tempFolder) {
    CDiagnostics::LogError("GetTempPath failed - cannot launch Data Conversion", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
    Finish();
    return 0;
  }
  std::string batchPath = std::string(tempFolder) + "BATXXXXXX";
  // mkstemp replaces the six X in place, hence the writable data(); from here on batchPath names
  // the real file.
  const int fd = ::mkstemp(batchPath.data());
  if (fd < 0) {
    CDiagnostics::LogError("GetTempFileName failed - can't launch Data Conversion", tw::os::ErrorFromErrno(errno),
                           CDiagnostics::LOG_ERRORS);
    Finish();
    return 0;
  }
  // A short write counts as a failure, since half a line would name wrong paths.
  const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  // close stands first in the condition, so the descriptor is closed whether or not the write
  // worked.
  if (::close(fd) != 0 || !written) {
    CDiagnostics::LogError("Failed to create temp file for launching Unitize", tw::os::ErrorFromErrno(errno),
                           CDiagnostics::LOG_ERRORS);
    ::unlink(batchPath.c_str());
    Finish();
    return 0;
  }

  // Blocks until the program has ended, so the batch file can be removed afterwards without taking
  // it from its reader.
  const int code = RunLaunchUnitize(batchPath);
  if (code == 0) {
    char kept[261] = {};
    // Read from the suite's file and stored in the terminal's own settings under the same section
    // and key. A missing key leaves the terminal's setting as it was.
    GetPrivateProfileString(kSection, kSetupKey, kNotFound, kept, sizeof kept - 1, stepdeckSuite.c_str());
    if (std::strcmp(kept, kNotFound) != 0) WriteStringToIniFileSection(kSection, kSetupKey, kept);
  }
  ::unlink(batchPath.c_str());
  Finish();
  return 0;
}

int CLaunchUnitize::RunLaunchUnitize(const std::string& batchPath) {
  // A folder of 243 characters is accepted and one of 244 refused, as 244 + 17 = 261.
  if (m_strProgramFolder.empty() || m_strProgramFolder.size() + 17 > 260) {
    CDiagnostics::Log("Can't launch Data Conversion - GetModuleFileName failed", CDiagnostics::LOG_ERRORS);
    return -1;
  }
  tw::os::StartedProcess process;
  // The program name is joined directly, so a folder given to SetProgramFolder must end in a
  // separator.
  if (!tw::os::StartProcess({m_strProgramFolder + "LaunchUnitize", batchPath}, tw::os::ProcessOptions(), &process)) {
    CDiagnostics::LogError("CreateProcess() failed.", GetLastError(), CDiagnostics::LOG_ERRORS);
    return -1;
  }
  DWORD code = STILL_ACTIVE;
  Sleep(100);
  for (;;) {
    if (!GetExitCodeProcess(process.process, &code)) {
      CDiagnostics::LogError("GetExitCodeProcess failed.", GetLastError(), CDiagnostics::LOG_ERRORS);
      break;
    }
    if (code != STILL_ACTIVE) break;
    // Returns as soon as the process ends, or after 600 ms, and the loop then asks for the code
    // again.
    WaitForSingleObject(process.process, 600);
  }
  CloseHandle(process.process);
  char trace[64];
  std::snprintf(trace, sizeof trace, "Exit code of LaunchUnitize = %d.\n", static_cast<int>(code));
  OutputDebugString(trace);
  // STILL_ACTIVE at this point means that no final code was read; it becomes -1, the same result
  // as for a start that failed.
  m_nExitCode = code == STILL_ACTIVE ? -1 : static_cast<int>(code);
  if (code != STILL_ACTIVE && code != 0) {
    // A run that did not end well is a failure, whatever it showed: a batch
    // file it could not read (2), a module it could not make or a cancel (1).
    char text[128];
    std::snprintf(text, sizeof text, "Data Conversion failed: LaunchUnitize ended with exit code %d.", m_nExitCode);
    CDiagnostics::Log(text, CDiagnostics::LOG_ERRORS);
  }
  return m_nExitCode;
}

}  // namespace TWTerminal
