#pragma once
// The header checks of input files and the two .cnv header readers. Every
// reader works on raw bytes, one line at a time, each line ending with
// CR LF, with a line buffer of 512 characters.
#include <string>
#include <vector>

class CCalcArray;

namespace Stepdeck {

// The longest header line the readers take.
inline constexpr int kHeaderLineLength = 512;

// The texts one pass over a file list collects: the paths that could not be
// opened and the error texts, each naming its file.
struct SCheckLists {
  std::vector<std::string> couldNotOpen;
  std::vector<std::string> errors;
};

// Shows the lists once: a list dialog for two or more entries, a warning box
// for one.
void ReportCheckLists(const SCheckLists& lists);

// The file name without its directory ('/' or '\').
std::string FileNameOf(const std::string& path);

}  // namespace Stepdeck

// 1 when the header of the file is acceptable, else 0 after adding to one
// of the lists. rawInput: the data conversion's raw input; type15 and
// xmlSelected: the configuration is of the 72plus and asks for its XML upload.
int CheckInputFileHeader(const std::string& path, std::vector<std::string>& couldNotOpen,
                         std::vector<std::string>& errors, int xmlSelected, int rawInput, int type15);

// The variables of a .cnv header appended to `list` (identifiers listed in
// `excluded`, ended by -1, are left out; null for none). 1, or 0 with the
// error text and the list as it was.
int ReadCnvVariables(const std::string& path, CCalcArray& list, const int* excluded, std::string& error);

// The scan interval of a .cnv header: its unit ("seconds") and value text.
int ReadCnvInterval(const std::string& path, std::string& unit, std::string& value, std::string& error);

namespace Stepdeck {

// The readers as the modules call them: a failure's error text is shown
// under "Input File Error" with a warning.
int ReadCnvVariablesReported(const std::string& path, CCalcArray& list, const int* excluded);
int ReadCnvIntervalReported(const std::string& path, std::string& unit, std::string& value);

// Whether a header's variables hold the variable `calcID` with `ordinal`.
bool HasVariable(const CCalcArray& variables, int calcID, int ordinal);
// Whether they hold a pressure (any of the pressure sensors' variables, ordinal 0).
bool HasPressureVariable(const CCalcArray& variables);

}  // namespace Stepdeck
