/*
 * Keeps the table of instrument pairs and finds a pair's index from its set-up text; that index is
 * the row's place in the table, so reordering rows changes what it means.
 */
#include "classic/portalkaf/main/Pairs.h"

namespace portalkaf {

const std::array<SInstrumentPair, kPairCount>& InstrumentPairs() {
  // Built at the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::array<SInstrumentPair, kPairCount> pairs = {{
      {"TWL 67plus V2...", "TWL67plus V2", "TWL67plus V2", ""},
      {"AFM with TWL 69...", "AFM with TWL69", "TWL69", "AFM"},
      {"AFM with TWL 69plus...", "AFM with TWL69plus", "TWL69plus", "AFM"},
      {"AFM with TWL 72...", "AFM with TWL72", "TWL72", "AFM"},
      {"AFM with TWL91...", "AFM with TWL91", "TWL91", "AFM"},
      {"AFM with no CTD...", "AFM with no CTD", "AFMonly", "AFM"},
      {"TWL 96 with TWL 69...", "TWL96 with TWL69", "TWL69", "TWL96"},
      {"TWL 96 with TWL69plus...", "TWL96 with TWL69plus", "TWL69plus", "TWL96"},
      {"TWL 96 with TWL 72", "TWL96 with TWL72", "TWL72", "TWL96"},
      {"TWL 96 with TWL 91", "TWL96 with TWL91", "TWL91", "TWL96"},
      {"TWL 96 with no CTD...", "TWL96 with no CTD", "AFMonly", "TWL96"},
  }};
  return pairs;
}

int PairOfSetupChoice(const std::string& choice) {
  // Compares the whole text with setupChoice, not the menu caption: "AFM with TWL69" gives 1, "AFM
  // with TWL 69..." gives -1.
  for (int i = 0; i < kPairCount; ++i)
    if (choice == InstrumentPairs()[static_cast<std::size_t>(i)].setupChoice) return i;
  return -1;
}

}  // namespace portalkaf
