// Upload replies through PortalkUSB's command link, unpaced: the far end of
// a fake device (a Unix socket) answers each "uploadData" with a block of
// 1 MB of data, in hexadecimal text or in binary; the worker's SendCommandEx
// has the reader feed every byte to the reply parser, whose capture node
// takes the Data element. Reports the reply's characters a second (and the
// data bytes among them: half the characters of a hexadecimal reply) and how far the
// process's peak memory rose over the run (a 1 MB run comes first, so the
// 64 MB run's growth is what a larger upload costs beyond it).
#include <benchmark/benchmark.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/os/Sync.h"
#include "platform/usb/FakeRoot.h"
#include "platform/usb/UsbDevices.h"
#include "terminals/usbdevices/CommandThread.h"
#include "terminals/usbdevices/LinkConnection.h"

namespace {

constexpr uint32_t kBlockBytes = 1u << 20;

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The reply to one block request, as an instrument sends it.
std::string BlockReply(bool binary) {
  std::string data;
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (uint32_t i = 0; i < kBlockBytes; ++i) {
    const auto byte = static_cast<uint8_t>(i * 7 + i / 256);
    if (binary) {
      data.push_back(static_cast<char>(byte));
    } else {
      if (i % 16 == 0) data += "\r\n";
      data.push_back(kDigits[byte >> 4]);
      data.push_back(kDigits[byte & 15]);
    }
  }
  if (!binary) data += "\r\n";
  return "<TWLDataUpload startAddr='0'><Type>" + std::string(binary ? "1" : "0") + "</Type><Bytes>" +
         std::to_string(kBlockBytes) + "</Bytes><Data>" + data + "</Data><DataCRC>00000000</DataCRC></TWLDataUpload>" +
         "\r\n<Executed/>";
}

class CUploadWorker : public usbDevices::CCommandThread {
 public:
  using CCommandThread::CCommandThread;
  int blocks = 0;
  std::atomic<int> captured{0};
  std::atomic<bool> failed{false};

 protected:
  DWORD ThreadFunction() override {
    for (int block = 0; block < blocks; ++block) {
      char command[64];
      std::snprintf(command, sizeof command, "uploadData:%u,%u\r\n", block * kBlockBytes, kBlockBytes);
      if (!SendCommandEx(command, TRUE) || !GetUploadNode()) {
        failed = true;
        break;
      }
      captured += GetUploadNode()->GetCharsFound();
    }
    return 0;
  }
};

void RunUpload(benchmark::State& state, bool binary) {
  const int blocks = static_cast<int>(state.range(0));
  const std::string reply = BlockReply(binary);
  long grown = 0;
  for (auto _ : state) {
    char folder[] = "/tmp/bench_usb_command_XXXXXX";
    const std::string root = mkdtemp(folder) ? folder : "";
    tw::usb::SetUsbRoot(root);
    tw::usb::SFakeUsbDevice device;
    device.vendorId = 0x1209;
    device.productId = 0x0001;
    device.serialNumber = "BENCH";
    tw::usb::SFakeUsbEntry entry;
    std::string error;
    if (!tw::usb::PlugFakeDevice(root, device, "", &entry, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    const long peakBefore = PeakKilobytes();
    auto* parser = new TWTerminal::CCommandParserXML;
    {
      usbDevices::CLinkConnection link;
      link.Open(entry.symbolicLink.c_str());
      auto* reader = new usbDevices::CUSBReadWriteParse(&link.m_hDevice, &link.m_hEventShutdown,
                                                        &link.m_hEventSignalParserDone, nullptr);
      auto* worker = new CUploadWorker(&link.m_hDevice, &link.m_hEventShutdown, &link.m_hEventSignalParserDone, parser,
                                       reader, nullptr, 0);
      worker->SetBinaryUpload(binary);
      worker->blocks = blocks;
      pollfd waiting{entry.listener, POLLIN, 0};
      poll(&waiting, 1, 5000);
      const int far = accept4(entry.listener, nullptr, nullptr, SOCK_CLOEXEC);
      // The far end: one reply for every request line.
      std::thread instrument([&] {
        for (int block = 0; block < blocks; ++block) {
          for (char c = 0; c != '\n';)
            if (read(far, &c, 1) != 1) return;
          for (std::size_t done = 0; done < reply.size();) {
            const ssize_t n = write(far, reply.data() + done, reply.size() - done);
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
          }
        }
      });
      link.Start(reader, worker, "bench: cannot start the worker");
      worker->WaitForThread();
      instrument.join();
      if (worker->failed || worker->captured != blocks * static_cast<int>(kBlockBytes))
        state.SkipWithError("an upload block did not come whole");
      link.Cleanup();
      close(far);
    }
    delete parser;
    grown = PeakKilobytes() - peakBefore;
    tw::usb::UnplugFakeDevice(root, entry);
    close(entry.listener);
    std::error_code code;
    std::filesystem::remove_all(root, code);
    tw::usb::SetUsbRoot("");
  }
  state.counters["peak_growth_kB"] = static_cast<double>(grown);
  state.counters["peak_kB"] = static_cast<double>(PeakKilobytes());
  // The reply's characters through the link a second, and of them the data's bytes.
  state.counters["data_bytes_per_second"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * blocks * kBlockBytes, benchmark::Counter::kIsRate);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * blocks * static_cast<int64_t>(reply.size()));
}

void BM_HexadecimalUpload(benchmark::State& state) { RunUpload(state, false); }
void BM_BinaryUpload(benchmark::State& state) { RunUpload(state, true); }

BENCHMARK(BM_HexadecimalUpload)->Arg(1)->Arg(64)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryUpload)->Arg(1)->Arg(64)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
