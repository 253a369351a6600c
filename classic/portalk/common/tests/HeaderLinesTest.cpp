// A reply as header lines: the echo skipped, each whole line behind "* ",
// the prompt after the last line feed left out.
#include <gtest/gtest.h>

#include "classic/portalk/common/HeaderLines.h"

TEST(HeaderLines, EachWholeLineAfterTheEchoBehindAStar) {
  struct SCase {
    const char* reply;
    const char* lines;
  } cases[] = {
      {"ds\r\nS>", ""},
      {"ds\r\nTWL 69 V 4.3\r\nS>", "* TWL 69 V 4.3\r\n"},
      {"ds\r\nfirst\r\nsecond\r\nS>", "* first\r\n* second\r\n"},
      // A line of CR LF alone is a line; a LF right after a LF is not found.
      {"ds\r\n\r\nlast\r\nS>", "* \r\n* last\r\n"},
      {"ds\r\na\n\nb\r\nS>", "* a\n* \nb\r\n"},
      {"", ""},
      {"ds\r", ""},
  };
  for (const SCase& c : cases) EXPECT_EQ(classic::HeaderLines(c.reply), c.lines) << c.reply;
}
