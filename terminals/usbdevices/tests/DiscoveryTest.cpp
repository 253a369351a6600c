// Device discovery on fake roots with simulated loggers in the test's
// process: the list filled from an identification pass, the rescans that
// notices ask for, the dictionary that outlives them, and the selection.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/instruments/UsbInstrument.h"
#include "platform/os/Clock.h"
#include "terminal/link/Application.h"
#include "terminals/usbdevices/DeviceDiscovery.h"
#include "terminals/usbdevices/tests/UsbHarness.h"

namespace {

using namespace usbtest;
using namespace usbDevices;

// The main window as discovery sees it, recording what it was asked to do.
class CTestMainWindow : public CWnd, public IDeviceListWindow {
 public:
  CTestMainWindow() {
    EXPECT_TRUE(CreateEx(0, nullptr, "PortalkUSB - TWL83plus", WS_OVERLAPPED, 0, 0, 600, 400, nullptr, nullptr));
    EXPECT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(0, 0, 200, 300), this, 1007));
  }
  ~CTestMainWindow() override {
    discovery.reset();
    DestroyWindow();
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (!discovery) return CWnd::WindowProc(message, wParam, lParam);
    switch (message) {
      case WM_DEVICECHANGE: ++notices; return discovery->OnDeviceChange(wParam, lParam);
      case WM_TIMER:
        if (wParam != kRescanTimer) break;
        return 0;  // the tests run the ticks themselves
      case WM_PROGRESS_TEXT:
        if (lParam) status = reinterpret_cast<const char*>(lParam);
        progress = static_cast<int>(wParam);
        return 0;
      case WM_HARDWARE_DATA_DONE: discovery->OnHardwareDataDone(); return 0;
      case WM_IDENTIFY_DONE:
        discovery->OnIdentifyDone();
        ++passes;
        if (onIdentifyDone) onIdentifyDone();
        return 0;
      default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

  CWnd* GetMainWindow() override { return this; }
  CListBox& GetDeviceListBox() override { return list; }
  bool IsTaskRunning() override { return false; }
  void SetStatusText(const CString& text) override { status = text.GetString(); }
  void SetProgress(int percent) override { progress = percent; }
  CString GetSelectedLink() override { return selectedLink.c_str(); }
  void SetSelectedLink(const CString& link) override { selectedLink = link.GetString(); }
  void RemovePanels() override { ++panelsRemoved; }
  void RemoveMiddlePanel() override {}
  void ShowRightPanelForNoDevice() override { ++noDevicePanels; }
  void EnableControlsAfterTask() override {}
  void ReadSelectedState() override { ++stateReads; }

  std::vector<std::string> ListTexts() {
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetCount(); ++i) {
      CString text;
      list.GetText(i, text);
      texts.push_back(text.GetString());
    }
    return texts;
  }
  // A tick with a rescan asked for, pumped until its pass has filled the
  // list. A tick while the last pass's thread is still ending cannot start
  // the pass and leaves the rescan asked for: the timer's next tick tries
  // again, and so does this.
  bool RunPass() {
    const int before = passes;
    discovery->OnTimer();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (passes == before && std::chrono::steady_clock::now() < giveUp) {
      tw::os::PumpUntilIdle();
      if (passes == before && discovery->IsRescanRequested() && !discovery->IsIdentificationBusy()) discovery->OnTimer();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return passes > before;
  }

  CListBox list;
  std::unique_ptr<CDeviceDiscovery> discovery;
  std::function<void()> onIdentifyDone;
  std::string status;
  int progress = -1;
  std::string selectedLink;
  int passes = 0;
  int notices = 0;
  int panelsRemoved = 0;
  int noDevicePanels = 0;
  int stateReads = 0;
};

class DiscoveryTest : public CUsbFixture {
 protected:
  void SetUp() override {
    CUsbFixture::SetUp();
    TWTerminal::SetApplication(9);
    window = std::make_unique<CTestMainWindow>();
    window->discovery = std::make_unique<CDeviceDiscovery>(*window, GetDeviceIdString("TWL83plus"));
    window->discovery->Start();
  }
  void TearDown() override {
    window.reset();
    instruments.clear();
    CUsbFixture::TearDown();
  }
  // Waits for its arrival notice unless told not to (under a manual clock
  // the root is looked at only as the test moves the clock).
  tw::instruments::CUsbInstrument& Plug(const std::string& type, const std::string& serial,
                                        const std::vector<std::string>& faults = {}, bool waitForNotice = true) {
    instruments.push_back(MakeUsbInstrument(type, serial));
    for (const std::string& text : faults) {
      tw::instruments::SFault fault;
      EXPECT_TRUE(tw::instruments::ParseFault(text, &fault));
      instruments.back()->AddFault(fault);
    }
    const int before = window->notices;
    std::string error;
    EXPECT_TRUE(instruments.back()->Start(&error)) << error;
    if (waitForNotice) {
      EXPECT_TRUE(WaitForNotices(before + 1));
    }
    return *instruments.back();
  }
  static int GetHDs(tw::instruments::CUsbInstrument& instrument) {
    int n = 0;
    for (const std::string& command : instrument.Instrument()->Commands()) n += command == "GetHD";
    return n;
  }
  // Waits (pumping) until the notices of what was plugged or unplugged came.
  bool WaitForNotices(int count) {
    return PumpUntil([&] { return window->notices >= count; });
  }
  bool PumpUntil(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < giveUp) {
      tw::os::PumpUntilIdle();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }

  std::unique_ptr<CTestMainWindow> window;
  std::vector<std::unique_ptr<tw::instruments::CUsbInstrument>> instruments;
};

TEST_F(DiscoveryTest, MatchingDevicesAreListedByTheirShortSerialsAndNoneIsSelected) {
  Plug("TWL83plus", "0831234");  // 1-1
  Plug("TWL83plus", "4567");     // 1-2
  Plug("TWL83plus", "123");      // 1-3
  Plug("TWL97", "0970000001");   // 1-4, another id string
  ASSERT_TRUE(window->RunPass());
  // In the reverse order of the enumeration; three characters are too few.
  const std::vector<std::string> expected = {"USB\\VID_1209&PID_0001\\1-3", "TWL83plus - 4567", "TWL83plus - 31234"};
  EXPECT_EQ(window->ListTexts(), expected);
  EXPECT_EQ(window->status, "3 devices connected; no device selected.");
  EXPECT_EQ(window->stateReads, 0);
  EXPECT_EQ(window->noDevicePanels, 1);
  EXPECT_EQ(window->progress, 0);
  EXPECT_EQ(window->discovery->GetDictionary().size(), 3u);
  EXPECT_FALSE(window->discovery->IsIdentificationBusy());
  EXPECT_EQ(GetHDs(*instruments[3]), 0);
}

TEST_F(DiscoveryTest, OnlyNoticesOfMatchingDevicesAskForARescan) {
  ASSERT_TRUE(window->RunPass());
  EXPECT_EQ(window->status, "No devices connected.");
  EXPECT_FALSE(window->discovery->IsRescanRequested());
  Plug("TWL97", "0970000001");
  ASSERT_TRUE(WaitForNotices(1));
  EXPECT_FALSE(window->discovery->IsRescanRequested());
  instruments.back()->Unplug();
  ASSERT_TRUE(WaitForNotices(2));
  EXPECT_FALSE(window->discovery->IsRescanRequested());
  Plug("TWL83plus", "0831234");
  ASSERT_TRUE(WaitForNotices(3));
  EXPECT_TRUE(window->discovery->IsRescanRequested());
}

TEST_F(DiscoveryTest, ASingleDeviceIsSelectedAndReadAndAnIdentifiedOneIsNotAskedAgain) {
  auto& twl83 = Plug("TWL83plus", "0831234");
  ASSERT_TRUE(window->RunPass());
  EXPECT_EQ(window->list.GetCurSel(), 0);
  EXPECT_EQ(window->stateReads, 1);
  EXPECT_EQ(window->ListTexts(), std::vector<std::string>{"TWL83plus - 31234"});
  window->selectedLink = twl83.SymbolicLink();

  // Unplugged: the selected device's panels go at once, and a rescan comes.
  twl83.Unplug();
  ASSERT_TRUE(PumpUntil([&] { return window->discovery->IsRescanRequested(); }));
  EXPECT_EQ(window->panelsRemoved, 1);
  ASSERT_TRUE(window->RunPass());
  EXPECT_TRUE(window->ListTexts().empty());
  twl83.Replug();
  ASSERT_TRUE(PumpUntil([&] { return window->discovery->IsRescanRequested(); }));
  ASSERT_TRUE(window->RunPass());
  EXPECT_EQ(window->ListTexts(), std::vector<std::string>{"TWL83plus - 31234"});
  EXPECT_EQ(GetHDs(twl83), 1);
}

TEST_F(DiscoveryTest, TheSelectedDeviceKeepsItsSelectionOverARescan) {
  Plug("TWL83plus", "0830000001");
  Plug("TWL83plus", "0830000002");
  ASSERT_TRUE(window->RunPass());
  EXPECT_EQ(window->status, "2 devices connected; no device selected.");
  ASSERT_EQ(window->ListTexts()[1], "TWL83plus - 00001");
  window->list.SetCurSel(1);
  window->selectedLink = window->discovery->GetSelectedEntry()->m_strSymbolicLink;
  Plug("TWL83plus", "0830000003");
  ASSERT_TRUE(PumpUntil([&] { return window->discovery->IsRescanRequested(); }));
  ASSERT_TRUE(window->RunPass());
  ASSERT_EQ(window->list.GetCount(), 3);
  CString selected;
  window->list.GetText(window->list.GetCurSel(), selected);
  EXPECT_EQ(std::string(selected.GetString()), "TWL83plus - 00001");
  EXPECT_EQ(window->selectedLink, window->discovery->GetSelectedEntry()->m_strSymbolicLink);
  EXPECT_EQ(window->stateReads, 0);
  EXPECT_EQ(window->panelsRemoved, 0);
}

TEST_F(DiscoveryTest, TwentyDevicesPluggedAtOnceAreIdentifiedInOnePass) {
  for (int i = 0; i < 20; ++i) Plug("TWL83plus", "08300" + std::to_string(10 + i), {}, false);
  ASSERT_TRUE(WaitForNotices(1));
  ASSERT_TRUE(window->RunPass());
  EXPECT_EQ(window->passes, 1);
  std::vector<std::string> texts = window->ListTexts();
  std::sort(texts.begin(), texts.end());
  ASSERT_EQ(texts.size(), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(texts[static_cast<std::size_t>(i)], "TWL83plus - 300" + std::to_string(10 + i));
  for (auto& instrument : instruments) EXPECT_EQ(GetHDs(*instrument), 1);
  EXPECT_EQ(window->status, "20 devices connected; no device selected.");
}

// A device that never answers holds the pass up for at most four seconds,
// and stays listed by its instance ID for the next pass to ask again.
TEST_F(DiscoveryTest, ADeviceThatNeverAnswersCostsAtMostFourSeconds) {
  tw::os::ManualClock clock;
  Plug("TWL83plus", "0830000099", {"silence@0"}, false);
  window->discovery->OnTimer();
  ASSERT_TRUE(PumpUntil([&] { return !window->status.empty(); }));  // the pass is asking
  EXPECT_EQ(window->status, "Identifying connected devices, 100% completed.");
  for (int second = 1; second <= 4; ++second) {
    ASSERT_TRUE(clock.WaitForTimedWaiters(2));  // the pass and the device's worker
    EXPECT_EQ(window->passes, 0) << second;
    clock.Advance(1000);
  }
  ASSERT_TRUE(PumpUntil([&] { return window->passes == 1; }));
  EXPECT_EQ(window->ListTexts(), std::vector<std::string>{"USB\\VID_1209&PID_0001\\1-1"});
  EXPECT_NE(Log().find("WAIT_TIMEOUT - CGetStringsForListBox::ThreadFunction()"), std::string::npos);
}

TEST_F(DiscoveryTest, AFailedStartOfThePassIsLoggedAndTheNextTickTriesAgain) {
  auto& twl83 = Plug("TWL83plus", "0831234");
  bool tried = false;
  window->onIdentifyDone = [&] {
    if (tried) return;
    tried = true;
    // A matching device came, and the tick comes while the pass's thread is
    // still in its last message: it cannot be started again yet.
    std::vector<char> record(sizeof(DEV_BROADCAST_DEVICEINTERFACE_A) + twl83.SymbolicLink().size());
    auto* notice = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_A*>(record.data());
    notice->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    std::memcpy(notice->dbcc_name, twl83.SymbolicLink().c_str(), twl83.SymbolicLink().size() + 1);
    window->discovery->OnDeviceChange(DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(notice));
    window->discovery->OnTimer();
  };
  ASSERT_TRUE(window->RunPass());
  ASSERT_TRUE(tried);
  EXPECT_NE(Log().find("CUsbDevicesDlg::OnTimer() = faied to start thread to identify devices."), std::string::npos);
  EXPECT_FALSE(window->discovery->IsIdentificationBusy());
  EXPECT_TRUE(window->discovery->IsRescanRequested());
  // The next tick runs the pass.
  ASSERT_TRUE(window->RunPass());
  EXPECT_EQ(window->ListTexts(), std::vector<std::string>{"TWL83plus - 31234"});
}

}  // namespace
