#pragma once
// The NMEA dialog (resource 139, "NMEA Data"): the latest position and time
// of a real-time cast, the number of .nav entries and the button that adds
// one. Modeless; it deletes itself once closed and tells its manager.
#include "castview/hub/ShellControls.h"

namespace CV2004 {

class CNmeaDataManager;
class CProcessedData;

inline constexpr UINT IDD_NMEA_DATA = 139;
inline constexpr UINT IDC_NMEA_ADD_TO_NAV = 1040;
inline constexpr UINT IDC_NMEA_LATITUDE = 1044;
inline constexpr UINT IDC_NMEA_LONGITUDE = 1045;
inline constexpr UINT IDC_NMEA_TIME = 1046;
inline constexpr UINT IDC_NMEA_ENTRIES = 1129;
// wParam a processed-data record, lParam whether its time is the instrument's clock.
inline constexpr UINT WM_NMEA_DATA = 1344;
// lParam the number of .nav entries.
inline constexpr UINT WM_NAV_ENTRY_COUNT = 1362;

class CNmeaDataDialog : public CTabToDialog {
 public:
  CNmeaDataDialog(CNmeaDataManager* manager, CWnd* parent);
  static void RegisterTemplate();

  void ClearTexts();
  // The Add button follows whether an entry may be added now.
  void UpdateAddButton();

  CString m_strLatitude, m_strLongitude, m_strTime, m_strEntries;
  double m_dLastLatitude = 0.0, m_dLastLongitude = 0.0;
  int m_bAddEnabled = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnMove(int x, int y) override;
  void PostNcDestroy() override;
  LRESULT OnRaise(WPARAM wParam, LPARAM lParam);
  LRESULT OnNmeaData(WPARAM wParam, LPARAM lParam);
  LRESULT OnEntryCount(WPARAM wParam, LPARAM lParam);
  void OnAddToNavFile();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowTexts();
  CNmeaDataManager* m_pManager;
  bool m_bShown = false;
};

}  // namespace CV2004
