// The selection-order file dialog follows the clicks of a multiple selection.
#include <gtest/gtest.h>

#include "platform/mfc/Exception.h"
#include "platform/testing/Sandbox.h"
#include "processing/chartix/SelOrderFileDlg.h"

namespace {

std::vector<std::string> Names(const CSelOrderFileDlg& d) {
  std::vector<std::string> names;
  for (int i = 0; i < d.GetCount(); ++i) names.push_back(d.GetName(i));
  return names;
}

}  // namespace

TEST(SelOrderFileDlg, ClicksKeepTheirOrderUntilARangeOrAFolderChange) {
  CSelOrderFileDlg d(TRUE, "cnv", nullptr, OFN_ALLOWMULTISELECT, "*.cnv", nullptr);
  d.OnSelectionChange("c.cnv");
  d.OnSelectionChange("\"a.cnv\" \"c.cnv\"");
  d.OnSelectionChange("\"b.cnv\" \"a.cnv\" \"c.cnv\"");
  EXPECT_EQ(Names(d), (std::vector<std::string>{"c.cnv", "a.cnv", "b.cnv"}));
  d.OnSelectionChange("\"b.cnv\" \"c.cnv\"");  // a.cnv deselected
  EXPECT_EQ(Names(d), (std::vector<std::string>{"c.cnv", "b.cnv"}));
  try {
    d.GetName(2);
    ADD_FAILURE() << "a name past the list is refused";
  } catch (CInvalidArgException* e) {
    e->Delete();  // thrown by pointer: the catcher owns it
  }

  d.OnSelectionChange("\"a.cnv\" \"b.cnv\" \"c.cnv\" \"d.cnv\"");  // a range with Shift
  EXPECT_EQ(d.m_bTracking, 0);
  d.OnSelectionChange("\"a.cnv\" \"b.cnv\" \"c.cnv\" \"d.cnv\" \"e.cnv\"");
  EXPECT_EQ(d.GetCount(), 2) << "no longer followed";

  const std::string folder = tw::testing::SandboxDir().string();
  d.OnFolderChange(folder + "/x.cnv", "x.cnv");
  EXPECT_EQ(d.GetCount(), 0);
  EXPECT_EQ(d.GetFolder(), folder);
  d.OnSelectionChange("x.cnv");
  EXPECT_EQ(Names(d), std::vector<std::string>{"x.cnv"});
  EXPECT_EQ(d.m_bTracking, 1);
  d.OnFileOk();
  EXPECT_EQ(d.IsCompleted(), 1);
  EXPECT_EQ(Names(d), std::vector<std::string>{"x.cnv"});
}
