// What Portalk232 tells the person at the window when a port or an upload
// fails: the fixed text, then the port or the file and why, in status pane
// 0 at the moment it happens (the log is no longer the only place).
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "terminals/portalkv2/portalk232/tests/UploadHarness.h"

namespace p232test {
namespace {

namespace fs = std::filesystem;

using FailureReasons = Upload;

// The port at start-up, and again at Connect: held by another program, or
// gone from the system.
TEST_F(FailureReasons, APortThatCannotBeOpenedIsToldWithThePortAndWhy) {
  struct SCase {
    const char* name;
    bool held;
    const char* reason;
  } cases[] = {
      {"in use", true, "COM1 is in use by another application."},
      {"absent", false, "COM1 is not present."},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    StartInstrument(Options());
    Write(TWTerminal::KEY_SERIAL_PORT, "0");
    Write(TWTerminal::KEY_BAUD_RATE, "9600");
    std::unique_ptr<CPortHolder> holder;
    if (c.held) {
      holder = std::make_unique<CPortHolder>();
      ASSERT_TRUE(holder->Holding());
    } else {
      tw::serial::SetPortDevice(kPort, (tw::testing::SandboxDir() / "no-such-tty").string());
    }
    StartProgram({"/ConnectAtStartup=0"});
    const std::string expected = std::string("Failed to open serial port - see error log. ") + c.reason;
    EXPECT_EQ(Status(), expected) << Log();
    ASSERT_TRUE(Connect());
    EXPECT_FALSE(Controller()->IsConnected());
    EXPECT_EQ(Status(), expected) << Log();
  }
}

// A folder that cannot take the upload: a file where the folder should be
// (for anyone), and a folder without write permission (for an ordinary user;
// root writes there anyway).
TEST_F(FailureReasons, AnUploadIntoAFolderThatCannotTakeTheFileIsToldWithTheFileAndWhy) {
  struct SCase {
    std::string path;
    const char* reason;
  };
  std::vector<SCase> cases{{PathInAFileNotAFolder(), "Not a directory"}};
  if (geteuid() != 0) {
    fs::create_directory(Path("read-only"));
    fs::permissions(Path("read-only"), fs::perms::owner_read | fs::perms::owner_exec);
    cases.push_back({Path("read-only") + "/up1.xml", "Permission denied"});
  }
  auto options = Options();
  options.samples = 20;
  StartConnected(options);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.path);
    ASSERT_TRUE(RunUpload(c.path));
    EXPECT_EQ(Status(), CannotCreateStatus(c.path, c.reason)) << Log();
    EXPECT_FALSE(fs::exists(c.path));
  }
}

}  // namespace
}  // namespace p232test
