#pragma once
// Configure Outputs' alarm tabs: "TWL 64plus Alarms" (the deck unit's),
// "PC Alarms" (with a test of the sound) and "TWL 65 Remote Display" (the
// remote display output and the alarms it shows) share one alarm page. A
// number that an edit does not hold, or negative seconds, is refused naming
// the field, and the tab stays open.
#include <memory>

#include "castview/outputs/AlarmSettings.h"
#include "castview/outputs/AlarmThread.h"
#include "castview/outputs/RemoteDisplaySettings.h"
#include "platform/builddlg/DynDlg.h"

namespace CV2004 {

enum EAlarmTabControl : UINT {
  IDC_ALARM_TOP_NOTE = 13230,
  IDC_ALARM_MIN_GROUP, IDC_ALARM_MIN_ENABLE, IDC_ALARM_MIN_LABEL, IDC_ALARM_MIN_SET_POINT,
  IDC_ALARM_MAX_GROUP, IDC_ALARM_MAX_ENABLE, IDC_ALARM_MAX_LABEL, IDC_ALARM_MAX_SET_POINT,
  IDC_ALARM_ALT_GROUP, IDC_ALARM_ALT_ENABLE, IDC_ALARM_ALT_NOTE, IDC_ALARM_ALT_SET_POINT_LABEL,
  IDC_ALARM_ALT_SET_POINT, IDC_ALARM_ALT_HYSTERESIS_LABEL, IDC_ALARM_ALT_HYSTERESIS, IDC_ALARM_ALT_MIN_PRESSURE_LABEL,
  IDC_ALARM_ALT_MIN_PRESSURE,
  IDC_ALARM_BOTTOM_GROUP, IDC_ALARM_BOTTOM_NOTE, IDC_ALARM_BOTTOM_ENABLE,
  IDC_ALARM_DECK_UNIT_NOTE,
  IDC_ALARM_TONE_GROUP, IDC_ALARM_TEST, IDC_ALARM_INTERNAL_SPEAKER, IDC_ALARM_SOUND_CARD, IDC_ALARM_TEST_NOTE,
  IDC_REMOTE_ENABLE, IDC_REMOTE_PORT_NOTE, IDC_REMOTE_DATA_TYPE_LABEL, IDC_REMOTE_DATA_TYPE, IDC_REMOTE_DEPTH_LABEL,
  IDC_REMOTE_DEPTH_TYPE, IDC_REMOTE_SECONDS_LABEL, IDC_REMOTE_SECONDS,
};

inline constexpr UINT kDeckUnitAlarmsHelpContext = 3078;
inline constexpr UINT kRemoteDisplayHelpContext = 3079;
inline constexpr UINT kPCAlarmsHelpContext = 3083;

void BuildDeckUnitAlarmsTemplate(CBuildDlg& builder);
void BuildPCAlarmsTemplate(CBuildDlg& builder);
void BuildRemoteDisplayTemplate(CBuildDlg& builder);

// What the instrument configuration tells the alarm pages.
struct SAlarmSensors {
  bool altimeter = false;
  bool bottomContact = false;
  bool pressure = false;
};

class CConfigureOutputsAlarms : public CDynPropertyPage {
 public:
  CConfigureOutputsAlarms(BOOL running, CBuildDlg& builder, SAlarmSettings& settings, const SAlarmSensors& sensors,
                          BOOL notApplicable, UINT helpContext);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnKillActive() override;
  // 0 when the page was never shown, or (with a message naming the field)
  // when an edit holds no number; else the page is stored, 1.
  virtual int SaveAndValidate();
  bool WasShown() const { return m_bInitialized; }

 protected:
  // The values the edits hold; false after telling the user of the first that is no number.
  bool ReadValues(double values[5]);
  // Whether every edit of the page holds what it may (the user told of the first that does not).
  virtual bool Validate();
  void OpenAlarms();
  void ApplyEnableRule();
  void DisableAlarmControls();
  void StoreAlarms(const double values[5]);
  void Enable(UINT id, BOOL enable);
  bool Checked(UINT id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }

  SAlarmSettings& m_settings;
  SAlarmSensors m_sensors;
  BOOL m_bNotApplicable;
  BOOL m_bRunning;
  bool m_bInitialized = false;
  UINT m_nHelpContext;
};

class CConfigureOutputs64plusAlarms : public CConfigureOutputsAlarms {
 public:
  // Not applicable unless the configuration is a TWL 264plus.
  CConfigureOutputs64plusAlarms(BOOL running, CBuildDlg& builder, SAlarmSettings& settings, SAlarmSensors sensors,
                                BOOL is264plus);
  BOOL OnInitDialog() override;
};

class CConfigureOutputs_PC_Alarms : public CConfigureOutputsAlarms {
 public:
  CConfigureOutputs_PC_Alarms(BOOL running, CBuildDlg& builder, SAlarmSettingsPC& settings,
                              const SAlarmSensors& sensors);
  ~CConfigureOutputs_PC_Alarms() override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  int SaveAndValidate() override;
  CAlarmThread* GetAlarmThread() const { return m_pAlarmThread.get(); }

 private:
  void OnTestAlarm();
  SAlarmSettingsPC& m_pcSettings;
  std::unique_ptr<CAlarmThread> m_pAlarmThread;
};

class CConfigureOutputsRemoteDisplay : public CConfigureOutputsAlarms {
 public:
  // Not applicable without a pressure sensor.
  CConfigureOutputsRemoteDisplay(BOOL running, CBuildDlg& builder, CTWL65RemoteDisplaySettings& settings,
                                 const SAlarmSensors& sensors);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  int SaveAndValidate() override;

 protected:
  bool Validate() override;

 private:
  // The seconds edit's number, not negative; false after telling the user.
  bool ReadSeconds(double& seconds);
  void ApplyBoxRule();
  CTWL65RemoteDisplaySettings& m_display;
};

}  // namespace CV2004
