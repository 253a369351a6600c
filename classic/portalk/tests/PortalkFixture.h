#pragma once
// Portalk's main window made as the program makes it, driven headless: the
// settings folder is the test's own, COM1 is a pseudo-terminal (or what a
// test puts there), and the suite clock is a manual one so that waits take
// no real time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "classic/portalk/main/frmMDI.h"
#include "classic/portalk/main/PortalkResources.h"
#include "platform/mfc/TestDriver.h"
#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/os/KnownFolders.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/PseudoTerminal.h"
#include "platform/testing/Sandbox.h"

namespace portalktest {

using tw::mfc::TestDriver;

inline std::string IniPath() { return tw::os::JoinPath(tw::os::WindowsFolder(), "Portalk.ini"); }

class PortalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    std::filesystem::create_directories(tw::os::WindowsFolder());
    tw::serial::SetPortDevice(0, line.SlaveName());
  }
  void TearDown() override {
    if (frame && IsWindow(hwnd)) ::DestroyWindow(hwnd);
    TestDriver::PumpPending();
    tw::mfc::DestroyThreadWindows();
    tw::serial::ClearPortDevice(0);
  }
  // Makes the main window and runs its start-up with `arguments`.
  bool Start(const std::vector<std::string>& arguments = {}) {
    frame = new portalk::frmMDI;
    const bool loaded = frame->Load(arguments);
    hwnd = frame->m_hWnd;
    return loaded;
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : driver.Boxes()) texts.push_back(box.text);
    return texts;
  }
  bool MenuChecked(UINT id) const {
    return (::GetMenuState(::GetMenu(hwnd), id, MF_BYCOMMAND) & MF_CHECKED) != 0;
  }

  tw::os::ManualClock clock;
  TestDriver driver;
  tw::serial::CPseudoTerminal line;
  portalk::frmMDI* frame = nullptr;
  HWND hwnd = nullptr;
};

}  // namespace portalktest
