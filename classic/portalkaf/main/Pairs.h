#pragma once
// The eleven instrument pairs PortalkAF serves, in the order of its
// Configure menu and of the first-run setup's list.
#include <array>
#include <string>

namespace portalkaf {

struct SInstrumentPair {
  const char* configureCaption;  // the Configure menu's entry
  const char* setupChoice;       // the first-run setup's choice
  const char* instrumentType;    // InstrumentType, the CTD's InstrType
  const char* autoFireType;      // AutoFireTypeName; "" leaves it as it is
};

inline constexpr int kPairCount = 11;
const std::array<SInstrumentPair, kPairCount>& InstrumentPairs();
// The pair of a setup choice; -1 for a text that is none of them.
int PairOfSetupChoice(const std::string& choice);

}  // namespace portalkaf
