/*
 * Walks a headers reply by text positions counted from 1, with 0 for not found, and fills one
 * entry per header line. Each search starts from where the previous one ended, so the order of the
 * steps matters. Runtime errors raised on the way become the -9 result.
 */
#include "classic/portalk/instruments/CastList.h"

#include <cstring>

#include "classic/portalk/common/Conversions.h"
#include "classic/portalk/instruments/ReadingRules.h"

namespace portalk {

using classic::CRuntimeError;
using reading::Find;
using reading::Position16;
using reading::UpTo;

const SCastEntry& CCastList::Entry(int32_t cast) const {
  if (!Holds(cast)) classic::RaiseRuntimeError(CRuntimeError::kSubscriptOutOfRange);
  return entries_[static_cast<std::size_t>(cast)];
}

int16_t CCastList::Parse(const std::string& text, const SHeaderForm& form) {
  const std::size_t wordLength = std::strlen(form.word);
  const std::size_t scansOffset = std::strlen(form.scansWord) + 1;
  try {
    int index = 0;
    std::size_t position = Position16(Find(text, form.word));
    while (position != 0) {
      // The cast's number runs from one place after the word to a space.
      const std::size_t numberStart = position + wordLength + 1;
      const std::size_t space = Position16(Find(text, " ", numberStart));
      // With no number to read, 999 stands in: it lies above any index reached here, so the test
      // below ends the loop normally.
      const int16_t number = space == 0 || space == numberStart
                                 ? 999
                                 : reading::Whole16(classic::Mid(text, static_cast<long long>(numberStart),
                                                                 static_cast<long long>(space - numberStart)));
      if (number != index) break;
      // Tested only after the number matched, so a reply that ends after cast 550 succeeds, while
      // a line for cast 551 gives -9.
      if (index >= kEntries) classic::RaiseRuntimeError(CRuntimeError::kSubscriptOutOfRange);
      SCastEntry& entry = entries_[static_cast<std::size_t>(index)];
      std::string line = UpTo(text, position, "\r\n");
      if (form.dropLastCharacter && !line.empty()) line.pop_back();
      entry.CastLine = line;
      const std::size_t slash = Position16(Find(text, "/", position + 1));
      // The date begins two characters before the slash, so a slash below position 3, or none at
      // all, cannot be used.
      if (slash < 3) classic::RaiseRuntimeError(CRuntimeError::kInvalidCall);
      const std::size_t dateStart = slash - 2;
      entry.CastDate = classic::Mid(text, static_cast<long long>(dateStart), 5);
      const std::size_t fromStart = Position16(Find(text, form.scansWord, dateStart + 6)) + scansOffset;
      const std::size_t fromEnd = Position16(Find(text, " ", fromStart));
      entry.FromScan = reading::Whole32(UpTo(text, fromStart, " "));
      const std::size_t to = Position16(Find(text, "to", fromEnd + 1));
      entry.ToScan = reading::Whole32(UpTo(text, to + 3, " "));
      position = Position16(Find(text, form.word, to + 1));
      ++index;
    }
  } catch (const CRuntimeError&) {
    // Entries are filled in place, so the entry of the failing line can hold a new line and date
    // beside its old scan numbers.
    return -9;
  }
  return 0;
}

}  // namespace portalk
