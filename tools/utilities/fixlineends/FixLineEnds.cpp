#include "tools/utilities/fixlineends/FixLineEnds.h"

#include <cstdio>
#include <iostream>
#include <utility>

#include "platform/os/NumberFormat.h"
#include "tools/utilities/datfiles/DatFiles.h"

namespace tw::fixlineends {
namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr std::size_t kBytesPerDiagLine = 30;

void Hex(std::string& diag, char c) {
  static const char digits[] = "0123456789abcdef";
  auto b = static_cast<unsigned char>(c);
  diag += digits[b >> 4];
  diag += digits[b & 0xF];
}

// Text-mode bytes of `text`: each LF becomes CR LF.
std::string TextModeBytes(const std::string& text) {
  std::string bytes;
  bytes.reserve(text.size() + text.size() / 32);
  for (char c : text) {
    if (c == LF) bytes += CR;
    bytes += c;
  }
  return bytes;
}

}  // namespace

long CountCrLf(std::string_view data) {
  long count = 0;
  for (std::size_t i = 1; i < data.size(); ++i)
    if (data[i] == LF && data[i - 1] == CR) ++count;
  return count;
}

DataRepair RemoveCrBeforeLf(std::string_view data) {
  DataRepair r;
  r.data.reserve(data.size());
  bool crHeld = false;
  std::size_t breaks = 0;
  auto write = [&](char c) {
    r.data += c;
    Hex(r.diag2, c);
  };
  for (char c : data) {
    Hex(r.diag1, c);
    if (crHeld) {
      crHeld = false;
      if (c == LF) {
        write(LF);
      } else if (c == CR) {
        // Only a CR right before an LF goes; this one is data.
        write(CR);
        crHeld = true;
      } else {
        write(CR);
        write(c);
      }
    } else if (c == CR) {
      crHeld = true;
    } else {
      write(c);
    }
    if (r.data.size() / kBytesPerDiagLine > breaks) {
      breaks = r.data.size() / kBytesPerDiagLine;
      r.diag1 += LF;
      r.diag2 += LF;
    }
  }
  if (crHeld) write(CR);
  return r;
}

int Run(std::istream& console, std::ostream& out) {
  out << "FixLineEnds V 1.0\n";
  tw::datfiles::RepairFiles files;
  if (!tw::datfiles::AskForFiles(console, out, files)) return 1;
  // The diagnostic files too are whole or absent.
  tw::os::StagedFile diag1, diag2;
  for (auto [file, name] : {std::pair{&diag1, "diag1"}, std::pair{&diag2, "diag2"}}) {
    if (!file->Open(name)) {
      out << "error -> can not open " << name << " for write\n";
      return 1;
    }
  }

  std::size_t dataStart = 0;
  auto header = tw::datfiles::ScanHeader(files.input, dataStart,
                                         [&](std::string_view line) { files.output << line; });
  // A file refused for its header fails the run: the output is not made, and
  // a file of its name stays as it was.
  if (header != tw::datfiles::HeaderResult::Ok) {
    tw::datfiles::PrintHeaderError(out, header);
    files.staged.Abandon();
    return 1;
  }

  std::string_view data = std::string_view(files.input).substr(dataStart);
  long pairs = CountCrLf(data);
  out << tw::os::CrtFormat("number of CRLF = %ld\n", pairs);
  DataRepair repair;
  if (pairs == 0) {
    // Nothing to remove: the data are copied as they are.
    repair.data.assign(data);
  } else {
    out << "removing CR preceeding LF\n";
    repair = RemoveCrBeforeLf(data);
  }
  files.output << repair.data;
  if (!tw::datfiles::FinishOutput(out, files)) return 1;
  bool diagnosed = true;
  for (auto [file, text] :
       {std::pair{&diag1, TextModeBytes(repair.diag1)}, std::pair{&diag2, TextModeBytes(repair.diag2)}}) {
    std::fwrite(text.data(), 1, text.size(), file->Get());  // Commit tells a failed write
    diagnosed = file->Commit() && diagnosed;
  }
  if (!diagnosed) {
    out << "error -> can not write the diagnostic files diag1 and diag2\n";
    return 1;
  }
  return 0;
}

}  // namespace tw::fixlineends
