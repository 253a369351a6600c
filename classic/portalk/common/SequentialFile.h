#pragma once
// The sequential text files of the classic forms (their "Write #" and
// "Input #"): one value a line, each line ended by CR LF; a text between
// double quotes with nothing inside escaped, a truth value as #TRUE# or
// #FALSE#, a number in decimal with no blank before it. The writer gathers
// the file and writes it whole (a staged file renamed when complete, so an
// old file stays as it was when the write fails); the reader takes one line
// a value, a quoted text as what stands between the line's first and last
// quote, so that a stray quote inside a text cannot move the values of the
// lines after it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace classic {

class CSequentialWriter {
 public:
  void Text(const std::string& text);
  void Boolean(bool value);
  void Number(long long value);
  // A single-precision number as the forms print one: up to seven
  // significant digits, no trailing zeros ("525", "1.5", "-0.25").
  void Single(float value);

  const std::string& Contents() const { return contents_; }
  // Writes the file whole in place of the old one. False with the form's
  // error number (61 disk full, 70 permission denied, 76 path not found, 75
  // any other failure of the file's access) when it could not.
  bool Save(const std::string& path, int* errorNumber = nullptr) const;

 private:
  std::string contents_;
};

class CSequentialReader {
 public:
  explicit CSequentialReader(const std::string& contents);
  // The file's lines; nothing when it cannot be read.
  static std::optional<CSequentialReader> Open(const std::string& path);

  // Each takes the next line; false, taking nothing, when there is none or
  // it is not of the kind asked for.
  bool Text(std::string* value);
  // #TRUE#, #FALSE# or a number (0 is false).
  bool Boolean(bool* value);
  // A number, quoted or not.
  bool Number(double* value);

  // Lines taken so far (the number of the last one read).
  std::size_t LinesRead() const { return next_; }
  std::size_t LineCount() const { return lines_.size(); }
  bool AtEnd() const { return next_ >= lines_.size(); }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

}  // namespace classic
