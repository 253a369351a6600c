// Execute: every state read again, then the program chosen in Options (or
// the temporary-file viewer) started with a private list of the connected
// devices, which goes once that program has ended.
#include <filesystem>

#include "terminal/link/TempFolder.h"
#include "terminals/usbdevices/SmallControls.h"
#include "terminals/usbdevices/tests/ProgramHarness.h"

namespace usbtest {
namespace {

using namespace usbDevices;
namespace fs = std::filesystem;

// A program that writes its arguments and then the file its last argument
// names (after "-Path=" when it has it) to `record`, and ends.
fs::path WriteListReader(const fs::path& path, const fs::path& record) {
  fs::create_directories(path.parent_path());
  tw::testing::WriteFile(path, "#!/bin/sh\n"
                               "for last; do :; done\n"
                               "file=${last#-Path=}\n"
                               "{ for a in \"$@\"; do printf '%s\\n' \"$a\"; done; ls -l \"$file\" | cut -c1-10; cat \"$file\"; } > '" +
                                   record.string() + ".tmp' && /bin/mv '" + record.string() + ".tmp' '" +
                                   record.string() + "'\n");
  fs::permissions(path, fs::perms::owner_all);
  return path;
}

class Execute : public ProgramTest {
 protected:
  // The device list the program was given, once it has ended and the list has gone.
  std::string RunExecute(const fs::path& record, std::string* arguments) {
    EXPECT_TRUE(driver.Click(Main(), IDC_EXECUTE));
    EXPECT_TRUE(PumpUntil([&] { return fs::exists(record); }));
    const std::string text = tw::testing::ReadFile(record);
    const std::size_t list = text.find("<?xml");
    *arguments = text.substr(0, list);
    return list == std::string::npos ? std::string() : text.substr(list);
  }
  static std::string LastLine(const std::string& lines, int back) {
    std::vector<std::string> all;
    std::size_t from = 0;
    for (std::size_t at = lines.find('\n'); at != std::string::npos; at = lines.find('\n', from = at + 1))
      all.push_back(lines.substr(from, at - from));
    return static_cast<int>(all.size()) > back ? all[all.size() - 1 - back] : std::string();
  }
};

TEST_F(Execute, TheChosenProgramGetsAPrivateListOfTheDevicesThatGoesAfterIt) {
  Plug("TWL83plus", "0831111");
  Plug("TWL83plus", "0832222");
  Start({"/InternalTWL"});
  ASSERT_TRUE(Rescan());
  const fs::path record = tw::testing::SandboxDir() / "task.txt";
  const fs::path program = WriteListReader(tw::testing::SandboxDir() / "my tools" / "task", record);
  driver.OnDialog("Options", [&](HWND box) {
    driver.SetText(box, IDC_EXECUTE_PATH, program.string());
    driver.Click(box, IDOK);
  });
  ASSERT_TRUE(driver.Click(Main(), IDC_OPTIONS));
  std::string arguments;
  const std::string list = RunExecute(record, &arguments);
  // One argument each: the program's path with its blank, then the list's.
  const std::string listPath = LastLine(arguments, 1);
  EXPECT_EQ(LastLine(arguments, 0), "-rw-------");
  EXPECT_EQ(listPath.rfind(TWTerminal::GetTempFolder(), 0), 0u) << arguments;
  EXPECT_NE(list.find("<SerialNumber>0831111</SerialNumber>"), std::string::npos) << list;
  EXPECT_NE(list.find("<SerialNumber>0832222</SerialNumber>"), std::string::npos) << list;
  EXPECT_EQ(list.substr(list.size() - 13), "</DeviceList>");
  // The window is free again at once, and the list goes once the program has ended.
  EXPECT_FALSE(dialog->IsTaskRunning());
  EXPECT_EQ(dialog->GetTask(), TASK_NONE);
  EXPECT_TRUE(PumpUntil([&] { return !fs::exists(listPath); }));
}

TEST_F(Execute, WithoutAChosenProgramTheViewerGetsTheListAfterPath) {
  Plug("TWL83plus", "0831111");
  Start({"/InternalTWL"});
  ASSERT_TRUE(Rescan());
  const fs::path programs = tw::testing::SandboxDir() / "programs";
  const fs::path record = tw::testing::SandboxDir() / "viewer.txt";
  WriteListReader(programs / "TWLTempFileViewer", record);
  TWTerminal::SetLauncherProgramFolder(programs.string() + "/");
  std::string arguments;
  const std::string list = RunExecute(record, &arguments);
  EXPECT_EQ(LastLine(arguments, 1).rfind("-Path=" + std::string(TWTerminal::GetTempFolder()), 0), 0u) << arguments;
  EXPECT_NE(list.find("<SerialNumber>0831111</SerialNumber>"), std::string::npos) << list;
}

}  // namespace
}  // namespace usbtest
