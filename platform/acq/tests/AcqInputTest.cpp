// What CastviewAcq reads: its command line, its settings file and the
// command frames cut into the pipe writer's records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "castview/hub/acqframes/AcqFrame.h"
#include "platform/acq/AcqCommandLine.h"
#include "platform/acq/AcqSettings.h"
#include "platform/acq/CommandAssembler.h"
#include "platform/testing/Sandbox.h"

using namespace tw::acq;

TEST(AcqCommandLine, TakesCastviewsOptionsInAnyCase) {
  const SAcqCommandLine line = ParseAcqCommandLine(
      {"-DiagnosticsPath=\"/var/log/acq log.txt\"", "-level=3", "-ShowAlarms=1", "-DeckUnit=0",
       "-IgnoreNMEAChecksum=1", "stray", "-Level=x"});
  // The quotes are taken off, and the space within the path is kept.
  EXPECT_EQ(line.diagnosticsPath, "/var/log/acq log.txt");
  EXPECT_EQ(line.level, 3);
  EXPECT_TRUE(line.showAlarms);
  EXPECT_FALSE(line.deckUnit);
  EXPECT_TRUE(line.ignoreNmeaChecksum);
  // A known option with a bad value is reported like an unknown word, and the level of 3 set
  // earlier stays.
  EXPECT_EQ(line.ignored, (std::vector<std::string>{"stray", "-Level=x"}));
  const SAcqCommandLine none = ParseAcqCommandLine({});
  EXPECT_TRUE(none.diagnosticsPath.empty());
  // The deck unit is assumed to be there unless the option says 0.
  EXPECT_TRUE(none.deckUnit);
}

TEST(AcqSettings, KeysSetTheSourceThePaceAndTheFaultsAndBadLinesAreReported) {
  // The lines mix CR LF with LF, put spaces around the equals sign and write a key in lower case;
  // all of these must be accepted.
  const auto path = tw::testing::WriteFile(tw::testing::SandboxDir() / "acq.ini",
                                           "# a comment\r\n"
                                           "Source = file\r\n"
                                           "File=/data/cast.hex\n"
                                           "rate=24\n"
                                           "ScanLimit=240\n"
                                           "Command7=16\n"
                                           "FatalStatus=15\n"
                                           "FatalAfterScans=10\n"
                                           "NoDataCode=1F\n"
                                           "TrickleWriter=yes\n"
                                           "FatalStatus=13\n"      // not fatal: refused
                                           "ScanLimit=-4\n"        // refused, 240 stays
                                           "Rate=fast\n"           // refused
                                           "Colour=blue\n"         // unknown
                                           "no equals sign\n");
  SAcqSettings s;
  std::vector<std::string> problems;
  // Refused lines do not make the reading fail: it returns true and tells of them in the list of
  // problems.
  ASSERT_TRUE(ReadAcqSettings(path.string(), &s, &problems));
  EXPECT_EQ(s.source, ESource::kRawFile);
  EXPECT_EQ(s.file, "/data/cast.hex");
  EXPECT_EQ(s.pace, EPace::kRate);
  EXPECT_DOUBLE_EQ(s.rate, 24.0);
  EXPECT_EQ(s.scanLimit, 240);
  EXPECT_EQ(s.setupAnswer, EAnswer::kSetupError);
  // The later line with 13 is refused, so the earlier value stands.
  EXPECT_EQ(s.fatalStatus, 15);
  EXPECT_EQ(s.fatalAfterScans, 10);
  EXPECT_EQ(s.noDataCode, 0x1F);
  EXPECT_TRUE(s.trickle);
  ASSERT_EQ(problems.size(), 5u);
  EXPECT_NE(problems[4].find("line 15"), std::string::npos) << problems[4];
  // Only a file that cannot be read gives false.
  EXPECT_FALSE(ReadAcqSettings("/no/such/file", &s, &problems));
}

TEST(CommandAssembler, FramesCutIntoRecordsOfAnySizeComeOutWhole) {
  const std::string a = CastviewAcq::FormatFrame(7, std::string(300, 'p'));
  const std::string b = CastviewAcq::FormatFrame(28, "");
  const std::string stream = a + b + a;
  // The frames are 315, 15 and 315 bytes long. Records of 1 and 13 cut within the 14-byte head,
  // 128 leaves a last piece of 5 bytes, and the full 645 bring three frames in a single call.
  for (std::size_t record : {std::size_t{1}, std::size_t{13}, std::size_t{128}, stream.size()}) {
    CCommandAssembler assembler;
    std::vector<std::string> frames;
    for (std::size_t at = 0; at < stream.size(); at += record)
      assembler.Feed(stream.data() + at, std::min(record, stream.size() - at),
                     [&](const std::string& f) { frames.push_back(f); }, [](std::size_t) { FAIL(); });
    ASSERT_EQ(frames.size(), 3u) << record;
    // A frame is handed out without its NUL, which is put back for the comparison.
    EXPECT_EQ(frames[0] + '\0', a);
    EXPECT_EQ(frames[1] + '\0', b);
    EXPECT_EQ(assembler.Pending(), 0u);
  }
}

TEST(CommandAssembler, AFrameBeyond4096BytesIsDroppedUpToItsNul) {
  CCommandAssembler assembler;
  std::vector<std::string> frames;
  std::vector<std::size_t> drops;
  auto feed = [&](const std::string& bytes) {
    assembler.Feed(bytes.data(), bytes.size(), [&](const std::string& f) { frames.push_back(f); },
                   [&](std::size_t n) { drops.push_back(n); });
  };
  // With its NUL this frame has exactly 4096 bytes.
  feed(std::string(4095, 'a') + '\0');  // the longest taken
  feed(std::string(3000, 'b'));
  feed(std::string(3000, 'b'));
  EXPECT_EQ(assembler.Pending(), 0u) << "nothing of an overlong frame is kept";
  // The NUL ends the overlong frame, and the bytes behind it in the same call already begin the
  // next one, which the following call completes.
  feed(std::string(10, 'b') + '\0' + "0028 0000000F ");
  feed(std::string(1, '\0'));
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].size(), 4095u);
  EXPECT_EQ(frames[1], "0028 0000000F ");
  // The dropped frame is reported once, when its NUL arrives, with its full length: 3000 + 3000 +
  // 10 + 1 = 6011.
  EXPECT_EQ(drops, (std::vector<std::size_t>{6011}));
}
