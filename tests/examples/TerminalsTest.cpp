// The README's "Talking to an instrument": the commands of each of its points
// run one after the other as a person pastes them into a shell at the
// checkout (`/tmp/` standing for the test's folder). A simulator left running
// (`&`) is waited for until it prints where it answers, and its line fills
// the README's "<the line SimulateInstrument printed>". A terminal runs on an
// offscreen screen: it must show the window the README says, with what it
// says that window offers, talk to its simulator where it does so without a
// person (the USB terminals), and end when asked as its window's closing
// does (SIGTERM). Any other command must succeed.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/Handles.h"
#include "platform/os/Pipe.h"
#include "platform/os/Process.h"
#include "platform/testing/Sandbox.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;

const fs::path kSources = fs::path(TW_TEST_SOURCE_DIR) / "../..";

// What a terminal shows first: its window's title (a prefix, when it ends in
// '*') and texts of that window's controls.
struct SFirstWindow {
  std::string title;
  std::vector<std::string> texts;
};

const std::map<std::string, SFirstWindow> kFirstWindows = {
    {"Portalk232", {"Serial Port Configuration", {"COM1", "9600"}}},
    {"Portalk", {"Portalk Version *", {}}},
    {"Portalk485", {"Configure Communications", {"9600", "Enter fixed ID (0 - 99)"}}},
    {"PortalkIM", {"Serial Port Configuration", {"COM1"}}},
    // Titled by the type the device answered: it was identified.
    {"PortalkUSB", {"PortalkUSB - TWL83plus", {}}},
    {"PortalkUSB_Terminal", {"PortalkUSB Terminal", {"Connected to USB\\VID_1209&PID_0001\\0831234"}}},
    {"PortalkAF2", {"PortalkAF2 Setup", {"COM 1", "AFM with TWL 69plusV2"}}},
};

// The commands of the point of the section that begins with `point`, in
// order (a command broken over lines joined again).
std::vector<std::string> PointCommands(const std::string& point) {
  const std::string readme = ReadFile(kSources / "README.md");
  const std::size_t section = readme.find("\n### Talking to an instrument\n");
  const std::size_t end = readme.find("\n## ", section);
  const std::size_t at = readme.find("\n- " + point, section);
  EXPECT_LT(at, end) << point;
  if (at >= end) return {};
  const std::string text = readme.substr(at, std::min(readme.find("\n- ", at + 3), end) - at);
  std::vector<std::string> commands;
  for (std::size_t open = text.find('`'); open != std::string::npos; open = text.find('`', open + 1)) {
    const std::size_t close = text.find('`', open + 1);
    const std::string span =
        std::regex_replace(text.substr(open + 1, close - open - 1), std::regex("\n *"), " ");
    open = close;
    if (std::regex_search(span, std::regex("^(mkdir |build/bin/|([A-Z_0-9]+=[^ ]* )+build/bin/)"))) commands.push_back(span);
  }
  return commands;
}

std::string Replaced(std::string text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

// A command started through the shell as it is written, the shell replaced by
// the program (so that the program is the one asked to end).
class CCommand {
 public:
  CCommand(const std::string& command, const std::vector<std::string>& extraEnvironment) {
    std::smatch assignments;
    std::regex_search(command, assignments, std::regex("^([A-Za-z_][A-Za-z_0-9]*=[^ ]* )*"));
    const std::string line = assignments.str() + "exec " + command.substr(assignments.length());
    std::smatch program;
    if (std::regex_search(command, program, std::regex("build/bin/([^ ]+)"))) name = program[1];
    tw::os::ProcessOptions options;
    options.folder = SandboxDir().string();
    std::vector<std::string> environment(extraEnvironment);
    for (char** variable = environ; *variable; ++variable) environment.emplace_back(*variable);
    options.environment = environment;
    options.output = tw::os::ChildStream::Pipe;
    options.error = tw::os::ChildStream::Pipe;
    started_ = tw::os::StartShellCommandLine(line, options, &process_);
    EXPECT_TRUE(started_) << line;
  }
  ~CCommand() {
    if (!started_) return;
    if (::WaitForSingleObject(process_.process, 0) != WAIT_OBJECT_0) ::kill(static_cast<pid_t>(process_.processId), SIGTERM);
    ::WaitForSingleObject(process_.process, INFINITE);
    for (HANDLE handle : {process_.process, process_.output, process_.error}) ::CloseHandle(handle);
  }
  CCommand(const CCommand&) = delete;
  CCommand& operator=(const CCommand&) = delete;

  // Its first line of output (without the line end).
  std::string FirstLine() {
    std::string line;
    char c = 0;
    DWORD read = 0;
    while (started_ && ::ReadFile(process_.output, &c, 1, &read, nullptr) && read == 1 && c != '\n') line += c;
    return line;
  }
  // Asks it to end (as its window's closing does) when `ask`, waits for its
  // end and gives its exit code; its standard error in `error`.
  DWORD End(bool ask, std::string& error) {
    if (!started_) return 255;
    if (ask) ::kill(static_cast<pid_t>(process_.processId), SIGTERM);
    char buffer[4096];
    DWORD read = 0;
    while (::ReadFile(process_.error, buffer, sizeof buffer, &read, nullptr) && read > 0) error.append(buffer, read);
    ::WaitForSingleObject(process_.process, INFINITE);
    DWORD code = 255;
    ::GetExitCodeProcess(process_.process, &code);
    return code;
  }
  bool Running() const { return started_ && ::WaitForSingleObject(process_.process, 0) != WAIT_OBJECT_0; }

  std::string name;  // of the program, as build/bin names it

 private:
  tw::os::StartedProcess process_;
  bool started_ = false;
};

// Whether the screen map shows `window` with each of its texts (the last
// field of one of its lines).
bool Shows(const fs::path& map, const SFirstWindow& window) {
  std::ifstream in(map);
  bool inWindow = false;
  std::vector<std::string> missing = window.texts;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::istringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    if (fields.size() < 2) continue;
    if (fields[0] == "window" || fields[0] == "popup") {
      const std::string& title = window.title;
      inWindow = title.back() == '*' ? fields[1].rfind(title.substr(0, title.size() - 1), 0) == 0 : fields[1] == title;
      if (inWindow && missing.empty()) return true;
      continue;
    }
    if (inWindow) std::erase(missing, fields.back());
    if (inWindow && missing.empty()) return true;
  }
  return false;
}

class ReadmeTerminals : public ::testing::TestWithParam<const char*> {};

TEST_P(ReadmeTerminals, EachCommandRunsAsWritten) {
  const std::vector<std::string> commands = PointCommands(GetParam());
  ASSERT_FALSE(commands.empty());
  std::error_code error;
  fs::create_directory_symlink(fs::path(TW_BIN_DIR).parent_path(), SandboxDir() / "build", error);
  ASSERT_FALSE(error) << error.message();
  const fs::path map = SandboxDir() / "screen-map.txt";
  const std::vector<std::string> screen = {"TW_DISPLAY=screen", "QT_QPA_PLATFORM=offscreen", "TW_SCREEN_MAP=" + map.string()};
  std::vector<std::unique_ptr<CCommand>> simulators;
  std::string printed;
  for (const std::string& written : commands) {
    SCOPED_TRACE(written);
    std::string command = Replaced(written, "/tmp/", SandboxDir().string() + "/");
    command = std::regex_replace(command, std::regex("<the line SimulateInstrument printed>"), printed);
    if (command.ends_with(" &")) {
      simulators.push_back(std::make_unique<CCommand>(command.substr(0, command.size() - 2), std::vector<std::string>{}));
      printed = simulators.back()->FirstLine();
      EXPECT_FALSE(printed.empty()) << "the simulator says where it answers";
      continue;
    }
    CCommand run(command, screen);
    std::string told;
    if (!kFirstWindows.count(run.name)) {
      EXPECT_EQ(run.End(false, told), 0u) << told;
      continue;
    }
    const SFirstWindow& expected = kFirstWindows.at(run.name);
    bool shown = false;
    for (int look = 0; look < 3000 && !shown && run.Running(); ++look) {
      shown = Shows(map, expected);
      if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(shown) << expected.title << " on the screen:\n" << ReadFile(map);
    const DWORD code = run.End(true, told);
    // Its window closed, or stopped with what it held let go.
    if (code != 0) {
      EXPECT_EQ(code, 128u + SIGTERM) << told;
      EXPECT_NE(told.find(run.name + ": stopped by SIGTERM"), std::string::npos) << told;
    }
    fs::remove(map, error);
  }
}

INSTANTIATE_TEST_SUITE_P(EachPoint, ReadmeTerminals,
                         ::testing::Values("An RS-232 instrument", "A line of two RS-485 instruments",
                                           "Instruments behind an inductive modem", "USB instruments under a fake USB root",
                                           "A water sampler with its CTD", "Before the hand-off"),
                         [](const auto& info) { return "Point" + std::to_string(info.index); });

}  // namespace
