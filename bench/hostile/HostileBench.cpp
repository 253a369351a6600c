// Castview as it runs at sea, a child process started for an unattended
// real-time cast of a simulated TWL 264plus (CastviewAcq its own child) with
// its converted-data and raw-data publishers and the remote bottle-fire
// server listening, while peers on this computer make thousands of hostile
// connections to those ports: connect and drop, hold the connection and
// never read, flood it with bytes that are no command. Castview's resident
// memory is sampled every second; the same cast without connections is the
// reference.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/config/CTDImportExport.h"
#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
}

// A port nobody listens on now.
int FreePort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  close(s);
  return ntohs(address.sin_port);
}

// Resident memory of a process, in MB; 0 when it has gone.
double ResidentMb(pid_t pid) {
  std::istringstream status(ReadText("/proc/" + std::to_string(pid) + "/status"));
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0.0;
}

int Connect(int port) {
  const int s = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  return s;
}

// The hostile peers: `total` connections spread over `seconds`, round the
// ports, each of one kind in turn. Up to 200 held at once.
void HostilePeers(const std::vector<int>& ports, int total, double seconds, std::atomic<bool>& stop,
                  std::atomic<int>& made) {
  std::mt19937 random(71);
  std::string garbage(64 * 1024, '\0');
  for (char& c : garbage) c = static_cast<char>(random() & 0xFF);
  std::deque<int> held;
  const auto begin = std::chrono::steady_clock::now();
  for (int i = 0; i < total && !stop; ++i) {
    const auto due = begin + std::chrono::duration<double>(seconds * i / total);
    std::this_thread::sleep_until(due);
    const int s = Connect(ports[static_cast<std::size_t>(i) % ports.size()]);
    if (s < 0) continue;
    ++made;
    switch (i % 4) {
      case 0:  // connect and drop
        close(s);
        break;
      case 1:  // bytes that are no command, then drop
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        send(s, garbage.data(), garbage.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        close(s);
        break;
      case 2:  // a command that never ends
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        send(s, "<FireBottle>", 12, MSG_NOSIGNAL | MSG_DONTWAIT);
        send(s, garbage.data(), 4096, MSG_NOSIGNAL | MSG_DONTWAIT);
        held.push_back(s);
        break;
      default:  // held open, never read
        held.push_back(s);
        break;
    }
    while (held.size() > 200) {
      close(held.front());
      held.pop_front();
    }
  }
  for (int s : held) close(s);
}

void BM_UnattendedCastResidentMemory(benchmark::State& state) {
  const int hostile = static_cast<int>(state.range(0));
  const int minutes = static_cast<int>(state.range(1));
  const fs::path bin = TW_BIN_DIR;
  // The system's temporary folder as the program found it: each run points
  // the known folders into a folder of its own below it.
  static const fs::path base = fs::temp_directory_path();
  const fs::path folder = base / ("bench_hostile." + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  // Castview's settings and temporary files go to the run's own folders.
  for (const char* name : {"TMP", "TMPDIR", "LOCALAPPDATA", "APPDATA", "USERPROFILE", "HOME", "XDG_DATA_HOME",
                           "XDG_CONFIG_HOME"}) {
    fs::create_directories(folder / name);
    setenv(name, (folder / name).c_str(), 1);
  }
  std::unique_ptr<CCTD> ctd(CreateCTDObject(CTD_264PLUS));
  tw::instruments::FillTypicalCalibration(*ctd);
  const std::string configuration = (folder / "ship.xmlcon").string();
  WriteConFile(ctd.get(), configuration.c_str());
  std::string setup = ReadText(fs::path(TW_SOURCE_DIR) / "castview/hub/tests/golden/default.psa");
  const std::vector<int> ports = {FreePort(), FreePort(), FreePort(), FreePort()};
  Replace(setup, "<DataFilePath value=\"&lt;none selected&gt;\" />",
          "<DataFilePath value=\"" + (folder / "cast.hex").string() + "\" />\r\n    <ConfigurationFilePath value=\"" +
              configuration + "\" />");
  Replace(setup, "<RemoteBottleFireCommandPort value=\"49167\" />",
          "<RemoteBottleFireCommandPort value=\"" + std::to_string(ports[0]) + "\" />");
  Replace(setup, "<RemoteBottleFireStatusPort value=\"49168\" />",
          "<RemoteBottleFireStatusPort value=\"" + std::to_string(ports[1]) + "\" />");
  Replace(setup, "<RemoteRawDataPort value=\"49160\" />",
          "<RemoteRawDataPort value=\"" + std::to_string(ports[2]) + "\" />");
  Replace(setup, "<RemoteProcessedDataPort value=\"49161\" />",
          "<RemoteProcessedDataPort value=\"" + std::to_string(ports[3]) + "\" />");
  Replace(setup, "<OutputRawDataToSocket value=\"0\" />", "<OutputRawDataToSocket value=\"1\" />");
  Replace(setup, "<OutputConvertedDataToSocket value=\"0\" />", "<OutputConvertedDataToSocket value=\"1\" />");
  Replace(setup, "Type=\"0\" Port=\"1\" NumberOfWaterBottles=\"12\" FiringSequence=\"0\" EnableRemoteFiring=\"0\"",
          "Type=\"5\" Port=\"1\" NumberOfWaterBottles=\"12\" FiringSequence=\"0\" EnableRemoteFiring=\"1\"");
  const fs::path setupPath = folder / "setup.psa";
  std::ofstream(setupPath, std::ios::binary) << setup;
  std::ofstream(folder / "acq.ini") << "Rate=realtime\n";
  setenv("CASTVIEWACQ_SETTINGS", (folder / "acq.ini").c_str(), 1);

  for (auto _ : state) {
    const std::string program = (bin / "Castview").string();
    const std::string autostart = "/autostart=" + setupPath.string();
    const std::string autostop = "/autostop=" + std::to_string(minutes);
    const pid_t pid = fork();
    if (pid == 0) {
      const int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
      execl(program.c_str(), program.c_str(), autostart.c_str(), autostop.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    std::atomic<bool> stop{false};
    std::atomic<int> made{0};
    std::thread peers;
    // The peers begin once the cast runs (its archive grows).
    const auto started = std::chrono::steady_clock::now();
    while (!fs::exists(folder / "cast.hex") && std::chrono::steady_clock::now() - started < std::chrono::seconds(30))
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (hostile > 0)
      peers = std::thread([&] { HostilePeers(ports, hostile, minutes * 60.0 - 20.0, stop, made); });
    std::vector<double> samples;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      const double rss = ResidentMb(pid);
      if (rss > 0) samples.push_back(rss);
      std::this_thread::sleep_for(std::chrono::seconds(1));
      if (std::chrono::steady_clock::now() - started > std::chrono::minutes(minutes + 2)) {
        kill(pid, SIGKILL);
      }
    }
    stop = true;
    if (peers.joinable()) peers.join();
    const std::size_t warm = std::min<std::size_t>(samples.size(), 20);
    state.counters["connections"] = made.load();
    state.counters["exit_status"] = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    state.counters["rss_after_20s_mb"] = samples.empty() ? 0 : samples[warm > 0 ? warm - 1 : 0];
    state.counters["rss_last_mb"] = samples.empty() ? 0 : samples.back();
    state.counters["rss_max_mb"] = samples.empty() ? 0 : *std::max_element(samples.begin(), samples.end());
    state.counters["samples"] = static_cast<double>(samples.size());
  }
  fs::remove_all(folder);
}

BENCHMARK(BM_UnattendedCastResidentMemory)
    ->ArgNames({"hostile", "minutes"})
    ->Args({0, 4})
    ->Args({4000, 4})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
