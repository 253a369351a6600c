#pragma once
// The cast list of the older instruments that record in casts: 551 entries
// (casts 0 to 550), each with the cast's first and last scan, the date its
// header line gives and the line itself, filled from the reply of the
// headers command. Entries a later reply does not reach keep what they held.
#include <array>
#include <cstdint>
#include <string>

namespace portalk {

struct SCastEntry {
  int32_t FromScan = 0;
  int32_t ToScan = 0;
  std::string CastDate;  // five characters, "03/15"
  std::string CastLine;
};

class CCastList {
 public:
  static constexpr int kEntries = 551;

  // How a family writes its header lines.
  struct SHeaderForm {
    const char* word;        // "cast" or "hdr", at the start of each line
    const char* scansWord;   // "samples" or "smpls", before the first scan
    bool dropLastCharacter;  // the line kept without its last character
  };

  // Reads the header lines of `text` into the list, cast 0 first; stops at
  // the first line whose number is not the next cast's. -9 when a line
  // cannot be read (what was read before stays).
  int16_t Parse(const std::string& text, const SHeaderForm& form);
  // Entry `cast`; a cast outside 0 to 550 is a subscript out of range.
  const SCastEntry& Entry(int32_t cast) const;
  bool Holds(int32_t cast) const { return cast >= 0 && cast < kEntries; }

 private:
  std::array<SCastEntry, kEntries> entries_{};
};

}  // namespace portalk
