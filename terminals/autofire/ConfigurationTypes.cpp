/*
 * Holds the fixed table of configuration types and answers lookups on it. ConfigurationTypeOf
 * searches the rows for a type, and GetDeviceName builds on that search to pick a sampler or CTD
 * name. Everything here is constant data with static lifetime, so the returned pointers and
 * references stay valid.
 */
#include "terminals/autofire/ConfigurationTypes.h"

#include <iterator>

namespace ptaf {

namespace {

constexpr int kBaudsA[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400};
constexpr int kBaudsB[] = {600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
constexpr int kA = static_cast<int>(std::size(kBaudsA));
constexpr int kB = static_cast<int>(std::size(kBaudsB));

// The position of a row is not its type: type 11 stands fourth, so indexing this table by type
// would give the wrong row. Each row carries its baud count because the pointer alone does not
// tell the length of the list.
constexpr SConfigurationType kTypes[kConfigurationTypeCount] = {
    {0, "TWL 67plus V2 Holdfast with TWL 2plus", 24, 1, kSamplerHoldfast, 8, kBaudsA, kA, 0, 32803, 128},
    {1, "AFM with TWL 69", 24, 1, kSamplerAFM, 2, kBaudsA, kA, 0, 32804, 128},
    {2, "AFM with TWL 69plus", 24, 1, kSamplerAFM, -1, kBaudsA, kA, 0, 32805, 0},
    {11, "AFM with TWL 69plusV2", 24, 1, kSamplerAFM, -1, kBaudsB, kB, 0, 32806, 0},
    {3, "AFM with TWL 72", 24, 1, kSamplerAFM, 5, kBaudsA, kA, 0, 32807, 128},
    {13, "AFM with TWL 72plus", 24, 1, kSamplerAFM, -1, kBaudsB, kB, 0, 32828, 0},
    {4, "AFM with TWL 91", 24, 1, kSamplerAFM, -1, kBaudsA, kA, 0, 32823, 128},
    {5, "AFM with No CTD", 24, 0, kSamplerAFM, -1, kBaudsA, kA, 0, 32808, 128},
    {6, "TWL 96 Sipper with TWL 69", 6, 1, kSamplerSipper, 2, kBaudsA, kA, 0, 32809, 128},
    {7, "TWL 96 Sipper with TWL 69plus", 6, 1, kSamplerSipper, -1, kBaudsA, kA, 0, 32810, 0},
    {12, "TWL 96 Sipper with TWL 69plusV2", 6, 1, kSamplerSipper, -1, kBaudsB, kB, 0, 32826, 0},
    {8, "TWL 96 Sipper with TWL 72", 6, 1, kSamplerSipper, 5, kBaudsA, kA, 0, 32812, 128},
    {14, "TWL 96 Sipper with TWL 72plus", 6, 1, kSamplerSipper, -1, kBaudsB, kB, 0, 32827, 0},
    {9, "TWL 96 Sipper with TWL 91", 6, 1, kSamplerSipper, -1, kBaudsA, kA, 1, 32813, 128},
    {10, "TWL 96 Sipper with No CTD", 6, 0, kSamplerSipper, -1, kBaudsA, kA, 0, 32814, 128},
};

// The CTD of each type, by type.
constexpr const char* kCtdNames[kConfigurationTypeCount] = {
    "TWL 2plus", "TWL 69", "TWL 69plus", "TWL 72", "TWL 91", "", "TWL 69", "TWL 69plus",
    "TWL 72", "TWL 91", "", "TWL 69plusV2", "TWL 69plusV2", "TWL 72plus", "TWL 72plus"};

}  // namespace

const SConfigurationType* ConfigurationTypes() { return kTypes; }

// An unknown type such as 99 gets the row of type 0, so callers need no null check.
const SConfigurationType& ConfigurationTypeOf(int type) {
  for (const SConfigurationType& row : kTypes)
    if (row.type == type) return row;
  return kTypes[0];
}

// Any value of `which` other than 2 asks for the CTD.
std::string GetDeviceName(int type, int which) {
  const SConfigurationType& row = ConfigurationTypeOf(type);
  if (which == 2) {
    switch (row.sampler) {
      case kSamplerHoldfast: return "TWL 67plus V2 Holdfast";
      case kSamplerSipper: return "TWL 96 Sipper";
      default: return "AFM";
    }
  }
  // Indexed by the type of the row found, not by the argument, which keeps an unknown type inside
  // the array: 99 falls back to row type 0 and reads entry 0. Unlike kTypes, this array is in type
  // order.
  return kCtdNames[row.type];
}

}  // namespace ptaf
