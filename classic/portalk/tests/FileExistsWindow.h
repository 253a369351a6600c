#pragma once
// The classic programs' file-exists window as a test answers it: its
// question naming the path, as its title and in its body.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "classic/portalk/common/frmFileExists.h"
#include "platform/mfc/TestDriver.h"

namespace classictest {

inline void OnFileExists(tw::mfc::TestDriver& driver, const std::string& path, std::function<void(HWND)> script) {
  driver.OnDialog(path + " already exists", [path, script = std::move(script)](HWND window) {
    EXPECT_EQ(tw::mfc::TestDriver::Text(window, classic::frmFileExists::lblQuestion), path + " already exists");
    script(window);
  });
}

}  // namespace classictest
