#pragma once
// The dialogue and header handling shared by the console tools that repair
// raw data files: both ask for an input and an output name, refuse to write
// over the file they read, and copy the text header up to its "*END*" line.
#include <cstddef>
#include <fstream>
#include <functional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "platform/os/Files.h"

namespace tw::datfiles {

// Compares without regard to ASCII case.
bool EqualNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// How a repair reads its input: all at once, or from the open file as it
// goes (memory then does not grow with the file).
enum class InputReading { Whole, Stream };

// The repair's output stream: the bytes go straight into the staged output
// file as the repair writes them, so nothing of the output is held here; a
// failed write shows when the output is committed.
class StagedOutputBuffer : public std::streambuf {
 public:
  explicit StagedOutputBuffer(tw::os::StagedFile& file) : m_file(file) {}

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;

 private:
  tw::os::StagedFile& m_file;
};

// The two files of a repair run: the input, read whole into `input` or open
// for binary reading in `inputFile`, and the output, written under a staged
// name and given its own by FinishOutput (a failed write leaves a file of
// the output's name as it was).
struct RepairFiles {
  std::string inputPath;
  std::string outputPath;
  std::string input;
  std::ifstream inputFile;
  tw::os::StagedFile staged;
  StagedOutputBuffer outputBuffer{staged};
  std::ostream output{&outputBuffer};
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

// Writes the output and gives it its name; true when it took every byte,
// else prints the error line.
bool FinishOutput(std::ostream& out, RepairFiles& files);

}  // namespace tw::datfiles
