// Every page of the wizard as a person sees it, rendered offscreen and
// compared with the pictures kept in golden/ (checked by eye once). The
// comparison allows for small differences of font rendering; after a change
// of the window layer's drawing, TW_UPDATE_GOLDEN=1 writes them anew:
//   TW_UPDATE_GOLDEN=1 ctest --test-dir build -R LonghaulImages
#include <cstdlib>
#include <filesystem>

#include <QImage>

#include "platform/gdi/ImageFile.h"
#include "platform/gdi/QtBridge.h"
#include "platform/screen/ScreenRenderer.h"
#include "platform/testing/Sandbox.h"
#include "tools/endurance/longhaul/tests/LonghaulTestSupport.h"

namespace longhaul_test {
namespace {

namespace fs = std::filesystem;

// Pixels whose grey level differs by more than a little; a page whose text
// moved or changed differs in far more than the few the fonts may.
double DifferingShare(const QImage& a, const QImage& b) {
  long differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 64) ++differing;
  return static_cast<double>(differing) / (static_cast<double>(a.width()) * a.height());
}

void ExpectLooksAsKept(HWND sheet, const std::string& name) {
  const fs::path png = tw::testing::SandboxDir() / (name + ".png");
  ASSERT_TRUE(tw::screen::RenderWindowToPng(sheet, png.string()));
  const fs::path golden = fs::path(TW_TEST_SOURCE_DIR) / "golden" / (name + ".png");
  if (std::getenv("TW_UPDATE_GOLDEN")) {
    tw::testing::WriteFile(golden, tw::testing::ReadFile(png));
    return;
  }
  auto expected = tw::gdi::LoadImageFile(golden.string());
  auto picture = tw::gdi::LoadImageFile(png.string());
  ASSERT_TRUE(expected) << golden;
  ASSERT_TRUE(picture) << png;
  ASSERT_EQ(picture->image.size(), expected->image.size()) << name;
  EXPECT_LT(DifferingShare(picture->image, expected->image), 0.002)
      << name << " looks different from " << golden << "; see " << png;
}

TEST_F(LonghaulTest, LonghaulImagesOfEveryPage) {
  Run({"/TWLInternalTest"}, [&](HWND d) {
    ExpectLooksAsKept(d, "intro");
    EXPECT_TRUE(Next(d));
    ExpectLooksAsKept(d, "interface");
    EXPECT_TRUE(Next(d));
    EXPECT_TRUE(Choose(d, IDC_PRESSURE_TYPE, "Digiquartz"));
    ExpectLooksAsKept(d, "pressure");
    EXPECT_TRUE(Next(d));
    EXPECT_TRUE(Choose(d, IDC_PUMP_TYPE, "8M"));
    ExpectLooksAsKept(d, "pump");
    EXPECT_TRUE(Next(d));
    EXPECT_TRUE(Type(d, IDC_NCYCLES, "2"));
    ExpectLooksAsKept(d, "sampling");
    EXPECT_TRUE(Next(d));
    EXPECT_TRUE(Choose(d, IDC_AUX_COUNT, 2));
    EXPECT_TRUE(Choose(d, IDC_AUX_TYPE_FIRST, "TWL 68"));
    EXPECT_TRUE(Choose(d, IDC_AUX_TYPE_FIRST + 1, "Other"));
    ExpectLooksAsKept(d, "sensors");
    EXPECT_TRUE(Next(d));
    ExpectLooksAsKept(d, "battery");
    EXPECT_TRUE(Next(d));
    ExpectLooksAsKept(d, "finish");
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(Back(d));
    EXPECT_TRUE(Back(d));

    ChooseModel(d, 5);
    EXPECT_TRUE(Next(d));
    EXPECT_TRUE(Next(d));
    ExpectLooksAsKept(d, "sampling81");
    EXPECT_TRUE(Next(d));
    ExpectLooksAsKept(d, "battery-oxygen");
    EXPECT_TRUE(Back(d));
    EXPECT_TRUE(Back(d));
    EXPECT_TRUE(Back(d));
    EXPECT_TRUE(Back(d));

    ChooseModel(d, 7);
    EXPECT_TRUE(Next(d));
    EXPECT_TRUE(Next(d));
    ExpectLooksAsKept(d, "sampling83");
    EXPECT_TRUE(Back(d));
    EXPECT_TRUE(Back(d));
    EXPECT_TRUE(Back(d));

    ChooseModel(d, 8);
    ExpectLooksAsKept(d, "sampling97");
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
}

}  // namespace
}  // namespace longhaul_test
