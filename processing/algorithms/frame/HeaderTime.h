#pragma once
// The times of the .cnv headers the libraries write: "Mar 05 2026 14:07:09"
// (the date lines and the start time), month names in English whatever the
// locale.
#include <ctime>
#include <string>

// "Jan" to "Dec" for tm_mon 0 to 11 (held to that range).
const char* MonthAbbreviation(int month);
// "<month> <day, two digits> <year> <hh>:<mm>:<ss>".
std::string HeaderTimeText(const std::tm& time);
