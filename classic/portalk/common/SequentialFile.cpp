/*
 * Writes and reads files of one value a line. The writer's methods append to one string in call
 * order, and nothing reaches the disk until Save. The reader splits the contents into lines up
 * front and moves a single index through them, so values must be asked for in the order they were
 * written. A number or truth value that does not parse leaves the index in place, and the caller
 * can try the same line as another kind.
 */
#include "classic/portalk/common/SequentialFile.h"

#include <cmath>
#include <cstdio>

#include "classic/portalk/common/Conversions.h"
#include "platform/os/Files.h"
#include "platform/os/SystemError.h"

namespace classic {

namespace {

constexpr const char* kLineEnd = "\r\n";

// The error number the forms report for a failed write, from the system's.
int FormErrorNumber(DWORD code) {
  switch (code) {
    case ERROR_DISK_FULL: return 61;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return 70;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_BAD_PATHNAME: return 76;
    default: return 75;
  }
}

// What stands between the first and the last quote of a line; the rest of
// the line when it has one quote only. Nothing when it begins with none.
std::optional<std::string> Quoted(const std::string& line) {
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos || line[first] != '"') return std::nullopt;
  const std::size_t last = line.find_last_of('"');
  if (last == first) return line.substr(first + 1);
  return line.substr(first + 1, last - first - 1);
}

}  // namespace

void CSequentialWriter::Text(const std::string& text) {
  contents_ += '"';
  contents_ += text;
  contents_ += '"';
  contents_ += kLineEnd;
}

void CSequentialWriter::Boolean(bool value) {
  contents_ += value ? "#TRUE#" : "#FALSE#";
  contents_ += kLineEnd;
}

void CSequentialWriter::Number(long long value) {
  contents_ += std::to_string(value);
  contents_ += kLineEnd;
}

void CSequentialWriter::Single(float value) {
  char text[32];
  // Negative zero also compares equal here, so it is written without a sign.
  if (value == 0.0f) {
    contents_ += "0";
  } else {
    // Seven significant digits, the trailing zeros (and a point left alone) dropped.
    std::snprintf(text, sizeof text, "%.7G", static_cast<double>(value));
    std::string number = text;
    const std::size_t exponent = number.find('E');
    // The exponent is set aside so that trimming zeros cannot touch it: 1E+10 must keep its last
    // 0. 12345678 becomes 1.234568E+07.
    std::string mantissa = number.substr(0, exponent);
    // Only a mantissa with a point is trimmed; 500 has none and keeps its zeros.
    if (mantissa.find('.') != std::string::npos) {
      while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
      if (!mantissa.empty() && mantissa.back() == '.') mantissa.pop_back();
    }
    contents_ += mantissa + (exponent == std::string::npos ? std::string() : number.substr(exponent));
  }
  contents_ += kLineEnd;
}

bool CSequentialWriter::Save(const std::string& path, int* errorNumber) const {
  if (tw::os::ReplaceFileContents(path, contents_)) return true;
  // The system error is read right after the failed replace, before another call can change it. On
  // success `errorNumber` is left untouched.
  if (errorNumber) *errorNumber = FormErrorNumber(GetLastError());
  return false;
}

CSequentialReader::CSequentialReader(const std::string& contents) {
  std::size_t start = 0;
  while (start < contents.size()) {
    std::size_t end = contents.find('\n', start);
    // A last line without a line feed still counts, while a final line feed adds no empty line
    // after it.
    if (end == std::string::npos) end = contents.size();
    std::string line = contents.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines_.push_back(std::move(line));
    start = end + 1;
  }
}

std::optional<CSequentialReader> CSequentialReader::Open(const std::string& path) {
  const std::optional<std::string> contents = tw::os::ReadWholeFile(path);
  if (!contents) return std::nullopt;
  return CSequentialReader(*contents);
}

bool CSequentialReader::Text(std::string* value) {
  if (AtEnd()) return false;
  // Any line will do as a text, so the index moves at once; one that does not begin with a quote
  // is taken trimmed.
  const std::string& line = lines_[next_++];
  const std::optional<std::string> quoted = Quoted(line);
  *value = quoted ? *quoted : Trim(line);
  return true;
}

bool CSequentialReader::Boolean(bool* value) {
  if (AtEnd()) return false;
  const std::string line = Trim(lines_[next_]);
  if (line == "#TRUE#" || line == "#FALSE#") {
    *value = line == "#TRUE#";
  } else {
    // Numbers stand for truth values too, quoted or not: -1 reads as true and 0 as false.
    const std::string text = Quoted(line).value_or(line);
    if (!IsNumeric(text)) return false;
    *value = NumberOf(text) != 0.0;
  }
  // Reached only once the value is accepted; the early returns leave the line to be read again.
  ++next_;
  return true;
}

bool CSequentialReader::Number(double* value) {
  if (AtEnd()) return false;
  const std::string& line = lines_[next_];
  const std::string text = Quoted(line).value_or(line);
  if (!IsNumeric(text)) return false;
  *value = NumberOf(text);
  ++next_;
  return true;
}

}  // namespace classic
