#pragma once
// What the programs asked to sound, in order: MessageBeep's system sound and
// Beep's tones. Nothing is played, headless or not; a test reads the calls.
#include <cstddef>
#include <vector>

#include "platform/os/Win.h"

namespace tw::mfc {

struct SSoundCall {
  bool tone = false;    // Beep; else MessageBeep
  DWORD frequency = 0;  // Hz, for a tone
  DWORD duration = 0;   // ms, for a tone
  UINT type = 0;        // MessageBeep's sound
  bool operator==(const SSoundCall&) const = default;
};

std::vector<SSoundCall> RecordedSounds();
std::size_t RecordedSoundCount();
void ClearRecordedSounds();

}  // namespace tw::mfc
