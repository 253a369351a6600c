#pragma once
// The output names of the conversion dialog, taken from the file name's
// extension only (a folder such as "cascade" or "my.data" never moves them).
#include <string>

namespace portalk {

// A typed input name: an extension "asc" (lower case only) becomes "cnv",
// any other name gets ".cnv" appended (data.ASC gives data.ASC.cnv).
std::string ConvertedName(const std::string& input);
// A name chosen in a file dialog (Browse, New Name): the file name up to and
// including its first "." followed by "cnv"; without a "." ".cnv" appended.
std::string ChosenConvertedName(const std::string& chosen);

}  // namespace portalk
