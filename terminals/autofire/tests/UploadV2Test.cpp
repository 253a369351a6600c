// The XML upload of the TWL 69plus V2 through the controller against the
// simulated instrument behind the auto-fire module: the data file whole
// against its golden text, the blocks (hexadecimal and binary) equal to the
// instrument's memory, the .hex beside the file and its conversion into the
// water of the simulated cast the memory holds; a garbled block
// asked again, a CRC that is never right halving the block down to its
// minimum and failing with the partial file kept and not converted; the
// instrument-state file removed after use.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/calc/ConfigInfo.h"
#include "platform/instruments/SimulatedCast.h"
#include "platform/testing/GoldenFile.h"
#include "processing/modules/unitize/tests/UnitizeFixture.h"
#include "terminal/conversion/UploadBlockCheck.h"
#include "terminal/link/TempFolder.h"
#include "terminal/link/tests/KeepOutputs.h"
#include "terminals/autofire/UploadGUI.h"
#include "terminals/autofire/UploadV2.h"
#include "terminals/autofire/tests/ControllerHarness.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace autofire_test {
namespace {

namespace fs = std::filesystem;

class XmlUpload : public ControllerTest {
 protected:
  void Start(int format, int blockSize, int option = UPLOAD_ALL_DATA_SINGLE_FILE) {
    const fs::path sandbox = tw::testing::SandboxDir();
    setenv("USERPROFILE", sandbox.c_str(), 1);
    // The temporary folder of the sandbox, or the one a parent test shares between its children.
    const char* shared = std::getenv("TW_TEST_SHARED_TMP");
    tempRoot = shared && *shared ? fs::path(shared) : sandbox / "tmp";
    fs::create_directories(tempRoot);
    setenv("TMPDIR", tempRoot.c_str(), 1);
    setenv("TMP", tempRoot.c_str(), 1);
    StartStack("AFM", "TWL69plusV2");
    StartController(kAFM69plusV2, [=](CSettings& s) {
      s.m_UploadOption = option;
      s.m_UploadFormat = format;
      s.m_UploadBlockSize = blockSize;
      s.m_HeaderOptionCTD = 1;
      s.m_HeaderForm.m_prompts[0] = "Ship";
    });
    RunUntil([&] { return controller->IsConnected(); });
    path = (sandbox / "cast.xml").string();
  }
  // The Upload command with the file question answered, until the end is
  // told; `during` is looked at while it runs until it gives true.
  std::string Upload(const std::function<bool()>& during = nullptr) {
    driver.AnswerFileDialog(path);
    std::atomic<bool> ended{false};
    std::string endText;
    driver.AnswerBox("PortalkAF2", "Upload *", [&](const std::string&, const std::string& text, UINT) {
      endText = text;
      ended = true;
      return IDOK;
    });
    controller->SendMessage(WM_COMMAND, ID_UPLOAD, 0);
    if (during) RunUntil([&] { return ended.load() || during(); });
    RunUntil([&] { return ended.load(); });
    RunUntil([&] { return !controller->IsBusy(); });
    return endText;
  }
  // The instrument's memory.
  std::string Memory() {
    const auto& memory = instrument->Replies().Memory();
    std::string bytes;
    for (uint32_t a = 0; a < memory.Bytes(); ++a) bytes.push_back(static_cast<char>(memory.ByteAt(a)));
    return bytes;
  }
  // The Data of every block in the file, decoded.
  static std::string BlockBytes(const std::string& text) {
    std::string bytes;
    const std::regex data("<Data>([^<]*)</Data>");
    for (std::sregex_iterator it(text.begin(), text.end(), data), end; it != end; ++it) {
      std::string digits;
      for (char c : (*it)[1].str())
        if (std::isxdigit(static_cast<unsigned char>(c))) digits.push_back(c);
      for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    }
    return bytes;
  }
  std::vector<std::string> BlockCommands() {
    std::vector<std::string> blocks;
    for (const std::string& c : instrument->Instrument()->Commands())
      if (c.rfind("uploadData:", 0) == 0) blocks.push_back(c);
    return blocks;
  }
  // The state files in the temporary folders (a planted link not counted).
  std::vector<std::string> StateFiles() {
    std::vector<std::string> found;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(tempRoot))
      if (e.path().filename().string().rfind("HDR", 0) == 0 && !fs::is_symlink(e.symlink_status()))
        found.push_back(e.path().string());
    return found;
  }
  bool StateFilesLeft() { return !StateFiles().empty(); }
  // Under TW_KEEP_OUTPUTS when it is set.
  void Keep() {
    for (const std::string& p : {path, path.substr(0, path.size() - 4) + ".hex"}) terminal_test::KeepOutput(p);
  }
  std::string path;
  fs::path tempRoot;
};

// The whole data file byte for byte (the instrument's clock stopped, so its
// status reads the same on every run): the prolog of 48 bytes, the program's
// data, the state replies in order each on its own line, the cast headers as
// the DH reply came, the user's header and the blocks. Its golden file is
// written anew with TW_UPDATE_GOLDEN=1 ctest --test-dir build -R <these tests>.
TEST_F(XmlUpload, TheWholeMemoryInOneDataFileAndItsHex) {
  ctdClock = 1709650800;  // 5 March 2024 15:00:00 UTC
  Start(0, 4096);
  EXPECT_EQ(Upload(), "Upload complete.");
  ASSERT_TRUE(fs::exists(path)) << Log();
  EXPECT_FALSE(fs::exists(path + ".partial"));
  Keep();
  const std::string text = tw::testing::ReadFile(path);
  EXPECT_EQ(text.find("<!-- OXPlusV2_RS232 -->\r\n") + 25, 48u) << "the prolog is 48 bytes";
  tw::testing::ExpectSameAsGoldenFile(text, fs::path(TW_TEST_SOURCE_DIR) / "golden" / "upload_twl69plusV2.xml");
  // The blocks, through the landed check, decode to the memory.
  TWTerminal::CUploadBlockCheck check;
  EXPECT_EQ(check.Check(path), 1) << check.GetFailure();
  EXPECT_EQ(check.GetTotalBytes(), static_cast<long long>(Memory().size()));
  EXPECT_EQ(BlockBytes(text), Memory());
  const std::vector<std::string> blocks = BlockCommands();
  ASSERT_FALSE(blocks.empty());
  EXPECT_EQ(blocks.front(), "uploadData:0,4096");
  const std::size_t rest = Memory().size() % 4096;
  if (rest) {
    EXPECT_EQ(blocks.back(), "uploadData:" + std::to_string(Memory().size() - rest) + "," + std::to_string(rest))
        << "the last block asks only for the rest";
  }
  // The .hex beside it.
  const std::string hex = path.substr(0, path.size() - 4) + ".hex";
  ASSERT_TRUE(fs::exists(hex)) << Log();
  // One line of hexadecimal scan after the header for every sample in the memory.
  const std::string hexText = tw::testing::ReadFile(hex);
  const std::size_t end = hexText.find("*END*\r\n");
  ASSERT_NE(end, std::string::npos);
  EXPECT_NE(hexText.find("* cast   3 05 Mar 2024 14:02:46 samples 667 to 1000"), std::string::npos);
  std::istringstream scans(hexText.substr(end + 7));
  std::size_t lines = 0, digits = 0;
  for (std::string line; std::getline(scans, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    ++lines;
    digits += line.size();
  }
  EXPECT_EQ(lines, 1000u);
  EXPECT_EQ(digits, Memory().size() * 2) << "every byte of the memory in the scans";
  EXPECT_FALSE(StateFilesLeft()) << "the state file goes after use";
}

// The .hex beside the data file converts with data conversion, run as a
// user runs it on the instrument's configuration: a row for every sample of
// the memory, each the water of the simulated cast scan the sample holds.
TEST_F(XmlUpload, TheHexConvertsToTheScansOfTheInstrumentsMemory) {
  Start(1, 4096);
  EXPECT_EQ(Upload(), "Upload complete.");
  const std::string hex = path.substr(0, path.size() - 4) + ".hex";
  ASSERT_TRUE(fs::exists(hex)) << Log();
  const CCTD& configuration = instrument->Configuration();
  const std::string con = WriteConfiguration(configuration, "twl69plusV2.xmlcon");
  const fs::path folder = tw::testing::SandboxDir() / "converted";
  const std::string psa = (tw::testing::SandboxDir() / "convert.psa").string();
  fs::create_directories(folder);
  ASSERT_EQ(tw::com::RegisterModule(tw::testing::BinPath("Unitize.so").string()), S_OK);
  const int type = configuration.GetCTD_ID();
  unitizetest::WriteSetup(psa, con, [type](CUnitizePsu& setup) {
    setup.m_CalcArray.Empty();
    unitizetest::AddStandardVariables(setup.m_CalcArray, type);
  });
  const auto run = tw::testsupport::RunProgram(tw::testing::BinPath("UnitizeCmd"),
                                               {"/P" + psa, "/C" + con, "/I" + hex, "/O" + folder.string(), "/S"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string cnv = tw::testing::ReadFile(folder / "cast.cnv");
  const std::size_t end = cnv.find("*END*\r\n");
  ASSERT_NE(end, std::string::npos) << cnv.substr(0, 2000);
  // The standard columns begin with pressure, temperature and conductivity.
  CalcCTD::SCalcConfigInfo info;
  CalcCTD::GetCalcConfigInfo(&configuration, &info);
  ASSERT_GE(info.pressureID, 0) << "the TWL 69plus V2 has its pressure sensor";
  const tw::instruments::CSimulatedCast cast(configuration);
  ASSERT_GT(cast.GetScanCount(), 0);
  std::istringstream rows(cnv.substr(end + 7));
  uint32_t sample = 0;
  for (std::string line; std::getline(rows, line) && !HasFailure(); ++sample) {
    std::istringstream values(line);
    double pressure = 0, temperature = 0, conductivity = 0;
    ASSERT_TRUE(values >> pressure >> temperature >> conductivity) << sample << ": " << line;
    const tw::instruments::SWaterState water = cast.Water(static_cast<int>(sample % cast.GetScanCount()));
    EXPECT_NEAR(pressure, water.pressure, 0.05) << sample;
    EXPECT_NEAR(temperature, water.temperature90, 1e-3) << sample;
    EXPECT_NEAR(conductivity, water.conductivity, 1e-4) << sample;
  }
  EXPECT_EQ(sample, instrument->Replies().Memory().Samples()) << "a row for every sample";
}

TEST_F(XmlUpload, BinaryBlocksAreRewrittenAsHexadecimalLines) {
  Start(1, 4096);
  EXPECT_EQ(Upload(), "Upload complete.");
  ASSERT_TRUE(fs::exists(path)) << Log();
  Keep();
  const std::string text = tw::testing::ReadFile(path);
  const std::size_t data = text.find("<Data>");
  ASSERT_NE(data, std::string::npos);
  const std::string lines = text.substr(data + 6, text.find("</Data>", data) - data - 6);
  const std::regex layout("(\r\n[0-9A-F]{32})*(\r\n[0-9A-F]{0,30})?");
  EXPECT_TRUE(std::regex_match(lines, layout)) << lines.substr(0, 200);
  EXPECT_EQ(BlockBytes(text), Memory());
  TWTerminal::CUploadBlockCheck check;
  EXPECT_EQ(check.Check(path), 1) << check.GetFailure();
  const std::string set = "SetUploadType=1";
  const std::vector<std::string> commands = instrument->Instrument()->Commands();
  EXPECT_NE(std::find(commands.begin(), commands.end(), set), commands.end());
}

TEST_F(XmlUpload, AGarbledBlockIsAskedAgainAndTheFileEqualsACleanOne) {
  Start(0, 4096);
  tw::instruments::SFault fault;
  ASSERT_TRUE(tw::instruments::ParseFault("wrongcrc:2", &fault));
  ASSERT_TRUE(instrument->AddFault(fault));
  EXPECT_EQ(Upload(), "Upload complete.");
  ASSERT_TRUE(fs::exists(path)) << Log();
  const std::vector<std::string> blocks = BlockCommands();
  ASSERT_GE(blocks.size(), 3u);
  EXPECT_EQ(blocks[0], "uploadData:0,4096");
  EXPECT_EQ(blocks[1], "uploadData:0,4096") << "the same block again";
  EXPECT_EQ(blocks[2], "uploadData:0,4096") << "twice at the same size";
  EXPECT_NE(Log().find("Checksum failed."), std::string::npos);
  EXPECT_EQ(BlockBytes(tw::testing::ReadFile(path)), Memory());
  TWTerminal::CUploadBlockCheck check;
  EXPECT_EQ(check.Check(path), 1) << check.GetFailure();
}

TEST_F(XmlUpload, ACrcThatIsNeverRightHalvesTheBlockAndFailsBelowItsMinimum) {
  Start(0, 256);
  tw::instruments::SFault fault;
  ASSERT_TRUE(tw::instruments::ParseFault("wrongcrc:1000", &fault));
  ASSERT_TRUE(instrument->AddFault(fault));
  EXPECT_EQ(Upload(), "Upload failed - see error log.");
  EXPECT_EQ(BlockCommands(), (std::vector<std::string>{"uploadData:0,256", "uploadData:0,256", "uploadData:0,256",
                                                       "uploadData:0,128", "uploadData:0,64", "uploadData:0,32"}));
  EXPECT_NE(Log().find("Upload failed - too many retries - block size is less than minimum of 32."), std::string::npos);
  EXPECT_FALSE(fs::exists(path));
  ASSERT_TRUE(fs::exists(path + ".partial")) << "what came is kept under the partial name";
  EXPECT_NE(tw::testing::ReadFile(path + ".partial").find("<InstrumentRawData>\r\n"), std::string::npos)
      << "the frame up to where the blocks would have come";
  EXPECT_FALSE(fs::exists(path.substr(0, path.size() - 4) + ".hex")) << "an interrupted file is not converted";
  EXPECT_FALSE(StateFilesLeft());
}

TEST_F(XmlUpload, AHangUpInTheMiddleOfTheBlocksEndsTheSameWay) {
  Start(0, 1024);
  const std::string endText = Upload([&] {
    if (BlockCommands().size() < 2) return false;
    instrument->Line().HangUp();
    return true;
  });
  // The line is gone: the sampler does not answer "ud" either, and the user is told so too.
  EXPECT_EQ(endText.rfind("Upload failed - see error log.", 0), 0u) << endText;
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(fs::exists(path + ".partial"));
  EXPECT_NE(Log().find("what was uploaded is in '" + path + ".partial'"), std::string::npos) << Log();
  EXPECT_FALSE(fs::exists(path.substr(0, path.size() - 4) + ".hex"));
  EXPECT_FALSE(StateFilesLeft());
}

TEST_F(XmlUpload, ACancelAmongTheBlocksKeepsThePartialFileUnconverted) {
  Start(0, 1024);
  const std::string endText = Upload([&] {
    if (BlockCommands().size() < 2 || !CurrentUploadGUI()) return false;
    ::SendMessage(CurrentUploadGUI()->GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
    return true;
  });
  EXPECT_EQ(endText, "Upload cancelled.");
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(fs::exists(path + ".partial"));
  EXPECT_FALSE(fs::exists(path.substr(0, path.size() - 4) + ".hex"));
  EXPECT_FALSE(StateFilesLeft());
  // The sampler is told at the end, after the last block asked.
  const std::vector<std::string> requests = Requests();
  long lastBlock = -1, ud = -1;
  for (std::size_t i = 0; i < requests.size(); ++i) {
    if (requests[i].find("uploadData:") != std::string::npos) lastBlock = static_cast<long>(i);
    if (requests[i].find("AFM took \"ud\\r\\n\"") != std::string::npos) ud = static_cast<long>(i);
  }
  EXPECT_GT(ud, lastBlock);
  EXPECT_GE(lastBlock, 0);
}

// The state file is this upload's own: a new unique file, never the fixed
// name an older program used, so a link planted there leads nowhere.
TEST_F(XmlUpload, TheStateFileIsUniqueAndGoesAfterUse) {
  Start(0, 4096);
  const fs::path victim = tw::testing::SandboxDir() / "victim.txt";
  tw::testing::WriteFile(victim, "keep");
  const char* own = TWTerminal::GetTempFolder();
  ASSERT_NE(own, nullptr);
  const std::vector<fs::path> planted = {tw::testing::SandboxDir() / "tmp" / "HDR0001.tmp", fs::path(own) / "HDR0001.tmp"};
  for (const fs::path& link : planted) fs::create_symlink(victim, link);
  std::vector<std::string> during;
  EXPECT_EQ(Upload([&] {
              if (BlockCommands().empty()) return false;
              during = StateFiles();
              return true;
            }),
            "Upload complete.");
  ASSERT_EQ(during.size(), 1u) << "one state file while the blocks come";
  EXPECT_EQ(fs::path(during[0]).parent_path() / "", fs::path(own)) << "in the terminals' own folder";
  EXPECT_EQ(tw::testing::ReadFile(victim), "keep");
  for (const fs::path& link : planted) EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_FALSE(StateFilesLeft());
  EXPECT_NE(tw::testing::ReadFile(path).find("<InstrumentState>\r\n<HardwareData"), std::string::npos);
}

// Run by the test below in a child process: one upload, the state file it
// had while its blocks came printed.
TEST_F(XmlUpload, DISABLED_OneUploadOfTwoProcesses) {
  if (!std::getenv("TW_TEST_SHARED_TMP")) GTEST_SKIP() << "a child of TwoUploadsInTwoProcessesEachHaveTheirOwnStateFile";
  Start(0, 1024);
  std::vector<std::string> during;
  EXPECT_EQ(Upload([&] {
              if (BlockCommands().size() < 2) return false;
              during = StateFiles();
              return true;
            }),
            "Upload complete.");
  for (const std::string& file : during) std::printf("STATE %s\n", file.c_str());
  std::fflush(stdout);
}

TEST(XmlUploads, TwoUploadsInTwoProcessesEachHaveTheirOwnStateFile) {
  const fs::path sandbox = tw::testing::SandboxDir();
  const fs::path shared = sandbox / "shared";
  fs::create_directories(shared);
  // This very program (even when a newer build has replaced its file meanwhile).
  const std::string self = "/proc/self/exe";
  std::vector<pid_t> children;
  std::vector<fs::path> outputs;
  for (int i = 0; i < 2; ++i) {
    outputs.push_back(sandbox / ("child" + std::to_string(i) + ".txt"));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputs.back().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> args = {self, "--gtest_also_run_disabled_tests",
                                     "--gtest_filter=XmlUpload.DISABLED_OneUploadOfTwoProcesses"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {"TW_TEST_SHARED_TMP=" + shared.string()};
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "TW_TEST_SHARED_TMP=", 19) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    children.push_back(pid);
  }
  std::vector<std::string> states;
  for (std::size_t i = 0; i < children.size(); ++i) {
    int status = 0;
    ASSERT_EQ(waitpid(children[i], &status, 0), children[i]);
    const std::string output = tw::testing::ReadFile(outputs[i]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("STATE ", 0) == 0) states.push_back(line.substr(6));
  }
  // Each saw its own (and, when they ran at the same time, the other's too).
  std::sort(states.begin(), states.end());
  states.erase(std::unique(states.begin(), states.end()), states.end());
  EXPECT_EQ(states.size(), 2u) << "two state files, never one shared";
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(shared))
    EXPECT_NE(e.path().filename().string().rfind("HDR", 0), 0u) << e.path() << " was left";
}

// All data separated by cast: a file and its .hex for each cast, numbered,
// each holding the cast's own header and exactly the cast's bytes.
TEST_F(XmlUpload, EachCastInItsOwnNumberedFile) {
  Start(1, 4096, UPLOAD_ALL_DATA_SEPARATED_BY_CAST);
  path = (tw::testing::SandboxDir() / "run.xml").string();
  EXPECT_EQ(Upload(), "Upload complete.");
  const std::string memory = Memory();
  std::string all;
  for (int cast = 1; cast <= 3; ++cast) {
    const fs::path xml = tw::testing::SandboxDir() / ("run00" + std::to_string(cast) + ".XML");
    const fs::path hex = tw::testing::SandboxDir() / ("run00" + std::to_string(cast) + ".hex");
    ASSERT_TRUE(fs::exists(xml)) << xml << "\n" << Log();
    EXPECT_TRUE(fs::exists(hex)) << hex;
    const std::string text = tw::testing::ReadFile(xml);
    // Its header whole, as the DH reply gives it: the cast's line, the prompt after it, nothing before.
    const std::size_t open = text.find("<CastHeader>\r\n<![CDATA[\r\n");
    ASSERT_NE(open, std::string::npos);
    const std::size_t from = open + 25;
    const std::string header = text.substr(from, text.find("]]>", from) - from);
    const std::regex whole("(\r\n)*cast +" + std::to_string(cast) +
                           " [^\r\n]* samples (\\d+) to (\\d+), [^\r\n]+\r\n(\r\n)*S>(\r\n)*");
    std::smatch range;
    EXPECT_TRUE(std::regex_match(header, range, whole)) << "cast " << cast << ": [" << header << "]";
    all += BlockBytes(text);
    // Its .hex: a line of scan for each sample of its range.
    ASSERT_EQ(range.size(), 6u);
    const std::string hexText = tw::testing::ReadFile(hex);
    const std::size_t end = hexText.find("*END*\r\n");
    ASSERT_NE(end, std::string::npos);
    std::istringstream scans(hexText.substr(end + 7));
    int lines = 0;
    for (std::string line; std::getline(scans, line);) lines += !line.empty() && line != "\r";
    EXPECT_EQ(lines, std::stoi(range[3]) - std::stoi(range[2]) + 1) << "cast " << cast;
  }
  EXPECT_EQ(all, memory) << "the casts together are the memory";
  const std::vector<std::string> commands = instrument->Instrument()->Commands();
  for (const char* c : {"GetProfileAddr:1", "DH1,1", "GetProfileAddr:3", "DH3,3"})
    EXPECT_NE(std::find(commands.begin(), commands.end(), c), commands.end()) << c;
}

// The reply before the first header ends late: its prompt comes after its
// element only once the header was asked for (as on a slow line). The
// header still runs to its own prompt and holds its cast's line alone.
TEST_F(XmlUpload, AHeaderAskedBeforeTheLastReplysPromptCameRunsToItsOwn) {
  Start(1, 4096, UPLOAD_ALL_DATA_SEPARATED_BY_CAST);
  path = (tw::testing::SandboxDir() / "late.xml").string();
  const auto seen = [&](const char* command) {
    const std::vector<std::string> commands = instrument->Instrument()->Commands();
    return std::find(commands.begin(), commands.end(), command) != commands.end();
  };
  bool paused = false;
  EXPECT_EQ(Upload([&] {
              // The address of cast 1 asked next: quiet after its element's last byte.
              if (!paused && seen("GetEC") && !seen("GetProfileAddr:1")) {
                const std::string element = instrument->Replies().ProfileAddress(1);
                const uint64_t end = instrument->Line().Statistics().produced + 2 + element.rfind('>') + 1;
                instrument->AddFault({tw::instruments::EFault::kPause, end, 1, 0, 1500});
                paused = true;
              }
              return paused;
            }),
            "Upload complete.");
  ASSERT_TRUE(paused);
  const std::string text = tw::testing::ReadFile((tw::testing::SandboxDir() / "late001.XML").string());
  const std::size_t open = text.find("<CastHeader>\r\n<![CDATA[\r\n");
  ASSERT_NE(open, std::string::npos);
  const std::size_t from = open + 25;
  const std::string header = text.substr(from, text.find("]]>", from) - from);
  const std::regex whole("(\r\n)*cast +1 [^\r\n]* samples \\d+ to \\d+, [^\r\n]+\r\n(\r\n)*S>(\r\n)*");
  EXPECT_TRUE(std::regex_match(header, whole)) << "[" << header << "]";
}

}  // namespace
}  // namespace autofire_test
