// The settings file PortalkAF.ini (fifteen sequential records) and the
// first-run setup that writes a new one.
#include <algorithm>
#include <cmath>

#include "classic/portalk/common/Conversions.h"
#include "classic/portalk/common/SequentialFile.h"
#include "classic/portalk/common/Twips.h"
#include "classic/portalkaf/main/Pairs.h"
#include "classic/portalkaf/main/PortalkAFResources.h"
#include "classic/portalkaf/main/frmMDI.h"
#include "classic/portalkaf/main/frmPortalkSetup.h"
#include "platform/mfc/Renderer.h"

namespace portalkaf {

namespace {

// Records 9 to 12 of a window that is minimised or maximised.
constexpr float kRestPlace[4] = {525, 1195, 11075, 7275};

// The parts of "9600,N,8" between its commas.
std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

}  // namespace

bool frmMDI::GetPortalkConfig() {
  std::optional<classic::CSequentialReader> file = classic::CSequentialReader::Open(state_.SettingsFilePath);
  if (!file) return false;
  // Each record is applied as it is read; a record that is missing or not of
  // its kind ends the reading, the values before it staying applied.
  const auto failed = [this] {
    AfxMessageBox(("Error reading " + state_.SettingsFilePath + "\r\n" + " Delete this file to re-initialize").c_str(),
                  MB_OK);
    return false;
  };
  std::string text;
  double number = 0;
  bool truth = false;
  // 1, 2: the pair, and the instrument of its type.
  if (!file->Text(&state_.InstrumentType) || !file->Text(&state_.AutoFireTypeName)) return failed();
  AutoFireUnit->AutoFireType(state_.AutoFireTypeName);
  SetCat(state_.InstrumentType, state_.AutoFireTypeName);
  // 3.
  if (!file->Text(&state_.InstrumentVersion)) return failed();
  CurrentInstrument->Version(state_.InstrumentVersion);
  // 4: a byte.
  if (!file->Number(&number) || !(number >= 0 && number <= 255)) return failed();
  CurrentInstrument->port(static_cast<uint8_t>(classic::CInt(number)));
  // 5: "baud,parity,data bits", three parts at least; an empty part changes nothing.
  if (!file->Text(&text)) return failed();
  const std::vector<std::string> parts = SplitAtCommas(text);
  if (parts.size() < 3) return failed();
  try {
    if (!parts[0].empty()) CurrentInstrument->Baud(classic::CLng(parts[0]));
    if (!parts[1].empty()) CurrentInstrument->Parity(parts[1]);
    if (!parts[2].empty()) CurrentInstrument->DataBits(classic::CInt(parts[2]));
  } catch (const classic::CRuntimeError&) {
    return failed();
  }
  // 6, 7.
  if (!file->Text(&state_.InstrumentMode)) return failed();
  CurrentInstrument->Mode(state_.InstrumentMode);
  if (!file->Text(&state_.ConfigFileName)) return failed();
  // 8: the logging indicator.
  if (!file->Boolean(&truth)) return failed();
  ShowLogging(truth);
  // 9 to 12: the window's place, in single precision.
  float place[4] = {};
  for (float& value : place) {
    if (!file->Number(&number) || !std::isfinite(number)) return failed();
    value = static_cast<float>(number);
  }
  PlaceTwips(place[0], place[1], place[2], place[3]);
  // 13, 14.
  if (!file->Text(&state_.ConfigPath) || !file->Text(&state_.DataPath)) return failed();
  // 15: the connect option.
  if (!file->Boolean(&truth)) return failed();
  CheckMenu(IDM_CYCLE_ON, truth);
  CheckMenu(IDM_CYCLE_OFF, !truth);
  return true;
}

void frmMDI::WritePortalkInfo() {
  AllInstruments& current = *CurrentInstrument;
  // With the auto-fire unit current, the CTD kept aside names the pair and
  // keeps its own port settings: the next start searches for it at its own
  // line, not at the module's 4800 7E1.
  const bool unitCurrent = current.InstrType() == "AFM";
  AllInstruments& ctd = unitCurrent ? *SavedCTD : current;
  classic::CSequentialWriter file;
  file.Text(ctd.InstrType());
  file.Text(ctd.AutoFireType());
  file.Text(state_.InstrumentVersion);
  file.Number(current.port());
  file.Text(std::to_string(ctd.Baud()) + "," + ctd.Parity() + "," + std::to_string(ctd.DataBits()));
  file.Text(state_.InstrumentMode);
  file.Text(state_.ConfigFileName);
  file.Boolean(PanelEnabled(8));
  if (NormalPlacement()) {
    for (const float value : PlacementTwips()) file.Single(value);
  } else {
    for (const float value : kRestPlace) file.Number(static_cast<long long>(value));
  }
  file.Text(state_.ConfigPath);
  file.Text(state_.DataPath);
  file.Boolean(MenuChecked(IDM_CYCLE_ON));
  int error = 0;
  if (!file.Save(state_.SettingsFilePath, &error))
    AfxMessageBox(("File write error " + std::to_string(error) + " file: " + state_.SettingsFilePath).c_str(), MB_OK);
}

bool frmMDI::RunFirstRunSetup() {
  // Nobody could answer it: the start-up cannot go on.
  if (!tw::mfc::CurrentRenderer().HasUser()) return false;
  frmPortalkSetup setup(this);
  if (setup.DoModal() != IDOK) return false;
  // a, b.
  const int pair = PairOfSetupChoice(setup.ChosenPair());
  if (pair >= 0) {
    const SInstrumentPair& chosen = InstrumentPairs()[static_cast<std::size_t>(pair)];
    state_.InstrumentType = chosen.instrumentType;
    if (*chosen.autoFireType) state_.AutoFireTypeName = chosen.autoFireType;
  }
  SetCat(state_.InstrumentType, state_.AutoFireTypeName);
  // c. The box's 1 is port 0; a text that is no port number from 1 to 9 gives port 0.
  const double port = classic::Val(setup.ChosenPort());
  CurrentInstrument->port(static_cast<uint8_t>(port >= 1 && port <= 9 ? static_cast<int>(port) - 1 : 0));
  // d to h.
  state_.ConfigFileName = state_.ConfigPath + state_.InstrumentType + ".ini";
  state_.InstrumentVersion = "unknown";
  state_.InstrumentMode = "unknown";
  SetPanelEnabled(8, false);
  PlaceTwips(kRestPlace[0], kRestPlace[1], kRestPlace[2], kRestPlace[3]);
  WritePortalkInfo();
  return true;
}

}  // namespace portalkaf
