// The header form page on the terminals' template: the same class as
// Configure Outputs' tab, with its own columns and no help topic.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "castview/outputs/headerform/HeaderPropertyPage.h"
#include "platform/mfc/TestDriver.h"

namespace CV2004 {
namespace {

using tw::mfc::TestDriver;

static_assert(std::is_same_v<CConfigureOutputsTabHeaderForm, CHeaderFormConfigurationPropertyPage>,
              "Castview's tab and the terminals' page are one class");

TEST(HeaderFormPage, TheTerminalsPageEditsTheFormOnItsOwnTemplate) {
  TestDriver driver;
  // A dialog that no handler expects fails the test.
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  SHeaderForm form;
  form.m_nHeaderChoice = 2;
  form.SetPrompt(0, "Ship:");
  form.SetPrompt(4, "Cast:");
  CBuildDlg builder;
  EXPECT_EQ(BuildHeaderFormPageTemplate(builder), 1);
  // Shares the form with the page below, so the later checks would also notice if this call had
  // changed it.
  CHeaderFormConfigurationPropertyPage unseen(builder, &form);
  EXPECT_EQ(unseen.SaveAndValidate(), 0) << "a page never shown leaves the form";
  CHeaderFormConfigurationPropertyPage page(builder, &form);
  CPropertySheet sheet("Upload Data");
  sheet.AddPage(&page);
  // Registered before DoModal, which does not return until the sheet closes; the checks run while
  // it is open.
  driver.OnDialog("Upload Data", [&](HWND d) {
    const HWND p = page.GetSafeHwnd();
    EXPECT_EQ(TestDriver::Items(d, AFX_IDC_TAB_CONTROL), std::vector<std::string>{"Header Form"});
    EXPECT_EQ(TestDriver::Text(p, IDC_HEADER_CHOICE_LABEL), "Header Choice");
    EXPECT_EQ(TestDriver::Text(p, IDC_HEADER_CHOICE), "Include Default Header Information in File");
    EXPECT_EQ(TestDriver::Text(p, IDC_HEADER_PROMPT_LABEL_FIRST), "Prompt for line # 01:");
    EXPECT_EQ(TestDriver::Text(p, IDC_HEADER_PROMPT_EDIT_FIRST + 4), "Cast:");
    // This constructor passes help context 0, so SetHelpID was not called.
    EXPECT_EQ(page.m_nIDHelp, 0u);
    // Each label stands below the one before, its edit to its right.
    CRect first, second, edit;
    ::GetWindowRect(TestDriver::Control(p, IDC_HEADER_PROMPT_LABEL_FIRST), &first);
    ::GetWindowRect(TestDriver::Control(p, IDC_HEADER_PROMPT_LABEL_FIRST + 1), &second);
    ::GetWindowRect(TestDriver::Control(p, IDC_HEADER_PROMPT_EDIT_FIRST), &edit);
    EXPECT_EQ(second.left, first.left);
    // Screen coordinates grow downwards, so a larger top means lower on the page.
    EXPECT_GT(second.top, first.bottom);
    EXPECT_GT(edit.left, first.right);
    EXPECT_TRUE(driver.SelectCombo(p, IDC_HEADER_CHOICE, "Prompt for Header Information"));
    EXPECT_TRUE(driver.SetText(p, IDC_HEADER_PROMPT_EDIT_FIRST + 4, ""));
    EXPECT_TRUE(driver.SetText(p, IDC_HEADER_PROMPT_EDIT_FIRST + 7, "Depth:"));
    // Called while the sheet is open, because the texts are read from live controls.
    EXPECT_EQ(page.SaveAndValidate(), 1);
    // Cancel only closes the sheet; the form was already written by the call above.
    EXPECT_TRUE(driver.Click(d, IDCANCEL));
  });
  sheet.DoModal();
  EXPECT_EQ(form.m_nHeaderChoice, 1);
  // Prompt 0 was not edited, so it shows that an untouched row survives the trip through its edit
  // box.
  EXPECT_STREQ(form.GetPrompt(0), "Ship:");
  EXPECT_STREQ(form.GetPrompt(4), "");
  EXPECT_STREQ(form.GetPrompt(7), "Depth:");
  tw::mfc::DestroyThreadWindows();
}

}  // namespace
}  // namespace CV2004
