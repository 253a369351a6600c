#pragma once
// The data conversion module: raw instrument files in, .cnv and .ros files
// out, through the conversion library, one file at a time on the framework's
// processing thread; its window is the framework's sheet with four pages.
#include "processing/framework/MiscellaneousPage.h"
#include "processing/framework/Stepdeck.h"
#include "processing/modules/unitize/UnitizePsu.h"

class CUnitize : public CMiscellaneousStepdeck<CStepdeck> {
 public:
  CUnitize(LockFn lock, LockFn unlock);
  ~CUnitize() override;

  int Run(int autoStart, int minimized, int fromBatch) override;
  int ValidateInputFile(const char* path) override;
  SStepdeckData* CreateData() override;
  void FillData(SStepdeckData* record) override;
  int ProcessFile(SStepdeckData* record, int index) override;

  // The window: the sheet with File Setup, Data Setup, Miscellaneous and
  // Header View; the sheet's result.
  int DispUnitizeDlg(int autoStart, int minimized, int fromBatch);

  CUnitizePsu& Setup() const { return static_cast<CUnitizePsu&>(*m_pPsu); }
};
