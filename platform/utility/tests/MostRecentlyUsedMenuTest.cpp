// The recent-files list: its order, its menu and its .ini section.
#include <gtest/gtest.h>

#include <string>

#include "platform/mfc/Menu.h"
#include "platform/testing/Sandbox.h"
#include "platform/utility/MostRecentlyUsedMenu.h"

using TWUtility::CMostRecentlyUsedMenu;

TEST(MostRecentlyUsedMenu, TenEntriesNewestFirstThroughTheIniFileAndTheMenu) {
  const std::string ini = (tw::testing::SandboxDir() / "Castview.ini").string();
  // The arguments are the first command id, the .ini file, its section and the most entries kept.
  CMostRecentlyUsedMenu list(61254, ini.c_str(), "Recent PSA files", 10);
  EXPECT_EQ(list.InitFromIniFile(), 0);
  // Twelve updates go into ten places, so setup1 and setup2 drop off the end and setup3 is left
  // last.
  for (int i = 1; i <= 12; ++i) ASSERT_TRUE(list.Update(("/data/setup" + std::to_string(i) + ".psa").c_str()));
  ASSERT_EQ(list.GetSize(), 10);
  EXPECT_EQ(list.GetAt(0), "/data/setup12.psa");
  EXPECT_EQ(list.GetAt(9), "/data/setup3.psa");
  EXPECT_EQ(list.GetAt(10), "");
  // Taking a listed file again moves it to the top; case does not tell files apart.
  ASSERT_TRUE(list.Update("/DATA/setup5.psa"));
  // The entry takes the new spelling. It was at index 7, so the seven above it move down one and
  // the size stays 10.
  EXPECT_EQ(list.GetAt(0), "/DATA/setup5.psa");
  EXPECT_EQ(list.GetAt(1), "/data/setup12.psa");
  EXPECT_EQ(list.GetSize(), 10);
  EXPECT_FALSE(list.Update(""));

  // Nothing was saved explicitly: Update itself writes the file, or this second list would find
  // nothing.
  CMostRecentlyUsedMenu reread(61254, ini.c_str(), "Recent PSA files", 10);
  ASSERT_EQ(reread.InitFromIniFile(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(reread.GetAt(i), list.GetAt(i)) << i;

  CMenu popup;
  ASSERT_TRUE(popup.CreatePopupMenu());
  // BuildPopupMenu has to clear this entry, otherwise position 0 would not carry 61254.
  popup.AppendMenu(MF_STRING, 1, "stale");
  ASSERT_EQ(reread.BuildPopupMenu(popup), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(popup.GetMenuItemID(i), 61254u + static_cast<unsigned>(i));
  CString first, tenth;
  popup.GetMenuString(0, first, MF_BYPOSITION);
  popup.GetMenuString(9, tenth, MF_BYPOSITION);
  // The ampersand marks the access key. The tenth entry puts it before the 0, because 1 belongs to
  // the first.
  EXPECT_EQ(std::string(first), "&1 /DATA/setup5.psa");
  EXPECT_EQ(std::string(tenth), "1&0 /data/setup3.psa");
  // Ten entries cover the ids 61254 to 61263; one outside either end gives -1.
  EXPECT_EQ(reread.IndexOfCommand(61263), 9);
  EXPECT_EQ(reread.IndexOfCommand(61264), -1);
  EXPECT_EQ(reread.IndexOfCommand(61253), -1);
}

TEST(MostRecentlyUsedMenu, ARemovedEntryLeavesTheListAndTheIniFile) {
  const std::string ini = (tw::testing::SandboxDir() / "Removed.ini").string();
  CMostRecentlyUsedMenu list(61254, ini.c_str(), "Recent File List", 4);
  for (const char* path : {"/a.asc", "/b.asc", "/c.asc"}) ASSERT_TRUE(list.Update(path));
  // The list is c, b, a, newest first, so index 1 is /b.asc. The later entry moves up and is
  // renumbered from 3 to 2, and the .ini file is rewritten too.
  ASSERT_TRUE(list.Remove(1));
  EXPECT_FALSE(list.Remove(2)) << "no third entry any more";
  EXPECT_FALSE(list.Remove(-1));
  ASSERT_EQ(list.GetSize(), 2);
  EXPECT_EQ(list.ItemText(1), "&2 /a.asc");
  EXPECT_EQ(list.ItemText(2), "");
  CMostRecentlyUsedMenu reread(61254, ini.c_str(), "Recent File List", 4);
  ASSERT_EQ(reread.InitFromIniFile(), 2);
  EXPECT_EQ(reread.GetAt(0), "/c.asc");
  EXPECT_EQ(reread.GetAt(1), "/a.asc");
}
