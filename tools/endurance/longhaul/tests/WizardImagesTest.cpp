// Every page of the wizard as a person sees it, rendered offscreen and
// compared with the pictures kept in golden/ (checked by eye once). The
// comparison allows for small differences of font rendering; after a change
// of the window layer's drawing, TW_UPDATE_GOLDEN=1 writes them anew:
//   TW_UPDATE_GOLDEN=1 ctest --test-dir build -R LonghaulImages
#include "platform/testing/GoldenImage.h"
#include "tools/endurance/longhaul/tests/LonghaulTestSupport.h"

namespace longhaul_test {
namespace {

void ExpectLooksAsKept(HWND sheet, const std::string& name) {
  tw::testing::ExpectWindowLooksAsKept(sheet, std::filesystem::path(TW_TEST_SOURCE_DIR) / "golden", name);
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
