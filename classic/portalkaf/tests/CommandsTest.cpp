// PortalkAF's scripted talks with the CTD behind the module, against the
// sampler stack in the test's process: the status with its mode and short
// status, the headers, the log initialised and logging started, the
// diagnostics file, and a CTD that falls silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "classic/portalk/tests/FileExistsWindow.h"
#include "classic/portalkaf/instruments/CtdClasses.h"
#include "classic/portalkaf/main/frmConfig.h"
#include "classic/portalkaf/tests/SamplerStackFixture.h"
#include "platform/instruments/ClassicCtd.h"
#include "platform/instruments/ExchangeRecord.h"
#include "platform/testing/Sandbox.h"

using namespace portalkaftest;
using portalkaf::IDM_DATA_LOG;
using portalkaf::IDM_UTILITIES_DIAGNOSE;

namespace {

class CtdCommandsTest : public SamplerStackTest {
 protected:
  // The stack with `ctd` behind the module (the classic CTD of that type
  // unless `textDialect`; the TWL 67plus V2 alone on the line) and PortalkAF
  // configured for `type`, connected to the CTD at `settings` ("9600,N,8").
  void ConnectTo(const std::string& ctd, const std::string& type, const std::string& settings,
                 bool textDialect = false) {
    options.ctd = ctd;
    options.classicCommands = !textDialect;
    if (ctd == "TWL67plusV2") {
      options.firingController.clear();
      options.ctd.clear();
      options.identity.deviceType = ctd;
    }
    // The CTD's own line: "baud,parity,bits".
    const std::size_t comma = settings.find(',');
    options.line.line.baud = std::stol(settings.substr(0, comma));
    options.line.line.parity = settings[comma + 1];
    options.line.line.dataBits = settings.back() - '0';
    options.line.recordPath = (tw::testing::SandboxDir() / "exchange.txt").string();
    SIniRecords records;
    records.type = type;
    records.settings = settings;
    StartStack(records);
    const std::string shown = settings.substr(0, comma) + "," + settings.back() + ",1," + settings[comma + 1];
    // The TWL 91 draws its power through the module: the module is found first.
    if (ctd == "TWL91") driver.AnswerBox("", "Connected sucessfully at 4800,7,1,E", IDOK);
    driver.AnswerBox("", "Connected sucessfully at " + shown, IDOK);
    frame->mnuCommConnect_Click(0);
    ASSERT_TRUE(frame->State().Connected);
    ASSERT_EQ(frame->CurrentInstrument->InstrType(), type);
    // What the CTD still sends after its prompt has come.
    frame->wait(500);
    boxesAtConnect = driver.Boxes().size();
  }
  // A fresh stack and program for the next row of a table.
  void Again() {
    TearDown();
    // A first run again: no configuration file of an earlier row.
    for (const auto& entry : std::filesystem::directory_iterator(CurrentFolder()))
      if (entry.path().extension() == ".ini" && entry.path() != IniPath()) std::filesystem::remove(entry.path());
    options = tw::instruments::SSimulatedInstrumentOptions();
    instrument.reset();
    SetUp();
    options.profiles = 3;
  }
  // The requests the CTD took since request `from`, without line ends.
  std::vector<std::string> CtdRequests(std::size_t from = 0) {
    std::vector<std::string> asked;
    if (!instrument->Stack()) {
      for (const std::string& command : instrument->Classic()->Commands()) asked.push_back(command);
    } else {
      for (const std::string& r : Requests())
        if (r.rfind("AFM:", 0) != 0) asked.push_back(r.substr(r.find(':') + 1));
    }
    return std::vector<std::string>(asked.begin() + static_cast<std::ptrdiff_t>(std::min(from, asked.size())),
                                    asked.end());
  }
  // The boxes shown since the connection.
  std::vector<std::string> NewBoxes() const {
    const std::vector<std::string> all = BoxTexts();
    return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(boxesAtConnect), all.end());
  }
  std::size_t boxesAtConnect = 0;
  void StatusOf(const std::string& ctdType, const std::string& mode, const std::string& style, bool castOptions);
  portalkaf::frmConfig& Form() { return static_cast<portalkaf::frmConfig&>(frame->ConfigForm()); }
  // Every reply the stack has sent, from reply `from` on.
  std::string SentSince(std::size_t from) {
    std::vector<tw::instruments::SExchange> exchanges;
    std::string error;
    EXPECT_TRUE(tw::instruments::ReadExchangeRecord(options.line.recordPath, &exchanges, &error)) << error;
    std::string bytes;
    std::size_t replies = 0;
    for (const tw::instruments::SExchange& e : exchanges) {
      if (e.received) continue;
      if (replies++ >= from) bytes += e.bytes;
    }
    return bytes;
  }
  std::size_t RepliesSoFar() {
    std::vector<tw::instruments::SExchange> exchanges;
    std::string error;
    tw::instruments::ReadExchangeRecord(options.line.recordPath, &exchanges, &error);
    std::size_t replies = 0;
    for (const tw::instruments::SExchange& e : exchanges) replies += e.received ? 0 : 1;
    return replies;
  }
};

}  // namespace

// The status of `ctd` behind the module, PortalkAF configured for a TWL 69plus.
void CtdCommandsTest::StatusOf(const std::string& ctdType, const std::string& mode, const std::string& style,
                               bool castOptions) {
  ConnectTo(ctdType, "TWL69plus", "9600,N,8");
  ASSERT_EQ(Form().UploadStyleTag(), "single cast");
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Utilities|Instrument Status"));
  portalkaf::AllInstruments& ctd = *frame->CurrentInstrument;
  EXPECT_EQ(ctd.Mode(), mode);
  EXPECT_EQ(ctd.Version(), ctdType == "TWL69plus" ? "1.4" : "1.1") << "from the short status";
  EXPECT_EQ(ctd.Casts(), 3);
  EXPECT_GT(ctd.Scans(), 0);
  EXPECT_FALSE(frame->State().Logging);
  EXPECT_FALSE(frame->PanelEnabled(8));
  EXPECT_FALSE(MenuChecked(IDM_DATA_LOG));
  EXPECT_EQ(Form().UploadStyleTag(), style);
  EXPECT_EQ(tw::mfc::TestDriver::IsEnabled(Form().m_hWnd, portalkaf::frmConfig::Opt1Cast), castOptions);
  EXPECT_EQ(frame->PanelText(7), mode);
  const std::string& status = frame->State().StatusText;
  EXPECT_EQ(status.rfind("* TWL 6", 0), 0u) << status;
  EXPECT_EQ(status.substr(status.size() - 2), "\r\n");
  EXPECT_EQ(status.find("S>"), std::string::npos) << "the prompt is no line";
  EXPECT_FALSE(frame->State().CollectReply);
  EXPECT_EQ(NewBoxes(), std::vector<std::string>{});
  // The requests, in order, each to the CTD.
  std::vector<std::string> asked;
  for (const std::string& r : Requests())
    if (r.rfind("AFM:", 0) != 0) asked.push_back(r);
  ASSERT_GE(asked.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(asked.end() - 2, asked.end()),
            (std::vector<std::string>{ctdType + ":ds", ctdType + ":*ds"}));
}

TEST_F(CtdCommandsTest, StatusTakesTheModeAndTheShortStatus) { StatusOf("TWL69plus", "PROFILE", "single cast", true); }

TEST_F(CtdCommandsTest, AMooredCtdHasNoCastOptionsAndTheScanRangeIsChosen) {
  StatusOf("TWL66plus", "MOORED", "by scan range", false);
}

// The status of each CTD the classes read, through its class: what it
// keeps of the reply, and the requests it made (the TWL 91 its short status
// after the status).
TEST_F(CtdCommandsTest, EachCtdsStatusThroughItsClass) {
  struct SRow {
    const char* ctd;
    const char* type;
    const char* settings;
    bool textDialect;
    const char* version;
    const char* mode;
    int scansLess;  // Scans is the memory's samples less this
    int casts;
    std::vector<std::string> asked;
  };
  const std::vector<SRow> rows = {
      {"TWL69", "TWL69", "600,E,7", false, "4.3", "PROFILE", 1, 3, {"", "ds"}},
      {"TWL72", "TWL72", "600,E,7", false, "3.1", " ", 0, 3, {"", "ds"}},
      {"TWL91", "TWL91", "9600,N,8", false, "1.3", " ", 0, 3, {"", "ds", "*ds"}},
      {"TWL67plusV2", "TWL67plus V2", "9600,N,8", false, "1.6", " ", 1, 3, {"", "ds"}},
      // The text dialect's TWL 69: the samples' count ends at a blank, as the
      // class reads it; its mode in capitals, so its casts are read too.
      {"TWL69", "TWL69", "600,E,7", true, "4.3", "PROFILE", 1, 3, {"", "ds"}},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(std::string(row.ctd) + (row.textDialect ? " (text dialect)" : ""));
    Again();
    ConnectTo(row.ctd, row.type, row.settings, row.textDialect);
    const std::size_t before = CtdRequests().size();
    EXPECT_TRUE(driver.ChooseMenu(hwnd, "Utilities|Instrument Status"));
    EXPECT_EQ(NewBoxes(), std::vector<std::string>{});
    portalkaf::AllInstruments& ctd = *frame->CurrentInstrument;
    EXPECT_EQ(ctd.Version(), row.version);
    EXPECT_EQ(ctd.Mode(), row.mode);
    const int32_t samples = row.textDialect ? 1000 : static_cast<int32_t>(instrument->Classic()->Scans());
    EXPECT_EQ(ctd.Scans(), samples - row.scansLess);
    EXPECT_EQ(ctd.Casts(), row.casts);
    EXPECT_FALSE(frame->State().Logging);
    EXPECT_NE(frame->State().StatusText.find(std::string("V ") + row.version), std::string::npos)
        << frame->State().StatusText;
    EXPECT_EQ(CtdRequests(before), row.asked);
  }
}

// The cast headers of each CTD that keeps casts, through its class (the
// TWL 91's class offers no headers; the TWL 69plus's, which reads them
// alike, has a test of its own).
TEST_F(CtdCommandsTest, EachCtdsCastHeadersThroughItsClass) {
  struct SRow {
    const char* ctd;
    const char* type;
    const char* settings;
    int32_t firstCast;
    const char* lineStart;  // of a cast's header line, with the cast's number
  };
  for (const SRow& row : std::vector<SRow>{{"TWL69", "TWL69", "600,E,7", 0, "cast %d "},
                                           {"TWL72", "TWL72", "600,E,7", 0, "cast %d "},
                                           {"TWL67plusV2", "TWL67plus V2", "9600,N,8", 0, "cast %d "}}) {
    SCOPED_TRACE(row.ctd);
    Again();
    ConnectTo(row.ctd, row.type, row.settings);
    EXPECT_TRUE(driver.ChooseMenu(hwnd, "Utilities|Instrument Status"));
    EXPECT_TRUE(driver.ChooseMenu(hwnd, "Data|Data Headers..."));
    EXPECT_EQ(NewBoxes(), std::vector<std::string>{});
    const uint32_t scans = instrument->Classic()->Scans();
    for (int32_t cast = row.firstCast; cast < row.firstCast + 3; ++cast) {
      int32_t n = cast;
      char start[16];
      std::snprintf(start, sizeof start, row.lineStart, cast);
      EXPECT_EQ(frame->CurrentInstrument->Header(n).rfind(start, 0), 0u) << frame->CurrentInstrument->Header(n);
      if (cast == row.firstCast) {
        EXPECT_EQ(frame->State().HeaderText.rfind(std::string("* ") + start, 0), 0u);
      }
    }
    // The last cast ends at the memory's last sample.
    int32_t last = row.firstCast + 2;
    const uint32_t lastSample = row.firstCast == 0 ? scans - 1 : scans;
    EXPECT_NE(frame->CurrentInstrument->Header(last).find(" to " + std::to_string(lastSample)), std::string::npos)
        << frame->CurrentInstrument->Header(last);
  }
}

TEST_F(CtdCommandsTest, HeadersKeepTheReplyLinesAndTheHeaderText) {
  options.profiles = 3;
  ConnectTo("TWL69plus", "TWL69plus", "9600,N,8");
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Utilities|Instrument Status"));
  ASSERT_EQ(frame->CurrentInstrument->Casts(), 3);
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Data|Data Headers..."));
  const auto& ctd = dynamic_cast<portalkaf::TWL69p&>(*frame->CurrentInstrument);
  ASSERT_GE(ctd.HeaderLines().size(), 3u);
  for (int32_t cast = 1; cast <= 3; ++cast) {
    int32_t n = cast;
    EXPECT_EQ(frame->CurrentInstrument->Header(n).rfind("cast   " + std::to_string(cast), 0), 0u) << cast;
  }
  const std::string& text = frame->State().HeaderText;
  EXPECT_EQ(text.rfind("* cast   1 ", 0), 0u) << text;
  EXPECT_NE(text.find("\r\n* cast   3 "), std::string::npos) << text;
  EXPECT_EQ(NewBoxes(), std::vector<std::string>{});
}

TEST_F(CtdCommandsTest, TheLogIsInitialisedAndLoggingStartsWhenTheCtdAsks) {
  ConnectTo("TWL69plus", "TWL69plus", "9600,N,8");
  tw::instruments::CClassicCtd& ctd = *instrument->Classic();
  ASSERT_GT(ctd.Scans(), 0u);
  // The log initialised: the CTD asks twice, then goes to sleep.
  driver.AnswerBox("", "Do you want to reset the TWL69plus memory pointers and initialize log?", IDYES);
  driver.AnswerBox("", "Instrument is ready", IDOK);
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Data|Initialize Data Log"));
  EXPECT_EQ(ctd.Scans(), 0u) << "the CTD's memory was initialised";
  EXPECT_FALSE(frame->State().Logging);
  // Woken, then Log data (the TWL 69plus class leaves its menu item off), asked for and confirmed.
  std::string wake = "\r\n";
  frame->OutputString(wake);
  frame->wait(1000);
  ASSERT_TRUE(frame->State().PromptSeen);
  driver.AnswerBox("", "FOR TWL69 IN PROFILING MODE*", IDYES);
  frame->Commands().LogData();
  EXPECT_TRUE(frame->State().Logging);
  EXPECT_TRUE(frame->PanelEnabled(8));
  EXPECT_TRUE(MenuChecked(IDM_DATA_LOG));
  frame->wait(500);
  EXPECT_TRUE(ctd.Logging());
  std::vector<std::string> asked;
  for (const std::string& r : Requests())
    if (r.rfind("TWL69plus:", 0) == 0) asked.push_back(r.substr(10));
  ASSERT_GE(asked.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(asked.end() - 8, asked.end()),
            (std::vector<std::string>{"initlogging", "y", "\x19", "qs", "", "rl", "y", "\x19"}));
  EXPECT_EQ(NewBoxes().size(), 3u);
  // The short status of a logging CTD keeps the panel and the check mark on; of one that stopped, off.
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Utilities|Instrument Status"));
  EXPECT_TRUE(frame->State().Logging);
  EXPECT_TRUE(frame->PanelEnabled(8));
  EXPECT_TRUE(MenuChecked(IDM_DATA_LOG));
  driver.AnswerBox("", "Halting the TWL69plus", IDOK);
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Data|Stop"));
  EXPECT_FALSE(ctd.Logging());
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Utilities|Instrument Status"));
  EXPECT_FALSE(frame->State().Logging);
  EXPECT_FALSE(frame->PanelEnabled(8));
  EXPECT_FALSE(MenuChecked(IDM_DATA_LOG));
}

TEST_F(CtdCommandsTest, LoggingIsNotSaidToRunWhenTheCtdDoesNotAsk) {
  // The TWL 69 of the text dialect knows no "rl": it never asks whether to go on.
  ConnectTo("TWL69", "TWL69", "600,E,7", true);
  driver.AnswerBox("", "FOR TWL69 IN PROFILING MODE*", IDYES);
  driver.AnswerBox("", "The TWL69 is not responding, try reconnecting", IDOK);
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Data|Log data"));
  EXPECT_FALSE(frame->State().Logging);
  EXPECT_FALSE(frame->PanelEnabled(8));
  EXPECT_FALSE(MenuChecked(IDM_DATA_LOG));
  EXPECT_FALSE(frame->State().CollectReply);
  EXPECT_EQ(Requests().back(), "TWL69:rl") << "nothing sent after it";
  // Cancel sends nothing.
  const std::size_t before = Requests().size();
  driver.AnswerBox("", "FOR TWL69 IN PROFILING MODE*", IDCANCEL);
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Data|Log data"));
  EXPECT_EQ(Requests().size(), before);
}

TEST_F(CtdCommandsTest, DiagnosticsGoIntoTheDiaFileAsTheCtdSentThemAndAppendKeepsTheEarlierRun) {
  ConnectTo("TWL69", "TWL69", "600,E,7");
  const std::string path = (tw::testing::SandboxDir() / "check.dia").string();
  const std::size_t from = RepliesSoFar();
  const uint64_t started = tw::os::Ticks();
  driver.AnswerFileDialog(path);
  driver.AnswerBox("", "Diagnostic check complete", [&](const std::string&, const std::string&, UINT) {
    EXPECT_TRUE(frame->ToolButtonPressed(11)) << "pressed while it runs";
    EXPECT_TRUE(MenuChecked(IDM_UTILITIES_DIAGNOSE));
    return IDOK;
  });
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Utilities|Prepare Diagnostics"));
  EXPECT_GE(tw::os::Ticks() - started, 65000u) << "the sequence's waits";
  EXPECT_FALSE(frame->ToolButtonPressed(11));
  EXPECT_FALSE(MenuChecked(IDM_UTILITIES_DIAGNOSE));
  EXPECT_FALSE(frame->State().Diagnosing);
  const std::string first = tw::os::ReadWholeFile(path).value_or("");
  EXPECT_EQ(first, SentSince(from)) << "every byte the CTD sent, as it sent it";
  EXPECT_NE(first.find("TWL 69 V 4.3"), std::string::npos);
  std::vector<std::string> asked;
  for (const std::string& r : Requests())
    if (r.rfind("TWL69:", 0) == 0) asked.push_back(r.substr(6));
  ASSERT_GE(asked.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(asked.end() - 7, asked.end()),
            (std::vector<std::string>{"ds", "j", "", "fr", "\x1b", "vr", "\x1b"}));
  EXPECT_EQ(frame->State().DataPath, tw::testing::SandboxDir().string() + "/");
  // Again into the same file: Append keeps the first run.
  const std::size_t again = RepliesSoFar();
  driver.AnswerFileDialog(path);
  classictest::OnFileExists(driver, path, [&](HWND exists) { EXPECT_TRUE(driver.Click(exists, 1002)); });
  driver.AnswerBox("", "Diagnostic check complete", IDOK);
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Utilities|Prepare Diagnostics"));
  EXPECT_EQ(tw::os::ReadWholeFile(path).value_or(""), first + SentSince(again));
  // Cancelled at the file-exists window: nothing sent, nothing told.
  const std::size_t requests = Requests().size();
  driver.AnswerFileDialog(path);
  classictest::OnFileExists(driver, path, [&](HWND exists) { EXPECT_TRUE(driver.Click(exists, IDCANCEL)); });
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Utilities|Prepare Diagnostics"));
  EXPECT_EQ(Requests().size(), requests);
  EXPECT_FALSE(frame->ToolButtonPressed(11));
  EXPECT_EQ(NewBoxes().size(), 2u);
}

TEST_F(CtdCommandsTest, TheTwl67plusV2sDiagnosticsEndWithItsMemoryMap) {
  ConnectTo("TWL67plusV2", "TWL67plus V2", "9600,N,8");
  const std::string path = (tw::testing::SandboxDir() / "logger.dia").string();
  const std::size_t from = RepliesSoFar();
  const std::size_t asked = CtdRequests().size();
  driver.AnswerFileDialog(path);
  driver.AnswerBox("", "Diagnostic check complete", IDOK);
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Utilities|Prepare Diagnostics"));
  const std::string file = tw::os::ReadWholeFile(path).value_or("");
  EXPECT_EQ(file, SentSince(from)) << "every byte the logger sent, as it sent it";
  EXPECT_NE(file.find("ncasts = 3 "), std::string::npos) << file;
  EXPECT_NE(file.find(" smpls 0 to "), std::string::npos) << file;
  EXPECT_NE(file.find("v0 = "), std::string::npos) << file;
  EXPECT_NE(file.find("flash pages = 2048"), std::string::npos) << file;
  EXPECT_EQ(CtdRequests(asked), (std::vector<std::string>{"ds", "dh", "vr", "flash map"})) << "ESC between vr and the map";
  EXPECT_EQ(NewBoxes(), std::vector<std::string>{"Diagnostic check complete"});
}

TEST_F(CtdCommandsTest, ACtdThatFallsSilentDuringTheStatusEndsItWithAMessage) {
  ConnectTo("TWL69plus", "TWL69plus", "9600,N,8");
  // The cable cut a few bytes into the status reply.
  tw::instruments::SFault cut;
  cut.kind = tw::instruments::EFault::kSilence;
  cut.offset = instrument->Line().Statistics().produced + 40;
  instrument->AddFault(cut);
  const uint64_t started = tw::os::Ticks();
  driver.AnswerBox("", "Error intrepreting status message", IDOK);
  EXPECT_TRUE(driver.ChooseMenu(hwnd, "Utilities|Instrument Status"));
  // The reply wait ends one to two of its 25 s intervals after the last line end.
  EXPECT_LE(tw::os::Ticks() - started, 52000u);
  EXPECT_EQ(NewBoxes(), std::vector<std::string>{"Error intrepreting status message"});
  EXPECT_FALSE(frame->State().CollectReply);
  EXPECT_TRUE(frame->IsWindowEnabled()) << "the main window takes input again";
}
