// SimulateInstrument: a simulated RS-232 instrument on a pseudo-terminal, or
// a USB instrument plugged into a fake USB root, for trying the terminals
// without hardware. Prints the slave's name (the USB device's symbolic link),
// then answers on it until stopped (SIGINT or SIGTERM).
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/instruments/FiringController.h"
#include "platform/instruments/SimulatedInstrument.h"
#include "platform/instruments/SimulatedModem.h"
#include "platform/os/Files.h"
#include "platform/instruments/UsbInstrument.h"
#include "tools/utilities/usage/HelpRequest.h"

namespace {

// The device types the conversion dispatcher knows.
const char* const kDeviceTypes[] = {
    "TWL81SM-RS232",      "TWL81SI-RS232",      "TWL81SMP-IDO-RS232", "TWL81SIP-IDO-RS232",
    "TWL81SM-RS485",      "TWL81SI-RS485",      "TWL81SMP-ODO-RS485", "TWL81-IM",
    "TWL81IM",            "TWL81-IM-IDO",       "TWL81IMP-IDO",       "TWL81SMP-ODO-RS232",
    "TWL81IMP-ODO",       "TWL81SMP-ODO-SDI12", "TWL81SMP-SDI12",     "TWL69plus",
    "TWL66plus",          "TWL66plus-IM",       "TWL66plus-RS485",    "TWL95",
    "TWL61377",           "TWL Glider Payload CTD", "TWL PRAWLER CTD V1", "TWL97",
    "TWL72plus",          "TWL83plus",          "TWL83plusIM"};

// The usage, with the device types the instrument answers as.
std::string UsageText() {
  // Put together at run time from the same lists that main checks a type against, so the help and
  // the check cannot drift apart.
  std::string text =
      "usage: SimulateInstrument --type <device type> [--baud <rate>] [--framing 8N1|7E1]\n"
      "         [--link <path>] [--fault <fault>]... [--record <file>] [--replay <file>]\n"
      "         [--echo] [--executed-tag] [--no-prompt] [--awake] [--unpaced] [--seed <n>]\n"
      "         [--samples <n>] [--profiles <n>] [--sleep-after <ms>] [--serial <n>]\n"
      "       SimulateInstrument --type AFM|Sipper|Holdfast [--ctd <CTD>] [--dtr on|off] [--fire-log <file>]\n"
      "         [--cast-when-armed <depth>[:<pace>]] [options as above]\n"
      "         (armed, the AFM or Sipper rides a cast to <depth> metres, <pace> times faster than time)\n"
      "       SimulateInstrument --usb <root> --type <device type> [--serial <n>]\n"
      "         [--node pty|socket] [--port-path <bus-port>] [--fault <fault>]...\n"
      "         [--record <file>] (SIGUSR1 unplugs it, SIGUSR2 plugs it in again)\n"
      "       SimulateInstrument --type <device type> --id <n>[,<n>...] [options as above]\n"
      "         (an RS-485 line of instruments with those IDs; a fault \"<id>:<fault>\" is one instrument's)\n"
      "       SimulateInstrument --commands classic --type <classic type> [--id <address>] [options as above]\n"
      "       SimulateInstrument --type AFM|Sipper|Holdfast --ctd <classic type> --commands classic [options as above]\n"
      "       SimulateInstrument --modem sim|imm [--modem-prompt <text>] [--config-type <n>]\n"
      "         [--enable-binary-data <n>] [--modem-latency <ms>] [--remote-modem imm|obplus]\n"
      "         [--remote-id <n>] [--link-port <port>] [--type <device type> [options as above]]\n"
      "         (SIGUSR1 cuts the inductive link, SIGUSR2 mends it)\n"
      "       SimulateInstrument --behind-modem 127.0.0.1:<port> --type <device type> [options as above]\n"
      "device types:";
  // Quoted because some of these names contain blanks and must reach the program as one argument.
  for (const char* type : kDeviceTypes) text += std::string(" \"") + type + "\"";
  text += "\nclassic types (the classic text commands):";
  for (const std::string& type : tw::instruments::CClassicCtd::Types()) text += " " + type;
  text += "\nCTDs behind a sampler:";
  for (const std::string& ctd : tw::instruments::StackCtdTypes()) text += " " + ctd;
  text +=
      "\nfaults: flip@OFFSET[:COUNT] drop@OFFSET[:COUNT] insert@OFFSET[:COUNT]\n"
      "        garble@OFFSET:RATE pause@OFFSET:MS silence@OFFSET hangup@OFFSET[:RETURN_MS]\n"
      "        wrongcrc[:COUNT] shortblock[:COUNT] refusedblock[:COUNT]\n"
      "        unansweredblock[:COUNT] wrongendtag[:COUNT] fewerbytes[:COUNT]\n"
      "        chatter@OFFSET slow:MS\n";
  return text;
}

// A wrong command line: why, and the usage, on standard error.
int Usage(const char* why) {
  // Returns 1 so that a caller can end with it directly. The other exit codes are 2 when something
  // cannot be started or read, and 3 when a replay did not match.
  std::fprintf(stderr, "SimulateInstrument: %s\n%s", why, UsageText().c_str());
  return 1;
}

bool ParseNumber(const char* text, long low, long high, long* value) {
  char* end = nullptr;
  const long parsed = std::strtol(text, &end, 10);
  // The whole text must be a number: "" and "12x" are refused, and *value is then left alone. A
  // number too long for strtol comes back as the largest long, which the callers' upper limits
  // refuse.
  if (!*text || *end || parsed < low || parsed > high) return false;
  *value = parsed;
  return true;
}

// "5" or "5,7,12": the IDs of the instruments on an RS-485 line, each once.
bool ParseIds(const std::string& text, std::vector<int>* ids) {
  ids->clear();
  std::size_t from = 0;
  for (;;) {
    // Takes the text one comma at a time: "5,7,12" gives 5, 7 and 12. An empty word, as in "5,,7"
    // or "5,", fails in ParseNumber. After a failure *ids holds the IDs read so far.
    const std::size_t comma = text.find(',', from);
    const std::string word = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    long id = 0;
    if (!ParseNumber(word.c_str(), 0, 99, &id) || std::find(ids->begin(), ids->end(), id) != ids->end()) return false;
    ids->push_back(static_cast<int>(id));
    if (comma == std::string::npos) return true;
    from = comma + 1;
  }
}

// A fault, of one instrument of an RS-485 line when its ID comes first ("7:silence@0").
struct SIdFault {
  // -1 stands for a fault given without an ID.
  int id = -1;
  tw::instruments::SFault fault;
};

bool ParseIdFault(const std::string& text, SIdFault* fault) {
  const std::size_t colon = text.find(':');
  long id = -1;
  // Faults have colons of their own, so the part before the first one counts as an ID only when it
  // is a number from 0 to 99. "7:silence@0" is silence@0 for ID 7; in "drop@10:2" the part
  // "drop@10" is no number, so the whole text is the fault.
  if (colon != std::string::npos && colon > 0 && ParseNumber(text.substr(0, colon).c_str(), 0, 99, &id)) {
    fault->id = static_cast<int>(id);
    return tw::instruments::ParseFault(text.substr(colon + 1), &fault->fault);
  }
  fault->id = -1;
  return tw::instruments::ParseFault(text, &fault->fault);
}

// Plugged into the fake root until a stop signal; the symbolic link goes to
// standard output. SIGUSR1 unplugs the device, SIGUSR2 plugs it in again.
int RunUsbInstrument(const tw::instruments::SSimulatedInstrumentOptions& options,
                     const tw::instruments::SUsbInstrumentOptions& usb,
                     const std::vector<SIdFault>& faults, const sigset_t& stopSignals) {
  tw::instruments::CUsbInstrument instrument(options, usb);
  // The IDs can be passed over: main refuses --id together with --usb, and refuses a numbered
  // fault whose ID is not on the line, so each fault here has ID -1.
  for (const SIdFault& fault : faults) instrument.AddFault(fault.fault);
  std::string error;
  if (!instrument.Start(&error)) {
    std::fprintf(stderr, "SimulateInstrument: %s\n", error.c_str());
    return 2;
  }
  std::printf("%s\n", instrument.SymbolicLink().c_str());
  // Standard output is buffered when it goes to a pipe, and without the flush a script waiting for
  // the name would not get it while the program runs.
  std::fflush(stdout);
  // The caller must already have blocked these signals. Left unblocked, SIGUSR1 or SIGUSR2 would
  // end the process by its default action instead of being waited for here.
  sigset_t signals = stopSignals;
  sigaddset(&signals, SIGUSR1);
  sigaddset(&signals, SIGUSR2);
  for (;;) {
    siginfo_t info;
    // A wait that was interrupted returns a negative value and is simply begun again.
    if (sigwaitinfo(&signals, &info) < 0) continue;
    if (info.si_signo == SIGUSR1) {
      instrument.Unplug();
    } else if (info.si_signo == SIGUSR2) {
      instrument.Replug();
    } else {
      // What remains in the set is SIGINT and SIGTERM, and this leaves the waiting loop.
      break;
    }
  }
  instrument.Stop();
  return 0;
}

// A modem on the pseudo-terminal (its line the options' own) with, when a
// type is given, that instrument on its cable, and the stations of other
// processes taken on 127.0.0.1. Prints the slave's name, then the cable's
// address. SIGUSR1 cuts the cable, SIGUSR2 mends it.
int RunModem(tw::instruments::SSimulatedModemOptions modemOptions,
             const tw::instruments::SSimulatedInstrumentOptions& options, bool withInstrument,
             const std::vector<SIdFault>& faults, sigset_t signals) {
  using namespace tw::instruments;
  // Blocked before the line's thread starts, which inherits the mask.
  sigaddset(&signals, SIGUSR1);
  sigaddset(&signals, SIGUSR2);
  // `signals` is this function's own copy and now holds the stop signals and both cable signals;
  // the same set is waited for below.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // The rate, framing, link and record given on the command line belong to the modem's line. The
  // instrument is not started here; it takes part through its responder.
  modemOptions.line = options.line;
  modemOptions.listen = true;
  // Declared before the modem so that it is destroyed after it, as the modem has been given the
  // instrument's responder.
  std::unique_ptr<CSimulatedInstrument> instrument;
  CSimulatedModem modem(modemOptions);
  if (withInstrument) {
    instrument = std::make_unique<CSimulatedInstrument>(options);
    modem.AddStation(instrument->Responder());
  }
  for (const SIdFault& given : faults) {
    const SFault& fault = given.fault;
    // Block faults belong to the instrument's answers and go to it, with the ID they were given
    // for. The rest act on the modem's own line.
    if (IsBlockFault(fault.kind)) {
      if (instrument) instrument->AddFault(fault, given.id);
    } else {
      modem.Line().AddFault(fault);
    }
  }
  std::string error;
  if (!modem.Start(&error)) {
    std::fprintf(stderr, "SimulateInstrument: %s\n", error.c_str());
    return 2;
  }
  // The order counts for a program reading this: the pseudo-terminal first, then the address that
  // another process passes to --behind-modem.
  std::printf("%s\n%s\n", modem.SlaveName().c_str(), modem.LinkAddress().c_str());
  std::fflush(stdout);
  for (;;) {
    siginfo_t info;
    if (sigwaitinfo(&signals, &info) < 0) continue;
    if (info.si_signo == SIGUSR1 || info.si_signo == SIGUSR2) {
      // Read, changed and written back, so that the link's other conditions stay as they were.
      SLinkConditions conditions = modem.Link().Conditions();
      // SIGUSR1 cuts and SIGUSR2 mends; each sets the state instead of toggling it, so a repeated
      // signal changes nothing.
      conditions.cut = info.si_signo == SIGUSR1;
      modem.Link().SetConditions(conditions);
    } else {
      break;
    }
  }
  modem.Stop();
  return 0;
}

// An instrument on the cable of a modem in another process, until a stop
// signal or until the modem goes. Prints the modem's address.
int RunBehindModem(const tw::instruments::SSimulatedInstrumentOptions& options, const std::string& address,
                   const sigset_t& stopSignals) {
  using namespace tw::instruments;
  // Not started, so it opens no pseudo-terminal; the station carries its responder to the modem.
  // Declared first, it outlives the station that uses the responder.
  CSimulatedInstrument instrument(options);
  CInductiveStation station(instrument.Responder());
  std::string error;
  if (!station.Connect(address, &error)) {
    std::fprintf(stderr, "SimulateInstrument: %s\n", error.c_str());
    return 2;
  }
  std::printf("%s\n", address.c_str());
  std::fflush(stdout);
  // The modem may go without any signal arriving, so the wait is cut into steps of 100 ms with a
  // look at the connection between them. Either ending counts as success.
  while (station.Connected()) {
    const timespec tick{0, 100'000'000};
    siginfo_t info;
    // Positive is the number of a stop signal; a step that ran out, or was interrupted, returns -1
    // and the loop goes on.
    if (sigtimedwait(&stopSignals, &info, &tick) > 0) break;
  }
  station.Stop();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tw::instruments;
  if (tw::usage::AnswerHelpRequest(argc, argv, UsageText())) return 0;
  SSimulatedInstrumentOptions options;
  SUsbInstrumentOptions usb;
  std::vector<SIdFault> faults;
  std::string fireLogPath;
  bool typeGiven = false;
  SSimulatedModemOptions modem;
  // Kept apart from modem.remoteModem because --remote-id may come before or after --remote-modem;
  // the two are joined after the loop.
  SRemoteModemSettings remote;
  bool modemGiven = false;
  std::string behindModem;
  // The loop checks each word by itself. Rules between options wait until it is done, so the order
  // of the words does not matter to them.
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    // An option that needs a value but stands last on the line matches no branch and is reported
    // as an unknown word.
    const bool hasValue = i + 1 < argc;
    long number = 0;
    if (word == "--type" && hasValue) {
      const std::string type = argv[++i];
      const STextDialectModel* sampler = FindTextDialectModel(type);
      if (sampler && sampler->role == ETextDeviceRole::kFiringController) {
        // A sampler is kept under its model's key, which the later tests compare with "AFM" and
        // "Sipper". Another name is stored unchecked, because --commands, which decides the list
        // of valid types, may still follow.
        options.firingController = sampler->key;
      } else {
        options.identity.deviceType = type;
      }
      typeGiven = true;
    } else if (word == "--commands" && hasValue) {
      const std::string commands = argv[++i];
      if (commands != "classic" && commands != "xml") return Usage("--commands is classic or xml");
      options.classicCommands = commands == "classic";
    } else if (word == "--id" && hasValue) {
      if (!ParseIds(argv[++i], &options.ids)) return Usage("--id is IDs from 0 to 99, apart by commas");
    } else if (word == "--ctd" && hasValue) {
      options.ctd = argv[++i];
    } else if (word == "--dtr" && hasValue) {
      const std::string dtr = argv[++i];
      if (dtr != "on" && dtr != "off") return Usage("--dtr is on or off");
      // Given as 1 or 0 and set only when the option is present, so without --dtr the line keeps
      // its default.
      options.line.dtr = dtr == "on" ? 1 : 0;
    } else if (word == "--baud" && hasValue) {
      if (!ParseNumber(argv[++i], 300, 4000000, &number)) return Usage("a baud rate is a number from 300");
      options.line.line.baud = number;
    } else if (word == "--framing" && hasValue) {
      const std::string framing = argv[++i];
      if (framing == "8N1") {
        options.line.line.dataBits = 8;
        options.line.line.parity = 'N';
      } else if (framing == "7E1") {
        options.line.line.dataBits = 7;
        options.line.line.parity = 'E';
      } else {
        return Usage("framing is 8N1 or 7E1");
      }
    } else if (word == "--usb" && hasValue) {
      usb.root = argv[++i];
    } else if (word == "--serial" && hasValue) {
      // Kept as text, so any characters are accepted and leading zeros survive.
      options.identity.serialNumber = argv[++i];
      if (options.identity.serialNumber.empty()) return Usage("a serial number is not empty");
    } else if (word == "--node" && hasValue) {
      const std::string node = argv[++i];
      if (node != "pty" && node != "socket") return Usage("a node is pty or socket");
      usb.socketNode = node == "socket";
    } else if (word == "--port-path" && hasValue) {
      usb.portPath = argv[++i];
    } else if (word == "--link" && hasValue) {
      options.line.link = argv[++i];
    } else if (word == "--fault" && hasValue) {
      SIdFault fault;
      if (!ParseIdFault(argv[++i], &fault)) return Usage(("not a fault: " + std::string(argv[i])).c_str());
      faults.push_back(fault);
    } else if (word == "--cast-when-armed" && hasValue) {
      const std::string text = argv[++i];
      const std::size_t colon = text.find(':');
      long depth = 0, pace = 1;
      // "500:10" is 500 m at pace 10. Without a colon substr takes the whole text and the pace
      // stays 1; "500:" has an empty pace and is refused.
      if (!ParseNumber(text.substr(0, colon).c_str(), 10, 6000, &depth) ||
          (colon != std::string::npos && !ParseNumber(text.substr(colon + 1).c_str(), 1, 1000, &pace)))
        return Usage("--cast-when-armed is a depth of 10 to 6000 m, then :<pace> from 1 to 1000");
      // Just the depth is set; the rest of the plan keeps its defaults.
      SCastPlan plan;
      plan.maxDepth = static_cast<double>(depth);
      options.castWhenArmed = plan;
      options.castPace = static_cast<double>(pace);
    } else if (word == "--fire-log" && hasValue) {
      fireLogPath = argv[++i];
    } else if (word == "--record" && hasValue) {
      options.line.recordPath = argv[++i];
    } else if (word == "--replay" && hasValue) {
      options.replayPath = argv[++i];
    } else if (word == "--seed" && hasValue) {
      if (!ParseNumber(argv[++i], 0, INT32_MAX, &number)) return Usage("a seed is a number");
      options.line.seed = static_cast<uint32_t>(number);
    } else if (word == "--samples" && hasValue) {
      if (!ParseNumber(argv[++i], 0, 10000000, &number)) return Usage("samples: 0 to 10000000");
      options.samples = static_cast<uint32_t>(number);
    } else if (word == "--profiles" && hasValue) {
      if (!ParseNumber(argv[++i], 0, 10000, &number)) return Usage("profiles: 0 to 10000");
      options.profiles = static_cast<uint32_t>(number);
    } else if (word == "--sleep-after" && hasValue) {
      if (!ParseNumber(argv[++i], 0, INT32_MAX, &number)) return Usage("sleep-after is milliseconds");
      options.settings.sleepAfterMs = static_cast<uint32_t>(number);
    } else if (word == "--modem" && hasValue) {
      const std::string kind = argv[++i];
      if (kind != "sim" && kind != "imm") return Usage("--modem is sim or imm");
      modem.modem.kind = kind == "sim" ? EModemKind::kSim : EModemKind::kImm;
      modemGiven = true;
    } else if (word == "--modem-prompt" && hasValue) {
      modem.modem.modemPrompt = argv[++i];
    } else if (word == "--config-type" && hasValue) {
      if (!ParseNumber(argv[++i], 0, 9, &number)) return Usage("a ConfigType is 0 to 9");
      modem.modem.configType = static_cast<int>(number);
    } else if (word == "--enable-binary-data" && hasValue) {
      if (!ParseNumber(argv[++i], 0, 1, &number)) return Usage("EnableBinaryData is 0 or 1");
      modem.modem.enableBinaryData = static_cast<int>(number);
    } else if (word == "--modem-latency" && hasValue) {
      if (!ParseNumber(argv[++i], 0, 600000, &number)) return Usage("a modem latency is milliseconds");
      modem.modem.latencyMs = static_cast<uint32_t>(number);
    } else if (word == "--remote-modem" && hasValue) {
      const std::string kind = argv[++i];
      if (kind != "imm" && kind != "obplus") return Usage("--remote-modem is imm or obplus");
      remote.kind = kind == "imm" ? ERemoteModemKind::kImm : ERemoteModemKind::kObplus;
      // Its presence records that --remote-modem was given. The ID copied here may not be the
      // final one and is set again after the loop.
      modem.remoteModem = remote;
    } else if (word == "--remote-id" && hasValue) {
      if (!ParseNumber(argv[++i], 0, 99, &number)) return Usage("a remote modem's ID is 0 to 99");
      remote.id = static_cast<int>(number);
    } else if (word == "--link-port" && hasValue) {
      if (!ParseNumber(argv[++i], 0, 65535, &number)) return Usage("a link port is 0 to 65535");
      modem.listenPort = static_cast<uint16_t>(number);
    } else if (word == "--behind-modem" && hasValue) {
      behindModem = argv[++i];
      uint16_t port = 0;
      // The port is read only to check the form of the address; the text itself is passed on to
      // RunBehindModem.
      if (!ParseLoopbackAddress(behindModem, &port)) return Usage("--behind-modem is 127.0.0.1:<port>");
    } else if (word == "--echo") {
      options.settings.output.echo = true;
    } else if (word == "--executed-tag") {
      options.settings.output.executedTag = true;
    } else if (word == "--no-prompt") {
      options.settings.output.prompt = false;
    } else if (word == "--awake") {
      options.settings.startAwake = true;
    } else if (word == "--unpaced") {
      options.line.paced = false;
    } else {
      return Usage(("unknown word " + word).c_str());
    }
  }
  // Makes "--remote-id 5 --remote-modem imm" and the reverse order mean the same.
  if (modem.remoteModem) modem.remoteModem->id = remote.id;
  if (modemGiven && !behindModem.empty()) return Usage("--modem and --behind-modem are two programs");
  if (modemGiven && (!usb.root.empty() || !options.replayPath.empty()))
    return Usage("a modem takes no --usb or --replay");
  // A link port of 0 counts as not given, so it passes here without --modem.
  if (!modemGiven && (modem.remoteModem || modem.listenPort))
    return Usage("--remote-modem and --link-port belong to --modem");
  // A modem can stand alone with no instrument on its cable, and a replay needs no type either.
  if (!typeGiven && !modemGiven && options.replayPath.empty()) return Usage("--type is needed");
  // A sampler's name was already found in the model table while parsing. A CTD's name is looked
  // for in the classic list or in kDeviceTypes, according to --commands.
  if (typeGiven && options.firingController.empty()) {
    const std::string& type = options.identity.deviceType;
    bool known = false;
    if (options.classicCommands) {
      for (const std::string& name : CClassicCtd::Types()) known = known || type == name;
    } else {
      for (const char* name : kDeviceTypes) known = known || type == name;
    }
    if (!known) return Usage(("unknown device type \"" + type + "\"").c_str());
  }
  if (!options.ctd.empty() && options.firingController.empty())
    return Usage("--ctd names the CTD behind a sampler: --type AFM, Sipper or Holdfast");
  // Which CTDs are valid depends on --commands too, so the name could not be checked while
  // parsing.
  if (!options.ctd.empty()) {
    // With the classic commands the CTD is one of the classic types.
    const std::vector<std::string> ctds = options.classicCommands ? CClassicCtd::Types() : StackCtdTypes();
    if (std::find(ctds.begin(), ctds.end(), options.ctd) == ctds.end())
      return Usage(("not a CTD behind a sampler: " + options.ctd).c_str());
  }
  if (options.classicCommands && !options.firingController.empty() && options.ctd.empty())
    return Usage("--commands classic behind a sampler names its CTD with --ctd");
  if (options.castWhenArmed && options.firingController != "AFM" && options.firingController != "Sipper")
    return Usage("--cast-when-armed is the cast of --type AFM or Sipper");
  std::string fireLog;
  // Read before anything is started, so an unreadable log ends the program with 2 before a name
  // has been printed.
  if (!fireLogPath.empty()) {
    if (options.firingController != "AFM" && options.firingController != "Sipper")
      return Usage("--fire-log is the fire log of --type AFM or Sipper");
    const std::optional<std::string> text = tw::os::ReadWholeFile(fireLogPath);
    if (!text) {
      std::fprintf(stderr, "SimulateInstrument: the fire log %s cannot be read\n", fireLogPath.c_str());
      return 2;
    }
    fireLog = *text;
  }
  if (!usb.root.empty() && (!options.replayPath.empty() || !options.line.link.empty()))
    return Usage("a USB instrument takes no --replay or --link");
  if (!options.ids.empty() && options.classicCommands) {
    // A classic instrument's address.
    if (options.ids.size() != 1 || options.ids.front() < 1) return Usage("a classic address (--id) is one of 1 to 99");
    // With the classic commands --id means an address, not a line of instruments. "--commands
    // classic --id 7" sets address 7 and empties the list, so the RS-485 rules below do not apply
    // to it.
    options.address = options.ids.front();
    options.ids.clear();
  }
  if (!options.ids.empty() && (!usb.root.empty() || !options.replayPath.empty() || !options.firingController.empty()))
    return Usage("--id puts instruments on an RS-485 line: no --usb, --replay or sampler");
  // Comes after the list may have been emptied: with no IDs left, any fault that names one is
  // refused.
  for (const SIdFault& fault : faults)
    if (fault.id >= 0 && std::find(options.ids.begin(), options.ids.end(), fault.id) == options.ids.end())
      return Usage(("a fault for ID " + std::to_string(fault.id) + ", which is not on the line").c_str());

  // The signals that stop it are taken by sigwait below, never by a handler,
  // and every thread started from here on inherits the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Has to come before the first thread is started. A thread with these signals unblocked could
  // take SIGTERM, and the process would end without Stop being called.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  // The modem comes first because it may also have a type. RunModem blocks its two further signals
  // itself, while the USB branch below has them blocked for it.
  if (modemGiven) return RunModem(modem, options, typeGiven, faults, stopSignals);
  if (!behindModem.empty()) return RunBehindModem(options, behindModem, stopSignals);

  if (!usb.root.empty()) {
    // Blocked before the USB instrument exists, so that its threads inherit this as well.
    // RunUsbInstrument adds the two signals to its own set for the waiting.
    sigset_t plugSignals;
    sigemptyset(&plugSignals);
    sigaddset(&plugSignals, SIGUSR1);
    sigaddset(&plugSignals, SIGUSR2);
    pthread_sigmask(SIG_BLOCK, &plugSignals, nullptr);
    return RunUsbInstrument(options, usb, faults, stopSignals);
  }

  CSimulatedInstrument instrument(options);
  // Given before the start, so that a fault at offset 0 is in place when the first byte goes by.
  for (const SIdFault& fault : faults)
    if (!instrument.AddFault(fault.fault, fault.id) && fault.id >= 0)
      return Usage(("not a fault of an instrument on the line: ID " + std::to_string(fault.id)).c_str());
  std::string error;
  if (!instrument.Start(&error)) {
    std::fprintf(stderr, "SimulateInstrument: %s\n", error.c_str());
    return 2;
  }
  // Null when there is no firing controller or it is of another class; such a run goes on without
  // this step.
  if (auto* module = dynamic_cast<CFiringControllerDevice*>(instrument.FiringController()))
    module->SetFireLog(fireLog);
  // Printed after the fire log is in place, so a program that waits for the name cannot ask for
  // the log too early.
  std::printf("%s\n", instrument.SlaveName().c_str());
  std::fflush(stdout);

  int signal = 0;
  bool reported = false;
  for (;;) {
    // Waits in steps of 100 ms so that a replay that has gone wrong is reported while the program
    // still runs, and not only when it is stopped.
    const timespec tick{0, 100'000'000};
    siginfo_t info;
    signal = sigtimedwait(&stopSignals, &info, &tick);
    if (signal > 0) break;
    // Reported once; the instrument goes on answering until a stop signal comes.
    if (instrument.Replay() && !reported && !instrument.Replay()->Mismatch().empty()) {
      std::fprintf(stderr, "SimulateInstrument: %s\n", instrument.Replay()->Mismatch().c_str());
      reported = true;
    }
  }
  instrument.Stop();
  // Looked at again after the stop, because a mismatch may have come up since the last step. It
  // gives exit code 3 even when it was reported before, so a script can rely on the code alone.
  if (instrument.Replay() && !instrument.Replay()->Mismatch().empty()) {
    if (!reported)
      std::fprintf(stderr, "SimulateInstrument: %s\n", instrument.Replay()->Mismatch().c_str());
    return 3;
  }
  return 0;
}
