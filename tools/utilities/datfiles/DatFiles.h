#pragma once
// The dialogue and header handling shared by the console tools that repair
// raw data files: both ask for an input and an output name, refuse to write
// over the file they read, and copy the text header up to its "*END*" line.
#include <cstddef>
#include <fstream>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace tw::datfiles {

// Compares without regard to ASCII case.
bool EqualNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// How a repair reads its input: all at once, or from the open file as it
// goes (memory then does not grow with the file).
enum class InputReading { Whole, Stream };

// The two files of a repair run: the input, read whole into `input` or open
// for binary reading in `inputFile`, and the output, opened for binary
// writing (emptied).
struct RepairFiles {
  std::string inputPath;
  std::string outputPath;
  std::string input;
  std::ifstream inputFile;
  std::ofstream output;
};

// Asks for the input and output names on the console, reads the input and
// opens the output. Prints the error line and returns false when a file
// cannot be opened or when both names denote one file: the same text without
// regard to case (the names files had where these tools come from), or two
// spellings of one existing file.
bool AskForFiles(std::istream& console, std::ostream& out, RepairFiles& files,
                 InputReading reading = InputReading::Whole);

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
// The same from the start of an open file, which is left after the header.
HeaderResult ScanHeader(std::istream& file, std::size_t& dataStart,
                        const std::function<void(std::string_view)>& line);

// Prints the error line of a failed header copy.
void PrintHeaderError(std::ostream& out, HeaderResult result);

// True when the output took every byte; else prints the error line.
bool FinishOutput(std::ostream& out, RepairFiles& files);

}  // namespace tw::datfiles
