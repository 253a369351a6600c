/*
 * Creates the neutral instrument on the first read and swaps objects by ownership, so the caller
 * of Replace owns the previous one.
 */
#include "classic/portalk/instruments/AllInstruments.h"

namespace portalk {

AllInstruments& CurrentInstrument::Get() {
  if (!object_) object_ = std::make_unique<AllInstruments>();
  return *object_;
}

std::unique_ptr<AllInstruments> CurrentInstrument::Replace(std::unique_ptr<AllInstruments> object) {
  std::swap(object_, object);
  return object;
}

}  // namespace portalk
