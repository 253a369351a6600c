#pragma once
// The TWL 83plus's configuration: the settings record the program keeps
// while panels come and go, the right panel that edits it (template 200),
// and the update thread that sends it to the instrument.
#include <memory>
#include <string>

#include "platform/mfc/Afx.h"
#include "platform/utility/DateTime.h"
#include "terminals/usbdevices/ConfigurationUpdate.h"
#include "terminals/usbdevices/Panels.h"

namespace usbDevices {

inline constexpr UINT IDD_TWL83PLUS_PANEL = 200;
inline constexpr int IDC_PANEL_TITLE = 1025;
inline constexpr int IDC_SET_TIME = 1111;
inline constexpr int IDC_TIME_OPTIONS = 1010;
inline constexpr int IDC_CLEAR_MEMORY = 1112;
inline constexpr int IDC_CLEAR_EVENTS = 1115;
inline constexpr int IDC_SAMPLING_GROUP = 1184;
inline constexpr int IDC_START_SAMPLING = 1117;
inline constexpr int IDC_START_SAMPLING_AT = 1118;
inline constexpr int IDC_DO_NOT_START = 1119;
inline constexpr int IDC_SYNC_MODE = 1120;
inline constexpr int IDC_START_TIME = 1124;
inline constexpr int IDC_START_TIME_BUTTON = 1011;
inline constexpr int IDC_INTERVAL_LABEL = 1034;
inline constexpr int IDC_INTERVAL = 1108;
inline constexpr int IDC_INTERVAL_UNIT = 1109;
inline constexpr int IDC_REAL_TIME = 1186;
inline constexpr int IDC_SET_BAUD = 1182;
inline constexpr int IDC_BAUD = 1183;
inline constexpr int IDC_UPDATE_CONFIGURATION = 1126;
inline constexpr UINT_PTR kLiveCaptionTimer = 7;

enum ESamplingOption { SAMPLING_START = 0, SAMPLING_START_AT = 1, SAMPLING_DO_NOT_START = 2, SAMPLING_SYNC_MODE = 3 };
enum EIntervalUnit { UNIT_SECONDS = 0, UNIT_MINUTES = 1, UNIT_HOURS = 2 };

struct CTWL83plusSettings {
  bool setSamplePeriod = false;
  int samplePeriod = 0;  // seconds; 0 is half a second
  int displayUnit = UNIT_SECONDS;
  bool setTime = false;
  int timeOption = 0;
  int customOffset = 0;
  bool clearMemory = false;
  bool clearEvents = false;
  bool setBaudRate = false;
  int baudRate = 9600;
  int samplingOption = SAMPLING_START;
  bool transmitRealTime = false;
  TWUtility::dateTime startDateTime;
  void DebugDump() const;
};

// The program's one record, and its start when the main window starts.
CTWL83plusSettings& GetTWL83plusSettings();
void InitializeTWL83plusSettings();
// What the live caption of the TWL 83plus panels adds to UTC.
double& TWL83plusDisplayOffset();

// The sample interval of an edit's text in a unit: "", "0.5" (seconds) and
// ".5" (any unit) are the half second; else digits only, the number in range.
// 1 and the period in seconds, 0 for an empty text, or -1 with the message.
int ParseSampleInterval(const std::string& text, int unit, bool halfSecondInAnyUnit, int* seconds, std::string* message);

class CTWL83plusRightPanel : public CRemovablePanel {
 public:
  // `symbolicLink` null: no device is selected.
  explicit CTWL83plusRightPanel(const char* symbolicLink);
  ~CTWL83plusRightPanel() override;
  static void RegisterTemplate();
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void SaveBeforeRemoval() override;
  void EnableForTask(bool enable) override;

  bool ValidateAndSaveSettings(bool quiet);
  void ShowSamplePeriod();
  void ApplySamplingOption();
  void OnUpdateConfiguration();
  CConfigurationUpdateJob* GetUpdate() const { return m_pUpdate.get(); }

 private:
  void OnStartTime();
  void OnTimeOptions();

  bool m_bDevice;
  std::string m_strSymbolicLink;
  std::unique_ptr<CConfigurationUpdateJob> m_pUpdate;
  bool m_bInitialized = false;
  CMFCMaskedEdit m_startTime;
  CMFCButton m_timeOptions, m_startTimeButton, m_update;
};

class CTWL83plusUpdateConfiguration : public CConfigurationUpdateThread {
 public:
  CTWL83plusUpdateConfiguration(CLinkConnection& connection, TWTerminal::CCommandParserXML* parser,
                                const CTWL83plusSettings& settings, HWND panel, HWND main);
  std::vector<SUpdateStep> MakePlan() override;
  std::string ResultText(int code) const override;
  BOOL SetClock() override;
  void FinishProgress(int progress) override;

 private:
  const CTWL83plusSettings m_settings;
};

}  // namespace usbDevices
