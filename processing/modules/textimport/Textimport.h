#pragma once
// The text import module: each input text file of numeric columns (.asc)
// written by the text import library as a .cnv file whose columns are the
// variables the user named; its window is the framework's sheet without a
// Header View.
#include "processing/algorithms/textimport/TextimportData.h"
#include "processing/framework/CnvStepdeck.h"
#include "processing/modules/textimport/TextimportPsu.h"

class CTextimport : public CCnvStepdeck<CTextimportPsu, STextimportData, DoTextimport> {
 public:
  using CCnvStepdeck::CCnvStepdeck;

  int Run(int autoStart, int minimized, int fromBatch) override { return DispTextimportDlg(autoStart, minimized, fromBatch); }
  int DispTextimportDlg(int autoStart, int minimized, int fromBatch);
  // Text files (.asc) only.
  int ValidateInputFile(const char* path) override;
};
