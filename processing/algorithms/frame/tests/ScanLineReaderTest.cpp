// The conversion's line reader against the C library's stream on the same
// files: every line, run of bytes and position must come out the same, for
// any block size of the reader (small blocks put line ends, pieces and NUL
// bytes across the block boundaries).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/Sandbox.h"
#include "processing/algorithms/frame/ScanLineReader.h"

using tw::testing::WriteFile;

namespace {

// A script of steps: "L" a line, "R<n>" n bytes, "M" mark the position,
// "S" go back to the mark, "*" lines to the end. Each step leaves a record of
// what it gave and the position after it.
std::vector<std::string> Split(const std::string& script) {
  std::vector<std::string> steps;
  std::size_t at = 0;
  while (at < script.size()) {
    const std::size_t next = script.find(' ', at);
    steps.push_back(script.substr(at, next - at));
    at = next == std::string::npos ? script.size() : next + 1;
  }
  return steps;
}

std::string Shown(const char* text, std::size_t length) {
  std::string shown;
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r') shown += "\\r";
    else if (c == '\n') shown += "\\n";
    else if (c < ' ') shown += "\\" + std::to_string(c);
    else shown += static_cast<char>(c);
  }
  return shown;
}

struct SLog {
  std::vector<std::string> lines;  // the text of each line as a C string
  std::vector<std::string> steps;  // everything, with positions
};

template <typename Line, typename Read, typename Tell, typename Seek>
SLog Run(const std::string& script, std::size_t size, Line line, Read read, Tell tell, Seek seek) {
  SLog log;
  long long mark = 0;
  std::vector<char> buffer(size + 1);
  auto oneLine = [&]() {
    std::size_t length = 0;
    if (!line(buffer.data(), size, length)) {
      log.steps.push_back("L end @" + std::to_string(tell()));
      return false;
    }
    log.lines.push_back(Shown(buffer.data(), length));
    log.steps.push_back("L " + log.lines.back() + " @" + std::to_string(tell()));
    return true;
  };
  for (const std::string& step : Split(script)) {
    if (step == "L") {
      oneLine();
    } else if (step == "*") {
      while (oneLine()) {
      }
    } else if (step[0] == 'R') {
      const std::size_t n = std::stoul(step.substr(1));
      std::vector<char> bytes(n);
      const std::size_t got = read(bytes.data(), n);
      log.steps.push_back("R " + Shown(bytes.data(), got) + " @" + std::to_string(tell()));
    } else if (step == "M") {
      mark = tell();
    } else if (step == "S") {
      log.steps.push_back(std::string("S ") + (seek(mark) ? "ok" : "failed") + " @" + std::to_string(tell()));
    }
  }
  return log;
}

SLog WithStream(const std::string& path, const std::string& script, std::size_t size) {
  FILE* f = std::fopen(path.c_str(), "rb");
  EXPECT_NE(f, nullptr);
  if (f == nullptr) return {};
  SLog log = Run(
      script, size,
      [f](char* b, std::size_t n, std::size_t& length) {
        if (std::fgets(b, static_cast<int>(n), f) == nullptr) return false;
        length = std::strlen(b);
        return true;
      },
      [f](void* b, std::size_t n) { return std::fread(b, 1, n, f); },
      [f]() { return static_cast<long long>(std::ftell(f)); },
      [f](long long at) {
        std::clearerr(f);
        return std::fseek(f, static_cast<long>(at), SEEK_SET) == 0;
      });
  std::fclose(f);
  return log;
}

SLog WithReader(const std::string& path, const std::string& script, std::size_t size, std::size_t block) {
  CScanLineReader reader(block);
  EXPECT_TRUE(reader.Open(path));
  SLog log = Run(
      script, size, [&reader](char* b, std::size_t n, std::size_t& length) { return reader.GetLine(b, n, length); },
      [&reader](void* b, std::size_t n) { return reader.Read(b, n); }, [&reader]() { return reader.Tell(); },
      [&reader](long long at) { return reader.Seek(at); });
  EXPECT_FALSE(reader.Failed());
  return log;
}

// The same with each line taken where it stands when the reader can, as a
// scan is: what it hands out is what GetLine would.
SLog WithPeekingReader(const std::string& path, const std::string& script, std::size_t size, std::size_t block) {
  CScanLineReader reader(block);
  EXPECT_TRUE(reader.Open(path));
  SLog log = Run(
      script, size,
      [&reader](char* b, std::size_t n, std::size_t& length) {
        const char* text = nullptr;
        if (!reader.PeekLine(n, text, length)) return reader.GetLine(b, n, length);
        std::memcpy(b, text, length);
        b[length] = '\0';
        return true;
      },
      [&reader](void* b, std::size_t n) { return reader.Read(b, n); }, [&reader]() { return reader.Tell(); },
      [&reader](long long at) { return reader.Seek(at); });
  EXPECT_FALSE(reader.Failed());
  return log;
}

std::string Scans(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "0A1B2C3D4E5F" + std::to_string(100000 + i) + "\r\n";
  return text;
}

// A line of every length up to past what is searched in line.
std::string LinesOfEveryLength() {
  std::string text;
  for (std::size_t length = 0; length < 200; ++length)
    text += std::string(length, static_cast<char>('a' + length % 26)) + "\n";
  return text;
}

}  // namespace

TEST(ScanLineReader, GivesTheLinesPiecesBytesAndPositionsOfTheStream) {
  const std::string nul(1, '\0');
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t size;  // of the line buffer
    std::string script;
    std::vector<std::string> lines;  // when given, the lines the script must give
  };
  const Case cases[] = {
      {"an empty file", "", 16, "*", {}},
      {"CR LF and LF endings", "ab\r\ncd\nef\r\n", 16, "*", {"ab\\r\\n", "cd\\n", "ef\\r\\n"}},
      {"a last line without its end", "ab\r\ncd", 16, "*", {"ab\\r\\n", "cd"}},
      {"empty lines", "\n\r\n\n", 16, "*", {"\\n", "\\r\\n", "\\n"}},
      {"a line that fills the buffer exactly", "abcdefg\nh\n", 8, "*", {"abcdefg", "\\n", "h\\n"}},
      {"a line of one less", "abcdef\nh\n", 8, "*", {"abcdef\\n", "h\\n"}},
      {"a long line in pieces", std::string(20, 'x') + "\r\ny", 8, "*",
       {"xxxxxxx", "xxxxxxx", "xxxxxx\\r", "\\n", "y"}},
      {"text after a NUL byte", "ab" + nul + "cd\nef\n", 16, "*", {"ab", "ef\\n"}},
      {"a NUL at the start and at the end of a line", nul + "ab\ncd" + nul + "\n", 16, "*", {"", "cd"}},
      {"a run of NUL bytes longer than the buffer", std::string(20, '\0') + "\nab\n", 8, "*", {"", "", "", "ab\\n"}},
      {"a NUL in the last piece", "ab\ncd" + nul, 16, "*", {"ab\\n", "cd"}},
      {"the buffer of one character", "ab\n", 1, "L L", {"", ""}},
      {"many scans", Scans(500), 1024, "*", {}},
      {"lines of every length", LinesOfEveryLength(), 256, "*", {}},
      {"lines of every length, longer than the buffer", LinesOfEveryLength(), 100, "*", {}},
      {"a header and binary records", "* head\r\n*END*\r\n" + std::string("\x01\x02\x03\x04\n\x06\x07\x08\x09", 9), 16,
       "L L R4 R4 R4 R4", {}},
      {"a line after bytes", "abcd\nef\ngh", 16, "R2 L R3 L L", {}},
      {"back to a mark after the end", Scans(300), 1024, "L L M * S * S L", {}},
      {"back to a mark in the middle of a line", "abcdef\nghij\n", 16, "R3 M L S L L S R2 L", {}},
      {"back to the start after a piece", std::string(40, 'x') + "\n", 16, "M L L S *", {}},
  };
  const std::size_t blocks[] = {1, 3, 7, 64, CScanLineReader::kDefaultBlock};
  for (const auto& c : cases) {
    const std::string path = WriteFile("lines.hex", c.bytes).string();
    const SLog stream = WithStream(path, c.script, c.size);
    if (!c.lines.empty()) {
      EXPECT_EQ(stream.lines, c.lines) << c.what;
    }
    for (const std::size_t block : blocks) {
      const SLog reader = WithReader(path, c.script, c.size, block);
      EXPECT_EQ(reader.steps, stream.steps) << c.what << ", block of " << block;
      const SLog peeking = WithPeekingReader(path, c.script, c.size, block);
      EXPECT_EQ(peeking.steps, stream.steps) << c.what << ", block of " << block << ", lines where they stand";
    }
  }
}

TEST(ScanLineReader, AFailedReadIsNoEndOfFile) {
  std::filesystem::create_directory("folder");
  CScanLineReader reader;
  char line[64];
  std::size_t length = 0;

  // A folder opens, but reading it fails.
  ASSERT_TRUE(reader.Open("folder"));
  EXPECT_FALSE(reader.GetLine(line, sizeof line, length));
  EXPECT_TRUE(reader.Failed());
  EXPECT_EQ(reader.Error(), EISDIR);
  EXPECT_EQ(reader.Read(line, 4), 0u);
  EXPECT_TRUE(reader.Failed());

  // The end of a file is no failure, and a new file starts clean.
  WriteFile("one.hex", "ab\r\n");
  ASSERT_TRUE(reader.Open("one.hex"));
  EXPECT_FALSE(reader.Failed());
  ASSERT_TRUE(reader.GetLine(line, sizeof line, length));
  EXPECT_EQ(std::string(line, length), "ab\r\n");
  EXPECT_FALSE(reader.GetLine(line, sizeof line, length));
  EXPECT_FALSE(reader.Failed());

  // A file that is not there, and a closed reader.
  errno = 0;
  EXPECT_FALSE(reader.Open("missing.hex"));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(reader.IsOpen());
  EXPECT_FALSE(reader.GetLine(line, sizeof line, length));
  EXPECT_EQ(reader.Read(line, 4), 0u);
  EXPECT_FALSE(reader.Seek(0));
}
