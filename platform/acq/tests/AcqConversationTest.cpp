// The whole conversation with CastviewAcq over its three pipes, its scans
// decoded, its archive converted, and a raw file replayed.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/acq/ScanSource.h"
#include "platform/acq/tests/AcqLinkFixture.h"
#include "platform/calc/Calc.h"
#include "platform/calc/SharedCalc.h"
#include "platform/calc/SharedCalc72Plus.h"
#include "platform/utility/TextLines.h"
#include "platform/instruments/SimulatedCast.h"
#include "processing/modules/unitize/tests/UnitizeFixture.h"
#include "tools/utilities/testsupport/RunProgram.h"

namespace {

using namespace acqtest;
using namespace CastviewAcq;
namespace fs = std::filesystem;

// The archive's lines after its header.
std::vector<std::string> ArchivedScans(const std::string& text) {
  std::vector<std::string> scans;
  // Without the end line the list comes back empty, so a damaged archive fails the comparison with
  // the scans sent. The 7 bytes stepped over are the five of the end mark and its CR LF.
  const std::size_t end = text.find("*END*\r\n");
  if (end == std::string::npos) return scans;
  std::size_t at = end + 7;
  while (at < text.size()) {
    const std::size_t eol = text.find("\r\n", at);
    // A last line that lacks its CR LF is left out, so a scan cut off in the writing shows up as a
    // missing one.
    if (eol == std::string::npos) break;
    scans.push_back(text.substr(at, eol - at));
    at = eol + 2;
  }
  return scans;
}

// The configuration as CastviewAcq reads it from the file.
std::unique_ptr<CCTD> ReadConfiguration(const std::string& path) {
  CConfigCTD holder;
  if (!holder.SelectConFile(path.c_str())) return nullptr;
  // The holder ends with this function, so the caller gets a clone of its own and not the holder's
  // object.
  return std::unique_ptr<CCTD>(holder.GetCTD()->Clone());
}

TEST_F(AcqLink, TheWholeConversationFromLaunchToShutdown) {
  WriteConfiguration(CTD_264PLUS, true);
  WriteProgramSetup();
  // A setup path longer than one record of the pipe writer.
  const fs::path folder = tw::testing::SandboxDir() / std::string(140, 'f');
  fs::create_directories(folder);
  const std::string setup = (folder / "PSA1.tmp").string();
  fs::copy_file(Path("PSA1.tmp"), setup);
  tw::testing::WriteFile(Path("HDR1.tmp"), "** Ship: Polar Star\n** Station: 12\n");
  // Rate=50 spaces the scans 20 ms apart, and with no ScanLimit the simulated stream runs on until
  // the stop command. The quotes around the log path must come off again, or the log read at the
  // end of the test would not be found.
  ASSERT_TRUE(Launch("Rate=50\n", {"-DiagnosticsPath=\"" + Path("acq.log") + "\"", "-Level=3", "-ShowAlarms=1"}));

  ASSERT_TRUE(WaitForStatus(STATUS_STARTED));
  EXPECT_EQ(StatusTexts()[0], FormatFrame(STATUS_STARTED, "CastviewAcq has started."));
  ASSERT_TRUE(Send(CMD_PROGRAM_SETUP_PATH, setup));
  ASSERT_TRUE(WaitForStatus(STATUS_PROGRAM_SETUP));
  // The path has to arrive before acquisition starts, because archiving opens its file with the
  // first scan. There is no wait here: this command gets no status of its own, as the list of
  // statuses below shows.
  ASSERT_TRUE(Send(CMD_DATA_FILE_PATH, Path("override.hex")));
  ASSERT_TRUE(Send(CMD_DAT_FILE_HEADER, Path("HDR1.tmp")));
  ASSERT_TRUE(WaitForStatus(STATUS_DAT_FILE_HEADER));
  ASSERT_TRUE(Send(CMD_START_DATA_ACQUISITION, "Start data acquisition"));
  ASSERT_TRUE(WaitForScans(20));
  EXPECT_EQ(Status(STATUS_START_DATA_ACQUISITION).payload, "Start data acquisition");

  // The link check: 15 bytes each way.
  ASSERT_EQ(FormatFrame(CMD_LINK_CHECK, "").size(), 15u);
  ASSERT_TRUE(Barrier());
  EXPECT_EQ(Status(STATUS_LINK_CHECK).payload, "");
  for (const std::string& t : StatusTexts()) {
    if (ParseFrame(t).id == STATUS_LINK_CHECK) {
      // Four digits of id, a space, eight digits of length, a space and the NUL make 4 + 1 + 8 + 1
      // + 1 = 15, which the length field gives as 0F. The explicit count keeps the NUL in the
      // expected string; without it the string would end one byte early.
      EXPECT_EQ(t, std::string("001C 0000000F \0", 15));
    }
  }

  ASSERT_TRUE(Send(CMD_BOTTLE_FIRE, "Fire next bottle."));
  char fire[64];
  // The bottle number leads the payload as eight hexadecimal digits, here 00000003, and is read
  // back from the same place in the answer.
  std::snprintf(fire, sizeof fire, "%08X Fire bottle n.", 3);
  ASSERT_TRUE(Send(CMD_FIRE_BOTTLE_N, fire));
  ASSERT_TRUE(Send(CMD_PUMP_ON, "Pump ON"));
  ASSERT_TRUE(Send(CMD_DECK_UNIT_ALARM_OFF, "TWL 64plus Alarm OFF"));
  // This status comes once a second, so at 50 scans a second the stop may have to wait for it;
  // without the wait the cast could end before there is a time to parse.
  ASSERT_TRUE(WaitForStatus(STATUS_NMEA_TIME));
  ASSERT_TRUE(Send(CMD_STOP_DATA_ACQUISITION, "Stop data acquisition"));
  ASSERT_TRUE(WaitForStatus(STATUS_STOP_DATA_ACQUISITION));
  ASSERT_TRUE(Barrier());
  // Scans and statuses travel on separate pipes, so the answer to the stop does not by itself tell
  // that the last scan has been received. The list is therefore taken after the barrier, and
  // before the shutdown.
  const std::vector<std::string> scans = Scans();
  ASSERT_TRUE(Send(CMD_SHUTDOWN, "Shutdown"));
  ASSERT_TRUE(WaitForStatus(STATUS_SHUT_DOWN));
  EXPECT_EQ(ExitCodeWithin(2000), 0);

  // The statuses in order, the once-a-second NMEA time and the link checks aside.
  std::vector<int> order;
  // These two come by the clock and by the number of barriers, so their places in the sequence
  // differ from run to run.
  for (int id : StatusIds())
    if (id != STATUS_NMEA_TIME && id != STATUS_LINK_CHECK) order.push_back(id);
  // The sequence is compared whole: a status that is missing, repeated or out of place fails it.
  // 36, the data file path, is absent because that command is taken without an answer.
  EXPECT_EQ(order, (std::vector<int>{1, 7, 4, 2, 34, 31, 32, 12, 33, 26, 35, 10, 11, 8, 30, 3, 13}));
  unsigned long value = 0;
  const SFrame archiving = Status(STATUS_START_ARCHIVING);
  ASSERT_TRUE(ReadHexField(archiving, PayloadField(0), &value));
  EXPECT_EQ(value, 0u) << "archiving begins with the first scan";
  EXPECT_EQ(archiving.payload.substr(18), "Archiving data to " + Path("override.hex"));
  const SFrame fired = Status(STATUS_FIRE_BOTTLE_N);
  ASSERT_TRUE(ReadHexField(fired, PayloadField(0), &value));
  EXPECT_EQ(value, 3u);
  ASSERT_TRUE(ReadHexField(Status(STATUS_BOTTLE_FIRE), PayloadField(0), &value));
  // The bottle was fired only after 20 scans had been received, so the count in the answer cannot
  // be lower.
  EXPECT_GE(value, 20u) << "the scan count of the firing";
  // The answer to the pump command comes back under the command's own id.
  EXPECT_EQ(Status(CMD_PUMP_ON).payload, "Pump ON acknowledged.");
  char month[16], day[16];
  int year = 0, hour = -1, minute = -1, second = -1;
  // The widths of 15 leave room for the NUL in the 16-byte arrays. Only the form is checked, six
  // parts converted, since the time itself depends on the clock.
  EXPECT_EQ(std::sscanf(Status(STATUS_NMEA_TIME).payload.c_str(), "%15s %15s %d %d:%d:%d", month, day, &year, &hour,
                        &minute, &second),
            6)
      << Status(STATUS_NMEA_TIME).payload;

  // The archive holds the header with the user's lines, then every scan sent.
  const std::string archive = tw::testing::ReadFile(Path("override.hex"));
  const std::size_t end = archive.find("*END*\r\n");
  ASSERT_NE(end, std::string::npos);
  // The user's lines were written with LF alone; in the archive they end in CR LF and stand
  // directly before the end mark.
  EXPECT_NE(archive.find("** Ship: Polar Star\r\n** Station: 12\r\n*END*\r\n"), std::string::npos);
  // The .hdr file equals the archive's header byte for byte, the end line with its CR LF included.
  EXPECT_EQ(tw::testing::ReadFile(Path("override.hdr")), archive.substr(0, end + 7));
  EXPECT_EQ(ArchivedScans(archive), scans);
  EXPECT_FALSE(fs::exists(Path("archive.hex"))) << "command 36 named another file";
  // The received command is looked for in the log, which -Level=3 makes detailed enough to hold
  // it.
  EXPECT_NE(tw::testing::ReadFile(Path("acq.log")).find("Command: 0007"), std::string::npos);
}

TEST_F(AcqLink, StreamedScansDecodeToTheSimulatedWaterNoneMissingOrRepeated) {
  WriteConfiguration(CTD_264PLUS);
  WriteProgramSetup();
  const int kScans = 3000;
  // The limit ends the sending at exactly 3000 scans, so the count below finds a repeated scan as
  // well as a lost one, however fast the process runs.
  ASSERT_TRUE(Launch("Rate=max\nScanLimit=" + std::to_string(kScans) + "\n"));
  ASSERT_TRUE(StartCast(kScans));
  ASSERT_TRUE(Send(CMD_STOP_DATA_ACQUISITION, "Stop data acquisition"));
  ASSERT_TRUE(WaitForStatus(STATUS_STOP_DATA_ACQUISITION));
  ASSERT_TRUE(Barrier());
  const std::vector<std::string> scans = Scans();
  ASSERT_EQ(scans.size(), static_cast<std::size_t>(kScans));
  for (const auto& m : m_window.Of(MSG_TEXT_FIRST)) {
    // Two hexadecimal digits stand for each byte of the scan and 3 bytes come on top of them: a
    // scan of 30 bytes would give 63.
    ASSERT_EQ(m.wParam, static_cast<WPARAM>(2 * m_configuration->GetScanLen() + 3)) << "Castview's length check";
  }

  // The expected cast is built from the file and not from the object in memory, so both sides
  // start from the same coefficients as the file holds them.
  const std::unique_ptr<CCTD> configuration = ReadConfiguration(Path("cast.xmlcon"));
  ASSERT_TRUE(configuration);
  // This source must stay alive as long as the cast is used, because Cast() returns a reference to
  // an object that the source owns.
  tw::acq::CSimulatedScanSource source(*configuration, false);
  const tw::instruments::CSimulatedCast& cast = source.Cast();
  // The shared calculator is one static object for the process: it is set up before the first scan
  // is calculated and cleaned up after the last.
  ASSERT_EQ(CCalc::SetupSharedCalc(configuration.get(), 0), 0);
  for (int i = 0; i < kScans; ++i) {
    // The stream goes round the cast again after its last scan. With a cast of 1200 scans, scan
    // 2500 of the stream would be scan 100 of the cast.
    const int k = i % cast.GetScanCount();
    // The text is compared before it is decoded, so a fault in the transport is told apart from a
    // fault in the encoding or the calculation.
    ASSERT_EQ(scans[static_cast<std::size_t>(i)], cast.ScanText(k)) << i;
    const std::string& scan = scans[static_cast<std::size_t>(i)];
    ASSERT_NE(CCalc::CalculateShared(static_cast<int>(scan.size()), scan.c_str()), CalcCTD::kScanUnusable) << i;
    const tw::instruments::SWaterState w = cast.Water(k);
    CSharedCalc* shared = CCalc::m_pSharedCalc;
    // A scan holds the water in a limited number of digits, so the decoded values can only come
    // close to the state they were made from.
    EXPECT_NEAR(shared->GetPressure(), w.pressure, 0.03) << i;
    EXPECT_NEAR(shared->GetTemperature90(0), w.temperature90, 2e-4) << i;
    EXPECT_NEAR(shared->GetSalinity(0), w.salinity, 2e-3) << i;
  }
  CCalc::CleanupSharedCalc();

  // The archive holds the same scans and converts.
  const std::string archive = tw::testing::ReadFile(Path("archive.hex"));
  EXPECT_EQ(ArchivedScans(archive), scans);
  ASSERT_EQ(tw::com::RegisterModule(tw::testing::BinPath("Unitize.so").string()), S_OK);
  unitizetest::WriteSetup(Path("convert.psa"), Path("cast.xmlcon"), [](CUnitizePsu& s) {
    // The list is emptied first so that the output holds the standard variables alone.
    s.m_CalcArray.Empty();
    unitizetest::AddStandardVariables(s.m_CalcArray, CTD_264PLUS);
  });
  fs::create_directories(Path("out"));
  const auto run = tw::testsupport::RunProgram(
      tw::testing::BinPath("UnitizeCmd"),
      {"/P" + Path("convert.psa"), "/C" + Path("cast.xmlcon"), "/I" + Path("archive.hex"), "/O" + Path("out"), "/S"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string cnv = tw::testing::ReadFile(Path("out/archive.cnv"));
  const std::size_t end = cnv.find("*END*\r\n");
  ASSERT_NE(end, std::string::npos) << cnv.substr(0, 2000);
  std::size_t rows = 0;
  for (std::size_t at = cnv.find("\r\n", end) + 2; at < cnv.size(); at = cnv.find("\r\n", at) + 2) ++rows;
  // One converted row for each scan sent: the archive lost nothing and the conversion merged
  // nothing.
  EXPECT_EQ(rows, static_cast<std::size_t>(kScans));
}

TEST_F(AcqLink, WithDelayedWritingTheArchiveBeginsAtTheStartOfArchiving) {
  WriteConfiguration(CTD_69PLUS);
  SSetupOptions options;
  // With this option the start of acquisition no longer opens the archive; the command to start
  // archiving does.
  options.delayWrite = true;
  WriteProgramSetup(options);
  ASSERT_TRUE(Launch("Rate=100\n"));
  ASSERT_TRUE(StartCast(10));
  // The barrier gives a wrongly sent status the time to arrive before its absence is checked.
  ASSERT_TRUE(Barrier());
  EXPECT_EQ(CountOfStatus(STATUS_START_ARCHIVING), 0);
  EXPECT_FALSE(fs::exists(Path("archive.hex")));
  ASSERT_TRUE(Send(CMD_START_ARCHIVING, "Start logging data"));
  ASSERT_TRUE(WaitForStatus(STATUS_START_ARCHIVING));
  ASSERT_TRUE(Send(CMD_START_ARCHIVING, "Start logging data"));  // once open, it stays open
  // Ten scans more than have been received by now, so that the archive holds scans from after the
  // repeated command too.
  ASSERT_TRUE(WaitForScans(Scans().size() + 10));
  ASSERT_TRUE(Send(CMD_STOP_DATA_ACQUISITION, "Stop data acquisition"));
  ASSERT_TRUE(WaitForStatus(STATUS_STOP_DATA_ACQUISITION));
  ASSERT_TRUE(Barrier());
  EXPECT_EQ(CountOfStatus(STATUS_START_ARCHIVING), 1);
  unsigned long first = 0;
  ASSERT_TRUE(ReadHexField(Status(STATUS_START_ARCHIVING), PayloadField(0), &first));
  // Ten scans had been received before archiving was asked for, so the first archived scan has
  // index 10 or more.
  EXPECT_GE(first, 10u);
  const std::vector<std::string> scans = Scans();
  const std::vector<std::string> archived = ArchivedScans(tw::testing::ReadFile(Path("archive.hex")));
  // The status gives the zero-based index of the first archived scan. If it says 14, the archive
  // must equal the stream without its first 14 scans, up to the last one sent.
  EXPECT_EQ(archived, std::vector<std::string>(scans.begin() + static_cast<long>(first), scans.end()));
}

TEST_F(AcqLink, ARawFileIsReplayedInOrderAtTheSetRate) {
  CCTD& configuration = WriteConfiguration(CTD_69PLUS);
  tw::instruments::CSimulatedCast cast(configuration);
  std::string error;
  ASSERT_TRUE(cast.WriteFiles(Path("recorded"), tw::instruments::ERawFormat::kHex, &error)) << error;
  // The file must not run out while 251 scans are awaited.
  ASSERT_GT(cast.GetScanCount(), 251);
  WriteProgramSetup();
  ASSERT_TRUE(Launch("Source=file\nFile=" + Path("recorded.hex") + "\nRate=25\n"));
  ASSERT_TRUE(StartCast(251));
  const auto received = m_window.Of(MSG_TEXT_FIRST);
  const std::vector<std::string> scans = Scans();
  for (int i = 0; i < 251; ++i) ASSERT_EQ(scans[static_cast<std::size_t>(i)], cast.ScanText(i)) << i;
  // The receipt times are in milliseconds. Over 250 intervals a small error of pace adds up: 3 ms
  // too much on each would make 0.75 s and fail the tolerance of 0.5 s.
  const double seconds = (received[250].values[0] - received[0].values[0]) / 1000.0;
  EXPECT_NEAR(seconds, 10.0, 0.5) << "250 intervals at 25 scans a second";
  // The archive starts with the recorded file's own header.
  EXPECT_EQ(tw::testing::ReadFile(Path("archive.hdr")), tw::testing::ReadFile(Path("recorded.hdr")));
}

}  // namespace

namespace {

// Each format is recorded from a simulated cast, replayed by a process of its own and compared
// with what that format should put on the pipe.
TEST_F(AcqLink, EachKindOfRawFileIsSentAsItsScansInOrder) {
  struct Case {
    int type;
    tw::instruments::ERawFormat format;
    const char* extension;
  };
  const Case cases[] = {{CTD_69PLUS, tw::instruments::ERawFormat::kHex, ".hex"},
                        {CTD_264PLUS, tw::instruments::ERawFormat::kDat, ".dat"},
                        {CTD_72PLUS, tw::instruments::ERawFormat::kXml72Plus, ".xml"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension);
    CCTD& configuration = WriteConfiguration(c.type);
    if (c.type == CTD_72PLUS) {
      static_cast<C72PlusCTD&>(configuration).SetMode(0);
      // The mode is changed on the object after the fixture made the configuration, so the file is
      // written again. Otherwise CastviewAcq, which reads the file, would work with another mode
      // than the cast simulated here.
      ASSERT_TRUE(Config2004::CCTDImportExport::WriteConFileXML(&configuration, Path("cast.xmlcon").c_str()));
    }
    tw::instruments::CSimulatedCast cast(configuration);
    std::string error;
    ASSERT_TRUE(cast.WriteFiles(Path("recorded"), c.format, &error)) << error;
    WriteProgramSetup();
    // No ScanLimit is set: the end of the file alone has to end the stream.
    ASSERT_TRUE(Launch("Source=file\nFile=" + Path(std::string("recorded") + c.extension) + "\nRate=max\n"));
    ASSERT_TRUE(StartCast(static_cast<std::size_t>(cast.GetScanCount())));
    ASSERT_TRUE(Barrier());
    const std::vector<std::string> scans = Scans();
    ASSERT_EQ(scans.size(), static_cast<std::size_t>(cast.GetScanCount())) << "the file's scans, then nothing";
    CalcCTD::CParse72PlusScan parser;
    parser.SetConfiguration(&configuration);
    for (int i = 0; i < cast.GetScanCount(); ++i) {
      std::string expected;
      if (c.format == tw::instruments::ERawFormat::kDat) {
        const std::vector<uint8_t> bytes = cast.ScanBytes(i);
        // Two digits for each byte and one place for the NUL, at which the assignment below stops
        // reading: 40 bytes would need 81 characters.
        std::vector<char> text(bytes.size() * 2 + 1);
        TWUtility::BinToHex(bytes.data(), static_cast<int>(bytes.size()), text.data());
        expected = text.data();
      } else if (c.format == tw::instruments::ERawFormat::kXml72Plus) {
        const std::string sample = cast.ScanText(i);
        char scan[1024];
        // What goes out for this format is the parser's result and not the recorded sample, so the
        // expected text is made with the same parser and configuration.
        ASSERT_TRUE(parser.ParseScan(sample.c_str(), static_cast<int>(sample.size()), scan, sizeof scan));
        expected = scan;
      } else {
        expected = cast.ScanText(i);
      }
      ASSERT_EQ(scans[static_cast<std::size_t>(i)], expected) << i;
    }
    // The next case writes its files under the same names, so this process has to be gone first.
    EndChild();
  }
}

}  // namespace
