#pragma once
// The .con file: a text file of CR LF lines (README.md, "The .con file").
// Its first 39 lines sit at fixed places, so that a reader that counts
// comma- and line-separated items finds the pressure sensor's description
// and coefficients in items 11 to 14 and the instrument code in item 39;
// they repeat what the sections after them hold and must agree with them.
#include <memory>
#include <string>
#include <vector>

#include "platform/config/CTD.h"

namespace Config2004 {

class CConFileText {
 public:
  // The whole file.
  static std::string Format(const CCTD& configuration);
  // The configuration the bytes describe, or null with the reason.
  static std::unique_ptr<CCTD> Parse(const std::string& bytes, std::string& why);
  // The fixed lines 1 to 39.
  static std::vector<std::string> Preamble(const CCTD& configuration);
  // The number in item 39 (137 for a TWL 69, 139 for a TWL 72); 0 outside 0 to 15.
  static int InstrumentCode(int type);

  static constexpr int kPreambleLines = 39;
};

}  // namespace Config2004
