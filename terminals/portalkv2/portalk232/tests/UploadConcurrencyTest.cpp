// Two Portalk232 processes uploading at once from two simulated instruments:
// each writes its own whole file, and neither reads the other's instrument
// state (each run's state file has a name of its own in the shared
// temporary folder, and is gone after the run).
#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/Handles.h"
#include "platform/os/Process.h"
#include "terminal/link/TempFolder.h"
#include "terminals/portalkv2/portalk232/tests/UploadHarness.h"

extern char** environ;

namespace p232test {
namespace {

namespace fs = std::filesystem;

class UploadConcurrency : public Portalk232Test {};

TEST_F(UploadConcurrency, TwoPortalk232ProcessesUploadingAtOnceWriteTwoWholeFiles) {
  struct SRun {
    std::string serial;
    uint32_t samples;
    std::unique_ptr<tw::instruments::CSimulatedInstrument> instrument;
    std::string link, out, log, memory;
    tw::os::StartedProcess process;
  } runs[2];
  runs[0].serial = "01690001";
  runs[0].samples = 300;
  runs[1].serial = "01690002";
  runs[1].samples = 400;
  for (int i = 0; i < 2; ++i) {
    SRun& run = runs[i];
    auto options = Options();
    options.line.port = 10 + i;  // COM11 and COM12 here; COM1 in each process
    options.line.link = (tw::testing::SandboxDir() / ("com" + std::to_string(i))).string();
    options.identity.serialNumber = run.serial;
    options.samples = run.samples;
    run.instrument = std::make_unique<tw::instruments::CSimulatedInstrument>(options);
    std::string error;
    ASSERT_TRUE(run.instrument->Start(&error)) << error;
    const auto& image = run.instrument->Replies().Memory();
    for (uint32_t b = 0; b < image.Bytes(); ++b) run.memory.push_back(static_cast<char>(image.ByteAt(b)));
    run.link = options.line.link;
    run.out = (tw::testing::SandboxDir() / ("upload" + std::to_string(i) + ".xml")).string();
    run.log = (tw::testing::SandboxDir() / ("uploader" + std::to_string(i) + ".log")).string();
  }
  clock->Watch(nullptr);  // the instruments here answer at once; the processes keep their own time
  for (int i = 0; i < 2; ++i) {
    SRun& run = runs[i];
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
    environment.push_back("TW_COM1=" + run.link);
    environment.push_back("QT_QPA_PLATFORM=offscreen");
    tw::os::ProcessOptions processOptions;
    processOptions.environment = environment;
    ASSERT_TRUE(tw::os::StartProcess({tw::testing::TestHelperPath("Portalk232Uploader").string(), "--out", run.out,
                                      "--settings", "Uploader" + std::to_string(i), "--programs",
                                      std::string(TW_BIN_DIR) + "/", "--block", "1000", "--log", run.log},
                                     processOptions, &run.process));
  }
  for (SRun& run : runs) {
    tw::os::UniqueHandle process(run.process.process);
    ASSERT_EQ(WaitForSingleObject(process.Get(), 240000), WAIT_OBJECT_0);
    DWORD code = 99;
    GetExitCodeProcess(process.Get(), &code);
    EXPECT_EQ(code, 0u) << tw::testing::ReadFile(run.log);
  }
  for (SRun& run : runs) {
    SCOPED_TRACE(run.serial);
    ASSERT_TRUE(fs::exists(run.out)) << tw::testing::ReadFile(run.log);
    EXPECT_EQ(MemoryOf(run.out), run.memory);
    const std::string text = tw::testing::ReadFile(run.out);
    // Its own instrument's state, and only that.
    EXPECT_NE(text.find("SerialNumber='" + run.serial + "'"), std::string::npos);
    const SRun& other = &run == &runs[0] ? runs[1] : runs[0];
    EXPECT_EQ(text.find(other.serial), std::string::npos);
    run.instrument->Stop();
  }
  // The two runs overlapped: each wrote its state before the other's last block.
  const auto timeOf = [](const std::string& log, const std::string& line, bool last) {
    const std::size_t at = last ? log.rfind(line) : log.find(line);
    const std::size_t start = at == std::string::npos ? std::string::npos : log.rfind('\n', at);
    return at == std::string::npos ? std::string("?") : log.substr(start == std::string::npos ? 0 : start + 1, 19);
  };
  for (int i = 0; i < 2; ++i) {
    const std::string mine = tw::testing::ReadFile(runs[i].log), other = tw::testing::ReadFile(runs[1 - i].log);
    EXPECT_LE(timeOf(mine, "Uploading to", false), timeOf(other, "Checksum:", true));
  }
  for (const auto& entry : fs::directory_iterator(TWTerminal::GetTempFolder()))
    EXPECT_NE(entry.path().filename().string().rfind("HDR", 0), 0u) << entry.path() << " left behind";
}

}  // namespace
}  // namespace p232test
