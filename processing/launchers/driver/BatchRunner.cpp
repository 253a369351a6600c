#include "processing/launchers/driver/BatchRunner.h"

#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "platform/os/Files.h"
#include "platform/os/Handles.h"
#include "platform/os/MessageBox.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Process.h"
#include "platform/os/Profile.h"
#include "platform/os/SystemError.h"
#include "platform/screen/ScreenRenderer.h"
#include "processing/framework/ModuleKinds.h"
#include "processing/launchers/driver/Switches.h"
#include "processing/launchers/folders/Folders.h"
#include "tools/utilities/usage/HelpRequest.h"

namespace Stepdeck {
namespace {

constexpr const char* kShell = "/bin/sh";
// The resume record's key beside path, line stopped and file stopped: "1"
// when the run stopped because its line failed, "0" when it completed or was
// interrupted.
constexpr const char* kRunFailedKey = "run failed";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string ShellQuoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) {
    if (c == '\'') quoted += "'\\''"; else quoted += c;
  }
  return quoted + "'";
}

std::string SwitchQuoted(const std::string& word) {
  if (word.find_first_of(" \t") == std::string::npos || (!word.empty() && word.front() == '"')) return word;
  return '"' + word + '"';
}

// The first word after leading blanks.
std::string FirstWord(const std::string& line) {
  size_t begin = 0;
  while (begin < line.size() && IsBlank(line[begin])) ++begin;
  size_t end = begin;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  return line.substr(begin, end - begin);
}

std::string LineCaption(int line) { return tw::os::CrtFormat("Batch Run Error, line %d", line); }

// A batch run holds a lock of one byte of this file, at its process number,
// while it runs. The resume record in the settings file is one for all the
// user's runs: while another run goes on beside this one (the stations of a
// cruise run at once), the record is that run's and no run of them was
// interrupted; it is not offered for resuming then, and a run does not
// record its lines then.
std::string LiveRunsPath() {
  const std::string ini = SuiteIniPath();
  return ini.substr(0, ini.find_last_of('/') + 1) + "StepdeckBatch.lock";
}

class CBatchRun {
 public:
  CBatchRun(std::vector<std::string> words, BatchVariant variant)
      : m_Words(std::move(words)), m_Variant(variant), m_IniPath(SuiteIniPath()) {}

  int Run() {
    std::ifstream file(m_Words[0], std::ios::binary);
    if (!file) {
      MessageBox(nullptr, tw::os::CrtFormat("%s could not be opened.", m_Words[0].c_str()).c_str(), nullptr,
                 MB_OK | MB_ICONERROR);
      return kBatchUnusable;
    }
    if (IsBatch()) {
      HoldLiveRunLock();
      // Every line rewrites the outputs the line before wrote; only what is
      // left when the run ends, or when a lone run records a line to resume
      // from, has to be on the disk.
      tw::os::DeferOutputSyncs();
    }
    CoInitialize(nullptr);
    bool completed = RunBatchFile(file);
    if (IsBatch()) completed = SyncOutputs() && completed;
    // A cancelled resume question leaves the interrupted run's record alone.
    // A run that stopped on a line that failed says so, so that the next
    // start offers it as failed; the user's No at a pause interrupts it.
    if (IsBatch() && !m_Cancelled) WriteResumeRecord(completed, !completed && !m_UserStopped);
    CoUninitialize();
    return completed && !m_CommandFailed ? kBatchCompleted : kBatchStopped;
  }

 private:
  bool IsBatch() const { return m_Variant == BatchVariant::StepdeckBatch; }

  // Without the lock file a run is taken as the only one, as before.
  void HoldLiveRunLock() {
    m_LiveRuns.Reset(CreateFile(LiveRunsPath().c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (m_LiveRuns && !tw::os::LockRange(m_LiveRuns.Get(), GetCurrentProcessId(), 1, true, 0)) m_LiveRuns.Reset();
  }

  // Whether any other run holds its byte now: tried through a handle of its
  // own, whose locks would meet this run's byte too.
  bool OtherRunGoesOn() const {
    if (!m_LiveRuns) return false;
    tw::os::UniqueHandle probe(CreateFile(LiveRunsPath().c_str(), GENERIC_READ | GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!probe) return false;
    const uint64_t own = GetCurrentProcessId();
    return !tw::os::LockRange(probe.Get(), 0, own, false, 0) ||
           !tw::os::LockRange(probe.Get(), own + 1, UINT64_MAX - own - 1, false, 0);
  }

  // The outputs of the lines run so far reach the disk; false, told, when
  // one could not.
  bool SyncOutputs() {
    std::string failed;
    if (tw::os::SyncDeferredOutputs(&failed)) return true;
    const std::string reason = tw::os::SystemErrorText(GetLastError());
    MessageBox(nullptr, tw::os::CrtFormat("%s could not be written to the disk: %s", failed.c_str(),
                                          reason.c_str()).c_str(),
               nullptr, MB_OK | MB_ICONERROR);
    m_CommandFailed = true;
    return false;
  }

  int ReadResumeLine(int& fileStopped, bool& failed) {
    char buffer[512] = {};
    GetPrivateProfileString("Batch", "path", "run completed", buffer, sizeof buffer, m_IniPath.c_str());
    if (m_Words[0] != buffer) return 0;
    if (OtherRunGoesOn()) return 0;
    const int line = static_cast<int>(GetPrivateProfileInt("Batch", "line stopped", 0, m_IniPath.c_str()));
    fileStopped = static_cast<int>(GetPrivateProfileInt("Batch", "file stopped", 0, m_IniPath.c_str()));
    failed = GetPrivateProfileInt("Batch", kRunFailedKey, 0, m_IniPath.c_str()) != 0;
    return line;
  }

  // `failed`: the run stopped because its line failed, not because it was
  // interrupted (killed on the line, or stopped by the user).
  void WriteResumeRecord(bool completed, bool failed) {
    const std::string path = completed ? "run completed" : m_Words[0];
    const std::string line = completed ? "0" : std::to_string(m_Line);
    const std::string fileIndex = completed ? "0" : std::to_string(m_LastFileIndex + 1);
    // One rewrite of the shared settings file for the keys, which every
    // other run of the user waits for. A record that cannot be written leaves
    // the one before it, which a later run may offer to resume: that is told.
    if (!tw::os::WriteProfileStrings(m_IniPath, "Batch",
                                     {{"path", path}, {"line stopped", line}, {"file stopped", fileIndex},
                                      {kRunFailedKey, failed ? "1" : "0"}})) {
      std::fprintf(stderr, "%s: the batch run's resume record could not be written: %s\n", m_IniPath.c_str(),
                   tw::os::SystemErrorText(GetLastError()).c_str());
    }
  }

  // False when the user cancelled; lines before the resume line are then
  // read past unexamined.
  bool AskResume(std::istream& file) {
    int fileStopped = 0;
    bool failed = false;
    const int lineStopped = ReadResumeLine(fileStopped, failed);
    if (lineStopped == 0 || (lineStopped == 1 && fileStopped == 1)) return true;
    const std::string text =
        failed ? tw::os::CrtFormat("Your batch file,\n%s, failed on line %d, file %d.\n\n"
                                   "Press 'Yes' to run it again from line %d, file %d.\n"
                                   "Press 'No' to start at the beginning of the batch file.",
                                   m_Words[0].c_str(), lineStopped, fileStopped, lineStopped, fileStopped)
               : tw::os::CrtFormat("Do you want to resume processing your batch file,\n%s, from the point of "
                                   "interruption?\n\n"
                                   "Press 'Yes' to resume processing from line %d, file %d.\n"
                                   "Press 'No' to start at the beginning of the batch file.",
                                   m_Words[0].c_str(), lineStopped, fileStopped);
    const char* caption = failed ? "Prior Batch Run Failed" : "Prior Batch Run Was Interruped";
    switch (MessageBox(nullptr, text.c_str(), caption, MB_YESNOCANCEL | MB_ICONQUESTION)) {
      case IDYES: {
        std::string skipped;
        while (m_Line < lineStopped && std::getline(file, skipped)) ++m_Line;
        return true;
      }
      case IDNO:
        m_StartOver = true;
        return true;
      default:
        m_Cancelled = true;
        return false;
    }
  }

  bool RunBatchFile(std::istream& file) {
    if (!AskResume(file)) return false;
    const bool completed = RunLines(file);
    if (completed && !m_AnyLineRun) {
      std::fprintf(stderr, "%s holds no module line and no command: nothing was run.\n", m_Words[0].c_str());
    }
    return completed;
  }

  bool RunLines(std::istream& file) {
    bool endOfFile = false;
    std::string raw;
    while (!endOfFile) {
      if (!std::getline(file, raw)) return true;
      if (file.eof()) endOfFile = true;
      if (!raw.empty() && raw.back() == '\r') raw.pop_back();
      if (raw.empty() || raw[0] == '@') {
        ++m_Line;
        continue;
      }
      if (raw.size() > kMaxBatchLine) {
        LineError(tw::os::CrtFormat("The line is longer than %d characters.\n\n", static_cast<int>(kMaxBatchLine)) +
                  raw.substr(0, 80) + "...");
        return false;
      }
      std::string line;
      std::string error;
      if (!SubstituteParameters(raw, m_Words, false, line, error)) {
        LineError(error + raw);
        return false;
      }
      if (FirstWord(line).empty()) {
        ++m_Line;
        continue;
      }
      const int kind = FindModuleKindByKeyword(FirstWord(line));
      if (kind < 0 && !SubstituteParameters(raw, m_Words, true, line, error)) return false;
      // Only a run alone records the line it starts, after the outputs of
      // the lines before it are on the disk, so that a loss of power cannot
      // resume it from outputs the disk never received. Beside other runs
      // the one record of the user's runs would name whichever wrote last,
      // and after a loss of power another station of the cruise would be
      // offered its line, with its own earlier lines never run; each such
      // run writes over the others' records as they wait for the file.
      const bool alone = IsBatch() && !OtherRunGoesOn();
      // A run alone syncs this line's outputs before its next line: their
      // write-back may start while they are written. Beside other runs the
      // next line most often replaces them unsynced.
      if (IsBatch()) tw::os::WriteBackDeferredOutputs(alone);
      if (alone && !SyncOutputs()) return false;
      if (alone) WriteResumeRecord(false, false);  // a run killed on this line resumes here
      // The files the lines before replaced free their blocks beside this line's work.
      if (IsBatch()) tw::os::LetGoOfReplacedFiles();
      m_AnyLineRun = true;
      bool result;
      if (kind >= 0) {
        line = AppendHashParameters(line, m_Words);
        if (line.size() > kMaxBatchLine) {
          LineError(tw::os::CrtFormat("The line is longer than %d characters with its # parameters.\n\n",
                                      static_cast<int>(kMaxBatchLine)) + raw);
          return false;
        }
        result = RunModuleLine(line, kind, endOfFile);
      } else {
        result = RunCommandInterpreter(line);
      }
      if (!result) {
        if (IsBatch()) {
          MessageBox(nullptr,
                     tw::os::CrtFormat("%s halted on line %d, file %d.", m_Words[0].c_str(), m_Line,
                                       m_LastFileIndex + 1).c_str(),
                     "Batch Run Halted", MB_OK | MB_ICONERROR);
        }
        return false;
      }
      if (m_StopAfterLine) return false;
      ++m_Line;
    }
    return true;
  }

  void LineError(const std::string& text) {
    MessageBox(nullptr, text.c_str(), LineCaption(m_Line).c_str(), MB_OK | MB_ICONERROR);
  }

  bool RunModuleLine(const std::string& line, int keywordKind, bool endOfFile) {
    // LaunchUnitize knows no Derive TEOS-10 module; its line is refused rather
    // than handed to the shell as a command.
    if (!IsBatch() && keywordKind == 19) {
      LineError(FirstWord(line) + " cannot be run by this program.\n\n" + line);
      return false;
    }
    HRESULT hr = S_OK;
    IStepdeck* module = CreateModule(FindModuleKind(keywordKind)->clsid, &hr);
    if (!module) {
      if (IsBatch()) {
        ShowCreationError(hr, keywordKind);
      } else if (IsInstalledButNotRegistered(hr, keywordKind)) {
        // Installed but not registered for this user: downloading the suite
        // again would not help, registering its module does.
        MessageBox(nullptr, CreationErrorText(hr, keywordKind).c_str(), "Failed to Launch Data Conversion",
                   MB_OK | MB_ICONERROR);
      } else {
        MessageBox(nullptr,
                   "TWL Data Processing is not installed.\n\n"
                   "Please download and install TWL Data Processing version 7.21 or higher "
                   "from the Tarnwell web site.",
                   "Failed to Launch Data Conversion", MB_OK | MB_ICONINFORMATION);
      }
      return false;
    }
    const int kind = module->GetKind();
    const char* letters = ModuleTakesConfiguration(kind) ? "PCIOAFXWMD" : "PIOAFXWMD";
    // A mistyped switch or a value after a blank would otherwise be ignored,
    // and the setup's own folders written into.
    if (const std::string mistake = FindSwitchMistake(line, letters); !mistake.empty()) {
      ReleaseModule(module);
      LineError(mistake + "\n\n" + line);
      return false;
    }
    if (HasAnySwitch(line, letters) && !ApplySwitches(module, line, kind)) {
      ReleaseModule(module);
      return false;
    }
    if (m_StartOver) module->SetStartFileIndex(0);
    const bool window = FindSwitch(line, 'W') != 0;
    const bool minimized = !window && FindSwitch(line, 'M') != 0;
    const bool pause = FindSwitch(line, 'D') != 0;
    const int ran = module->Run(window ? 0 : 1, minimized ? 1 : 0, IsBatch() ? 1 : 0);
    m_LastFileIndex = module->GetFileIndex();
    ReleaseModule(module);
    if (!ran) return false;
    if (pause && !endOfFile) {
      if (!IsBatch()) {
        m_StopAfterLine = true;
        return true;
      }
      const std::string text = tw::os::CrtFormat(
          "%s program, on line %d, has finished processing.\nDo you want to continue?", GetModuleDisplayName(kind),
          m_Line);
      if (MessageBox(nullptr, text.c_str(), "Batch Run Paused", MB_YESNO | MB_ICONQUESTION) != IDYES) {
        m_UserStopped = true;
        return false;
      }
    }
    return true;
  }

  bool RunCommandInterpreter(const std::string& line) {
    if (access(kShell, X_OK) != 0) {
      MessageBox(nullptr, tw::os::CrtFormat("Cannot run: %s\n\n%s was not found.", line.c_str(), kShell).c_str(),
                 LineCaption(m_Line).c_str(), MB_OK | MB_ICONINFORMATION);
      return false;
    }
    tw::os::StartedProcess started;
    if (!tw::os::StartShellCommandLine(line, tw::os::ProcessOptions{}, &started)) {
      MessageBox(nullptr, tw::os::CrtFormat("Command failed: %s", line.c_str()).c_str(),
                 LineCaption(m_Line).c_str(), MB_OK | MB_ICONINFORMATION);
      return false;
    }
    // The run goes on when the command ends, whatever its status; a failed
    // command (a mistyped module keyword, a missing program) is told, and the
    // batch ends non-zero after its last line.
    WaitForSingleObject(started.process, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(started.process, &status);
    CloseHandle(started.process);
    if (status != 0) {
      std::fprintf(stderr, "%s, line %d: the command \"%s\" ended with status %d.\n", m_Words[0].c_str(), m_Line,
                   line.c_str(), static_cast<int>(status));
      m_CommandFailed = true;
    }
    return true;
  }

  std::vector<std::string> m_Words;
  BatchVariant m_Variant;
  std::string m_IniPath;
  tw::os::UniqueHandle m_LiveRuns;  // the file of live runs' bytes, this run's locked
  int m_Line = 1;
  int m_LastFileIndex = 0;
  bool m_StartOver = false;
  bool m_Cancelled = false;
  bool m_StopAfterLine = false;
  bool m_UserStopped = false;  // No at a pause: the run was interrupted, not failed
  bool m_CommandFailed = false;
  bool m_AnyLineRun = false;
};

std::string BatchUsage(BatchVariant variant) {
  const char* program = variant == BatchVariant::StepdeckBatch ? "StepdeckBatch" : "LaunchUnitize";
  return tw::os::CrtFormat(
             "usage: %s batchfile [word1 ... word9] [#parameters]\n"
             "  Runs the lines of the batch file one after the other. A line that begins with a\n"
             "  module's keyword (Unitize, Heavecut, Slabmean, ...) runs that module; any other\n"
             "  line is a command for the shell. %%1 to %%9 in a line are word1 to word9, and each\n"
             "  #parameter is added to every module line as a switch (#X... adds /X...).\n"
             "  Lines that begin with @ are comments. The switches of a module line (no blank\n"
             "  after a letter; /C only for Unitize, Derive and Bottletab):\n",
             program) +
         DescribeSwitches("PCIOAFXWMD") +
         "  Ends with 0 when every line ran, 1 when a line failed or the run was stopped,\n"
         "  2 when the batch file is missing.\n";
}

}  // namespace

bool SubstituteParameters(const std::string& line, const std::vector<std::string>& words, bool forShell,
                          std::string& out, std::string& error) {
  out.clear();
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '%') {
      out += line[i];
      continue;
    }
    const char next = i + 1 < line.size() ? line[i + 1] : '\0';
    if (next < '1' || next > '9') {
      error = next ? tw::os::CrtFormat("Invalid parameter: %%%c\n\n", next) : "Invalid parameter: %\n\n";
      return false;
    }
    const size_t n = static_cast<size_t>(next - '0');
    if (n >= words.size()) {
      error = tw::os::CrtFormat("Parameter was not specified: %%%d\n\n", static_cast<int>(n));
      return false;
    }
    out += forShell ? ShellQuoted(words[n]) : SwitchQuoted(words[n]);
    ++i;
  }
  return true;
}

std::string AppendHashParameters(const std::string& line, const std::vector<std::string>& words) {
  std::string out = line;
  for (const std::string& word : words) {
    if (!word.empty() && word[0] == '#') out += " /" + word.substr(1);
  }
  return out;
}

int RunBatchProgram(std::vector<std::string> words, BatchVariant variant) {
  if (!words.empty() && tw::usage::IsHelpRequest(words[0].c_str())) {
    tw::usage::PrintUsage(BatchUsage(variant));
    return kBatchCompleted;
  }
  // The modules' windows are shown when there is a screen.
  const tw::screen::ScreenScope screen;
  TWUtility::CheckOldIniPath("StepdeckSuite.ini");
  TWUtility::CheckOldIniPath("TW_ConfigCTD.ini");
  if (words.empty() || words[0].empty()) {
    MessageBox(nullptr, "Batch file not specified.", nullptr, MB_OK | MB_ICONERROR);
    return kBatchUnusable;
  }
  std::string& path = words[0];
  if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
  return CBatchRun(std::move(words), variant).Run();
}

}  // namespace Stepdeck
