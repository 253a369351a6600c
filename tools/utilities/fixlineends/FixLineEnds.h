#pragma once
// Repair of a data file whose data part got a CR before each LF (a transfer
// in text mode): the text header is copied unchanged, then the data with
// every CR that directly precedes an LF removed. The diagnostic files "diag1"
// and "diag2" in the current folder record in hexadecimal every data byte
// read and every data byte written.
#include <iosfwd>
#include <string>
#include <string_view>

namespace tw::fixlineends {

struct DataRepair {
  std::string data;   // the repaired data
  std::string diag1;  // bytes read, "%02x" each, a line break per 30 bytes written
  std::string diag2;  // bytes written, the same way
};

// Number of LFs directly after a CR.
long CountCrLf(std::string_view data);

// Removes the CR of each CR LF pair. Every other byte, a CR not followed by
// an LF included, is kept: the data may be binary.
DataRepair RemoveCrBeforeLf(std::string_view data);

// The whole program.
int Run(std::istream& console, std::ostream& out);

}  // namespace tw::fixlineends
