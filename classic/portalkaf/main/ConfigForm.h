#pragma once
// What the rest of PortalkAF asks of its configuration dialog: the effects of
// choosing an instrument class, the dialog's procedures on the configuration
// files (defaults, reading, saving, handing the port settings to the
// instrument), its showing for a Configure entry and its Save As, and the
// controls other commands keep in step (the baud box, the parity and
// data-bits options, the upload style).
#include <array>
#include <cstdint>
#include <string>

#include "classic/portalkaf/instruments/InstrumentClasses.h"
#include "classic/portalkaf/main/AutoFireProgram.h"

namespace portalkaf {

class IConfigForm {
 public:
  virtual ~IConfigForm() = default;
  // A new class was made current (SetCat): page 0's caption, the battery
  // frame and, without a CTD, the closure mode of elapsed time.
  virtual void ClassChosen(const SClassChoice& choice) = 0;
  virtual void DefaultConfigForm(bool doReset) = 0;
  virtual void RetrieveConfig(bool doSetCat) = 0;
  virtual void SaveConfig() = 0;
  virtual void ApplyConfigInfo() = 0;
  // The dialog shown modally for the Configure entry just chosen.
  virtual void ShowFor(int16_t index) = 0;
  virtual void SaveAs() = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  // The Configure handler's page captions: tabs 2 and 4 ("AFM ..." or "TWL 96
  // ..."), tab 4 available or not.
  virtual void SetPairPages(const std::string& closurePage, const std::string& communicationPage,
                            bool communicationAvailable) = 0;
  // cbBaud shows `baud`; one of OptParityN, OptParityE, optParityO; OptData7 or OptData8.
  virtual void ShowBaud(int32_t baud) = 0;
  virtual void SelectParity(char letter) = 0;
  virtual void SelectDataBits(int16_t dataBits) = 0;
  virtual int16_t DataBitsOption() const = 0;
  // The tag of the first chosen upload style (Opt1Cast, Opt1File, OptByCast,
  // OptByCastRange, OptByScanRange), or nothing (empty).
  virtual std::string UploadStyleTag() const = 0;
  // The upload options of casts (Opt1Cast, OptByCast, OptByCastRange) for an
  // instrument in the mode a status told: a moored one has no casts, so they
  // are disabled and a chosen one gives way to OptByScanRange; any other
  // mode enables them, the choice unchanged.
  virtual void CastOptionsForMode(bool moored) = 0;
  // The closure settings the programming sends, as the controls hold them.
  virtual SClosureSettings ClosureSettings() const = 0;
  // The temperature and conductivity serial-number boxes.
  virtual std::string TemperatureSerial() const = 0;
  virtual std::string ConductivitySerial() const = 0;
  // The header option of the set in use: 0 include the default form, 1 no
  // header form, 2 prompt for header information.
  virtual int HeaderOption() const = 0;
  virtual const std::array<std::string, 12>& HeaderPrompts() const = 0;
  virtual void SetHeaderPrompts(const std::array<std::string, 12>& prompts) = 0;
  // The main window's shut-down.
  virtual void Unload() {}
};

}  // namespace portalkaf
