#pragma once
// The conversion dialog answered as a person would: the input typed (and the
// output, unless the one the dialog then shows is wanted), a value in the
// pressure or latitude box after checking it, OK.
#include <functional>
#include <string>

#include "classic/portalk/main/frmConvert.h"
#include "classic/portalk/main/frmMDI.h"
#include "platform/mfc/TestDriver.h"

namespace portalktest {

inline const char* const kCaption = "Convert - Input and Output files";

// `then` answers what comes after the dialog (the file-exists window).
inline void ConvertWith(tw::mfc::TestDriver& driver, portalk::frmMDI& frame, const std::string& input,
                        const std::string& output = "", const std::string& value = "",
                        const std::function<void()>& then = {}) {
  using portalk::frmConvert;
  driver.OnDialog(kCaption, [=, &driver](HWND d) {
    EXPECT_TRUE(driver.SetText(d, frmConvert::txtInput, input));
    if (!output.empty()) {
      EXPECT_TRUE(driver.SetText(d, frmConvert::txtOutput, output));
    }
    if (!value.empty()) {
      EXPECT_TRUE(driver.Click(d, frmConvert::chkPressOrDepth));
      EXPECT_TRUE(driver.SetText(d, frmConvert::txtUserPressure, value));
    }
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  if (then) then();
  frame.Commands().Convert();
}

}  // namespace portalktest
