/*
 * Maps the text of an instrument type to its class and to the dialog choices that go with it. Both
 * functions compare the whole text, case included, and fall back to the TWL69.
 */
#include "classic/portalkaf/instruments/InstrumentClasses.h"

#include "classic/portalkaf/instruments/AutoFireUnit.h"
#include "classic/portalkaf/instruments/CtdClasses.h"

namespace portalkaf {

SClassChoice ClassChoiceFor(const std::string& instrType) {
  if (instrType == "TWL67plus V2") return {"TWL67plus Communications", true, false, 0};
  if (instrType == "TWL72") return {"CTD Communications", false, false, 3};
  if (instrType == "AFMonly") return {"CTD Communications", false, true, 5};
  if (instrType == "TWL69plus") return {"CTD Communications", false, false, 2};
  if (instrType == "TWL91") return {"TWL91 Communications", false, false, 4};
  return {"CTD Communications", false, false, 1};
}

// Tests the same texts as ClassChoiceFor; a type added to one function alone would pair the dialog
// settings of one CTD with the class of another.
std::shared_ptr<AllInstruments> CreateInstrument(const std::string& instrType, IAutoFireHost& host) {
  if (instrType == "TWL67plus V2") return std::make_shared<TWL67AF>(host);
  if (instrType == "TWL72") return std::make_shared<TWL72>(host);
  if (instrType == "AFMonly") return std::make_shared<AFMonly>(host);
  if (instrType == "TWL69plus") return std::make_shared<TWL69p>(host);
  if (instrType == "TWL91") return std::make_shared<TWL91>(host);
  return std::make_shared<TWL69>(host);
}

}  // namespace portalkaf
