/*
 * Keeps the communication settings in members that stand for the dialog's controls and moves them
 * between the configuration file and the current instrument. RetrieveConfig goes from the file to
 * the members and the instrument, ApplyConfigInfo from the members to the instrument, SaveConfig
 * from the members to the file. ShowConfiguration and Configuration mirror each other and must
 * change together. configuration_ also carries the values without a control here, so that a save
 * writes them back.
 */
#include "classic/portalkaf/main/ConfigFormStandIn.h"

#include "classic/portalk/common/Conversions.h"
#include "classic/portalkaf/main/Pairs.h"
#include "classic/portalkaf/main/frmMDI.h"
#include "classic/portalkaf/terminal/SuperTerm.h"

namespace portalkaf {

namespace {
// The stand-in's upload styles (Opt1Cast, Opt1File, OptByCast, OptByCastRange,
// OptByScanRange) as the file's lines 6 to 10 order them.
constexpr std::size_t kLineOfStyle[5] = {0, 1, 2, 4, 3};
}  // namespace

void CConfigFormStandIn::DefaultConfigForm(bool doReset) {
  AllInstruments& instrument = *main_.CurrentInstrument;
  // The reset comes first because the defaults below are built from the instrument as it then
  // stands.
  if (doReset) instrument.Reset();
  caption_ = ConfigText(instrument.ConfigSet(1));
  configuration_ = DefaultConfiguration(instrument);
  ShowConfiguration(configuration_);
  // Of the defaults only the upload rate goes to the instrument here; port, rate, parity and data
  // bits wait for ApplyConfigInfo.
  instrument.UploadBaud(static_cast<int32_t>(classic::Val(upBaudText_)));
}

void CConfigFormStandIn::ShowConfiguration(const SInstrumentConfiguration& c) {
  comText_ = c.comPort;
  baudText_ = c.baud;
  upBaudText_ = c.uploadBaud;
  // 0 means that no option is chosen; if both flags are set, 7 wins. Parity is settled likewise,
  // even before odd before none.
  dataBits_ = c.dataBits7 ? 7 : c.dataBits8 ? 8 : 0;
  parity_ = c.parityEven ? 'E' : c.parityOdd ? 'O' : c.parityNone ? 'N' : 0;
  // The last two styles are crossed: styles_[3] comes from uploadMethods[4] and styles_[4] from
  // uploadMethods[3]. Configuration uses the same table to go back.
  for (std::size_t i = 0; i < 5; ++i) styles_[i] = c.uploadMethods[kLineOfStyle[i]];
}

SInstrumentConfiguration CConfigFormStandIn::Configuration() const {
  SInstrumentConfiguration c = configuration_;
  c.comPort = comText_;
  c.baud = baudText_;
  c.uploadBaud = upBaudText_;
  c.dataBits7 = dataBits_ == 7;
  c.dataBits8 = dataBits_ == 8;
  c.parityEven = parity_ == 'E';
  c.parityOdd = parity_ == 'O';
  c.parityNone = parity_ == 'N';
  for (std::size_t i = 0; i < 5; ++i) c.uploadMethods[kLineOfStyle[i]] = styles_[i];
  return c;
}

void CConfigFormStandIn::RetrieveConfig(bool doSetCat) {
  SProgramState& state = main_.State();
  if (state.ConfigFileName.empty()) main_.getTWLConfigFileName();
  // The read starts from the present settings, so that lines a short file lacks keep their values.
  SInstrumentConfiguration read = Configuration();
  int badLine = 0;
  const EConfigurationRead result = ReadConfigurationFile(state.ConfigFileName, &read, &badLine);
  if (result == EConfigurationRead::kEmpty || result == EConfigurationRead::kUnreadable) return;
  const std::string stopped = "The configuration file " + state.ConfigFileName + " could not be read from line " +
                              std::to_string(badLine) + " on";
  if (result == EConfigurationRead::kShort && badLine <= 2) {
    AfxMessageBox(stopped.c_str(), MB_OK);
    return;
  }
  state.InstrumentType = read.instrumentType;
  state.AutoFireTypeName = read.autoFireType;
  // SetCat can make another instrument current, so it must run before CurrentInstrument is
  // dereferenced for the settings below.
  if (doSetCat) main_.SetCat(read.instrumentType, read.autoFireType);
  configuration_ = read;
  ShowConfiguration(read);
  AllInstruments& instrument = *main_.CurrentInstrument;
  instrument.UploadBaud(static_cast<int32_t>(classic::Val(read.uploadBaud)));
  uint8_t port = 0;
  if (ComPortOfText(read.comPort, &port)) instrument.port(port);
  instrument.Baud(static_cast<int32_t>(classic::Val(read.baud)));
  // The set-up's line is the file's: its parity and data bits too, in the
  // form the dialog's OK hands them over, so that a run that reads the file
  // writes the program's settings as the run that wrote it did.
  if (read.parityEven || read.parityOdd || read.parityNone)
    instrument.Parity(read.parityEven ? "e" : read.parityOdd ? "o" : "n");
  if (read.dataBits7 || read.dataBits8) instrument.DataBits(read.dataBits7 ? 7 : 8);
  // The values the file did not reach stay as they were; the user is told where it stopped.
  if (result == EConfigurationRead::kShort)
    AfxMessageBox((stopped + "; the settings of the lines before it were taken").c_str(), MB_OK);
}

void CConfigFormStandIn::SaveConfig() {
  SProgramState& state = main_.State();
  AllInstruments& instrument = *main_.CurrentInstrument;
  if (state.ConfigFileName.empty()) state.ConfigFileName = state.ConfigPath + instrument.InstrType() + ".ini";
  SInstrumentConfiguration c = Configuration();
  // While the auto-fire unit is the connected instrument, the set-up is its CTD's.
  c.instrumentType = instrument.InstrType() == "AFM" && !main_.SavedCTD.Empty() ? main_.SavedCTD->InstrType()
                                                                                 : instrument.InstrType();
  c.autoFireType = instrument.AutoFireType();
  std::string error;
  if (!WriteConfigurationFile(c, state.ConfigFileName, &error)) {
    AfxMessageBox(error.c_str(), MB_OK);
    return;
  }
  // Reached only after a successful write: on failure configuration_ and ConfigFileIsEmpty stay as
  // they were.
  configuration_ = c;
  state.ConfigFileIsEmpty = false;
}

void CConfigFormStandIn::ApplyConfigInfo() {
  AllInstruments& instrument = *main_.CurrentInstrument;
  uint8_t port = 0;
  if (!ComPortOfText(comText_, &port)) {
    AfxMessageBox("Invalid COM Port", MB_OK);
    // Instrument ports count from 0 and the box from 1, so port 0 shows as "1". On this way out
    // the rate, parity and data bits are not handed over either.
    comText_ = std::to_string(instrument.port() + 1);
    return;
  }
  instrument.port(port);
  instrument.Baud(static_cast<int32_t>(classic::Val(baudText_)));
  // Unlike RetrieveConfig, which leaves the instrument's value alone when the file chooses none,
  // this turns no choice into no parity and, below, 8 data bits.
  instrument.Parity(parity_ == 'E' ? "e" : parity_ == 'O' ? "o" : "n");
  instrument.DataBits(dataBits_ == 7 ? 7 : 8);
}

void CConfigFormStandIn::ShowFor(int16_t index) {
  SProgramState& state = main_.State();
  if (index < 0 || index >= kPairCount) return;
  // Another pair: its instrument with its defaults, its own file.
  if (index != state.ConfigIndex) {
    const SInstrumentPair& pair = InstrumentPairs()[static_cast<std::size_t>(index)];
    // A pair with an empty auto-fire type keeps the one the current instrument has.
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
  // Saving follows applying because ApplyConfigInfo replaces an invalid port text with the
  // instrument's port, and the file then gets the replacement.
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
  // These are Opt1Cast, OptByCast and OptByCastRange; Opt1File at index 1 stays chosen. With
  // styles_[2] set, the loop clears it and sets styles_[4]. Leaving the moored mode does not bring
  // the old choice back.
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
