#pragma once
// The "Upload & Header Options" page: how a CTD upload is split into files,
// its header and the firing controller's, the block size and the format of
// the TWL 69plus V2 upload, and the header form. The kind hides or retitles
// the groups that do not apply; hidden groups keep what was loaded.
#include "terminals/autofire/ConfigurationPage.h"

namespace ptaf {

class CConfigureHeaderOptions : public CConfigurationPage {
 public:
  enum : UINT {
    IDC_UPLOAD_GROUP = 1600,
    IDC_UPLOAD_FIRST = 1601,  // five radios
    IDC_CTD_HEADER_GROUP = 1610,
    IDC_CTD_HEADER_FIRST = 1611,  // three radios
    IDC_FM_HEADER_GROUP = 1620,
    IDC_FM_HEADER_FIRST = 1621,  // three radios
    IDC_BLOCK_SIZE = 1631,
    IDC_BLOCK_GROUP = 1632,
    IDC_BINARY = 1641,
    IDC_TEXT = 1642,
    IDC_FORMAT_GROUP = 1643,
    IDC_HEADER_FORM = 1650,
  };

  CConfigureHeaderOptions(int type, CSettings* settings);

  int LoadFromSettings() override;
  int SaveToSettings() override;
  void OnConfigureHeaderForm();

 protected:
  void BuildTemplate(DLGTEMPLATE& t) override;
  void OnPageCreated() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  int CheckedIn(UINT first, int count);
  void CheckIn(UINT first, int count, int value);
};

}  // namespace ptaf
