#pragma once
// The memory of a logging instrument that stores its scans as it takes
// them: sample i is scan i of the simulated cast, in the configuration's
// layout (the instrument's clock last), the cast repeated when more samples
// are asked than it has scans. The TWL 81 stores each field most significant
// byte first, as its .hex shows them; the Oxbow Plus profilers store each
// least significant byte first and their converter turns them round.
#include <cstdint>
#include <vector>

#include "platform/config/CTD.h"
#include "platform/instruments/Ocean.h"
#include "platform/instruments/MemoryImage.h"

namespace tw::instruments {

enum class EFieldByteOrder { kMostSignificantFirst, kLeastSignificantFirst };

class CCastMemoryImage : public CByteMemoryImage {
 public:
  CCastMemoryImage(const CCTD& configuration, uint32_t samples, uint32_t profiles,
                   EFieldByteOrder order = EFieldByteOrder::kMostSignificantFirst,
                   const SCastPlan& plan = SCastPlan());
};

}  // namespace tw::instruments
