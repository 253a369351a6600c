#pragma once
// The header prompt editor ("Edit Header Prompts"): the prompts of header
// lines 1 to 12; Defaults puts "Ship:", "Cruise:", "Station:", "Latitude:",
// "Longitude:" and seven empty prompts in; OK keeps the boxes. The prompts
// are kept between quotes in the programs' files: a quote typed into one is
// refused at once.
#include <array>
#include <string>

#include "classic/portalk/common/QuoteRefusal.h"
#include "platform/builddlg/DynDlg.h"

namespace classic {

class frmHeaderPrompt : public CDynDlg {
 public:
  enum { lblLine = 1100, txtPrompt = 1200, cmdDefaults = 1300 };
  explicit frmHeaderPrompt(const std::array<std::string, 12>& prompts, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  // True for OK, with the 12 prompts.
  bool Ask();
  const std::array<std::string, 12>& Prompts() const { return prompts_; }
  // Defaults was pressed (its prompts are then kept even without OK).
  bool DefaultsChosen() const { return defaults_; }

 private:
  void OnDefaults();
  void OnPromptChanged(UINT id);
  std::array<std::string, 12> prompts_;
  CQuoteRefusal quotes_;
  bool defaults_ = false;
  DECLARE_MESSAGE_MAP()
};

}  // namespace classic
