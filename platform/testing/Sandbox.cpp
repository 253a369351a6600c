/*
 * Gives one test at a time a folder of its own. EnterSandbox makes it, points the environment into
 * it and makes it the working directory; LeaveSandbox returns to the starting directory and
 * deletes it. The current folder is a process-wide variable without a lock, and the recording
 * helpers build their paths from it, so they need a sandbox to be entered.
 */
#include "platform/testing/Sandbox.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace tw::testing {
namespace fs = std::filesystem;

namespace {
fs::path g_sandbox;
fs::path g_startDir;
fs::path g_root;  // taken once, before the first test points TMPDIR into its sandbox

fs::path MakeUniqueFolder(const std::string& testName) {
  if (g_root.empty()) {
    const char* base = std::getenv("TW_TEST_TMPDIR");
    g_root = base && *base ? fs::path(base) : fs::temp_directory_path();
  }
  const fs::path& root = g_root;
  std::string safe;
  // "Suite.Case/0" becomes "Suite_Case_0", so a slash in a test's name makes no subfolder. The
  // cast is needed because isalnum is undefined for negative char values.
  for (char c : testName) safe += (std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
  std::string pattern = (root / ("tw-" + safe.substr(0, 60) + "-XXXXXX")).string();
  // mkdtemp replaces the six X's in place, so afterwards pattern holds the real folder's name.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create the test folder " + pattern);
  return fs::path(pattern);
}

void PointEnvironmentInto(const fs::path& dir) {
  auto sub = [&](const char* name) {
    fs::path p = dir / "env" / name;
    fs::create_directories(p);
    return p.string();
  };
  setenv("TMP", sub("tmp").c_str(), 1);
  // setenv copies its value, so the pointer from getenv may be handed straight on; both variables
  // name one folder.
  setenv("TMPDIR", getenv("TMP"), 1);
  setenv("LOCALAPPDATA", sub("localappdata").c_str(), 1);
  setenv("APPDATA", sub("appdata").c_str(), 1);
  setenv("USERPROFILE", sub("profile").c_str(), 1);
  setenv("HOME", getenv("USERPROFILE"), 1);
  setenv("XDG_DATA_HOME", getenv("LOCALAPPDATA"), 1);
  setenv("XDG_CONFIG_HOME", sub("config").c_str(), 1);
  // The last argument 0 keeps a platform the caller has already chosen.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // No test reaches the machine's own serial devices: a port it did not map is absent.
  setenv("TW_NO_SYSTEM_SERIAL_PORTS", "1", 1);
}
}  // namespace

const fs::path& SandboxDir() { return g_sandbox; }

fs::path BinPath(const std::string& name) { return fs::path(TW_BIN_DIR) / name; }
fs::path TestHelperPath(const std::string& name) { return fs::path(TW_TEST_HELPER_DIR) / name; }

fs::path WriteFile(const fs::path& path, const std::string& bytes) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
  return path;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

fs::path WriteRecordingProgram(const std::string& name) {
  const fs::path program = g_sandbox / "bin" / name;
  const std::string record = (g_sandbox / (name + ".args")).string();
  // Written under another name and renamed, so a reader sees all of it or nothing.
  WriteFile(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record + ".part' && mv '" + record + ".part' '" +
                         record + "'\n");
  // A file made by a stream is not executable, so the script could not be started without this.
  fs::permissions(program, fs::perms::owner_all);
  return program;
}

std::string RecordedArguments(const std::string& name) {
  const fs::path record = g_sandbox / (name + ".args");
  // Up to 1000 rounds of 10 ms, about ten seconds. If the file never comes, ReadFile below gives
  // the empty string.
  for (int i = 0; i < 1000 && !fs::exists(record); ++i) usleep(10000);
  return ReadFile(record);
}

void EnterSandbox(const std::string& testName) {
  // Taken only at the first call, before the working directory moves into a sandbox.
  if (g_startDir.empty()) g_startDir = fs::current_path();
  g_sandbox = MakeUniqueFolder(testName);
  PointEnvironmentInto(g_sandbox);
  fs::current_path(g_sandbox);
}

void LeaveSandbox() {
  if (g_sandbox.empty()) return;
  // The process steps out of the folder before it is deleted.
  fs::current_path(g_startDir);
  std::error_code ignored;
  // With an error code passed, a file that cannot be removed does not throw out of the test's end.
  if (!std::getenv("TW_KEEP_TEST_FOLDERS")) fs::remove_all(g_sandbox, ignored);
  g_sandbox.clear();
}

}  // namespace tw::testing
