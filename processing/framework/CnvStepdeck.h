#pragma once
// The module object of a step that turns each input .cnv file into one
// output .cnv file by one call of its algorithm library: the setup class
// `Psu` (with FillRecord into the record), the record `Data` and the
// library's entry `Do`. The module adds its window (Run) and, where it has
// one, its own input file test.
#include <memory>

#include "processing/framework/Stepdeck.h"

template <class Psu, class Data, int (*Do)(Data*)>
class CCnvStepdeck : public CStepdeck {
 public:
  CCnvStepdeck(LockFn lock, LockFn unlock) : CStepdeck(lock, unlock) {
    m_pPsu = std::make_unique<Psu>();
    m_pPsu->SetDefaults();
  }

  SStepdeckData* CreateData() override { return new Data(); }
  void FillData(SStepdeckData* record) override {
    FillCommonData(record);
    Setup().FillRecord(*static_cast<Data*>(record));
  }
  int ProcessFile(SStepdeckData* record, int index) override {
    if (!PrepareCnvFile(*record, index)) return 1;  // the user kept the old output
    return Do(static_cast<Data*>(record));
  }

  Psu& Setup() const { return static_cast<Psu&>(*m_pPsu); }
};
