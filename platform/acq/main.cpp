// CastviewAcq, the acquisition program Castview starts for a real-time cast:
// command frames on standard input, raw scans on standard output, status
// frames on standard error (the frames: castview/hub/acqframes).
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/acq/AcqCommandLine.h"
#include "platform/acq/AcqOutput.h"
#include "platform/acq/AcqSession.h"
#include "platform/acq/AcqSettings.h"
#include "platform/acq/CommandAssembler.h"
#include "platform/os/Pipe.h"
#include "platform/os/StagedNames.h"
#include "tools/utilities/diagnostics/Diagnostics.h"
#include "tools/utilities/usage/HelpRequest.h"

using namespace tw::acq;

namespace {

void Log(const std::string& text, int level) {
  if (TWUtility::CDiagnostics::IsInitialized()) TWUtility::CDiagnostics::Log(text.c_str(), level);
}

// The process's standard stream `fd` kept for CastviewAcq's own texts alone:
// a library that writes to the stream (the XML reader tells standard error
// of each file it loaded) writes to /dev/null instead, so that nothing but
// scans and frames reach Castview.
HANDLE TakeStream(int fd) {
  const int own = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null >= 0) {
    dup2(null, fd);
    close(null);
  }
  return own >= 0 ? tw::os::HandleFromDescriptor(own, tw::os::FileDescriptorObject::Kind::Pipe)
                  : GetStdHandle(fd == 1 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

const char kUsage[] =
    "usage: CastviewAcq [-DiagnosticsPath=\"<log file>\" -Level=<n>] [-ShowAlarms=1] [-DeckUnit=0]\n"
    "         [-IgnoreNMEAChecksum=1]\n"
    "Started by Castview for a real-time cast: command frames on standard input, raw scans on\n"
    "standard output, status frames on standard error. Its source, rate and faults are read from\n"
    "the key=value file that the environment variable CASTVIEWACQ_SETTINGS names.\n";

}  // namespace

int main(int argc, char** argv) {
  if (tw::usage::AnswerHelpRequest(argc, argv, kUsage)) return 0;
  // A file-size limit or a full disk fails a write (told as status 37)
  // instead of ending the program by its signal.
  tw::os::InstallStopSignalHandlers();
  const SAcqCommandLine commandLine = ParseAcqCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!commandLine.diagnosticsPath.empty())
    TWUtility::CDiagnostics::Initialize(commandLine.diagnosticsPath.c_str(), commandLine.level, 0);
  Log("CastviewAcq is starting.", 2);
  for (const std::string& word : commandLine.ignored) Log("Command line word ignored: " + word, 1);

  SAcqSettings settings;
  if (const char* path = std::getenv(kSettingsVariable); path != nullptr && *path != '\0') {
    std::vector<std::string> problems;
    if (!ReadAcqSettings(path, &settings, &problems)) Log(std::string("Cannot read the settings file ") + path, 0);
    for (const std::string& problem : problems) Log(problem, 0);
  }

  CAcqOutput output(TakeStream(STDOUT_FILENO), TakeStream(STDERR_FILENO), settings.trickle);
  CAcqSession session(commandLine, settings, output);
  session.Start();

  CCommandAssembler assembler;
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  bool running = true;
  char buffer[4096];
  while (running) {
    DWORD read = 0;
    if (!ReadFile(input, buffer, sizeof buffer, &read, nullptr) || read == 0) {
      // Castview has gone (or closed our input): nothing may keep running.
      session.OnInputEnded();
      TWUtility::CDiagnostics::Cleanup();
      std::_Exit(0);
    }
    assembler.Feed(
        buffer, read, [&](const std::string& frame) { running = running && session.OnFrame(frame); },
        [&](std::size_t bytes) { session.OnOversizedFrame(bytes); });
  }
  Log("CastviewAcq has shut down.", 2);
  TWUtility::CDiagnostics::Cleanup();
  return 0;
}
