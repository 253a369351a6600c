/*
 * Sets the TWL 69 logic up with 300-scan blocks and rate code "4", at construction and on Reset.
 */
#include "classic/portalk/instruments/TWL67.h"

namespace portalk {

TWL67::TWL67(IPortalkHost& host) : TWL69(6, host) {
  blockSize_ = 300;
  uploadBaud_ = 0;
  baudCode_ = "4";
}

void TWL67::Reset() {
  Version("?");
  casts_ = 0;
  switchBaud_ = false;
  blockSize_ = 300;
  nochars_ = 5;
  baudCode_ = "4";
  halfDuplexId_ = -9;
}

}  // namespace portalk
