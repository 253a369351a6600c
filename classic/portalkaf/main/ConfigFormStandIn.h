#pragma once
// The configuration dialog's part that the main window and the connection
// need, until the dialog itself is built: its communication controls (the
// COM port, baud and upload baud boxes, the parity, data-bits and upload
// style options), filled from the instrument's defaults and handed to the
// instrument as the dialog does. Choosing a Configure entry takes that pair
// as the dialog's OK would, with the defaults unchanged. It keeps the whole
// configuration of the instrument set-up, written to and read from its
// configuration file (InstrumentConfigFile.h): the controls it shows come
// from it and go back into it.
#include <string>

#include "classic/portalkaf/main/ConfigForm.h"
#include "classic/portalkaf/main/InstrumentConfigFile.h"

namespace portalkaf {

class frmMDI;

class CConfigFormStandIn : public IConfigForm {
 public:
  explicit CConfigFormStandIn(frmMDI& main) : main_(main) {}

  void ClassChosen(const SClassChoice& choice) override { choice_ = choice; }
  void DefaultConfigForm(bool doReset) override;
  void RetrieveConfig(bool doSetCat) override;
  void SaveConfig() override;
  void ApplyConfigInfo() override;
  void ShowFor(int16_t index) override;
  void SaveAs() override {}
  void SetCaption(const std::string& caption) override { caption_ = caption; }
  void SetPairPages(const std::string&, const std::string&, bool) override {}
  void ShowBaud(int32_t baud) override { baudText_ = std::to_string(baud); }
  void SelectParity(char letter) override { parity_ = letter; }
  void SelectDataBits(int16_t dataBits) override { dataBits_ = dataBits; }
  int16_t DataBitsOption() const override { return dataBits_; }
  std::string UploadStyleTag() const override;
  void CastOptionsForMode(bool moored) override;

  // The controls as they stand.
  const std::string& Caption() const { return caption_; }
  const std::string& ComText() const { return comText_; }
  void SetComText(const std::string& text) { comText_ = text; }
  const std::string& BaudText() const { return baudText_; }
  char ParityOption() const { return parity_; }
  const SClassChoice& Choice() const { return choice_; }
  bool CastOptionsEnabled() const { return castOptionsEnabled_; }
  // The configuration as the file keeps it, with the shown controls in it.
  SInstrumentConfiguration Configuration() const;

 private:
  // The shown controls from the configuration.
  void ShowConfiguration(const SInstrumentConfiguration& configuration);

  frmMDI& main_;
  SInstrumentConfiguration configuration_;
  SClassChoice choice_;
  std::string caption_;
  std::string comText_ = "1";
  std::string baudText_;
  std::string upBaudText_;
  char parity_ = 0;      // 'N', 'E', 'O' or none
  int16_t dataBits_ = 0;  // 7, 8 or none
  // Opt1Cast, Opt1File, OptByCast, OptByCastRange, OptByScanRange.
  bool styles_[5] = {};
  bool castOptionsEnabled_ = true;
};

}  // namespace portalkaf
