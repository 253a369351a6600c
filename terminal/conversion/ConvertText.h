#pragma once
// Texts and header lines that the converters of the moored and profiling
// recorders share: serial numbers in their short form, the upload time line,
// and the copy of an upload's own text into a star header.
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

namespace TWTerminal {

inline constexpr char kConverterVersion[] = "2.3.0";

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string TrimBlanks(const std::string& text);
// Case is ignored; only the first strlen(prefix) characters are compared.
bool StartsWithNoCase(const std::string& text, const char* prefix);
// Eight decimal digits become the value of their last five; any other text
// stays as it is.
std::string ShortSerialNumber(const std::string& serialNumber);
// "Jan" to "Dec"; "NNN" outside 1 to 12.
const char* MonthAbbreviation(int month);
// "* System UpLoad Time = Mon dd yyyy hh:mm:ss" of a local time.
std::string SystemUploadTimeLine(std::time_t now);

// Which copied lines go into the header (all, for the full header).
using HeaderLineFilter = std::function<bool(const std::string& line, bool inApplicationData)>;

// Appends to `header` the upload's lines from the first that contains
// "<ApplicationData>" to before the first that contains
// "<InstrumentRawData>", each read in pieces of at most 511 characters,
// without its line end, "* " put before it unless it begins with "*", and
// CR LF after it. Nothing when the raw data comes first.
void AppendUploadHeaderLines(std::FILE* input, std::string& header, const HeaderLineFilter& filter = nullptr);

// Appends a value's .cnv column to a row; false when the variable has no
// column format.
bool AppendCnvColumn(std::string& row, int variableId, int unitId, double value);

// Opens the file that keeps a conversion's .cnv rows until its header is
// known, for writing and reading back, with a buffer of many rows (kept in
// `buffer`, which must outlive the stream); nullptr with errno when it fails.
std::FILE* OpenRowsFile(const std::string& path, std::unique_ptr<char[]>& buffer);

// A .cnv of `header` followed by the rows kept in `rows` from where it
// stands, whole or absent. False with the last error of the step that failed.
bool WriteCnvFromRows(const std::string& path, const std::string& header, std::FILE* rows);

// Writes all of `text`; false when the stream refused any of it.
bool WriteAll(std::FILE* file, const std::string& text);

}  // namespace TWTerminal
