#pragma once
// The mark scan module's pages: File Setup over mark files, and Data Setup
// with the ranges' offset and duration.
#include "processing/framework/FilePropPage.h"
#include "processing/framework/ModuleDataPage.h"
#include "processing/modules/flagpoint/FlagpointPsu.h"

class CFlagpoint;

class CFlagpointFilePropPage : public CFilePropPageOf<CFlagpointPsu> {
 public:
  explicit CFlagpointFilePropPage(CFlagpoint* module);

  // Mark files have no .cnv header: every selected file is kept.
  int CheckFileHeader(const std::string&, std::vector<std::string>&, std::vector<std::string>&, int, int) override {
    return 1;
  }
  std::string OutputExtension() const override { return "bsr"; }
  std::string NewOutputNameExtension(const std::string&) const override { return "bsr"; }
};

class CFlagpointDataPage : public CModuleDataPage {
 public:
  enum : UINT { IDC_OFFSET_LABEL = 201, IDC_DURATION_LABEL = 202, IDC_OFFSET = 301, IDC_DURATION = 302 };

  static void BuildTemplate(CBuildDlg& builder);
  CFlagpointDataPage(CBuildDlg& builder, CFlagpointPsu* setup, CFilePropPage* filePage);

 protected:
  void LoadControls() override;
  bool ReadControls() override;
  std::vector<UINT> ControlIds() const override { return {IDC_OFFSET, IDC_DURATION}; }

 private:
  CFlagpointPsu* m_pSetup;
};
