#pragma once
// The TWL 97 temperature logger's panels: the middle panel with its state
// (identity, clock, delayed start, temperature, events, memory and battery
// with their endurance, calibration), the settings record the program keeps,
// the right panel that edits it and starts the upload, plot and export, and
// the update thread that sends it.
#include <memory>
#include <string>

#include "platform/mfc/Afx.h"
#include "platform/utility/DateTime.h"
#include "terminals/usbdevices/ConfigurationUpdate.h"
#include "terminals/usbdevices/InstrumentState.h"
#include "terminals/usbdevices/Panels.h"

namespace usbDevices {

inline constexpr UINT IDD_TWL97_MIDDLE_PANEL = 161;
inline constexpr UINT IDD_TWL97_RIGHT_PANEL = 168;
inline constexpr int IDC_97_TITLE = 1020;
inline constexpr int IDC_97_SERIAL = 1030;
inline constexpr int IDC_97_FIRMWARE = 1033;
inline constexpr int IDC_97_PERIOD = 1035;
inline constexpr int IDC_97_CLOCK = 1037;
inline constexpr int IDC_97_DELAYED_START = 1038;
inline constexpr int IDC_97_TEMPERATURE = 1040;
inline constexpr int IDC_97_EVENTS = 1044;
inline constexpr int IDC_97_BATTERY_CHANGED = 1046;
inline constexpr int IDC_97_SAMPLES = 1047;
inline constexpr int IDC_97_MEMORY = 1049;
inline constexpr int IDC_97_MEMORY_BAR = 1021;
inline constexpr int IDC_97_BATTERY = 1050;
inline constexpr int IDC_97_BATTERY_BAR = 1055;
inline constexpr int IDC_97_CALIBRATION = 1056;
inline constexpr int IDC_97_SORT_LINE = 1058;
inline constexpr int IDC_97_SORT_TITLE = 1059;
inline constexpr int IDC_97_CAL_BATH_LABEL = 1060;
inline constexpr int IDC_97_SUMMARY_LABEL = 1061;
inline constexpr int IDC_97_SUMMARY_LIST = 1062;
inline constexpr int IDC_97_CAL_BATH_LIST = 1007;
inline constexpr int IDC_97_UPLOAD_AND_SORT = 1010;
inline constexpr int IDC_97_LOAD_AND_VERIFY = 1065;
inline constexpr int IDC_97_LOAD_AND_VERIFY_ALL = 1066;
// The right panel's own controls (the others as the TWL 83plus panel's).
inline constexpr int IDC_97_NEW_BATTERY = 1116;
inline constexpr int IDC_97_START_ON_DISCONNECT = 1117;
inline constexpr int IDC_97_START_AT = 1118;
inline constexpr int IDC_97_PROCESSING_TITLE = 1135;
inline constexpr int IDC_97_UPLOAD = 1001;
inline constexpr int IDC_97_PLOT = 1127;
inline constexpr int IDC_97_EXPORT = 1128;

struct CTWL97Settings {
  bool setSamplePeriod = false;
  int samplePeriod = 0;  // seconds; 0 is half a second
  int displayUnit = 0;
  bool setTime = false;
  int timeOption = 0;
  int customOffset = 0;
  bool clearMemory = false;
  bool clearEvents = false;
  bool newBatteryInstalled = false;
  bool startOnDisconnect = true;
  TWUtility::dateTime startDateTime;
  void DebugDump() const;
};

CTWL97Settings& GetTWL97Settings();
// The record's start, and the recent uploads loaded.
void InitializeTWL97Settings();
double& TWL97DisplayOffset();

// The thermistor's temperature of the state: 1 / (A0 + A1 ln x + A2 (ln x)^2
// + A3 (ln x)^3) - 273.15 with x the ADC ratio (-99.9 for a ratio not above
// 0), as "%10.4lf" without its leading blanks; "unknown" when |A3| is not
// above 1e-11.
std::string ThermistorTemperatureText(const SInstrumentState& state);

class CTWL97MiddlePanel : public CRemovablePanel {
 public:
  CTWL97MiddlePanel();
  static void RegisterTemplate();
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  CString m_strSerialNumber, m_strFirmwareVersion, m_strSamplePeriod, m_strDateTime, m_strStartSamplingAt,
      m_strTemperature, m_strEvents, m_strBatteryChanged, m_strSamples, m_strMemoryRemaining, m_strBatteryRemaining,
      m_strCalibration, m_strEventSummary;
  int m_nEvents = 0;
  int m_nMemoryPercentage = 0;
  int m_nBatteryPercentage = 0;

 private:
  bool m_bInitialized = false;
  CMyLink m_events, m_calibration;
  CMyLine m_sortLine;
  CMFCButton m_uploadAndSort, m_loadAndVerify, m_loadAndVerifyAll;
};

CRemovablePanel* BuildTWL97MiddlePanel(const SInstrumentState& state, CWnd* parent, const CRect& rect);

class CTWL97RightPanel : public CRemovablePanel {
 public:
  explicit CTWL97RightPanel(const char* symbolicLink);
  ~CTWL97RightPanel() override;
  static void RegisterTemplate();
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void SaveBeforeRemoval() override;
  void EnableForTask(bool enable) override;

  bool ValidateAndSaveSettings(bool quiet);
  void ShowSamplePeriod();
  void OnUpdateConfiguration();
  CConfigurationUpdateJob* GetUpdate() const { return m_pUpdate.get(); }

 private:
  void OnStartTime();
  void OnTimeOptions();
  void Launch(const char* which, const std::string& settingsPath, const char* failure);

  bool m_bDevice;
  std::string m_strSymbolicLink;
  std::unique_ptr<CConfigurationUpdateJob> m_pUpdate;
  bool m_bInitialized = false;
  CMFCMaskedEdit m_startTime;
  CMFCButton m_timeOptions, m_startTimeButton, m_update, m_upload, m_plot, m_export;
};

class CTWL97UpdateConfiguration : public CConfigurationUpdateThread {
 public:
  CTWL97UpdateConfiguration(CLinkConnection& connection, TWTerminal::CCommandParserXML* parser,
                            const CTWL97Settings& settings, HWND panel, HWND main);
  std::vector<SUpdateStep> MakePlan() override;
  std::string ResultText(int code) const override;
  BOOL SetClock() override;
  void FinishProgress(int progress) override;
  // "SetBatteryDate=YYYY-MM-DDThh:mm:ss" of now in the settings' time base.
  std::string MakeBatteryDateCommand() const;

 private:
  const CTWL97Settings m_settings;
};

}  // namespace usbDevices
