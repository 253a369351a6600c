/*
 * Finds the number of columns by trying lines from the top until one holds numbers alone; headings
 * and blank lines give -1 and are passed over. Zero is free to mean failure, because an accepted
 * line has at least one number.
 */
#include "processing/modules/textimport/ColumnCount.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/os/MessageBox.h"
#include "platform/os/NumberFormat.h"

namespace textimport {
namespace {

constexpr int kLineLength = 512;
constexpr const char* kSeparators = "\t ,;\r\n";

// The tokens of a line of numbers only (at most the limit counted), -1 for
// another line.
int NumbersInLine(char* line) {
  int count = 0;
  char* rest = nullptr;
  for (char* token = strtok_r(line, kSeparators, &rest); token != nullptr; token = strtok_r(nullptr, kSeparators, &rest)) {
    char* end = nullptr;
    std::strtod(token, &end);
    // The whole token must be a number: "12.5" counts, while "12m" turns the line into one of
    // text.
    if (end == token || *end != '\0') return -1;
    // Counting stops at the limit but parsing goes on, so a word after the thirtieth number still
    // rejects the line.
    if (count < kColumnLimit) ++count;
  }
  return count > 0 ? count : -1;
}

}  // namespace

int CountColumns(const std::string& path, std::string& error) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) {
    error = path + " could not be opened.";
    return 0;
  }
  const std::string name = std::filesystem::path(path).stem().string();
  auto fail = [&](const std::string& text) {
    error = text + " in " + name + ".";
    return 0;
  };
  char line[kLineLength];
  for (int n = 0; n < kLinesSearched; ++n) {
    // A last line without a line feed is treated as the end of the file, even when it holds
    // numbers such as "1 2 3".
    if (std::fgets(line, sizeof line, file.get()) == nullptr || (std::strchr(line, '\n') == nullptr && std::feof(file.get())))
      return fail("Unexpected end of file");
    const int count = NumbersInLine(line);
    if (count < 0) continue;
    if (count >= kColumnLimit) return fail(tw::os::CrtFormat("There are more than %d columns of data", kColumnLimit));
    return count;
  }
  return fail("Data line not found");
}

int CountColumnsReported(const std::string& path) {
  std::string error;
  const int count = CountColumns(path, error);
  if (count == 0) ::MessageBox(nullptr, error.c_str(), "Input File Error", MB_OK | MB_ICONWARNING);
  return count;
}

}  // namespace textimport
