/*
 * Compares pictures by the share of pixels whose grey level clearly differs, not byte for byte. A
 * window is first rendered to a PNG in the sandbox and then takes the same path as a picture the
 * test wrote itself. There TW_UPDATE_GOLDEN decides whether the kept picture is overwritten or
 * compared.
 */
#include "platform/testing/GoldenImage.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "platform/gdi/ImageFile.h"
#include "platform/gdi/QtBridge.h"
#include "platform/screen/ScreenRenderer.h"
#include "platform/testing/Sandbox.h"

namespace tw::testing {
namespace {

// The share of pixels whose grey level differs by more than a little.
double DifferingShare(const QImage& a, const QImage& b) {
  long differing = 0;
  // The loops run over a's size and read b at the same places, so both must be equally large; the
  // caller asserts that first.
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 64) ++differing;
  return static_cast<double>(differing) / (static_cast<double>(a.width()) * a.height());
}

}  // namespace

void ExpectWindowLooksAsKept(HWND window, const std::filesystem::path& goldenFolder, const std::string& name) {
  const std::filesystem::path png = SandboxDir() / (name + ".png");
  ASSERT_TRUE(tw::screen::RenderWindowToPng(window, png.string())) << name;
  ExpectImageLooksAsKept(png, goldenFolder, name);
}

void ExpectImageLooksAsKept(const std::filesystem::path& png, const std::filesystem::path& goldenFolder,
                            const std::string& name) {
  const std::filesystem::path golden = goldenFolder / (name + ".png");
  if (std::getenv("TW_UPDATE_GOLDEN")) {
    WriteFile(golden, ReadFile(png));
    return;
  }
  auto expected = tw::gdi::LoadImageFile(golden.string());
  auto picture = tw::gdi::LoadImageFile(png.string());
  ASSERT_TRUE(expected) << "missing golden picture " << golden;
  ASSERT_TRUE(picture) << png;
  ASSERT_EQ(picture->image.size(), expected->image.size()) << name;
  // A 200x100 picture has 20000 pixels: 39 differing ones pass, 40 give exactly 0.002 and fail.
  EXPECT_LT(DifferingShare(picture->image, expected->image), 0.002)
      << name << " looks different from " << golden << "; see " << png;
}

}  // namespace tw::testing
