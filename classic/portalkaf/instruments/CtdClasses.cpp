/*
 * Holds the rate table and the caption builder that the CTD classes share.
 */
#include "classic/portalkaf/instruments/CtdClasses.h"

namespace portalkaf {

const std::vector<int32_t> kFullBauds = {600, 1200, 2400, 4800, 9600, 19200, 38400};

std::string PairCaption(bool afm, const char* ctd) {
  return std::string(afm ? "AFM" : "TWL96") + " with " + ctd + " Configuration Options";
}

}  // namespace portalkaf
