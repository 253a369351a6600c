#pragma once
// An instrument's reply as header lines of an upload file: its first four
// characters (the echoed command) skipped, each line after it as "* " and
// the line with its line end, the text after the last line feed (the prompt)
// left out, and the final line feed taken off, so the text ends with its
// last line's carriage return. Empty when the reply holds no whole line.
#include <string>

namespace portalk {

std::string MakeHeaderText(const std::string& reply);

}  // namespace portalk
