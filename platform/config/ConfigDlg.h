#pragma once
// The configuration dialog of the holder (CConfigCTD::DispSelectedConFile):
// the instrument type, its settings and its sensors, with a dialog of each
// sensor's coefficients; OK, Cancel, Save and Save As. It edits a copy: the
// holder's configuration takes the edit at OK and at each save, so Cancel
// leaves memory (and files) as the last save left them.
#include <memory>
#include <string>

#include "platform/builddlg/DynDlg.h"
#include "platform/config/ConfigCTD.h"
#include "platform/config/FieldControls.h"

namespace Config2004 {

enum : UINT {
  IDC_CONFIG_INSTRUMENT = 1001,
  IDC_CONFIG_SETTINGS_BOX = 1002,
  IDC_CONFIG_SENSORS_LABEL = 1003,
  IDC_CONFIG_SENSORS = 1004,  // one row a channel: "number\tchannel\tsensor\tserial number"
  IDC_CONFIG_COEFFICIENTS = 1005,
  IDC_CONFIG_SENSOR_TYPE_LABEL = 1006,
  IDC_CONFIG_SENSOR_TYPE = 1007,
  IDC_CONFIG_SCAN = 1008,
  IDC_CONFIG_SAVE = 1009,
  IDC_CONFIG_SAVE_AS = 1010,
  IDC_SENSOR_CHANNEL = 1011,
  // The fields of the settings, or of a sensor in its dialog (FieldControls.h).
  IDC_CONFIG_FIELDS = 1100,
};

// The file dialogs' filters.
inline constexpr const char* kConFileOpenFilter =
    "Instrument Configuration Files (*.xmlcon, *.con)|*.xmlcon;*.con|"
    "XML Instrument Configuration Files (*.xmlcon)|*.xmlcon|Instrument Configuration Files (*.con)|*.con||";
inline constexpr const char* kConFileSaveFilter =
    "XML Instrument Configuration Files (*.xmlcon)|*.xmlcon|Instrument Configuration Files (*.con)|*.con||";

class CConfigDlg : public CDynDlg {
 public:
  CConfigDlg(CConfigCTD& holder, int confirmChanges, CWnd* parent);
  // Shows the dialog (a change sets the holder's modify flag); 1.
  int Run();
  // Whether the dialog ended with OK.
  bool Accepted() const { return m_accepted; }

  // The row of the sensor list of a channel.
  static std::string SensorRow(const CCTD& configuration, int channel);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  FieldSource Settings();
  // Takes the settings' controls into the copy (one field, or all); with
  // `refuse` a wrong entry is refused with a message.
  bool ApplySettings(bool refuse, int only = -1);
  void ShowConfiguration();
  // The tab stops of the channel list for its rows.
  static void SetColumns(CListBox& list, const std::vector<std::string>& rows);
  void ShowSensorChoice();
  int SelectedChannel() const;
  void OnCoefficients();
  void OnSensorType();
  // Writes the copy to the path (the holder's when empty: Save As); true when written.
  bool Save(const std::string& path);
  bool SaveAs();
  bool HasUnsavedChanges() const;
  // The holder's configuration (the same object) takes the copy's values.
  void TakeEdit();
  void UpdateCaption();

  CConfigCTD& m_holder;
  int m_confirm;
  bool m_accepted = false;
  std::unique_ptr<CCTD> m_working;  // what the dialog shows
  std::unique_ptr<CCTD> m_saved;    // what was last written (or loaded)
  CFieldControls m_settings{IDC_CONFIG_FIELDS};
};

// The coefficient dialog of the sensor on a channel: its serial number,
// calibration date and coefficients by name. TRUE when confirmed; the
// channel then holds the edit.
BOOL DisplaySensorDialog(CCTD& configuration, int channel, CWnd* parent);

}  // namespace Config2004

class COxTWL_Base;

// The calibration of an oxygen sensor, edited in place in a modal dialog:
// 1 when accepted (the sensor then holds the edit), 0 when cancelled or
// without a sensor.
class COxTWL_CalDlg {
 public:
  static int DisplayDialog(COxTWL_Base* sensor);
};
