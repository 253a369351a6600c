/*
 * Runs the dialogue and file handling of a data-file repair. AskForFiles fills a RepairFiles with
 * the input and a staged output, one of the ScanHeader overloads walks the text header, and
 * FinishOutput commits what was written. Both overloads only supply lines; ScanHeaderLines holds
 * the header rules and adds up the line lengths that become the data offset. Bytes put into
 * RepairFiles::output go through StagedOutputBuffer to the staged file, so FinishOutput has to
 * come after the last write.
 */
#include "tools/utilities/datfiles/DatFiles.h"

#include <cctype>
#include <cstdio>
#include <iostream>

#include "platform/os/Files.h"

namespace tw::datfiles {
namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF, which a signed char gives for bytes above 0x7F.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// One line of `data` from `pos`, with its LF when it has one.
std::string_view NextLine(const std::string& data, std::size_t pos) {
  std::size_t lf = data.find('\n', pos);
  // For "ab\ncd", position 0 gives "ab\n" and position 3 gives "cd"; a CR before the LF stays part
  // of the line.
  std::size_t end = lf == std::string::npos ? data.size() : lf + 1;
  return std::string_view(data).substr(pos, end - pos);
}

// The header's lines one by one from `next`, which gives false after the
// last line (the first line is taken even from an empty file).
HeaderResult ScanHeaderLines(const std::function<bool(std::string_view&)>& next,
                             std::size_t& dataStart,
                             const std::function<void(std::string_view)>& line) {
  std::size_t pos = 0;
  std::string_view text;
  // An empty input leaves `text` empty here, so `line` still gets one empty line and the result is
  // NotTarnwell.
  next(text);
  line(text);
  pos += text.size();
  // The check comes after the line was handed on, so the caller has already received the first
  // line when it is rejected.
  if (!StartsWithNoCase(text, "* Tarnwell")) return HeaderResult::NotTarnwell;
  while (next(text)) {
    line(text);
    pos += text.size();
    if (text.starts_with("*END*")) {
      // Set only on success; with the other results the caller's value stays as it was. "*
      // Tarnwell\n*END*" gives 11 + 5 = 16, the end of the file.
      dataStart = pos;
      return HeaderResult::Ok;
    }
  }
  return HeaderResult::NoEnd;
}

}  // namespace

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

bool AskForFiles(std::istream& console, std::ostream& out, RepairFiles& files,
                 InputReading reading) {
  out << "input file = " << std::flush;
  console >> files.inputPath;
  bool opened = false;
  if (reading == InputReading::Whole) {
    if (auto input = tw::os::ReadWholeFile(files.inputPath)) {
      files.input = std::move(*input);
      opened = true;
    }
  } else {
    files.inputFile.open(files.inputPath, std::ios::binary);
    // On POSIX systems a folder can be opened for reading, so is_open alone would not rule one
    // out.
    opened = files.inputFile.is_open() && !tw::os::FolderExists(files.inputPath);
  }
  if (!opened) {
    out << "error -> can not open " << files.inputPath << " for read\n";
    return false;
  }
  out << "output file = " << std::flush;
  console >> files.outputPath;
  // The output must never be the file being read.
  if (EqualNoCase(files.inputPath, files.outputPath) ||
      tw::os::IsSameFile(files.inputPath, files.outputPath)) {
    out << "error -> input and output file names must be different\n";
    return false;
  }
  if (!files.staged.Open(files.outputPath)) {
    out << "error -> can not open " << files.outputPath << " for write\n";
    return false;
  }
  return true;
}

HeaderResult ScanHeader(const std::string& data, std::size_t& dataStart,
                        const std::function<void(std::string_view)>& line) {
  std::size_t pos = 0;
  bool first = true;
  return ScanHeaderLines(
      [&](std::string_view& text) {
        // `first` lets the first call through even when the data is empty; later calls stop once
        // every byte has been handed out.
        if (!first && pos >= data.size()) return false;
        first = false;
        text = NextLine(data, pos);
        pos += text.size();
        return true;
      },
      dataStart, line);
}

HeaderResult ScanHeader(std::istream& file, std::size_t& dataStart,
                        const std::function<void(std::string_view)>& line) {
  // Kept outside the lambda because the view handed out points into it; each view is valid only
  // until the next line is read.
  std::string text;
  return ScanHeaderLines(
      [&](std::string_view& view) {
        text.clear();
        const bool read = static_cast<bool>(std::getline(file, text));
        // getline drops the LF and sets eof when the text ended without one. Putting back only an
        // LF that was really read keeps the summed lengths equal to file positions.
        if (read && !file.eof()) text += '\n';
        view = text;
        return read;
      },
      dataStart, line);
}

void PrintHeaderError(std::ostream& out, HeaderResult result) {
  switch (result) {
    case HeaderResult::NotTarnwell:
      out << "error -> first line of data file must start with * Tarnwell\n";
      break;
    case HeaderResult::NoEnd:
      out << "error -> end of file before a header line beginning with *END*\n";
      break;
    case HeaderResult::Ok:
      break;
  }
}

StagedOutputBuffer::int_type StagedOutputBuffer::overflow(int_type c) {
  // Being called with eof means there is no character to write; not_eof turns it into a value that
  // the caller does not take for a failure.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  if (m_file.Get() == nullptr || std::fputc(c, m_file.Get()) == EOF) return traits_type::eof();
  return c;
}

std::streamsize StagedOutputBuffer::xsputn(const char* text, std::streamsize count) {
  if (m_file.Get() == nullptr || count <= 0) return 0;
  // A short count makes the ostream set its badbit, which FinishOutput tests.
  return static_cast<std::streamsize>(std::fwrite(text, 1, static_cast<std::size_t>(count), m_file.Get()));
}

bool FinishOutput(std::ostream& out, RepairFiles& files) {
  files.output.flush();
  // Commit tells a failed write, also one the stream saw.
  if (!files.output || !files.staged.Commit()) {
    // Reached when the stream had already failed, in which case Commit was not called, and when
    // Commit itself failed.
    files.staged.Abandon();
    out << "error -> can not write " << files.outputPath << "\n";
    return false;
  }
  return true;
}

}  // namespace tw::datfiles
