/*
 * Puts one table of small files through both ScanHeader overloads and compares the result, the
 * lines handed over and the data offset, so reading whole and reading as a stream are held to the
 * same answers.
 */
#include <gtest/gtest.h>

#include <sstream>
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
  // In the first row the lower-case "*end*" does not stop the scan, and the offset is 14 + 6 + 12
  // = 32. Rows that fail expect 0 because dataStart is then left untouched.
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
    // The header is the same whether the file was read whole or is read as it goes.
    for (bool streamed : {false, true}) {
      std::vector<std::string> lines;
      std::size_t dataStart = 0;
      auto keep = [&](std::string_view l) { lines.emplace_back(l); };
      std::istringstream file(c.file);
      EXPECT_EQ(streamed ? ScanHeader(file, dataStart, keep) : ScanHeader(c.file, dataStart, keep),
                c.result);
      EXPECT_EQ(lines, c.lines) << streamed;
      EXPECT_EQ(dataStart, c.dataStart) << streamed;
      if (streamed && c.result == HeaderResult::Ok) {
        // The extra parentheses keep this from being parsed as a function declaration.
        std::string rest((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(rest, c.file.substr(c.dataStart)) << "the file is left at its data";
      }
    }
  }
}
