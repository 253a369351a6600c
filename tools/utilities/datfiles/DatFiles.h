#pragma once
// The dialogue and header handling shared by the console tools that repair
// raw data files: both ask for an input and an output name, refuse to write
// over the file they read, and copy the text header up to its "*END*" line.
#include <cstddef>
#include <sstream>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/os/Files.h"

namespace tw::datfiles {

// Compares without regard to ASCII case.
bool EqualNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// The two files of a repair run: the whole input, read at once, and the
// output, gathered here and written whole by FinishOutput (a failed write
// leaves a file of the output's name as it was).
struct RepairFiles {
  std::string inputPath;
  std::string outputPath;
  std::string input;
  std::ostringstream output;
  tw::os::StagedFile staged;
};

// Asks for the input and output names on the console, reads the input and
// opens the output. Prints the error line and returns false when a file
// cannot be opened or when both names denote one file: the same text without
// regard to case (the names files had where these tools come from), or two
// spellings of one existing file.
bool AskForFiles(std::istream& console, std::ostream& out, RepairFiles& files);

// Outcome of a header copy.
enum class HeaderResult {
  Ok,           // the header was copied; the data start after the "*END*" line
  NotTarnwell,  // the first line does not begin with "* Tarnwell"
  NoEnd,        // the file ends before a line beginning with "*END*"
};

// Hands each header line of `data`, with its line end, to `line`: the first
// line, then every further one up to and including the first that begins with
// "*END*" (case matters there). `dataStart` gets the position after it.
HeaderResult ScanHeader(const std::string& data, std::size_t& dataStart,
                        const std::function<void(std::string_view)>& line);

// Prints the error line of a failed header copy.
void PrintHeaderError(std::ostream& out, HeaderResult result);

// Writes the output and gives it its name; true when it took every byte,
// else prints the error line.
bool FinishOutput(std::ostream& out, RepairFiles& files);

}  // namespace tw::datfiles
