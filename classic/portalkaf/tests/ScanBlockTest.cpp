// The scans of an upload block judged as they come, as tables.
#include <gtest/gtest.h>

#include <string>

#include "classic/portalkaf/main/ScanBlock.h"

using portalkaf::CScanBlock;

namespace {

// The length counts the CR LF, so Lines(9, 20) gives nine lines of 18 fill characters each. It
// must be at least 2, or the unsigned subtraction wraps.
std::string Lines(int count, std::size_t length, char fill = '0') {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::string(length - 2, fill) + "\r\n";
  return text;
}

CScanBlock Read(const std::string& text, int16_t skip = 0) {
  CScanBlock block;
  block.Start(skip);
  for (const char c : text) block.Add(c);
  return block;
}

}  // namespace

TEST(ScanBlock, Table) {
  struct SCase {
    const char* what;
    std::string text;
    int16_t skip;
    int32_t scans, bad;
    // A 0 here means that the typical length is not checked for the case. In the tie case ten
    // scans split five and five between 30 and 20, and 20 is expected to stay typical although the
    // eleventh scan makes 30 the more frequent.
    int typical;
  } cases[] = {
      {"ten scans are never bad", Lines(9, 20) + Lines(1, 30), 0, 10, 0, 20},
      {"an odd scan after ten", Lines(12, 20) + Lines(1, 21) + Lines(2, 20), 0, 15, 1, 20},
      {"scans of 80 characters and more are as good as any", Lines(30, 86), 0, 30, 0, 86},
      {"the shortest of equally frequent lengths", Lines(5, 30) + Lines(5, 20) + Lines(1, 30), 0, 11, 1, 20},
      {"short lines are no scans", "\r\n" + Lines(3, 20) + "x\n", 0, 3, 0, 0},
      {"skipped lines", Lines(2, 10) + Lines(3, 20), 2, 3, 0, 0},
      {"the prompt never reaches the data", "S>" + Lines(2, 20) + "S>", 0, 2, 0, 0},
  };
  for (const SCase& c : cases) {
    const CScanBlock block = Read(c.text, c.skip);
    EXPECT_EQ(block.ScanCount(), c.scans) << c.what;
    EXPECT_EQ(block.BadLines(), c.bad) << c.what;
    if (c.typical) {
      EXPECT_EQ(block.TypicalLength(), c.typical) << c.what;
    }
    // This searches for either character, not for the pair; the fill is '0', so a hit could only
    // come from a prompt.
    EXPECT_EQ(block.Scans().find_first_of("S>"), std::string::npos) << c.what;
  }
}

TEST(ScanBlock, ALineCutBetweenTwoReadsIsOneScanAndThePromptEndsTheBlock) {
  CScanBlock block;
  block.Start(0);
  const std::string text = "0A1B2C3D4E\r\n0A1B2C3D4F\r\nS>";
  // The first line takes 12 characters with its CR LF, so 17 characters stop five into the second
  // line: one scan is complete and the other half read.
  for (std::size_t i = 0; i < 17; ++i) block.Add(text[i]);
  EXPECT_EQ(block.ScanCount(), 1);
  EXPECT_FALSE(block.Prompted());
  for (std::size_t i = 17; i < text.size(); ++i) block.Add(text[i]);
  EXPECT_EQ(block.ScanCount(), 2);
  EXPECT_EQ(block.Scans(), "0A1B2C3D4E\r\n0A1B2C3D4F\r\n");
  EXPECT_TRUE(block.Prompted());
}
