// The frames of the link to the acquisition program, both ways.
#include <gtest/gtest.h>

#include "castview/hub/acqframes/AcqFrame.h"
#include "castview/hub/acqframes/AcqProtocol.h"

using namespace CastviewAcq;

TEST(AcqFrame, ALinkCheckWithoutPayloadIsFifteenBytesWithItsNul) {
  // The explicit count of 15 keeps the NUL, which a plain literal would drop; 15 is 0F in the
  // length field.
  EXPECT_EQ(FormatFrame(CMD_LINK_CHECK, ""), std::string("001C 0000000F \0", 15));
}

TEST(AcqFrame, TheLengthFieldCountsThePayloadTheHeadAndTheNul) {
  const std::string frame = FormatFrame(CMD_PROGRAM_SETUP_PATH, "/tmp/PSA1.tmp");
  // 13 payload characters, 14 of head and the NUL make 28, or 1C.
  EXPECT_EQ(frame, std::string("0007 0000001C /tmp/PSA1.tmp\0", 28));
  EXPECT_EQ(FormatFrame(0x1ABCD, "x").substr(0, 4), "ABCD") << "the id is a 16-bit number";
}

TEST(AcqFrame, ParsingTakesTheLeadingHexadecimalIdAndThePayloadFromCharacterFourteen) {
  struct Case {
    std::string text;
    int id;
    std::string payload;
    long long length;
  };
  // Each row gives a text and what must come out of it. In the first, hexadecimal 23 is id 35 and
  // 14 is length 20. In the last, the five-digit id pushes the length field one place along, so it
  // reads as -1.
  const Case cases[] = {
      {std::string("0023 00000014 ABCDE\0", 20), 35, "ABCDE", 20},
      {"001C 0000000F ", 28, "", 15},
      {"001A", 26, "", -1},  // shorter than the head: no payload, no length
      {"0003 0000000F", 3, "", 15},
      {"zz03 00000010 x", 0, "x", 16},  // no hexadecimal id
      {"3 junk here.. payload", 3, "payload", -1},
      {"", 0, "", -1},
      {"FFFFF 0000000F", 0x10000, "", -1},  // beyond 16 bits: out of range
  };
  for (const Case& c : cases) {
    const SFrame f = ParseFrame(c.text);
    EXPECT_EQ(f.id, c.id) << c.text;
    EXPECT_EQ(f.payload, c.payload) << c.text;
    EXPECT_EQ(f.length, c.length) << c.text;
  }
}

TEST(AcqFrame, ANulEndsTheTextAndTheLengthIsCheckedAgainstTheBytes) {
  const std::string frame = FormatFrame(CMD_START_DATA_ACQUISITION, "Start data acquisition");
  // The count runs past the frame on purpose: parsing has to stop at the NUL and not touch the
  // five bytes beyond.
  const SFrame f = ParseFrame(frame.data(), frame.size() + 5);
  EXPECT_EQ(f.payload, "Start data acquisition");
  EXPECT_TRUE(HasConsistentLength(f, frame.size()));
  EXPECT_FALSE(HasConsistentLength(f, frame.size() + 1));
  // The text and its NUL do make 20 bytes, but the field claims hexadecimal 99, which is 153.
  EXPECT_FALSE(HasConsistentLength(ParseFrame("0002 00000099 Start"), 20));
}

TEST(AcqFrame, HexadecimalFieldsStartEveryNineCharactersOfThePayload) {
  const SFrame f = ParseFrame(FormatFrame(STATUS_FIRE_BOTTLE_N, "00000007 00001234 65F0A000 Fired."));
  unsigned long n = 0, scan = 0, time = 0, missing = 0;
  ASSERT_TRUE(ReadHexField(f, PayloadField(0), &n));
  ASSERT_TRUE(ReadHexField(f, PayloadField(1), &scan));
  ASSERT_TRUE(ReadHexField(f, PayloadField(2), &time));
  EXPECT_EQ(n, 7u);
  EXPECT_EQ(scan, 0x1234u);
  EXPECT_EQ(time, 0x65F0A000u);
  // Field 3 starts at payload offset 27, where just the six characters of "Fired." remain.
  EXPECT_FALSE(ReadHexField(f, PayloadField(3), &missing)) << "\"Fired.\" is no number";
  // Offset 45 lies beyond the 33 characters of the payload.
  EXPECT_FALSE(ReadHexField(f, PayloadField(5), &missing));
  EXPECT_TRUE(IsFatalStatus(STATUS_CONFIGURATION_ERROR));
  EXPECT_FALSE(IsFatalStatus(STATUS_SHUT_DOWN));
}
