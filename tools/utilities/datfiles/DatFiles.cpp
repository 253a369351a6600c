#include "tools/utilities/datfiles/DatFiles.h"

#include <cctype>
#include <cstdio>
#include <iostream>

#include "platform/os/Files.h"

namespace tw::datfiles {
namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// One line of `data` from `pos`, with its LF when it has one.
std::string_view NextLine(const std::string& data, std::size_t pos) {
  std::size_t lf = data.find('\n', pos);
  std::size_t end = lf == std::string::npos ? data.size() : lf + 1;
  return std::string_view(data).substr(pos, end - pos);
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

bool AskForFiles(std::istream& console, std::ostream& out, RepairFiles& files) {
  out << "input file = " << std::flush;
  console >> files.inputPath;
  auto input = tw::os::ReadWholeFile(files.inputPath);
  if (!input) {
    out << "error -> can not open " << files.inputPath << " for read\n";
    return false;
  }
  files.input = std::move(*input);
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
  std::string_view first = NextLine(data, pos);
  line(first);
  pos += first.size();
  if (!StartsWithNoCase(first, "* Tarnwell")) return HeaderResult::NotTarnwell;
  while (pos < data.size()) {
    std::string_view next = NextLine(data, pos);
    line(next);
    pos += next.size();
    if (next.starts_with("*END*")) {
      dataStart = pos;
      return HeaderResult::Ok;
    }
  }
  return HeaderResult::NoEnd;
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

bool FinishOutput(std::ostream& out, RepairFiles& files) {
  const std::string bytes = std::move(files.output).str();
  std::fwrite(bytes.data(), 1, bytes.size(), files.staged.Get());  // Commit tells a failed write
  if (!files.staged.Commit()) {
    out << "error -> can not write " << files.outputPath << "\n";
    return false;
  }
  return true;
}

}  // namespace tw::datfiles
