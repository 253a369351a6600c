// PortalkAF's upload against the sampler stack: the fire log of a module
// that PortalkAF programmed and armed and that rode a cast, into a .afm under
// its header (also the road the screen pass takes, its .afm kept); a fire log
// cut before its prompt; a TWL 69 scan range into the kept .hex that
// UnitizeCmd converts; the TWL 69plus's casts into a file each, ending with
// its output format set back; Cancel in the middle of a block; a block above
// the receive buffer's threshold resumed with XON; scans of 80 characters; a
// CTD falling silent; the line gone; a file that cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <cstdlib>

#include "classic/portalk/common/frmUploadInfo.h"
#include "classic/portalk/tests/ConvertsToTheWater.h"
#include "classic/portalkaf/tests/AutoFireStackFixture.h"
#include "platform/os/Process.h"
#include "platform/testing/GoldenFile.h"
#include "platform/instruments/ClassicCtd.h"
#include "platform/instruments/FireLog.h"
#include "platform/testing/Sandbox.h"
#include "terminal/link/tests/KeepOutputs.h"
#include "tools/utilities/testsupport/RunProgram.h"

using namespace portalkaftest;

namespace {

class AutoFireUploadTest : public AutoFireStackTest {
 protected:
  portalkaf::CUploadEngine& Engine() { return Commands().Upload(); }
  void ExpectPutBack() {
    EXPECT_TRUE(frame->ToolBar().IsWindowEnabled());
    EXPECT_FALSE(Engine().HighPriority());
    EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), NORMAL_PRIORITY_CLASS);
    EXPECT_FALSE(frame->Progress().Visible());
    EXPECT_FALSE(frame->Terminal()->UploadTimerRunning());
  }
};

}  // namespace

TEST_F(AutoFireUploadTest, TheFireLogOfACastUploadsIntoAnAfmUnderItsHeader) {
  ConnectModule("TWL69plus");
  const std::vector<SBottle> bottles = {{3, "100"}, {9, "200"}, {1, "300"}};
  Configure(0, bottles);
  Commands().ProgramAutoFire();
  Commands().ArmAutoFire();
  frame->wait(500);
  tw::instruments::SCastPlan plan;
  plan.maxDepth = 400;
  const std::vector<SFiring> fired = RideCast(plan);
  ASSERT_EQ(fired.size(), 3u);
  const std::string path = Path("cast1.afm");
  Upload(path);
  EXPECT_EQ(driver.FileRequests().back().filter.find("*.afm") != std::string::npos, true);
  const std::string text = tw::testing::ReadFile(path);
  const std::string header = HeaderOf(text);
  EXPECT_EQ(header.rfind("* Tarnwell TWL69plus Data File:\r\n* FileName = " + path + "\r\n* Software Version 1.25\r\n", 0),
            0u)
      << header;
  const std::string tail = "* A> \r\n \r\n*END*\r\n";
  EXPECT_EQ(header.compare(header.size() - tail.size(), tail.size(), tail), 0) << header;
  // The module's status whole, its first line from its first character.
  EXPECT_NE(header.find("\r\n* TWL 52817 AFM V 2.1  SERIAL NO. 0412  "), std::string::npos) << header;
  EXPECT_NE(header.find("\r\n* bottles = 24, next position = "), std::string::npos) << header;
  EXPECT_EQ(DataOf(text), "\r\n" + tw::instruments::FireLogRecords(*cast, fired, 1, true) + "A>");
  // The module's power on before the file and off after it.
  const std::vector<std::string> asked = RequestsSinceConnect();
  const auto at = [&](const std::string& r) { return std::find(asked.begin(), asked.end(), r) - asked.begin(); };
  EXPECT_LT(at("AFM:ue"), at("AFM:DD"));
  EXPECT_LT(at("AFM:DD"), at("AFM:ud"));
  EXPECT_LT(at("AFM:ud"), static_cast<std::ptrdiff_t>(asked.size()));
  ExpectPutBack();
  EXPECT_EQ(Engine().XmitErrors(), 0);
}

// The road the screen pass of PortalkAF takes too: the module, once armed,
// rides the cast SimulateInstrument --cast-when-armed 600:100 gives it; four
// bottles on the upcast (500, 300, 100 and 10 dbar at positions 1 to 4) set
// in the configuration dialog, Program, Arm, the cast, Upload. The .afm is
// kept under TW_KEEP_OUTPUTS for the screen pass to compare with its own.
TEST_F(AutoFireUploadTest, AModuleArmedForItsCastFiresItsFourBottlesAndTheirLogUploads) {
  tw::instruments::SCastPlan plan;
  plan.maxDepth = 600;
  options.castWhenArmed = plan;
  options.castPace = 100;
  ConnectModule("TWL69plus");
  const char* const pressures[] = {"500", "300", "100", "10"};
  InDialog([&](HWND f) {
    PageOf(f, portalkaf::optBottleClosureLogic0);
    EXPECT_TRUE(driver.Click(f, portalkaf::optBottleClosureLogic0 + 1));
    if (::IsWindowEnabled(TestDriver::Control(f, portalkaf::chkBottomB1)) &&
        TestDriver::CheckState(f, portalkaf::chkBottomB1) == BST_CHECKED) {
      EXPECT_TRUE(driver.Click(f, portalkaf::chkBottomB1));
    }
    PageOf(f, portalkaf::cmbNtoFire);
    EXPECT_TRUE(driver.SelectCombo(f, portalkaf::cmbNtoFire, "4"));
    for (int i = 0; i < 4; ++i) {
      EXPECT_TRUE(driver.SetText(f, portalkaf::txtbottlepos0 + i, std::to_string(i + 1)));
      EXPECT_TRUE(driver.SetText(f, portalkaf::txtClosureParm0 + i, pressures[i]));
    }
  });
  Commands().ProgramAutoFire();
  ASSERT_TRUE(Module()->Refused().empty()) << Module()->Refused().front();
  Commands().ArmAutoFire();
  frame->wait(500);
  ASSERT_TRUE(Module()->Armed());
  const std::vector<SFiring> fired = RunDeployment();
  std::vector<int> positions;
  for (const SFiring& f : fired) positions.push_back(f.position);
  EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 4}));
  const std::string path = Path("cast.afm");
  Upload(path);
  const std::string text = tw::testing::ReadFile(path);
  // The records the module kept, as it sent them after the command's echo, and its prompt.
  const std::string kept = Module()->FireLog();
  const std::string records = kept.substr(kept.find("*END*\r\n\r\n") + 9);
  EXPECT_EQ(DataOf(text), "\r\n" + records.substr(0, records.size() - 2));
  ExpectPutBack();
  terminal_test::KeepOutput(path);
}

TEST_F(AutoFireUploadTest, AFireLogCutBeforeItsPromptIsToldIncomplete) {
  ConnectModule("TWL69plus");
  Module()->SetFireLog("1 3 03/05/24 14:03:00.0 120\r\n    0A1B2C\r\n2 9 03/05/24 14:05:00.0 240\r\n");
  Module()->CutReplyOf("DD", 30);
  const std::string path = Path("cut.afm");
  driver.AnswerBox("", "fire log may be incomplete: *", IDOK);
  Upload(path);
  ASSERT_FALSE(BoxTexts().empty());
  EXPECT_EQ(BoxTexts().back().rfind("fire log may be incomplete: ", 0), 0u) << BoxTexts().back();
  const std::string data = DataOf(tw::testing::ReadFile(path));
  EXPECT_NE(BoxTexts().back().find(std::to_string(data.size()) + " bytes received"), std::string::npos);
  EXPECT_EQ(data, std::string("\r\n1 3 03/05/24 14:03:00.0 120\r\n    0A1B2C\r\n2 9 03/05/24 14:05:00.0 240\r\n").substr(0, 30));
  ExpectPutBack();
}

namespace {

class CtdUploadTest : public AutoFireUploadTest {
 protected:
  // The stack with `ctd` behind the module, PortalkAF connected to the CTD,
  // the upload style `style` chosen in the configuration dialog.
  void ConnectCtd(const std::string& ctd, int style, uint32_t profiles = 3, long baud = 9600, char parity = 'N',
                  int bits = 8, const std::function<void(HWND)>& more = nullptr) {
    options.ctd = ctd;
    options.classicCommands = true;
    options.profiles = profiles;
    options.line.line.baud = baud;
    options.line.line.parity = parity;
    options.line.line.dataBits = bits;
    SIniRecords records;
    records.type = ctd;
    records.settings = std::to_string(baud) + "," + parity + "," + std::to_string(bits);
    StartStack(records);
    InDialog([&](HWND f) {
      PageOf(f, style);
      EXPECT_TRUE(driver.Click(f, style));
      PageOf(f, frmConfig::OptHeaderNo0);
      EXPECT_TRUE(driver.Click(f, frmConfig::OptHeaderNo0));
      if (more) more(f);
    });
    driver.AnswerBox("", "Connected sucessfully at " + std::to_string(baud) + "," + std::to_string(bits) + ",1,*", IDOK);
    frame->mnuCommConnect_Click(0);
    ASSERT_TRUE(frame->State().Connected);
    ASSERT_EQ(frame->CurrentInstrument->InstrType(), ctd);
    frame->wait(500);
    requestsAtConnect = Stack().Requests().size();
  }
  // Whether the stack took `request` since the connection, waited for a
  // while: what the program sent as the upload ended reaches the stack on
  // its line's own thread, which a loaded machine may not have run yet.
  bool AskedSinceConnect(const std::string& request) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      const std::vector<std::string> asked = RequestsSinceConnect();
      if (std::find(asked.begin(), asked.end(), request) != asked.end()) return true;
      if (std::chrono::steady_clock::now() >= giveUp) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // An upload file as the golden folder keeps it: its own path and the time
  // of its upload put as they fall on each run.
  static std::string AsKept(std::string text, const std::string& path) {
    const std::size_t at = text.find(path);
    if (at != std::string::npos) text.replace(at, path.size(), "<sandbox>/" + std::filesystem::path(path).filename().string());
    const std::string time = "* System UpLoad Time = ";
    const std::size_t from = text.find(time);
    if (from != std::string::npos) text.replace(from + time.size(), text.find("\r\n", from) - from - time.size(), "<time>");
    return text;
  }
  // The data lines of a file: each ends with CR LF and all are as long.
  static std::vector<std::string> DataLines(const std::string& data) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < data.size();) {
      const std::size_t end = data.find("\r\n", start);
      EXPECT_NE(end, std::string::npos) << "a line cut at the end: " << data.substr(start);
      if (end == std::string::npos) break;
      lines.push_back(data.substr(start, end - start));
      start = end + 2;
    }
    for (const std::string& line : lines) EXPECT_EQ(line.size(), lines.front().size()) << line;
    return lines;
  }
};

}  // namespace

TEST_F(CtdUploadTest, TheCastsOfATwl69plusGoIntoAFileEachAndItsFormatIsSetBack) {
  ConnectCtd("TWL69plus", frmConfig::OptByCast);
  Upload(Path("cruise.hex"));
  ASSERT_EQ(Engine().Files(), (std::vector<std::string>{Path("cruise001.hex"), Path("cruise002.hex"),
                                                          Path("cruise003.hex")}));
  std::size_t scans = 0;
  for (const std::string& file : Engine().Files()) {
    const std::string text = tw::testing::ReadFile(file);
    EXPECT_NE(text.find("* FileName = " + file + "\r\n"), std::string::npos);
    const std::vector<std::string> lines = DataLines(DataOf(text));
    EXPECT_FALSE(lines.empty()) << file;
    scans += lines.size();
  }
  EXPECT_EQ(scans, static_cast<std::size_t>(instrument->Cast()->GetScanCount()));
  ASSERT_TRUE(AskedSinceConnect("TWL69plus:outputformat=4"));
  const std::vector<std::string> asked = RequestsSinceConnect();
  const auto format = std::find(asked.rbegin(), asked.rend(), "TWL69plus:outputformat=4");
  ASSERT_NE(format, asked.rend());
  EXPECT_EQ(std::find(asked.rbegin(), format, "TWL69plus:dd"), format) << "after the last block";
  EXPECT_NE(std::find(asked.rbegin(), asked.rend(), "AFM:ud"), asked.rend());
  EXPECT_EQ(BoxTexts().size(), 1u) << "no message but the connection's";
  ExpectPutBack();
}

TEST_F(CtdUploadTest, CancelInABlockSendsTwoEscapesAndKeepsWholeScans) {
  const std::string record = Path("line.rec");
  options.line.recordPath = record;
  ConnectCtd("TWL69plus", frmConfig::Opt1File, 1);
  int ticks = 0;
  frame->Terminal()->beforeEachTick = [&] {
    TakeTurn();
    // Some way into the second block.
    if (frame->Terminal()->UploadTimerRunning() && Engine().TotalScans() > 0 && ++ticks == 3)
      driver.Click(frame->Progress().m_hWnd, IDCANCEL);
  };
  driver.AnswerBox("", "Upload cancelled: *", IDOK);
  Upload(Path("cancelled.hex"));
  EXPECT_EQ(BoxTexts().back().rfind("Upload cancelled: " + Path("cancelled.hex") + " holds ", 0), 0u)
      << BoxTexts().back();
  const std::vector<std::string> lines = DataLines(DataOf(tw::testing::ReadFile(Path("cancelled.hex"))));
  EXPECT_EQ(static_cast<int32_t>(lines.size()), Engine().TotalScans());
  EXPECT_LT(lines.size(), static_cast<std::size_t>(instrument->Cast()->GetScanCount()));
  // The escapes are looked for in the line's record of the bytes it took,
  // not in the CTD's requests: the cancel resets the port right after them,
  // and the simulated stack's thread, run late on a loaded machine, may
  // take them once the reset's DTR has given the line to the module.
  const auto escapesTaken = [&] {
    std::istringstream taken(tw::testing::ReadFile(record));
    int escapes = 0;
    for (std::string line; std::getline(taken, line);) {
      if (line.find(" RX \"") == std::string::npos) continue;
      for (std::size_t at = line.find("\\x1B"); at != std::string::npos; at = line.find("\\x1B", at + 1)) ++escapes;
    }
    return escapes;
  };
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (escapesTaken() < 2 && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(escapesTaken(), 2) << tw::testing::ReadFile(record);
  ExpectPutBack();
}

TEST_F(CtdUploadTest, ACtdFallingSilentInABlockIsAskedOnceMoreThenTheUploadStops) {
  ConnectCtd("TWL69plus", frmConfig::Opt1File, 1);
  // Some way into the third block the CTD says nothing more.
  int ticks = 0;
  frame->Terminal()->beforeEachTick = [&] {
    TakeTurn();
    if (Engine().TotalScans() >= 498 && frame->Terminal()->UploadTimerRunning() && ++ticks == 2) {
      tw::instruments::SFault silence;
      silence.kind = tw::instruments::EFault::kSilence;
      silence.offset = instrument->Line().Statistics().produced;
      instrument->AddFault(silence);
    }
  };
  driver.AnswerBox("", "Upload stopped after *", IDOK);
  Upload(Path("silent.hex"));
  const std::string message = BoxTexts().back();
  const std::vector<std::string> lines = DataLines(DataOf(tw::testing::ReadFile(Path("silent.hex"))));
  EXPECT_EQ(lines.size(), 499u) << "the two blocks before";
  EXPECT_EQ(message.rfind("Upload stopped after " + std::to_string(lines.size()) +
                              " scans: the TWL69plus stopped in the middle of a block twice",
                          0),
            0u)
      << message;
  EXPECT_NE(message.find(Path("silent.hex") + " holds the whole scans uploaded before."), std::string::npos);
  // The block asked once more: three requests of the third block's range went, never a fourth block.
  std::size_t third = 0;
  for (const tw::instruments::SStackRequest& r : Stack().Requests()) third += r.bytes.rfind("dd499,", 0) == 0 ? 1 : 0;
  EXPECT_LE(third, 2u);
  ExpectPutBack();
}

TEST_F(CtdUploadTest, TheLineGoneInABlockIsToldWithTheWindowPutBack) {
  ConnectCtd("TWL69plus", frmConfig::Opt1File, 1);
  int ticks = 0;
  frame->Terminal()->beforeEachTick = [&] {
    TakeTurn();
    if (frame->Terminal()->UploadTimerRunning() && ++ticks == 3) frame->mnuDisconnect_Click();
  };
  driver.AnswerBox("", "The line to the TWL69plus is gone*", IDOK);
  Upload(Path("gone.hex"));
  EXPECT_EQ(BoxTexts().back().rfind("The line to the TWL69plus is gone: " + Path("gone.hex") + " holds ", 0), 0u)
      << BoxTexts().back();
  ExpectPutBack();
}

// The TWL 69 at its class's line, 600 7E1: a scan range into the .hex kept
// in the golden folder (its path and upload time as they fall), which
// UnitizeCmd converts to the simulated water.
TEST_F(CtdUploadTest, ATwl69ScanRangeUploadsIntoTheKeptHexThatConvertsToTheSimulatedWater) {
  ConnectCtd("TWL69", frmConfig::OptByScanRange, 1, 600, 'E', 7);
  driver.OnDialog("Upload Parameters", [&](HWND d) {
    EXPECT_TRUE(driver.SetText(d, classic::frmUploadInfo::txtStart, "0"));
    EXPECT_TRUE(driver.SetText(d, classic::frmUploadInfo::txtStop, "299"));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  const std::string path = Path("range.hex");
  Upload(path);
  const std::string text = tw::testing::ReadFile(path);
  const std::vector<std::string> lines = DataLines(DataOf(text));
  ASSERT_EQ(lines.size(), 300u);
  for (std::size_t i = 0; i < lines.size(); ++i)
    ASSERT_EQ(lines[i], instrument->Cast()->ScanText(static_cast<int>(i))) << "scan " << i;
  EXPECT_EQ(Engine().XmitErrors(), 0);
  ExpectPutBack();
  tw::testing::ExpectSameAsGoldenFile(AsKept(text, path), Golden("twl69_range.hex"));
  // Every scan is a row, but for the second reference scan of each set at
  // intervals above 0.5 s.
  const bool paired = instrument->Configuration().GetScanInterval() <= 0.5;
  std::vector<int> rows;
  for (int i = 0; i < 300; ++i)
    if (paired || !instrument->Cast()->IsLowReference(i)) rows.push_back(i);
  classictest::ExpectConvertsToTheWater(*instrument, path, static_cast<int>(rows.size()), rows);
}

// Scans of 80 characters (a TWL 69plus with six voltages, the surface PAR,
// the position and its time and the scan's time added): each uploads whole,
// none counted as of improper length, the file every scan of the memory in
// order.
TEST_F(CtdUploadTest, ScansOfEightyCharactersUploadWhole) {
  options.configure = [](CCTD& ctd) {
    ctd.SetNumVoltAdd(6);
    ctd.SetbNMEA_Added(1);
    ctd.SetbNMEA_TimeAdded(1);
    ctd.SetbScanTimeAdded(1);
    ctd.SetbSPAR_Added(1);
  };
  ConnectCtd("TWL69plus", frmConfig::Opt1File, 1);
  const tw::instruments::CSimulatedCast& cast = *instrument->Cast();
  ASSERT_EQ(cast.ScanText(0).size(), 80u);
  Upload(Path("wide.hex"));
  const std::vector<std::string> lines = DataLines(DataOf(tw::testing::ReadFile(Path("wide.hex"))));
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(cast.GetScanCount()));
  for (std::size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i], cast.ScanText(static_cast<int>(i))) << "scan " << i;
  EXPECT_EQ(Engine().XmitErrors(), 0);
  EXPECT_EQ(BoxTexts().size(), 1u) << "no message but the connection's";
  ExpectPutBack();
}

// A file that cannot grow (a full disk, here a write limit of 10 KB set by
// the shell's ulimit -f on a child process running this test): the upload
// stops at the block that did not fit with a message naming the file, which
// ends with the whole block before it.
TEST_F(CtdUploadTest, AFileThatCannotBeWrittenStopsTheUploadNamingTheFile) {
  if (!std::getenv("TW_UPLOAD_UNDER_WRITE_LIMIT")) {
    const auto run = tw::testsupport::RunProgram(
        "/bin/sh", {"-c", "ulimit -f 20 && TW_UPLOAD_UNDER_WRITE_LIMIT=1 exec \"$0\" --gtest_filter=\"$1\"",
                    std::filesystem::read_symlink("/proc/self/exe").string(),
                    "CtdUploadTest.AFileThatCannotBeWrittenStopsTheUploadNamingTheFile"});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("[  PASSED  ] 1 test"), std::string::npos) << run.out;
    return;
  }
  std::signal(SIGXFSZ, SIG_IGN);
  ConnectCtd("TWL69plus", frmConfig::Opt1File, 1);
  const std::string path = Path("limited.hex");
  driver.AnswerBox("", path + " could not be written: *", IDOK);
  Upload(path);
  const std::string box = BoxTexts().back();
  EXPECT_EQ(box.rfind(path + " could not be written: ", 0), 0u) << box;
  const std::vector<std::string> lines = DataLines(DataOf(tw::testing::ReadFile(path)));
  EXPECT_FALSE(lines.empty());
  EXPECT_NE(box.find("it holds " + std::to_string(lines.size()) + " whole scans"), std::string::npos) << box;
  for (std::size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i], instrument->Cast()->ScanText(static_cast<int>(i)));
  ExpectPutBack();
}

// A TWL 72 sends a cast whole at its upload rate: far more than the receive
// buffer's threshold. Halted with XOFF, it goes on with XON, and the file
// holds the cast whole, the line cut at each halt joined to the rest.
TEST_F(CtdUploadTest, ACastAboveTheThresholdGoesOnWithXonAndLosesNothing) {
  options.cast.maxDepth = 600;
  ConnectCtd("TWL72", frmConfig::Opt1Cast, 1, 600, 'E', 7, [&](HWND f) {
    PageOf(f, frmConfig::txtTSerial);
    EXPECT_TRUE(driver.SetText(f, frmConfig::txtTSerial, "4311"));
    EXPECT_TRUE(driver.SetText(f, frmConfig::txtCSerial, "2207"));
  });
  driver.OnDialog("Upload Parameters", [&](HWND d) {
    EXPECT_TRUE(driver.SetText(d, classic::frmUploadInfo::txtStart, "0"));
    EXPECT_TRUE(driver.Click(d, IDOK));
  });
  Upload(Path("cast0.hex"));
  EXPECT_GT(instrument->Classic()->Halts(), 0u) << "halted with XOFF";
  const std::string data = DataOf(tw::testing::ReadFile(Path("cast0.hex")));
  EXPECT_GT(data.size(), 16384u);
  std::string scans;
  for (int i = 0; i < instrument->Cast()->GetScanCount(); ++i) scans += instrument->Cast()->ScanText(i) + "\r\n";
  EXPECT_NE(data.find(scans), std::string::npos) << "every scan of the cast, in order, none cut";
  EXPECT_EQ(Engine().XmitErrors(), 0);
  ExpectPutBack();
}
