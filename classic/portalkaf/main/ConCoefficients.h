#pragma once
// The pressure-sensor coefficients the configuration dialog takes from a
// CTD's instrument configuration file (.con): the file read as items (each
// the text up to the next comma or line end, its leading blanks and tabs
// dropped), an item cut into fields at its blanks after every pair of blanks
// became one (so three blanks between two numbers leave an empty field).
// Item 11 names the pressure sensor; items 12 to 14 hold its coefficients;
// item 39 the instrument's code (137 a TWL 69, 139 a TWL 72).
#include <string>
#include <vector>

namespace portalkaf {

// The two sets of coefficient boxes: the TWL 67plus V2's, from a TWL 2plus
// file, and the auto-fire unit's, from a TWL 69 or TWL 72 file.
enum class ECoefficientSet { kTwl2plus = 0, kTwl69Or72 = 1 };

struct SConCoefficients {
  // The frame's new caption ("Pressure sensor <item 11> coefficients"); empty
  // when the file ended before item 11 (the caption stays as it was).
  std::string caption;
  // The boxes' texts as the file has them, in the order T1 to T4, C1 to C3,
  // D, ADm, ADb (set 0) or A0, A1, A2 (set 1); empty when the file is refused.
  std::vector<std::string> values;
  // What the user is told when it is refused; empty when it is taken.
  std::string message;
};

// The item's fields, numbered from 0 here (1 in the file's description).
std::vector<std::string> ConFields(const std::string& item);

// Reads `path` for `set`; `ctdType` is the configured CTD's type (the kept
// CTD's while the auto-fire unit is connected), which a TWL 69 or TWL 72
// file must match. The file is closed on every way out.
SConCoefficients ReadConCoefficients(const std::string& path, ECoefficientSet set, const std::string& ctdType);

}  // namespace portalkaf
