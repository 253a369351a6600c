#pragma once
// The Data Setup page of data conversion: which scans are converted, what is
// written (ASCII or binary .cnv, .ros, both), where bottle scan ranges come
// from, the output variables and the source of the header's start time.
#include "platform/builddlg/DynDlg.h"

class CUnitizePsu;
class CUnitizeFilePropPage;

class CDataPropPage : public CDynPropertyPage {
 public:
  enum : UINT {
    IDC_SKIP_LABEL = 201, IDC_PROCESS_LABEL = 202, IDC_FORMAT_LABEL = 203, IDC_FROM_CAST_LABEL = 204,
    IDC_CREATE_LABEL = 205, IDC_SOURCE_LABEL = 206, IDC_OFFSET_LABEL = 207, IDC_DURATION_LABEL = 208,
    IDC_CREATE_FILE = 301, IDC_FROM_CAST = 302, IDC_MERGE_HEADER = 303, IDC_OUTPUT_FORMAT = 304,
    IDC_TO_END = 305, IDC_DURATION = 306, IDC_OFFSET = 307, IDC_SCAN_RANGE_SOURCE = 308, IDC_SCANS_TO_PROCESS = 309,
    IDC_SCANS_TO_SKIP = 310, IDC_SELECT_VARIABLES = 311,
    IDC_START_TIME_GROUP = 401, IDC_START_INSTRUMENT = 402, IDC_START_NMEA = 403, IDC_START_SYSTEM_UTC = 404,
    IDC_START_UPLOAD = 405, IDC_PROMPT = 409,
  };

  // The page's template.
  static void BuildTemplate(CBuildDlg& builder);

  CDataPropPage(CBuildDlg& builder, CUnitizePsu* setup, CUnitizeFilePropPage* filePage);

  // Loads the controls from the setup again, once the page has been shown.
  void Reload();
  // The start-time radio buttons into the setup, once the page has been shown.
  void TakeStartTimeChoice();
  // Greys every control while a run is under way; afterwards the controls
  // are shown and enabled from the setup again.
  void EnableForRun(bool enable);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void LoadControls();
  // Reads the controls back; false when a value was refused (the page stays).
  bool ReadControls();
  void EnableScanRangeControls();
  void OnSelectVariables();

  CUnitizePsu* m_pSetup;
  CUnitizeFilePropPage* m_pFilePage;
  bool m_bLoaded = false;
  int m_nVariablePosition = 0;  // the row the variable dialog opens on, kept between openings
};
