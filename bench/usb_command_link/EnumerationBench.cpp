// The enumeration a rescan makes (DoEnumerate and DoListDevices over the
// device sets) with a hundred fake TWL 83plus plugged in.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "platform/usb/FakeRoot.h"
#include "platform/usb/UsbDevices.h"
#include "terminals/usbdevices/DeviceDiscovery.h"

namespace {

// Times one DoEnumerate plus one DoListDevices per iteration against a list box in a real window,
// with the fake devices plugged in under a temporary root. The window answers discovery's other
// calls with fixed values: no task running, no link selected, and no panels or progress to update.
// Plugging and unplugging stay outside the timed loop.
class CBenchWindow : public CWnd, public usbDevices::IDeviceListWindow {
 public:
  CBenchWindow() {
    CreateEx(0, nullptr, "PortalkUSB", WS_OVERLAPPED, 0, 0, 600, 400, nullptr, nullptr);
    // The list box is a child of this window, so CreateEx has to run first.
    list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 300), this, 1007);
  }
  ~CBenchWindow() override { DestroyWindow(); }
  CWnd* GetMainWindow() override { return this; }
  CListBox& GetDeviceListBox() override { return list; }
  bool IsTaskRunning() override { return false; }
  void SetStatusText(const CString&) override {}
  void SetProgress(int) override {}
  CString GetSelectedLink() override { return ""; }
  void SetSelectedLink(const CString&) override {}
  void RemovePanels() override {}
  void RemoveMiddlePanel() override {}
  void ShowRightPanelForNoDevice() override {}
  void EnableControlsAfterTask() override {}
  void ReadSelectedState() override {}
  CListBox list;
};

void BM_EnumerateAHundredDevices(benchmark::State& state) {
  // mkdtemp overwrites the X characters in place, so this must be a writable array.
  char folder[] = "/tmp/bench_usb_enumerate_XXXXXX";
  const std::string root = mkdtemp(folder) ? folder : "";
  tw::usb::SetUsbRoot(root);
  std::vector<tw::usb::SFakeUsbEntry> entries(100);
  for (int i = 0; i < 100; ++i) {
    tw::usb::SFakeUsbDevice device;
    device.vendorId = 0x1209;
    device.productId = 0x0001;
    // Serials run from 08301000 to 08301099, so no two devices share one.
    device.serialNumber = "0830" + std::to_string(1000 + i);
    device.product = "TWL 83plus";
    std::string error;
    if (!tw::usb::PlugFakeDevice(root, device, "", &entries[static_cast<std::size_t>(i)], &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  {
    CBenchWindow window;
    // The filter spells vendorId 0x1209 and productId 0x0001 as four hexadecimal digits each;
    // change them together.
    usbDevices::CDeviceDiscovery discovery(window, "VID_1209&PID_0001");
    for (auto _ : state) {
      discovery.DoEnumerate();
      discovery.DoListDevices();
    }
    state.counters["listed"] = static_cast<double>(discovery.GetDictionary().size());
  }
  // Discovery and window are already destroyed here, before their devices go away.
  for (const tw::usb::SFakeUsbEntry& entry : entries) {
    tw::usb::UnplugFakeDevice(root, entry);
    close(entry.listener);
  }
  std::error_code code;
  std::filesystem::remove_all(root, code);
  tw::usb::SetUsbRoot("");
}

BENCHMARK(BM_EnumerateAHundredDevices)->Unit(benchmark::kMillisecond);

}  // namespace
