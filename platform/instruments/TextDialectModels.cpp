/*
 * Holds one constant row for each model of the older text dialect and finds rows by key or by
 * role; a row can also be turned into the serial line it starts on. The table has static storage
 * and nothing writes to it, so a returned pointer stays valid and a device can keep a reference to
 * its row. Rows are filled by position: a member put into the middle of STextDialectModel shifts
 * the values after it in each row, while members left off at a row's end take the struct's
 * defaults.
 */
#include "platform/instruments/TextDialectModels.h"

#include <strings.h>

namespace tw::instruments {

namespace {

using R = ETextDeviceRole;

// The firing controllers at the line the terminal opens for them; the CTDs at
// 9600 8N1 unless told otherwise (their settings may name any rate).
constexpr STextDialectModel kModels[] = {
    {"AFM", "AFM", R::kFiringController, "A>", 4800, 7, 'E', 24, false, "TWL 52817 AFM V 2.1", "0412", nullptr,
     "bottles = 24, next position = 1, confirm = on\r\n"
     "vbatt = 12.4 volts, closure logic not programmed",
     "pon"},
    {"Sipper", "TWL 96 Sipper", R::kFiringController, "A>", 4800, 7, 'E', 6, false, "TWL 96 Sipper V 1.2", "9606",
     nullptr,
     "positions = 6, next position = 1\r\n"
     "vbatt = 12.2 volts, closure logic not programmed",
     "CTDOn"},
    {"Holdfast", "TWL 67plus V2 Holdfast", R::kFiringController, "S>", 9600, 8, 'N', 24, true,
     "TWL 67plus V2 Holdfast V 1.6", "6701", " smpls ",
     "vbatt = 13.2, battery type = NiCad, bottles = 24\r\n"
     "logging = no, samples = 1000, free = 523000, casts = 3", nullptr, false, nullptr, "Baud="},
    {"TWL2plus", "TWL 2plus", R::kCtd, "S>", 9600, 8, 'N', 0, false, "TWL 2plus V 5.0", "0224", nullptr,
     "vmain = 13.4, pump = off\r\n"
     "status = not sending, mode = profile"},
    // The TWL 69 names its mode in capitals; the later models in small letters.
    {"TWL69", "TWL 69", R::kCtd, "S>", 9600, 8, 'N', 0, false, "TWL 69 V 4.3", "694711", " samples ",
     "vbatt = 13.1, vlith = 3.2, ioper = 52.4 ma, ipump = 0.0 ma\r\n"
     "status = not logging, mode = PROFILE\r\n"
     "samples = 1000 free = 199000, casts = 3", nullptr, false, nullptr, "SB", true},
    {"TWL69plus", "TWL 69plus", R::kCtd, "S>", 9600, 8, 'N', 0, false, "TWL 69plus V 1.4", "695012", " samples ",
     "vbatt = 13.0, vlith = 3.3, ioper = 61.0 ma, ipump = 0.0 ma\r\n"
     "status = not logging, mode = profile, outputformat = 4\r\n"
     "samples = 1000, free = 409000, casts = 3", nullptr, false, nullptr, "Baud="},
    {"TWL72", "TWL 72", R::kCtd, "S>", 9600, 8, 'N', 0, false, "TWL 72 V 3.1", "720377", " smpls ",
     "vbatt = 13.3, vlith = 3.1, ioper = 48.2 ma, ipump = 0.0 ma\r\n"
     "status = not logging, mode = profile\r\n"
     "smpls = 1000, free = 261000, casts = 3", nullptr, false, nullptr, "SR", true, true},
    {"TWL91", "TWL 91", R::kCtd, "S>", 9600, 8, 'N', 0, false, "TWL 91 V 1.0", "910033", nullptr,
     "vmain = 13.5, pump = off, navg = 1\r\n"
     "status = stopped, outputformat = 0",
     nullptr, true, "0F2A1C3B4D5E6F70", "Baud="},
};

}  // namespace

// The whole key is compared, so "twl69" finds the TWL69 row and not TWL69plus. The caller tests
// for null before it binds the result to a reference, as a device's constructor needs one.
const STextDialectModel* FindTextDialectModel(const std::string& key) {
  for (const STextDialectModel& model : kModels)
    if (strcasecmp(model.key, key.c_str()) == 0) return &model;
  return nullptr;
}

// For kFiringController this gives AFM, Sipper and Holdfast. The keys are copied into strings, so
// the caller may change the list freely.
std::vector<std::string> TextDialectKeys(ETextDeviceRole role) {
  std::vector<std::string> keys;
  for (const STextDialectModel& model : kModels)
    if (model.role == role) keys.push_back(model.key);
  return keys;
}

tw::serial::SLineSettings ModelLine(const STextDialectModel& model) {
  tw::serial::SLineSettings line;
  line.baud = model.baud;
  line.dataBits = model.dataBits;
  line.parity = model.parity;
  // The table has no column for stop bits, so one is set for each model.
  line.stopBits = 1;
  return line;
}

}  // namespace tw::instruments
