#include "classic/portalkaf/main/ConfigFormStandIn.h"

#include <cctype>

#include "classic/portalk/common/Conversions.h"
#include "classic/portalk/common/SequentialFile.h"
#include "classic/portalkaf/main/Pairs.h"
#include "classic/portalkaf/main/frmMDI.h"
#include "classic/portalkaf/terminal/SuperTerm.h"

namespace portalkaf {

void CConfigFormStandIn::DefaultConfigForm(bool doReset) {
  AllInstruments& instrument = *main_.CurrentInstrument;
  if (doReset) instrument.Reset();
  caption_ = ConfigText(instrument.ConfigSet(1));
  comText_ = std::to_string(instrument.port() + 1);
  const auto truth = [&instrument](int16_t item) { return ConfigTruth(instrument.ConfigSet(item)); };
  baudText_ = ConfigText(instrument.ConfigSet(10));
  // Options set in the table's order: each set one clears the others of its group.
  if (truth(12)) dataBits_ = 7;
  if (truth(14)) dataBits_ = 8;
  if (truth(16)) parity_ = 'E';
  if (truth(18)) parity_ = 'O';
  if (truth(20)) parity_ = 'N';
  upBaudText_ = ConfigText(instrument.ConfigSet(22));
  instrument.UploadBaud(static_cast<int32_t>(classic::Val(upBaudText_)));
  // The upload styles in the table's order: by scan range, one file, one cast, by cast, by cast range.
  constexpr int kStyleOfItem[5] = {4, 1, 0, 2, 3};
  for (int i = 0; i < 5; ++i) {
    if (!truth(static_cast<int16_t>(24 + 2 * i))) continue;
    for (bool& style : styles_) style = false;
    styles_[kStyleOfItem[i]] = true;
  }
}

void CConfigFormStandIn::RetrieveConfig(bool doSetCat) {
  SProgramState& state = main_.State();
  if (state.ConfigFileName.empty()) main_.getTWLConfigFileName();
  std::optional<classic::CSequentialReader> file = classic::CSequentialReader::Open(state.ConfigFileName);
  if (!file || file->LineCount() == 0) return;
  std::string type, autoFire;
  if (!file->Text(&type) || !file->Text(&autoFire)) return;
  state.InstrumentType = type;
  state.AutoFireTypeName = autoFire;
  if (doSetCat) main_.SetCat(type, autoFire);
}

void CConfigFormStandIn::ApplyConfigInfo() {
  AllInstruments& instrument = *main_.CurrentInstrument;
  if (comText_.empty() || comText_[0] < '1' || comText_[0] > '9') {
    AfxMessageBox("Invalid COM Port", MB_OK);
    comText_ = std::to_string(instrument.port() + 1);
    return;
  }
  const double port = classic::Val(comText_);
  // A text that begins with a digit but is no port number from 1 to 255 is refused alike.
  if (!(port >= 1 && port <= 255 && port == static_cast<int>(port))) {
    AfxMessageBox("Invalid COM Port", MB_OK);
    comText_ = std::to_string(instrument.port() + 1);
    return;
  }
  instrument.port(static_cast<uint8_t>(static_cast<int>(port) - 1));
  instrument.Baud(static_cast<int32_t>(classic::Val(baudText_)));
  instrument.Parity(parity_ == 'E' ? "e" : parity_ == 'O' ? "o" : "n");
  instrument.DataBits(dataBits_ == 7 ? 7 : 8);
}

void CConfigFormStandIn::ShowFor(int16_t index) {
  SProgramState& state = main_.State();
  if (index < 0 || index >= kPairCount) return;
  // Another pair: its instrument with its defaults, its own file.
  if (index != state.ConfigIndex) {
    const SInstrumentPair& pair = InstrumentPairs()[static_cast<std::size_t>(index)];
    main_.SetCat(pair.instrumentType, *pair.autoFireType ? pair.autoFireType : main_.CurrentInstrument->AutoFireType());
    state.InstrumentType = main_.CurrentInstrument->InstrType();
    if (*pair.autoFireType) state.AutoFireTypeName = pair.autoFireType;
    DefaultConfigForm(true);
    state.ConfigFileName = state.ConfigPath + main_.CurrentInstrument->InstrType() + ".ini";
    state.InstrumentVersion = "?";
    state.InstrumentMode = "?";
  }
  // As OK does with the values unchanged.
  ApplyConfigInfo();
  SaveConfig();
  main_.WritePortalkInfo();
  main_.UpdateStatusBar();
  main_.EnableButtons();
  main_.UpdateMenus();
  if (main_.Terminal()) {
    main_.Terminal()->SetupSuperCom(1);
    main_.Terminal()->PutCaret();
  }
}

void CConfigFormStandIn::CastOptionsForMode(bool moored) {
  castOptionsEnabled_ = !moored;
  if (!moored) return;
  constexpr int kByScanRange = 4;
  for (const int castStyle : {0, 2, 3}) {
    if (!styles_[castStyle]) continue;
    styles_[castStyle] = false;
    styles_[kByScanRange] = true;
  }
}

std::string CConfigFormStandIn::UploadStyleTag() const {
  static const char* const kTags[5] = {"single cast", "all as 1  file", "all by cast", "by cast range",
                                       "by scan range"};
  for (int i = 0; i < 5; ++i)
    if (styles_[i]) return kTags[i];
  return {};
}

}  // namespace portalkaf
