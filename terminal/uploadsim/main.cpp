// UploadFromSimulator: starts a simulated instrument on a fresh
// pseudo-terminal and uploads its whole memory through the terminal library
// into an uploaded data file, so an upload can be made, and damaged, without
// a terminal program.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/instruments/InstrumentFaults.h"
#include "platform/instruments/SimulatedInstrument.h"
#include "terminal/uploadsim/UploadSession.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

// Given to both the instrument and the session, which have to agree on it.
constexpr int kPort = 60;  // COM61, mapped to the instrument's pseudo-terminal

// Returns 1 so that a refused command line can return it directly as the exit status. Help drops
// that value and exits with 0.
int Usage(const char* why) {
  std::fprintf(stderr,
               "UploadFromSimulator: %s\n"
               "usage: UploadFromSimulator --type <device type> --out <file> [--binary] [--block <bytes>]\n"
               "         [--baud <rate>] [--samples <n>] [--oxygen] [--cast-start <seconds since 1970>]\n"
               "         [--fault <fault>]... [--log <file>]\n",
               why);
  return 1;
}

// The whole word has to be a number: "4096x" stops at the 'x' and is refused, and an empty word
// moves `end` nowhere. `value` is written even when the result is false.
bool Number(const char* text, long low, long high, long* value) {
  char* end = nullptr;
  *value = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && *value >= low && *value <= high;
}

}  // namespace

// Exits with 0 after a finished upload, 1 for a refused command line and 2 when the instrument,
// the port or the upload fails.
int main(int argc, char** argv) {
  tw::instruments::SSimulatedInstrumentOptions instrument;
  TWTerminal::SUploadSessionOptions upload;
  std::vector<tw::instruments::SFault> faults;
  std::string logPath;
  bool typed = false;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    // An option that needs a value but comes last matches no branch, so a final "--out" is
    // reported as an unknown word.
    const bool hasValue = i + 1 < argc;
    long number = 0;
    if (word == "--type" && hasValue) {
      instrument.identity.deviceType = argv[++i];
      typed = true;
    } else if (word == "--out" && hasValue) {
      upload.outputPath = argv[++i];
    } else if (word == "--oxygen") {
      instrument.payloadOxygen = true;
    } else if (word == "--binary") {
      upload.binary = true;
    } else if (word == "--block" && hasValue) {
      if (!Number(argv[++i], 1, 10000000, &number)) return Usage("a block is 1 to 10000000 bytes");
      upload.blockSize = static_cast<int>(number);
    } else if (word == "--baud" && hasValue) {
      if (!Number(argv[++i], 300, 4000000, &number)) return Usage("a baud rate is a number from 300");
      // Both sides get the same rate, as the session works out its block reply limits from its own
      // copy.
      instrument.line.line.baud = number;
      upload.baud = static_cast<int>(number);
    } else if (word == "--samples" && hasValue) {
      if (!Number(argv[++i], 0, 10000000, &number)) return Usage("samples: 0 to 10000000");
      instrument.samples = static_cast<uint32_t>(number);
    } else if (word == "--cast-start" && hasValue) {
      if (!Number(argv[++i], 0, 4102444800L, &number)) return Usage("a cast starts from 0 to the year 2100");
      instrument.cast.startTime = static_cast<std::time_t>(number);
    } else if (word == "--fault" && hasValue) {
      tw::instruments::SFault fault;
      if (!tw::instruments::ParseFault(argv[++i], &fault)) return Usage("no such fault");
      // Faults are collected first, because the instrument is built only after all its options
      // have been read.
      faults.push_back(fault);
    } else if (word == "--log" && hasValue) {
      logPath = argv[++i];
    } else if (word == "--help" || word == "-h" || word == "/?") {
      Usage("uploads a simulated instrument's memory");
      return 0;
    } else {
      return Usage(("unknown word " + word).c_str());
    }
  }
  if (!typed || upload.outputPath.empty()) return Usage("--type and --out are needed");
  if (!logPath.empty()) TWUtility::CDiagnostics::Initialize(logPath.c_str(), 2, 1);
  TWUtility::CDiagnostics::EchoErrors(1);

  instrument.line.port = kPort;
  // Replies are not held to the line's speed, though the baud rate still sets the reply limits.
  instrument.line.paced = false;
  tw::instruments::CSimulatedInstrument simulated(instrument);
  for (const auto& fault : faults) simulated.AddFault(fault);
  std::string error;
  // The instrument starts before the session opens, since the port leads to its pseudo-terminal.
  if (!simulated.Start(&error)) {
    std::fprintf(stderr, "UploadFromSimulator: the instrument cannot start: %s\n", error.c_str());
    return 2;
  }
  upload.port = kPort;
  TWTerminal::CUploadSession session;
  if (!session.Open(upload)) {
    std::fprintf(stderr, "UploadFromSimulator: the port of the instrument cannot be opened\n");
    return 2;
  }
  const int result = session.RunWithMessageLoop();
  // The session closes its end while the instrument is still running. Close leaves the failure
  // text alone, so it can still be printed below.
  session.Close();
  simulated.Stop();
  if (result != 1) {
    std::fprintf(stderr, "UploadFromSimulator: %s\n", session.GetFailure().c_str());
    return 2;
  }
  return 0;
}
