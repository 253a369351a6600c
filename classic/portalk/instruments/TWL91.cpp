/*
 * Keeps the recorder's block size and cast numbers in range and hands its status text to the
 * parser shared with TWL83.h.
 */
#include "classic/portalk/instruments/TWL91.h"

#include "classic/portalk/common/Conversions.h"
#include "classic/portalk/instruments/TWL83.h"

namespace portalk {

TWL91::TWL91(IPortalkHost& host) : CTypedInstrument(21, host) {}

void TWL91::BlockSize(int16_t value) {
  // A value outside the range is ignored without an error: 500 leaves 350 in force.
  if (value >= 200 && value <= 499) blockSize_ = value;
}

void TWL91::Reset() {
  Version("?");
  nochars_ = 3;
  blockSize_ = 350;
}

std::string TWL91::Header(int32_t castnum) const {
  if (castnum < 0 || castnum > 550) classic::RaiseRuntimeError(classic::CRuntimeError::kSubscriptOutOfRange);
  return {};
}

int16_t TWL91::ParseStatus(std::string& text) { return ParseRecorderStatus(text, true, *this, scans_); }

}  // namespace portalk
