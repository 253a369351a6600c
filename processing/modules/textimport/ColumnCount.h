#pragma once
// The column count of a text file of numeric columns, as the text import
// module takes it from the file's first line of numbers only.
#include <string>

namespace textimport {

// A count this large or larger is refused.
inline constexpr int kColumnLimit = 30;
// Lines looked at for a line of numbers.
inline constexpr int kLinesSearched = 200;

// The count, or 0 with the error text in `error`. Tokens are separated by
// tabs, blanks, commas and semicolons; carriage returns and line feeds end
// a line (a CR after a last separator is no column).
int CountColumns(const std::string& path, std::string& error);

// The count, or 0 after the error was shown under "Input File Error".
int CountColumnsReported(const std::string& path);

}  // namespace textimport
