// What CastviewAcq does for each fault of its settings file, for setups it
// cannot use, for input that is no command, and when its input ends.
#include <functional>

#include "platform/acq/tests/AcqLinkFixture.h"

namespace {

using namespace acqtest;
using namespace CastviewAcq;

// One row of the fault table. The settings text goes to the process at launch, setup runs before
// the launch, and drive runs while the process is alive.
struct SFaultCase {
  const char* name;
  std::string settings;
  std::function<void()> setup;  // files for the case; the default setup when empty
  std::function<void()> drive;          // commands and what comes back
};

// The archived scans of archive.hex.
std::size_t ArchivedScanCount(const std::string& text) {
  const std::size_t end = text.find("*END*\r\n");
  if (end == std::string::npos) return 0;
  std::size_t n = 0;
  // Each CR LF after the header ends one scan, so a scan without its line end is not counted: two
  // full lines and a part of a third give 2.
  for (std::size_t at = text.find("\r\n", end + 7); at != std::string::npos; at = text.find("\r\n", at + 2)) ++n;
  return n;
}

TEST_F(AcqLink, EachFaultOfTheSettingsFile) {
  const std::string setupPath = Path("PSA1.tmp");
  tw::testing::WriteFile(Path("HDR1.tmp"), "** Station: 7\n");
  const SFaultCase cases[] = {
      {"no status 1", "NoStatus1=1\n", {}, [&] {
         // The absence of a status proves something only after the barrier, when the process has
         // had its chance to send it.
         ASSERT_TRUE(Barrier());
         EXPECT_EQ(CountOfStatus(STATUS_STARTED), 0);
       }},
      {"command 7 unanswered", "Command7=silent\n", {}, [&] {
         ASSERT_TRUE(Send(CMD_PROGRAM_SETUP_PATH, setupPath));
         ASSERT_TRUE(Barrier());
         // Neither the good answer nor the error may come, hence the sum of both.
         EXPECT_EQ(CountOfStatus(STATUS_PROGRAM_SETUP) + CountOfStatus(STATUS_PROGRAM_SETUP_ERROR), 0);
       }},
      {"command 7 answered with 16", "Command7=16\n", {}, [&] {
         ASSERT_TRUE(Send(CMD_PROGRAM_SETUP_PATH, setupPath));
         ASSERT_TRUE(WaitForStatus(STATUS_PROGRAM_SETUP_ERROR));
         EXPECT_EQ(CountOfStatus(STATUS_PROGRAM_SETUP), 0);
       }},
      {"command 4 unanswered", "Command4=silent\n", {}, [&] {
         ASSERT_TRUE(Send(CMD_PROGRAM_SETUP_PATH, setupPath));
         ASSERT_TRUE(Send(CMD_DAT_FILE_HEADER, Path("HDR1.tmp")));
         ASSERT_TRUE(Barrier());
         // Only the header command is silenced; the setup command before it is still answered, and
         // once.
         EXPECT_EQ(CountOfStatus(STATUS_PROGRAM_SETUP), 1);
         EXPECT_EQ(CountOfStatus(STATUS_DAT_FILE_HEADER), 0);
       }},
      {"fatal status after 5 scans", "Rate=max\nScanLimit=50\nFatalStatus=20\nFatalAfterScans=5\n", {}, [&] {
         ASSERT_TRUE(StartCast(5));
         ASSERT_TRUE(WaitForStatus(STATUS_NMEA_ERROR));
         ASSERT_TRUE(Barrier()) << "it still answers, for Castview to shut it down";
       }},
      {"status 25 with a code", "Rate=max\nScanLimit=10\nNoDataCode=1F\nNoDataAfterScans=3\n", {}, [&] {
         ASSERT_TRUE(StartCast(3));
         ASSERT_TRUE(WaitForStatus(STATUS_NO_DATA));
         // The code is hexadecimal in the settings as well, and goes out padded to eight digits.
         EXPECT_EQ(Status(STATUS_NO_DATA).payload, "0000001F");
       }},
      {"status 41", "Rate=max\nScanLimit=10\nStatus41AfterScans=2\n", {}, [&] {
         ASSERT_TRUE(StartCast(2));
         ASSERT_TRUE(WaitForStatus(STATUS_NO_STOP_NEEDED));
       }},
      {"link checks unanswered", "LinkChecksSilentAfter=0\n", {}, [&] {
         // The barrier is not used in this case, because link checks are what goes unanswered. The
         // pump command sent behind the check takes its place: once that is answered, the check
         // has been passed over.
         ASSERT_TRUE(Send(CMD_LINK_CHECK, ""));
         ASSERT_TRUE(Send(CMD_PUMP_ON, "Pump ON"));
         ASSERT_TRUE(WaitForStatus(CMD_PUMP_ON));
         EXPECT_EQ(CountOfStatus(STATUS_LINK_CHECK), 0);
       }},
      {"abrupt exit after 5 scans", "Rate=max\nExitAfterScans=5\n", {}, [&] {
         ASSERT_TRUE(StartCast(5));
         // 3 is the exit code of the staged abrupt end, distinct from the 0 of an orderly one. No
         // stop or shutdown has been sent, so the archive must already hold the scans without
         // being closed in the usual way.
         EXPECT_EQ(ExitCodeWithin(2000), 3);
         EXPECT_EQ(Scans().size(), 5u);
         EXPECT_EQ(ArchivedScanCount(tw::testing::ReadFile(Path("archive.hex"))), 5u)
             << "every scan before the end is in the archive";
       }},
      {"stop and shutdown ignored", "Rate=20\nIgnoreStop=1\n", {}, [&] {
         ASSERT_TRUE(StartCast(1));
         ASSERT_TRUE(Send(CMD_STOP_DATA_ACQUISITION, "Stop data acquisition"));
         ASSERT_TRUE(Send(CMD_SHUTDOWN, "Shutdown"));
         // The process still answers here although it ignores both commands, so it is not simply
         // hanging.
         ASSERT_TRUE(Barrier());
         EXPECT_EQ(CountOfStatus(STATUS_STOP_DATA_ACQUISITION) + CountOfStatus(STATUS_SHUT_DOWN), 0);
         // -1 means that the process was still running when the 200 ms were over.
         EXPECT_EQ(ExitCodeWithin(200), -1) << "it must be killed";
       }},
      {"every 4th scan of the wrong length", "Rate=max\nScanLimit=12\nWrongLengthEvery=4\n", {}, [&] {
         ASSERT_TRUE(StartCast(12));
         const std::vector<std::string> scans = Scans();
         for (std::size_t i = 0; i < scans.size(); ++i)
           EXPECT_EQ(scans[i].size() + ((i + 1) % 4 == 0 ? 2 : 0), scans[0].size()) << i;
       }},
      {"a text of 5000 bytes without NUL", "Rate=max\nScanLimit=5\nLongTextAfterScans=2\n", {}, [&] {
         // Five scans make six texts here. The 5000 bytes are cut into 4096 and 904, and since no
         // NUL ends them, the 904 run on into the scan that follows and form one text with it.
         ASSERT_TRUE(StartCast(6));
         const auto texts = m_window.Of(MSG_TEXT_FIRST);
         EXPECT_EQ(texts[2].text, std::string(4096, 'X')) << "the reader cuts it at 4096 bytes";
         EXPECT_EQ(texts[3].text.substr(0, 904), std::string(904, 'X'));
       }},
      {"a stall until Retry", "Rate=max\nScanLimit=10\nStallSeconds=60\nStallAfterScans=3\n", {}, [&] {
         ASSERT_TRUE(StartCast(3));
         // Commands are still answered during the stall; only the scans stop.
         ASSERT_TRUE(Barrier());
         EXPECT_EQ(Scans().size(), 3u);
         // The stall is set to 60 seconds, so the remaining scans come because of this command and
         // not because the time has run out.
         ASSERT_TRUE(Send(CMD_RETRY, "Retry"));
         ASSERT_TRUE(WaitForScans(10));
       }},
      {"garbage on standard error", "GarbageOnStderr=1\n", {}, [&] {
         ASSERT_TRUE(Barrier());
         const std::vector<int> ids = StatusIds();
         for (int id : {0, 0x30, 0xFFFF}) EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
         // The first garbage text comes directly after the started status at index 0. It is three
         // bytes with its NUL, too short to hold the head of a frame.
         EXPECT_EQ(StatusTexts()[1], std::string("00\0", 3));
       }},
      {"a trickling writer", "Rate=max\nScanLimit=20\nTrickleWriter=1\n", {}, [&] {
         ASSERT_TRUE(StartCast(20));
         // The writer sends its bytes in small pieces, so a whole payload and a last scan as long
         // as the first show that the reader put them together again.
         EXPECT_EQ(Status(STATUS_PROGRAM_SETUP).payload, "Program setup read.");
         EXPECT_EQ(Scans()[19].size(), Scans()[0].size());
       }},
      {"a program setup that does not read", "", {}, [&] {
         ASSERT_TRUE(Send(CMD_PROGRAM_SETUP_PATH, Path("missing.psa")));
         ASSERT_TRUE(WaitForStatus(STATUS_PROGRAM_SETUP_ERROR));
       }},
      {"a configuration that does not open", "",
       [&] {
         SSetupOptions o;
         // The setup itself reads well and only the file it names is absent, which has to give the
         // configuration's error and not the setup's.
         o.configurationPath = Path("missing.xmlcon");
         WriteProgramSetup(o);
       },
       [&] {
         ASSERT_TRUE(Send(CMD_PROGRAM_SETUP_PATH, setupPath));
         ASSERT_TRUE(WaitForStatus(STATUS_CONFIGURATION_ERROR));
       }},
      {"an instrument it cannot simulate", "",
       [&] {
         // This replaces the default configuration that the loop wrote just before, and the setup
         // is written anew to go with it.
         WriteConfiguration(CTD_81);
         WriteProgramSetup();
       },
       [&] {
         ASSERT_TRUE(Send(CMD_PROGRAM_SETUP_PATH, setupPath));
         ASSERT_TRUE(WaitForStatus(STATUS_INSTRUMENT_NOT_SUPPORTED));
       }},
  };
  for (const SFaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The default files are written anew for each case, then the case may replace them, and only
    // then is the process launched, so no case sees the files of the one before.
    WriteConfiguration(CTD_69PLUS, true);
    WriteProgramSetup();
    if (c.setup) c.setup();
    ASSERT_TRUE(Launch(c.settings));
    // An ASSERT that fails inside drive leaves only that lambda; the process is still ended and
    // the remaining cases still run.
    c.drive();
    EndChild();
  }
}

TEST_F(AcqLink, InputThatIsNoCommandIsLoggedAndLeavesItAnswering) {
  WriteConfiguration(CTD_69PLUS);
  WriteProgramSetup();
  ASSERT_TRUE(Launch("Rate=max\nScanLimit=5\n", {"-DiagnosticsPath=" + Path("acq.log"), "-Level=3"}));
  // 5000 characters and the NUL make the 5001 bytes that the log is searched for below.
  const std::string oversized = std::string(5000, 'A') + '\0';
  const std::string inputs[] = {
      std::string("00\0", 3),                           // too short
      std::string("zz07 00000015 x.psa\0", 20),          // no hexadecimal id
      std::string("0007 00000099 x.psa\0", 20),          // a length that disagrees
      FormatFrame(0x63, "Unknown"),                      // an unknown id
      oversized,                                         // longer than 4096 bytes
      FormatFrame(CMD_PROGRAM_SETUP_PATH, std::string(4000, 'p')),
  };
  // Of the six inputs only the last is a valid command: 14 bytes of head, 4000 of path and the NUL
  // are 4015, within the limit of 4096. Its path names no file, hence the one setup error. The
  // unknown id 63 is hexadecimal and appears in the log as 99.
  for (const std::string& input : inputs) ASSERT_TRUE(SendBytes(input));
  ASSERT_TRUE(Barrier());
  EXPECT_EQ(CountOfStatus(STATUS_PROGRAM_SETUP), 0);
  EXPECT_EQ(CountOfStatus(STATUS_PROGRAM_SETUP_ERROR), 1) << "only the well-formed setup command is taken";
  ASSERT_TRUE(StartCast(5)) << "and the cast starts as usual";
  // This is sent after the start of the cast, so that the missing number is the reason for the
  // refusal.
  ASSERT_TRUE(SendBytes(FormatFrame(CMD_FIRE_BOTTLE_N, "seven Fire bottle n.")));  // no number where one is wanted
  ASSERT_TRUE(Barrier());
  EXPECT_EQ(CountOfStatus(STATUS_FIRE_BOTTLE_N), 0);
  const std::string log = tw::testing::ReadFile(Path("acq.log"));
  for (const char* text : {"its length field does not match", "Unknown command 99", "no bottle of the sampler",
                           "A command of 5001 bytes is longer than 4096"})
    EXPECT_NE(log.find(text), std::string::npos) << text;
}

TEST_F(AcqLink, TheEndOfItsInputEndsItWithinASecond) {
  WriteConfiguration(CTD_69PLUS);
  WriteProgramSetup();
  // The second settings combine a long stall with ignored stops, since neither may keep the
  // process alive once its input has ended.
  for (const char* settings : {"Rate=realtime\n", "Rate=max\nStallSeconds=60\nStallAfterScans=2\nIgnoreStop=1\n"}) {
    SCOPED_TRACE(settings);
    ASSERT_TRUE(Launch(settings));
    ASSERT_TRUE(StartCast(1));
    const uint64_t closed = tw::os::Ticks();
    m_server.Shutdown();  // its writer closes CastviewAcq's input
    // Waiting longer than the second allowed tells a process that ends late, which fails the next
    // check, from one that does not end.
    EXPECT_EQ(ExitCodeWithin(1500), 0);
    EXPECT_LE(tw::os::Ticks() - closed, 1000u);
    EndChild();
  }
}

}  // namespace
