#pragma once
// The command line Castview starts CastviewAcq with:
//   CastviewAcq [-DiagnosticsPath="<log path>" -Level=<n>] [-ShowAlarms=1]
//               [-DeckUnit=0] [-IgnoreNMEAChecksum=1]
#include <string>
#include <vector>

namespace tw::acq {

struct SAcqCommandLine {
  std::string diagnosticsPath;  // empty: no log
  int level = 0;
  bool showAlarms = false;
  bool deckUnit = true;  // "-DeckUnit=0": there is no deck unit
  bool ignoreNmeaChecksum = false;
  std::vector<std::string> ignored;  // words it did not take
};

// The words after the program's name. Option names ignore case; a value may
// stand in double quotes.
SAcqCommandLine ParseAcqCommandLine(const std::vector<std::string>& words);

}  // namespace tw::acq
