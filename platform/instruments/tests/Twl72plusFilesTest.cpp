// The simulated TWL 72plus's file tree through the serial layer: GetFiles
// lists an XML file a cast (named by its start time) and a text log,
// SetFile selects one (or answers NONE), UploadData= answers blocks of the
// selected file with their decimal CRC; faults by file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "platform/instruments/SimulatedInstrument.h"
#include "platform/instruments/Twl72plusFiles.h"
#include "platform/serial/SuperCom.h"

namespace {

using namespace tw::instruments;

// The serial layer counts ports from 0, so 21 is COM22. The instrument and the Com calls below
// must share this number.
constexpr int kPort = 21;  // COM22

// Polls the port byte by byte and returns what has come once `tail` arrives or five seconds pass.
// A timeout is not reported as such, so the caller has to notice it from the shorter text.
std::string ReadUntil(const std::string& tail) {
  std::string got;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < giveUp) {
    char c;
    if (ComRead(kPort, &c)) {
      got.push_back(c);
      // The size test must come first, because got.size() - tail.size() is unsigned and would wrap
      // while `got` is the shorter.
      if (got.size() >= tail.size() && got.compare(got.size() - tail.size(), tail.size(), tail) == 0) break;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  return got;
}

std::string Ask(const std::string& command) {
  for (char c : command + "\r\n") EXPECT_TRUE(ComWrite(kPort, static_cast<unsigned char>(c)));
  // The prompt S> ends a reply. The match is case-sensitive, so a closing lower-case tag such as
  // files or casts does not end it early.
  return ReadUntil("S>");
}

// The text between `open` and `close` in `text`, after `from`.
std::string Between(const std::string& text, const std::string& open, const std::string& close, std::size_t from = 0) {
  const std::size_t a = text.find(open, from);
  if (a == std::string::npos) return "<none>";
  // The search for `close` starts behind `open`, so an overlap of the two marks cannot match.
  const std::size_t b = text.find(close, a + open.size());
  return b == std::string::npos ? "<none>" : text.substr(a + open.size(), b - a - open.size());
}

class Twl72plusFiles : public ::testing::Test {
 protected:
  // Called by each test rather than from SetUp, since the tests need different files; without any,
  // the instrument makes its own from its casts. The instrument starts before the port is opened,
  // and TearDown undoes the two in reverse.
  void Start(std::vector<SInstrumentFile> files = {}) {
    SSimulatedInstrumentOptions options;
    options.identity.deviceType = "TWL72plus";
    options.line.port = kPort;
    options.line.paced = false;
    options.settings.startAwake = true;
    options.samples = 60;
    options.settings.files = std::move(files);
    instrument = std::make_unique<CSimulatedInstrument>(options);
    std::string error;
    ASSERT_TRUE(instrument->Start(&error)) << error;
    ASSERT_TRUE(ComInit(kPort));
  }
  void TearDown() override {
    ComReset(kPort);
    if (instrument) instrument->Stop();
  }
  std::unique_ptr<CSimulatedInstrument> instrument;
};

TEST_F(Twl72plusFiles, AnXmlFileACastNamedByItsStartAndATextLog) {
  Start();
  const std::vector<SInstrumentFile> files = instrument->Instrument()->Files();
  // Asserted, not expected, because the lines below index up to files[3].
  ASSERT_EQ(files.size(), 4u);  // three casts and the log
  EXPECT_EQ(files[0].name, "2024-03-05T140000_1.xml");
  // The first 17 characters are the start time, as in 2024-03-05T140000, so the log is named by
  // the last cast's start.
  EXPECT_EQ(files[3].name, files[2].name.substr(0, 17) + "_log.txt");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(files[i].bytes.rfind("<TWLDataUploadFile>\r\n", 0), 0u) << i;
    EXPECT_TRUE(files[i].bytes.ends_with("</TWLDataUploadFile>\r\n")) << i;
  }
  const std::string reply = Ask("GetFiles");
  EXPECT_EQ(reply.find("<FileData>\r\n<files>\r\n<casts>\r\n<file index='0' name='2024-03-05T140000_1.xml' size='" +
                       std::to_string(files[0].bytes.size()) + "'/>"),
            2u)
      << reply;
  EXPECT_NE(reply.find("<file index='3' name='" + files[3].name + "'"), std::string::npos);
  EXPECT_NE(reply.find("</casts>\r\n</files>\r\n</FileData>\r\n"), std::string::npos);
}

TEST_F(Twl72plusFiles, SetFileSelectsTheFileWhoseBlocksUploadDataAnswers) {
  SInstrumentFile a{"2024-03-05T140000_1.xml", "<TWLDataUploadFile>\r\nfirst file\r\n</TWLDataUploadFile>\r\n"};
  // 22 bytes long, which the range check at the end of the test depends on.
  SInstrumentFile b{"2024-03-05T150000_2.txt", "the second file's text"};
  b.setFileRefusals = 2;
  b.wrongCrcBlocks = 1;
  Start({a, b});
  EXPECT_NE(Ask("SetFile=0").find("<file index='0'/>"), std::string::npos);
  // The opening tag and its line end take 19 + 2 = 21 bytes, so offset 21 with length 10 is
  // exactly "first file".
  const std::string block = Ask("UploadData=21,10");
  EXPECT_EQ(Between(block, "<![CDATA[", "]]>"), "first file");
  EXPECT_EQ(Between(block, "<bytereq>", "</bytereq>"), "10");
  EXPECT_EQ(Between(block, "<bytesent>", "</bytesent>"), "10");
  EXPECT_EQ(Between(block, "<crc>", "</crc>"), std::to_string(UploadBlockCrc("first file")));
  // Refused twice, then selected; its first block's CRC is wrong.
  EXPECT_NE(Ask("SetFile=1").find("<file index='NONE'/>"), std::string::npos);
  EXPECT_NE(Ask("SetFile=1").find("<file index='NONE'/>"), std::string::npos);
  EXPECT_NE(Ask("SetFile=1").find("<file index='1'/>"), std::string::npos);
  EXPECT_NE(Between(Ask("UploadData=0,3"), "<crc>", "</crc>"), std::to_string(UploadBlockCrc("the")));
  // The same request again: wrongCrcBlocks = 1 spoils one answer, so a repeat gets the right CRC.
  EXPECT_EQ(Between(Ask("UploadData=0,3"), "<crc>", "</crc>"), std::to_string(UploadBlockCrc("the")));
  // Offset 20 lies inside the 22 bytes, but 20 + 5 = 25 runs past the end, and the block is
  // refused rather than shortened.
  EXPECT_NE(Ask("UploadData=20,5").find("<Error type='INVALID RANGE'"), std::string::npos);
  EXPECT_NE(Ask("SetFile=7").find("<file index='NONE'/>"), std::string::npos);
}

}  // namespace
