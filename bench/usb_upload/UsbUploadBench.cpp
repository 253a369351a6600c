// PortalkUSB's upload job, unpaced: a simulated TWL 83plus whose memory is
// 1 MB or 64 MB, plugged into a fake USB root with a Unix-socket node, is
// uploaded by the upload manager as the Upload button has it (its state,
// then 512000-byte blocks into the data file), binary or hexadecimal.
// Reports the data bytes a second and how far the process's peak memory rose
// over the run (the 1 MB run comes first, so the 64 MB run's growth is what
// a larger upload costs beyond it).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/instruments/MemoryImage.h"
#include "platform/instruments/UsbInstrument.h"
#include "platform/os/Messages.h"
#include "platform/usb/UsbDevices.h"
#include "terminals/usbdevices/DeviceList.h"
#include "terminals/usbdevices/InstrumentState.h"
#include "terminals/usbdevices/UploadManager.h"
#include "terminals/usbdevices/UploadSettings.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace {

namespace fs = std::filesystem;

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The folder of the run: the fake root and the data files.
const fs::path& Folder() {
  static const fs::path folder = [] {
    fs::path path = fs::temp_directory_path() / ("bench_usb_upload-" + std::to_string(getpid()));
    fs::create_directories(path / "usb");
    return path;
  }();
  return folder;
}

void Upload(benchmark::State& state, bool binary) {
  const uint32_t bytes = static_cast<uint32_t>(state.range(0)) << 20;
  tw::usb::SetUsbRoot((Folder() / "usb").string());
  tw::instruments::SSimulatedInstrumentOptions options;
  options.identity.deviceType = "TWL83plus";
  options.identity.serialNumber = "083" + std::to_string(state.range(0)) + (binary ? "1" : "0");
  tw::instruments::SUsbInstrumentOptions usb;
  usb.root = (Folder() / "usb").string();
  usb.socketNode = true;
  tw::instruments::CUsbInstrument instrument(options, usb,
                                             std::make_unique<tw::instruments::CSeededMemoryImage>(bytes, 1, 1, 11));
  std::string error;
  if (!instrument.Start(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  usbDevices::CListBoxItemData item;
  item.m_strSymbolicLink = instrument.SymbolicLink();
  usbDevices::CDeviceListEntry entry(item);
  entry.m_pRecord = std::make_unique<usbDevices::SInstrumentState>();
  entry.m_pRecord->DeviceType = "TWL83plus";
  entry.m_pRecord->SerialNumber = options.identity.serialNumber;
  entry.m_strDeviceType = "TWL83plus";
  entry.m_strSerialNumber = options.identity.serialNumber;
  CWnd main;
  if (!main.CreateEx(0, nullptr, "PortalkUSB", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr)) {
    state.SkipWithError("no main window");
    return;
  }
  auto* manager = new usbDevices::CUploadManager;  // it goes with its window
  manager->CreateManagerWindow(&main);
  const long before = PeakKilobytes();
  const fs::path file = Folder() / (options.identity.serialNumber + ".XML");
  for (auto _ : state) {
    auto settings = std::make_unique<usbDevices::CUploadSettings>(static_cast<int>(bytes), static_cast<int>(bytes));
    settings->m_strOutputPath = file.string();
    settings->m_bBinaryFormat = binary;
    if (!manager->RequestSingleUpload(&entry, std::move(settings))) {
      state.SkipWithError("the upload was not taken");
      break;
    }
    while (manager->IsRunning()) {
      tw::os::PumpUntilIdle();
      usleep(200);
    }
    const auto& run = manager->LastRun();
    if (run.outcomes.size() != 1 || run.outcomes[0].state != usbDevices::SUploadOutcome::kSucceeded ||
        run.outcomes[0].bytesWritten != bytes) {
      state.SkipWithError(("the upload did not end whole: " + run.statusText).c_str());
      break;
    }
  }
  state.counters["peak_growth_kB"] = static_cast<double>(PeakKilobytes() - before);
  state.counters["peak_kB"] = static_cast<double>(PeakKilobytes());
  state.counters["data_bytes_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * bytes, benchmark::Counter::kIsRate);
  main.DestroyWindow();
  instrument.Stop();
  std::error_code ignored;
  fs::remove(file, ignored);
  fs::remove(fs::path(file).replace_extension(".asc"), ignored);
  tw::usb::SetUsbRoot("");
}

void BM_BinaryUpload(benchmark::State& state) { Upload(state, true); }
void BM_HexadecimalUpload(benchmark::State& state) { Upload(state, false); }

BENCHMARK(BM_BinaryUpload)->Arg(1)->Arg(64)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HexadecimalUpload)->Arg(1)->Arg(64)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The run's folder goes with it.
struct SFolderCleanup {
  ~SFolderCleanup() {
    std::error_code ignored;
    fs::remove_all(Folder(), ignored);
  }
} g_cleanup;

}  // namespace

BENCHMARK_MAIN();
