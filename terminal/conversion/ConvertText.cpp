/*
 * Formats and trims short texts, copies an upload's header lines, and assembles a .cnv whose
 * header is only known after its rows. For the latter, rows are first kept in a separate file from
 * OpenRowsFile, and WriteCnvFromRows later puts the header in front of them. The functions share
 * no state; the caller owns the streams and must position them.
 */
#include "terminal/conversion/ConvertText.h"

#include <cctype>
#include <cstdarg>
#include <cstring>
#include <vector>

#include "platform/calc/VariableTable.h"
#include "platform/os/Files.h"
#include "platform/utility/DateTime.h"

namespace TWTerminal {

std::string Format(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  // Measuring uses up an argument list, so it works on a copy and leaves the original for the real
  // print. A format error gives an empty text.
  va_list copy;
  va_copy(copy, arguments);
  const int size = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  va_end(arguments);
  return text;
}

// Only spaces are removed; tabs and line ends stay. A text of nothing but spaces becomes empty.
std::string TrimBlanks(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  const std::size_t length = std::strlen(prefix);
  if (text.size() < length) return false;
  // The casts matter: tolower is undefined for the negative values a plain char can have.
  for (std::size_t i = 0; i < length; ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

std::string ShortSerialNumber(const std::string& serialNumber) {
  if (serialNumber.size() != 8) return serialNumber;
  for (char c : serialNumber)
    if (c < '0' || c > '9') return serialNumber;
  // Going through a number also drops leading zeros: "03701234" gives "01234" and then "1234".
  return std::to_string(std::stoi(serialNumber.substr(3)));
}

const char* MonthAbbreviation(int month) { return month >= 1 && month <= 12 ? TWUtility::GetMonthName(month) : "NNN"; }

std::string SystemUploadTimeLine(std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  return Format("* System UpLoad Time = %s %02d %d %02d:%02d:%02d", MonthAbbreviation(local.tm_mon + 1),
                local.tm_mday, local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
}

void AppendUploadHeaderLines(std::FILE* input, std::string& header, const HeaderLineFilter& filter) {
  char piece[512];
  bool copying = false;
  bool inApplicationData = false;
  while (std::fgets(piece, sizeof piece, input)) {
    std::string line = piece;
    if (!copying) {
      if (line.find("<InstrumentRawData>") != std::string::npos) return;
      if (line.find("<ApplicationData>") == std::string::npos) continue;
      copying = true;
      inApplicationData = true;
    } else if (line.find("<InstrumentRawData>") != std::string::npos) {
      return;
    } else if (line.find("<ApplicationData>") != std::string::npos) {
      inApplicationData = true;
    }
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    // Taken before the closing tag is looked for, so the line with "</ApplicationData>" still
    // counts as inside for the filter.
    const bool applicationData = inApplicationData;
    if (line.find("</ApplicationData>") != std::string::npos) inApplicationData = false;
    if (filter && !filter(line, applicationData)) continue;
    header += line.rfind('*', 0) == 0 ? line : "* " + line;
    header += "\r\n";
  }
}

bool AppendCnvColumn(std::string& row, int variableId, int unitId, double value) {
  char column[80];
  if (!GetFormatStr(variableId, unitId, value, column, sizeof column)) return false;
  row += column;
  return true;
}

// Binary mode keeps the rows' CR LF untouched. Between writing and reading back, the stream has to
// be repositioned, for example to its start.
std::FILE* OpenRowsFile(const std::string& path, std::unique_ptr<char[]>& buffer) {
  std::FILE* file = std::fopen(path.c_str(), "wb+");
  if (file) tw::os::UseLargeBuffer(file, buffer);
  return file;
}

bool WriteCnvFromRows(const std::string& path, const std::string& header, std::FILE* rows) {
  tw::os::StagedFile cnv;
  bool written = cnv.Open(path) && WriteAll(cnv.Get(), header);
  char block[65536];
  std::size_t got = 0;
  while (written && (got = std::fread(block, 1, sizeof block, rows)) > 0)
    written = std::fwrite(block, 1, got, cnv.Get()) == got;
  // fread returns 0 at the end and on an error alike; ferror tells them apart, so a partly read
  // file is not committed.
  written = written && !std::ferror(rows) && cnv.Commit();
  if (!written) {
    // The error is saved around Abandon, whose own calls could replace it.
    const DWORD error = GetLastError();
    cnv.Abandon();
    SetLastError(error);
  }
  return written;
}

bool WriteAll(std::FILE* file, const std::string& text) {
  return file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

}  // namespace TWTerminal
