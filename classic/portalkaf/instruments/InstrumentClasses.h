#pragma once
// Which class stands for a configured instrument type, and what choosing it
// means for the configuration dialog: "TWL67plus V2" is a TWL67AF, "TWL72"
// a TWL72, "AFMonly" an AFMonly, "TWL69plus" a TWL69p, "TWL91" a TWL91, any
// other text a TWL69.
#include <memory>
#include <string>

#include "classic/portalkaf/instruments/AllInstruments.h"
#include "classic/portalkaf/instruments/AutoFireHost.h"

namespace portalkaf {

struct SClassChoice {
  std::string page0Caption;   // the first page of the configuration dialog
  bool batteryFrame = false;  // its battery frame shown
  bool closureMode2 = false;  // the closure mode "elapsed time without CTD data" chosen
  int16_t configIndex = 1;    // the Configure entry of that CTD with the auto-fire module
};

SClassChoice ClassChoiceFor(const std::string& instrType);
// A new object of the class for `instrType`, as created (its auto-fire type "AFM").
std::shared_ptr<AllInstruments> CreateInstrument(const std::string& instrType, IAutoFireHost& host);

}  // namespace portalkaf
