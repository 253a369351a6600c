// Chartix's module window: its Options menu and its help.
#include <gtest/gtest.h>

#include "platform/help/HtmlHelp.h"
#include "platform/mfc/TestDriver.h"
#include "processing/chartix/Chartix.h"
#include "processing/chartix/ChartixPropSheet.h"

namespace {

// CChartix takes two functions when it is made; these tests need nothing done in either.
void NoLock() {}

// Reads the items by position, so the result keeps the menu's order. The texts come back with
// their & mnemonics, and the 128-byte buffer holds at most 127 characters of each.
std::vector<std::string> MenuTexts(HMENU menu) {
  std::vector<std::string> texts;
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
    char text[128] = {};
    ::GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    texts.emplace_back(text);
  }
  return texts;
}

}  // namespace

TEST(ChartixWindow, OptionsMenuAndHelp) {
  tw::mfc::TestDriver driver;
  // Whatever the driver reports as unexpected fails the test instead of passing unseen.
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  CChartix module(NoLock, NoLock);
  CChartixPropSheet sheet("Chartix", &module);
  DLGTEMPLATE t;
  t.style = WS_CHILD | WS_CAPTION;
  t.caption = "File Setup";
  t.cx = 160;
  t.cy = 80;
  CPropertyPage page(&t);
  sheet.AddPage(&page);
  // Requests() is read after the window has closed and must hold just the two made below, so
  // earlier ones are dropped first.
  tw::help::ClearRequests();
  driver.OnDialog("Chartix", [&](HWND d) {
    HMENU options = ::GetSubMenu(::GetMenu(d), 1);
    const std::vector<std::string> expected = {"Confirm &Program Setup Change", "&Overwrite Output File Warning",
                                               "&Sort Input Files", "Di&agnostics...", "&Vista style file dialogs"};
    EXPECT_EQ(MenuTexts(options), expected);
    // The three options start checked, so a single ChooseCommand below switches an option off.
    for (UINT id : {33024u, 33025u, 33026u}) EXPECT_EQ(::GetMenuState(options, id, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    ASSERT_TRUE(driver.ChooseCommand(d, ID_CX_SORT_INPUT));
    EXPECT_EQ(sheet.m_bSortInputFiles, 0);
    EXPECT_EQ(::GetMenuState(options, ID_CX_SORT_INPUT, MF_BYCOMMAND) & MF_CHECKED, 0u);
    ASSERT_TRUE(driver.ChooseCommand(d, ID_CX_OVERWRITE));
    EXPECT_EQ(sheet.m_bOverwriteWarning, 0);
    ASSERT_TRUE(driver.ChooseCommand(d, ID_CX_CONFIRM_PSU));
    // The button reads this once confirmation is switched off; the doubled && is how a caption
    // shows one ampersand.
    EXPECT_EQ(tw::mfc::TestDriver::Text(d, IDOK), "Save && Exit");
    ASSERT_TRUE(driver.ChooseCommand(d, ID_SD_HELP_TOPIC));
    ASSERT_TRUE(driver.ChooseCommand(d, ID_SD_HELP_CONTENTS));
    ::EndDialog(d, IDCANCEL);
  });
  sheet.DoModal();
  const auto requests = tw::help::Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[0].file.find("TWLZezuDozuessing.chm"), std::string::npos);
  // The requests come in the order of the choices: the topic carries 2064, the contents 0.
  EXPECT_EQ(requests[0].data, 2064u);
  EXPECT_EQ(requests[1].data, 0u);
}
