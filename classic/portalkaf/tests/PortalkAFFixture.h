#pragma once
// PortalkAF's main window made as the program makes it, driven headless: the
// settings folder is the test's own, COM1 is a pseudo-terminal (or what a
// test puts there), and the suite clock is a manual one so that waits take
// no real time.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "classic/portalkaf/main/PortalkAFResources.h"
#include "classic/portalkaf/main/frmMDI.h"
#include "classic/portalkaf/terminal/SuperTerm.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/os/KnownFolders.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/testing/Sandbox.h"

namespace portalkaftest {

using tw::mfc::TestDriver;

inline std::string IniPath() { return tw::os::JoinPath(tw::os::WindowsFolder(), "PortalkAF.ini"); }

// The current folder as PortalkAF keeps it: with its separator.
inline std::string CurrentFolder() { return std::filesystem::current_path().string() + "/"; }

// A PortalkAF.ini of the fifteen records.
struct SIniRecords {
  std::string type = "TWL69", autoFire = "AFM", version = "unknown";
  std::string port = "0", settings = "9600,N,8", mode = "unknown", configFile;
  std::string logging = "#FALSE#", left = "525", top = "1195", width = "11075", height = "7275";
  std::string configPath, dataPath, cycle = "#TRUE#";
  std::string Text() const {
    const std::string folder = CurrentFolder();
    const auto q = [](const std::string& t) { return "\"" + t + "\"\r\n"; };
    return q(type) + q(autoFire) + q(version) + port + "\r\n" + q(settings) + q(mode) +
           q(configFile.empty() ? folder + type + ".ini" : configFile) + logging + "\r\n" + left + "\r\n" + top +
           "\r\n" + width + "\r\n" + height + "\r\n" + q(configPath.empty() ? folder : configPath) +
           q(dataPath.empty() ? folder : dataPath) + cycle + "\r\n";
  }
};

class PortalkAFTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    std::filesystem::create_directories(tw::os::WindowsFolder());
    tw::serial::SetPortDevice(0, line.SlaveName());
  }
  void TearDown() override {
    if (frame && frame->Terminal()) frame->Terminal()->beforeEachTick = nullptr;
    if (frame && IsWindow(hwnd)) ::DestroyWindow(hwnd);
    TestDriver::PumpPending();
    tw::mfc::DestroyThreadWindows();
    tw::serial::ClearPortDevice(0);
  }
  // Makes the main window and runs its start-up.
  bool Start() {
    frame = new portalkaf::frmMDI;
    const bool loaded = frame->Load();
    hwnd = frame->m_hWnd;
    return loaded;
  }
  // Starts with the settings file `records` names.
  bool StartWith(const SIniRecords& records) {
    tw::testing::WriteFile(IniPath(), records.Text());
    return Start();
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : driver.Boxes()) texts.push_back(box.text);
    return texts;
  }
  bool MenuChecked(UINT id) const { return (::GetMenuState(::GetMenu(hwnd), id, MF_BYCOMMAND) & MF_CHECKED) != 0; }
  std::string IniText() const { return tw::os::ReadWholeFile(IniPath()).value_or(""); }
  // The lines of PortalkAF.ini without their line ends.
  std::vector<std::string> IniLines() const {
    std::vector<std::string> lines;
    std::string text = IniText();
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t end = text.find("\r\n", start);
      lines.push_back(text.substr(start, end - start));
      if (end == std::string::npos) break;
      start = end + 2;
    }
    return lines;
  }

  tw::os::ManualClock clock;
  TestDriver driver;
  tw::serial::CPseudoTerminal line;
  portalkaf::frmMDI* frame = nullptr;
  HWND hwnd = nullptr;
};

}  // namespace portalkaftest
