#pragma once
// The memory of a simulated TWL 83plus: sample i holds the time of scan i of
// the simulated cast (4 bytes), its thermistor count (3) and, with the
// pressure sensor, the pressure count (3), each least significant byte
// first, and the pressure temperature count most significant byte first (2).
#include <cstdint>
#include <vector>

#include "platform/config/CTD.h"
#include "platform/instruments/Ocean.h"
#include "platform/instruments/MemoryImage.h"

namespace tw::instruments {

class CTwl83MemoryImage : public CByteMemoryImage {
 public:
  // `configuration`: the recorder's sensors on a TWL 81 configuration
  // (Twl81Instrument.h), with or without its pressure sensor; `plan`: the
  // cast it recorded (its start time sets the samples' clock).
  CTwl83MemoryImage(const CCTD& configuration, uint32_t samples, uint32_t profiles,
                    const SCastPlan& plan = SCastPlan());
};

}  // namespace tw::instruments
