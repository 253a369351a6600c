// CastviewRem's status window: its two lines at the start, and texts set
// from other threads reaching the labels on the user-interface thread.
#include <gtest/gtest.h>

#include <thread>

#include "castview/rem/RemoteStatusWindow.h"
#include "platform/mfc/TestDriver.h"

namespace CVRem {
namespace {

std::string Label(CRemoteStatusWindow& window, UINT id) {
  CString text;
  window.GetDlgItemText(static_cast<int>(id), text);
  return static_cast<const char*>(text);
}

TEST(RemoteStatusWindow, TheLinesSetFromOtherThreadsReachTheLabels) {
  tw::mfc::TestDriver driver;
  // The main frame it sits in.
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "Castview Remote", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr));
  CRemoteStatusWindow window(&frame);
  ASSERT_TRUE(window.Create());
  EXPECT_EQ(Label(window, IDC_DATA_SOURCE_TEXT), "Data Source: not connected.");
  EXPECT_EQ(Label(window, IDC_BOTTLE_FIRE_TEXT), "Bottle Fire: not connected.");
  std::thread receiver([&] {
    window.GetDataSourceSink()->SetStatusText("Data Source:  Connected to 127.0.0.1 on port 49161.");
    window.GetBottleFireSink()->SetStatusText(std::string(600, 'b'));
  });
  receiver.join();
  // Nothing changes until the user-interface thread handles the message.
  EXPECT_EQ(Label(window, IDC_DATA_SOURCE_TEXT), "Data Source: not connected.");
  tw::os::PumpUntilIdle();
  EXPECT_EQ(Label(window, IDC_DATA_SOURCE_TEXT), "Data Source:  Connected to 127.0.0.1 on port 49161.");
  EXPECT_EQ(Label(window, IDC_BOTTLE_FIRE_TEXT), std::string(519, 'b'));
  window.DestroyWindow();
  frame.DestroyWindow();
}

}  // namespace
}  // namespace CVRem
