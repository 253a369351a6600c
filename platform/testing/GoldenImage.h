#pragma once
// Windows as a person sees them, compared with pictures kept beside the
// tests (checked by eye once). The comparison allows for small differences
// of font rendering: a window whose text moved or changed differs in far
// more pixels than the few the fonts may. With TW_UPDATE_GOLDEN set the
// pictures are written anew instead, to be looked at and committed:
//   TW_UPDATE_GOLDEN=1 QT_QPA_PLATFORM=offscreen ctest --test-dir build -R <tests>
#include <filesystem>
#include <string>

#include "platform/mfc/WinDef.h"

namespace tw::testing {

// Renders the window's client area (with its controls) to `<name>.png` in the
// sandbox and expects it to look like `<goldenFolder>/<name>.png`.
void ExpectWindowLooksAsKept(HWND window, const std::filesystem::path& goldenFolder, const std::string& name);
// Expects the image file `png` (a picture a test wrote) to look like
// `<goldenFolder>/<name>.png`.
void ExpectImageLooksAsKept(const std::filesystem::path& png, const std::filesystem::path& goldenFolder,
                            const std::string& name);

}  // namespace tw::testing
