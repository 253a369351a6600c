#pragma once
// The loop edit module's pages: File Setup, whose first input file must
// hold pressure, and Data Setup with the speed and surface soak groups.
#include "processing/framework/FilePropPage.h"
#include "processing/framework/ModuleDataPage.h"
#include "processing/modules/heavecut/HeavecutPsu.h"

class CHeavecut;

class CHeavecutFilePropPage : public CCnvFilePropPageOf<CHeavecutPsu> {
 public:
  explicit CHeavecutFilePropPage(CHeavecut* module);

  int CheckInputFile(const std::string& path) override;
};

class CHeavecutDataPage : public CModuleDataPage {
 public:
  enum : UINT {
    IDC_TYPE_LABEL = 201, IDC_VELOCITY_LABEL = 202, IDC_WINDOW_LABEL = 203, IDC_PERCENT_LABEL = 204,
    IDC_DEPTH_LABEL = 206, IDC_DEPTH_MIN_LABEL = 207, IDC_DEPTH_MAX_LABEL = 208,
    IDC_VELOCITY_TYPE = 301, IDC_MIN_VELOCITY = 302, IDC_WINDOW_SIZE = 303, IDC_PERCENT = 304,
    IDC_REMOVE_SOAK = 305, IDC_SOAK_DEPTH = 306, IDC_SOAK_DEPTH_MIN = 307, IDC_SOAK_DEPTH_MAX = 308,
    IDC_DECK_PRESSURE = 309, IDC_EXCLUDE_BAD = 310,
    IDC_SPEED_GROUP = 401, IDC_SOAK_GROUP = 402,
  };

  static void BuildTemplate(CBuildDlg& builder);
  CHeavecutDataPage(CBuildDlg& builder, CHeavecutPsu* setup, CFilePropPage* filePage);

 protected:
  void InitControls() override;
  void LoadControls() override;
  bool ReadControls() override;
  std::vector<UINT> ControlIds() const override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  // The boxes that the chosen type and the soak check box leave open.
  void EnableBoxes();

  CHeavecutPsu* m_pSetup;
};
