#pragma once
// An instrument's reply as the header lines of an upload file: its first four
// characters (the echo of a two-letter command and its CR LF) skipped, each
// line after them as "* " and the line with its line end; the text after the
// last line feed (the prompt) left out. The search for each line feed starts
// two characters after the one before, so a line of CR LF alone is a line
// still, while a line feed right after another is not found. Empty when the
// reply holds no whole line.
#include <string>

namespace classic {

std::string HeaderLines(const std::string& reply);

}  // namespace classic
