#pragma once
// The devices that speak the older text dialect (a line of text a command,
// a prompt after every reply) as the auto-fire terminal meets them: the
// firing controllers (the auto-fire module, the Sipper, the Holdfast) and the
// CTDs of the older command set cabled to them. Each is one row; what differs
// between the models (name, prompt, line, positions, the lines of its status
// and its cast headers) is here, the dialect itself in TextDialectDevice.h.
#include <string>
#include <vector>

#include "platform/serial/LineSettings.h"

namespace tw::instruments {

enum class ETextDeviceRole { kFiringController, kCtd };

struct STextDialectModel {
  const char* key;        // as SimulateInstrument names it: "AFM", "TWL69", ...
  const char* name;       // as the terminal names it: "AFM", "TWL 69", ...
  ETextDeviceRole role;
  const char* prompt;     // "A>" or "S>", sent after CR LF
  long baud;              // its own line unless the caller sets another
  int dataBits;
  char parity;
  int positions;          // bottle positions of a firing controller, 0 for a CTD
  bool listensAlways;     // takes the line whatever DTR says (the Holdfast)
  const char* firmware;   // the first words of its status
  const char* serialNumber;
  const char* sampleWord; // of its cast headers (" samples ", " smpls "); null: it keeps none
  // The status lines after the first, CR LF between them.
  const char* statusLines;
  // A firing controller's command that switches the CTD behind it on ("pon",
  // "CTDOn"); null for none.
  const char* powerCommand = nullptr;
  // A CTD that draws its power through the firing controller: silent until
  // switched on, then answering in reply lines (no prompt), an empty line
  // with `readyLine`.
  bool needsPower = false;
  const char* readyLine = nullptr;
  // Its baud command: "SB" (the TWL 69's digits), "SR" (the TWL 72's),
  // "Baud=" (the rate itself, answered "changing baud rate to %d"); null for none.
  const char* baudCommand = nullptr;
  // It echoes every byte it hears, whatever the settings say (the TWL 69 and
  // the TWL 72: their uploads and their clock's dialogue count on it).
  bool echoes = false;
  // It sends a whole cast for "da", "db", "dc" or "de" and the cast's number
  // (the TWL 72 from firmware 3.0 on), at the rate the word names: 38400,
  // 9600, 600, 19200.
  bool castCommands = false;
};

// Null for a key the table does not hold (compared without regard to case).
const STextDialectModel* FindTextDialectModel(const std::string& key);
// The keys of the rows of one role, in table order.
std::vector<std::string> TextDialectKeys(ETextDeviceRole role);
// The model's own line: its rate and framing, one stop bit.
tw::serial::SLineSettings ModelLine(const STextDialectModel& model);

}  // namespace tw::instruments
