#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/utilities/datfiles/DatFiles.h"

using tw::datfiles::HeaderResult;
using tw::datfiles::ScanHeader;

TEST(DatFiles, HeaderRunsToTheFirstExactEndLine) {
  struct Case {
    std::string file;
    HeaderResult result;
    std::vector<std::string> lines;
    std::size_t dataStart;
  };
  const Case cases[] = {
      {"* TARNWELL x\r\n*end*\n*END* here\r\nDATA", HeaderResult::Ok,
       {"* TARNWELL x\r\n", "*end*\n", "*END* here\r\n"}, 32},
      {"* Tarnwell\n*END*", HeaderResult::Ok, {"* Tarnwell\n", "*END*"}, 16},
      {"Tarnwell\n*END*\n", HeaderResult::NotTarnwell, {"Tarnwell\n"}, 0},
      {"", HeaderResult::NotTarnwell, {""}, 0},
      {"* Tarnwell\n* no end", HeaderResult::NoEnd, {"* Tarnwell\n", "* no end"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<std::string> lines;
    std::size_t dataStart = 0;
    EXPECT_EQ(ScanHeader(c.file, dataStart, [&](std::string_view l) { lines.emplace_back(l); }),
              c.result);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(dataStart, c.dataStart);
  }
}
