#pragma once
// The TWL 67 memory and auxiliary deck logger: the TWL 69's commands, with
// the rate's code in every block command, the switch to the upload rate from
// firmware 2.0 on, its headers naming the scans "smpls", and its upload
// files carrying the temperature and conductivity sensors' own serial numbers.
#include "classic/portalk/instruments/TWL69.h"

namespace portalk {

class TWL67 : public TWL69 {
 public:
  explicit TWL67(IPortalkHost& host);
  void Reset() override;
  int16_t HelpFileBaseContext() const override { return 1501; }

 protected:
  SStatusRules StatusRules() const override { return {2.0, false, false, false}; }
  CCastList::SHeaderForm HeaderForm() const override { return {"cast", "smpls", true}; }
  bool CodeInBlocks() const override { return true; }
};

}  // namespace portalk
