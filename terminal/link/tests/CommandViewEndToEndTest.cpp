// A command chosen in the command view's tree and executed, over the link to
// a simulated instrument on a pseudo-terminal, with the receive pipeline
// checking the reply: the instrument gets the text byte for byte, its error
// shows in the view and the view is ready again when the command ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/instruments/ExchangeRecord.h"
#include "platform/instruments/SimulatedInstrument.h"
#include "platform/os/Clock.h"
#include "platform/testing/Sandbox.h"
#include "terminal/link/CommandSetFiles.h"
#include "terminal/link/CommandView.h"
#include "terminal/link/tests/PipelineHarness.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

using namespace TWTerminal;
using pipeline_test::CRoutingController;
using pipeline_test::PumpUntil;
using tw::mfc::TestDriver;
using V = CCommandView;

constexpr int kPort = 9;  // COM10

// Sends the view's commands over the link as an interactive command, whose
// reply the errors-and-warnings parser checks.
class CSendingController : public CRoutingController {
 public:
  // Not owned. The test points it at its own link object before the view can execute anything,
  // because SendCommand uses the pointer without checking it.
  CSuperComReadWrite* link = nullptr;
  void SendCommand(CString text) override {
    // The task is begun before the string goes out, so a reply that comes back at once finds the
    // task already begun.
    queueThread->BeginTaskSendCommand();
    link->SendString(text, 0);
  }
};

class EndToEndView : public CCommandView {
 public:
  void OnCommandSent(CString) override {}
  void SetFocusToTerminal() override {}
};

TEST(CommandViewEndToEnd, ACommandOfTheInstalledSetReachesTheInstrumentAndItsErrorShowsInTheView) {
  const std::string logPath = (tw::testing::SandboxDir() / "view-e2e.log").string();
  TWUtility::CDiagnostics::Initialize(logPath.c_str(), 3, 1);
  TestDriver driver;
  driver.onUnexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "Portalk", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 900, nullptr, nullptr));
  EndToEndView view;
  ASSERT_TRUE(view.CreateEx(0, nullptr, "Send Commands", WS_CHILD | WS_VISIBLE, CRect(0, 0, 420, 800), &frame, 100));
  // Sent once the window exists and before the tree is used. SendMessage returns only when the
  // handler has finished, so the next lines can rely on it.
  view.SendMessage(WM_COMMAND_VIEW_FINAL_CONSTRUCT, 0, 0);
  CSendingController controller;
  CSuperComReadWrite link;
  controller.link = &link;
  controller.Construct(&view);
  // The link and the view get the same controller, one for what arrives and one for what is to be
  // sent. All of it is wired before StartThread, so the thread starts with everything in place.
  link.SetAlgorithm(&controller);
  view.SetAlgorithm(&controller);

  tw::instruments::SSimulatedInstrumentOptions options;
  options.line.port = kPort;
  options.line.paced = false;
  options.line.recordPath = (tw::testing::SandboxDir() / "exchange.txt").string();
  options.settings.startAwake = true;
  options.settings.output.executedTag = true;
  tw::instruments::CSimulatedInstrument instrument(options);
  std::string error;
  ASSERT_TRUE(instrument.Start(&error)) << error;
  ASSERT_TRUE(link.StartThread());
  ASSERT_EQ(link.RS232init(kPort, 9600), 1);

  const auto path = CommandSetFilePath(TW_BIN_DIR, options.identity.deviceType, options.identity.version);
  ASSERT_TRUE(path.has_value());
  // The 1 is no proof that a tree was built, since loading a missing file on connect returns 1
  // too. The root item checked below is the proof.
  ASSERT_EQ(view.LoadCommandFile_OnConnect(path->c_str(), options.identity.firmwareVersion.c_str(), 0), 1);
  CTreeCtrl& tree = view.Tree();
  ASSERT_NE(tree.GetRootItem(), nullptr);
  EXPECT_EQ(std::string(tree.GetItemText(tree.GetRootItem())), "TWL69plus Commands");
  HTREEITEM found = nullptr;
  // Looks exactly two levels down, at the commands within each group. Both loops stop at the first
  // match, and an item nested deeper would leave `found` null.
  for (HTREEITEM group = tree.GetChildItem(tree.GetRootItem()); group && !found; group = tree.GetNextSiblingItem(group))
    for (HTREEITEM item = tree.GetChildItem(group); item && !found; item = tree.GetNextSiblingItem(item))
      if (std::string(tree.GetItemText(item)) == "Get the address of a cast") found = item;
  ASSERT_NE(found, nullptr);
  ASSERT_TRUE(tree.SelectItem(found));
  ASSERT_TRUE(driver.SetText(view.m_hWnd, V::IDC_ARG1_VALUE, "99"));
  ASSERT_TRUE(driver.Click(view.m_hWnd, V::IDC_EXECUTE));
  EXPECT_TRUE(TestDriver::IsVisible(view.m_hWnd, V::IDC_ABORT));

  // Execute coming back is the sign that the command has ended, so the messages and codes are read
  // only after this wait.
  EXPECT_TRUE(PumpUntil([&] { return TestDriver::IsVisible(view.m_hWnd, V::IDC_EXECUTE); }));
  const std::string shown = TestDriver::Text(view.m_hWnd, V::IDC_MESSAGES);
  // A search limited to position 0 is a test for a prefix, so whatever follows the tag is left
  // open.
  EXPECT_EQ(shown.rfind("<Error>", 0), 0u) << shown;
  EXPECT_TRUE(TestDriver::IsEnabled(view.m_hWnd, V::IDC_TREE));
  EXPECT_EQ(controller.CommandCodes(), std::vector<int>{7});

  // The link's thread ends first so that it no longer works with the controller when that is shut
  // down. The instrument is stopped before its record is read.
  link.CleanupThread();
  instrument.Stop();
  controller.Shutdown();
  std::vector<tw::instruments::SExchange> exchanges;
  ASSERT_TRUE(tw::instruments::ReadExchangeRecord(options.line.recordPath, &exchanges, &error)) << error;
  std::vector<std::string> requests;
  for (const auto& exchange : exchanges)
    if (exchange.received) requests.push_back(exchange.bytes);
  // The whole list is compared, so a second request or a stray byte fails too. The argument
  // follows the command text directly: "GetProfileAddr:" and "99", then CR LF.
  EXPECT_EQ(requests, std::vector<std::string>{"GetProfileAddr:99\r\n"});
  TWUtility::CDiagnostics::Cleanup();
  tw::mfc::DestroyThreadWindows();
}

}  // namespace
