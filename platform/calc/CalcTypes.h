#pragma once
// Types and numbers the calculation library shares with its callers.
#include <cstdint>

#include "platform/os/Win.h"

// One column of a scan: the short .cnv name and the variable it stands for.
struct VARIABLE {
  char name[20];    // short name, at most 19 characters
  int32_t calcID;   // calculation identifier
  int32_t ordinal;  // 0 primary sensor, 1 secondary (or the channel number)
  int32_t unitID;   // unit identifier, -1 for a variable without unit
};

// The configuration of one instrument (the configuration library's).
class CCTD;

namespace CalcCTD {

// The value a .cnv carries for a scan whose value is bad.
inline constexpr double kBadFlag = -9.99e-29;

// Data format codes of GetValues and StoreValues.
inline constexpr int kFormatBinary = 0;
inline constexpr int kFormatAscii = 3;

// Width of every value of an ASCII .cnv row.
inline constexpr int kCnvFieldWidth = 11;

// The identifier of "no variable" and of the flag.
inline constexpr int kCalcNone = 99;
inline constexpr int kCalcFlag = 20;

}  // namespace CalcCTD
