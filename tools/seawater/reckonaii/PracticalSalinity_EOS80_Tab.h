#pragma once
// The EOS-80 page: the seawater library's inputs, each shown from the shared
// state after every change, and its results.
#include "tools/seawater/reckonaii/ReckonaPropertyPage.h"

class CPracticalSalinity_EOS80_Tab : public CReckonaPropertyPage {
 public:
  CPracticalSalinity_EOS80_Tab();

  BOOL OnSetActive() override;
  // Every input and the results from the shared state.
  void DisplayReckonaParameters();
  // The results box's text for the shared state.
  static std::string ResultsText(const nsTWLCalc::CReckona& reckona);

 protected:
  BOOL OnInitDialog() override;
  const std::vector<InputRow>& Inputs() const override;
  void TakeInput(int id, const CString& previous, const CString& text) override;
};
