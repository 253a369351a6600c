#pragma once
// The fifteen configuration types of PortalkAF2: which sampler works with
// which CTD, and what follows from that alone (the bottle positions, the
// CTD's configuration file kind, the baud rates offered, whether the set-up
// lists offer it, its Configure menu command and the line flags the port is
// opened with). Rows stand in the order of the Configure menu; every lookup
// goes by the type and falls back to the first row.
#include <string>

namespace ptaf {

// The kinds of sampler.
inline constexpr int kSamplerAFM = 0;
inline constexpr int kSamplerSipper = 1;
inline constexpr int kSamplerHoldfast = 2;

// The configuration types (the values of the .psa's ConfigurationType).
enum EConfigurationType : int {
  kHoldfast2plus = 0,
  kAFM69 = 1,
  kAFM69plus = 2,
  kAFM72 = 3,
  kAFM91 = 4,
  kAFMNoCTD = 5,
  kSipper69 = 6,
  kSipper69plus = 7,
  kSipper72 = 8,
  kSipper91 = 9,
  kSipperNoCTD = 10,
  kAFM69plusV2 = 11,
  kSipper69plusV2 = 12,
  kAFM72plus = 13,
  kSipper72plus = 14,
};
inline constexpr int kConfigurationTypeCount = 15;
// The type every kind-dependent decision takes when there are no settings.
inline constexpr int kTypeWithoutSettings = kAFM69plusV2;

struct SConfigurationType {
  int type;
  const char* name;
  int maxBottles;
  int hasCTD;
  int sampler;     // kSamplerAFM, kSamplerSipper, kSamplerHoldfast
  int ctdCode;     // the configuration library's instrument type (2 TWL 69, 5 TWL 72, 8 TWL 264plus), -1 none
  const int* bauds;  // the baud rates offered
  int baudCount;
  int hidden;      // kept out of the set-up lists unless testing
  int menuCommand;
  int lineFlags;   // the flow byte the port is opened with (128 or 0)
};

// The table in its order (kConfigurationTypeCount rows).
const SConfigurationType* ConfigurationTypes();
// The row of a type; the first row for a type the table does not hold.
const SConfigurationType& ConfigurationTypeOf(int type);

// The device a message names: for which == 2 the sampler ("TWL 67plus V2
// Holdfast", "AFM", "TWL 96 Sipper"), else the CTD ("TWL 2plus", "TWL 69",
// "TWL 69plus", "TWL 69plusV2", "TWL 72", "TWL 72plus", "TWL 91"; empty for
// the types without CTD).
std::string GetDeviceName(int type, int which);

}  // namespace ptaf
