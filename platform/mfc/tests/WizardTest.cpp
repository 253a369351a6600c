// Wizard sheets: Back, Next and Finish, a page that keeps the wizard on it,
// pages that decline to be shown and are passed over either way, a first page
// that rebuilds the route behind it while the page being left goes, and the
// title band of a Wizard97 sheet.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/mfc/Afx.h"
#include "platform/mfc/TestDriver.h"
#include "platform/mfc/tests/SamplePage.h"

namespace {

using tw::mfc::testing::kEdit;
using tw::mfc::testing::PageTemplate;

// A page that notes what the sheet asked of it and answers as it is told.
class StepPage : public CPropertyPage {
 public:
  StepPage(const DLGTEMPLATE* t, std::string name, std::vector<std::string>& log)
      : CPropertyPage(t), name_(std::move(name)), log_(log) {}
  BOOL OnSetActive() override {
    log_.push_back(name_ + " shown");
    if (onShow) onShow();
    if (!show) return FALSE;
    if (CPropertySheet* sheet = GetSheet()) sheet->SetWizardButtons(buttons);
    return CPropertyPage::OnSetActive();
  }
  BOOL OnKillActive() override {
    log_.push_back(name_ + " left");
    return CPropertyPage::OnKillActive();
  }
  LRESULT OnWizardNext() override { return next; }
  LRESULT OnWizardBack() override { return back; }

  bool show = true;
  LRESULT next = 0;
  LRESULT back = 0;
  DWORD buttons = PSWIZB_BACK | PSWIZB_NEXT;
  std::function<void()> onShow;

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

class WizardTest : public ::testing::Test {
 protected:
  WizardTest()
      : t1(PageTemplate("Start")), t2(PageTemplate("Skipped")), t3(PageTemplate("Settings")),
        t4(PageTemplate("Done")), first(&t1, "first", log), skipped(&t2, "skipped", log),
        settings(&t3, "settings", log), done(&t4, "done", log) {
    driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
    first.buttons = PSWIZB_NEXT;
    skipped.show = false;
    done.buttons = PSWIZB_BACK | PSWIZB_FINISH;
  }
  void TearDown() override { tw::mfc::DestroyThreadWindows(); }

  static std::string Header(HWND sheet) { return tw::mfc::TestDriver::Text(sheet, ID_WIZHEADER); }

  std::vector<std::string> log;
  DLGTEMPLATE t1, t2, t3, t4;
  StepPage first, skipped, settings, done;
  tw::mfc::TestDriver driver;
};

}  // namespace

TEST_F(WizardTest, NextAndBackPassOverPagesThatDeclineAndAPageMayStay) {
  CPropertySheet sheet("Setup");
  sheet.SetWizardMode();
  for (CPropertyPage* page : {static_cast<CPropertyPage*>(&first), static_cast<CPropertyPage*>(&skipped),
                              static_cast<CPropertyPage*>(&settings), static_cast<CPropertyPage*>(&done)})
    sheet.AddPage(page);
  driver.OnDialog("Setup", [&](HWND d) {
    using tw::mfc::TestDriver;
    EXPECT_FALSE(TestDriver::IsEnabled(d, ID_WIZBACK));
    EXPECT_TRUE(TestDriver::IsVisible(d, ID_WIZNEXT));
    EXPECT_FALSE(TestDriver::IsVisible(d, ID_WIZFINISH));
    log.clear();
    EXPECT_TRUE(driver.Click(d, ID_WIZNEXT));
    EXPECT_EQ(sheet.GetActivePage(), &settings);
    EXPECT_EQ(log, (std::vector<std::string>{"first left", "skipped shown", "settings shown"}));
    EXPECT_TRUE(TestDriver::IsEnabled(d, ID_WIZBACK));

    // A page answering -1 keeps the wizard on it, unasked whether it may be left.
    settings.next = -1;
    log.clear();
    EXPECT_TRUE(driver.Click(d, ID_WIZNEXT));
    EXPECT_EQ(sheet.GetActivePage(), &settings);
    EXPECT_TRUE(log.empty());
    settings.next = 0;
    EXPECT_TRUE(driver.Click(d, ID_WIZNEXT));
    EXPECT_EQ(sheet.GetActivePage(), &done);
    EXPECT_TRUE(TestDriver::IsVisible(d, ID_WIZFINISH));
    EXPECT_FALSE(TestDriver::IsVisible(d, ID_WIZNEXT));

    // Back passes over the declining page too; a template id names the page to go to.
    EXPECT_TRUE(driver.Click(d, ID_WIZBACK));
    EXPECT_EQ(sheet.GetActivePage(), &settings);
    log.clear();
    EXPECT_TRUE(driver.Click(d, ID_WIZBACK));
    EXPECT_EQ(sheet.GetActivePage(), &first);
    EXPECT_EQ(log, (std::vector<std::string>{"settings left", "skipped shown", "first shown"}));
    first.next = 0;
    EXPECT_TRUE(driver.Click(d, ID_WIZNEXT));
    EXPECT_TRUE(driver.Click(d, ID_WIZNEXT));
    EXPECT_EQ(sheet.GetActivePage(), &done);
    EXPECT_TRUE(driver.Click(d, ID_WIZFINISH));
  });
  EXPECT_EQ(sheet.DoModal(), ID_WIZFINISH);
}

TEST_F(WizardTest, WhenNoPageFurtherOnWouldBeShownThePageStays) {
  CPropertySheet sheet("Setup");
  sheet.SetWizardMode();
  sheet.AddPage(&first);
  sheet.AddPage(&skipped);
  driver.OnDialog("Setup", [&](HWND d) {
    EXPECT_TRUE(driver.Click(d, ID_WIZNEXT));
    EXPECT_EQ(sheet.GetActivePage(), &first);
    EXPECT_TRUE(IsWindowVisible(first.m_hWnd));
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

TEST_F(WizardTest, AFirstPageThatRebuildsTheRouteBehindItDropsThePageBeingLeft) {
  CPropertySheet sheet("Setup", nullptr, 0, reinterpret_cast<HBITMAP>(1), nullptr, reinterpret_cast<HBITMAP>(2));
  sheet.m_psh.dwFlags |= PSH_WIZARD97;
  sheet.AddPage(&first);
  // The first page adds its route on Next and drops it again when shown.
  first.onShow = [&] {
    while (sheet.GetPageCount() > 1) sheet.RemovePage(sheet.GetPageCount() - 1);
  };
  first.next = 0;
  driver.OnDialog("Setup", [&](HWND d) {
    EXPECT_EQ(Header(d), "Start");
    sheet.AddPage(&settings);
    sheet.AddPage(&done);
    EXPECT_TRUE(driver.SetText(d, kEdit, "typed"));
    EXPECT_TRUE(driver.Click(d, ID_WIZNEXT));
    EXPECT_EQ(sheet.GetActivePage(), &settings);
    EXPECT_EQ(Header(d), "Settings");
    EXPECT_TRUE(driver.SetText(settings.m_hWnd, kEdit, "on the second page"));
    log.clear();
    EXPECT_TRUE(driver.Click(d, ID_WIZBACK));
    EXPECT_EQ(sheet.GetActivePage(), &first);
    EXPECT_EQ(sheet.GetPageCount(), 1);
    EXPECT_EQ(settings.m_hWnd, nullptr) << "a removed page's window goes";
    EXPECT_EQ(log, (std::vector<std::string>{"settings left", "first shown"})) << "shown once";
    EXPECT_EQ(Header(d), "Start");
    EXPECT_EQ(tw::mfc::TestDriver::Text(first.m_hWnd, kEdit), "typed");
    // Added again, the page starts from its template.
    sheet.AddPage(&settings);
    EXPECT_TRUE(driver.Click(d, ID_WIZNEXT));
    EXPECT_EQ(tw::mfc::TestDriver::Text(settings.m_hWnd, kEdit), "");
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}
