// A sheet and its pages may be declared in either order: a page that goes
// before its sheet leaves it, whether the sheet's window was closed or is
// still open.
#include <gtest/gtest.h>

#include "platform/mfc/Afx.h"
#include "platform/mfc/TestDriver.h"
#include "platform/mfc/tests/SamplePage.h"

namespace {

using tw::mfc::testing::PageTemplate;

class PropertyPageLifetime : public ::testing::Test {
 protected:
  void SetUp() override {
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  }
  void TearDown() override { tw::mfc::DestroyThreadWindows(); }
  tw::mfc::TestDriver driver;
  const DLGTEMPLATE first = PageTemplate("First"), second = PageTemplate("Second");
};

TEST_F(PropertyPageLifetime, PagesDeclaredAfterTheirSheetLeaveItWhenTheyGo) {
  CPropertySheet sheet("Setup");
  {
    CPropertyPage page1(&first), page2(&second);
    sheet.AddPage(&page1);
    sheet.AddPage(&page2);
    driver.OnDialog("Setup", [&](HWND hwnd) {
      EXPECT_TRUE(driver.SelectTab(hwnd, 1));
      EXPECT_TRUE(driver.Click(hwnd, IDOK));
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(page2.GetSheet(), &sheet);
  }
  EXPECT_EQ(sheet.GetPageCount(), 0);

  // The sheet is still usable with pages of a later scope.
  CPropertyPage again(&second);
  sheet.AddPage(&again);
  driver.OnDialog("Setup", [&](HWND hwnd) {
    EXPECT_EQ(tw::mfc::TestDriver::Items(hwnd, AFX_IDC_TAB_CONTROL), std::vector<std::string>{"Second"});
    EXPECT_TRUE(driver.Click(hwnd, IDCANCEL));
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

TEST_F(PropertyPageLifetime, TheActivePageGoingFromAnOpenSheetHandsOverToAnother) {
  CPropertySheet sheet("Setup");
  CPropertyPage page1(&first);
  sheet.AddPage(&page1);
  {
    CPropertyPage page2(&second);
    sheet.AddPage(&page2);
    ASSERT_TRUE(sheet.Create());
    ASSERT_TRUE(sheet.SetActivePage(1));
    ASSERT_EQ(sheet.GetActivePage(), &page2);
  }
  EXPECT_EQ(sheet.GetPageCount(), 1);
  EXPECT_EQ(sheet.GetActivePage(), &page1);
  EXPECT_TRUE(page1.m_hWnd && page1.IsWindowVisible());
  EXPECT_EQ(tw::mfc::TestDriver::Items(sheet.m_hWnd, AFX_IDC_TAB_CONTROL), std::vector<std::string>{"First"});
  sheet.DestroyWindow();
}

}  // namespace
