// The wizard's resources: its strings, bitmap and icon, and the page
// templates, each a page of controls on the left and the report on the right.
#include <mutex>
#include <string>

#include "platform/mfc/Resources.h"
#include "tools/endurance/longhaul/LonghaulResource.h"

namespace Longhaul {
namespace {

constexpr short kPageWidth = 320;
constexpr short kPageHeight = 160;
constexpr DWORD kLabel = SS_LEFT;
constexpr DWORD kEdit = WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
constexpr DWORD kList = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
constexpr DWORD kRadio = WS_TABSTOP | BS_AUTORADIOBUTTON;
constexpr DWORD kCheck = WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kReport = WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL;

class PageTemplate {
 public:
  explicit PageTemplate(const char* caption) {
    t_.style = WS_CHILD | WS_CAPTION | DS_3DLOOK | DS_SETFONT;
    t_.caption = caption;
    t_.cx = kPageWidth;
    t_.cy = kPageHeight;
  }
  PageTemplate& Add(const char* cls, int id, DWORD style, const std::string& text, short x, short y, short cx,
                    short cy) {
    DLGITEMTEMPLATE item;
    item.className = cls;
    item.id = static_cast<WORD>(id);
    item.style = WS_CHILD | WS_VISIBLE | style;
    item.text = text;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    t_.items.push_back(item);
    return *this;
  }
  // The last control starts hidden.
  PageTemplate& Hidden() {
    t_.items.back().style &= ~WS_VISIBLE;
    return *this;
  }
  PageTemplate& Label(int id, const std::string& text, short x, short y, short cx, short cy = 8) {
    return Add(WC_STATIC, id, kLabel, text, x, y, cx, cy);
  }
  PageTemplate& Edit(int id, short x, short y, short cx = 40) { return Add(WC_EDIT, id, kEdit, "", x, y, cx, 12); }
  PageTemplate& List(int id, short x, short y, short cx) { return Add(WC_COMBOBOX, id, kList, "", x, y, cx, 90); }
  // A label with its edit beside it, in the left column.
  PageTemplate& Entry(int labelId, const std::string& text, int editId, short y, short labelHeight = 8) {
    Label(labelId, text, 7, y + 2, 114, labelHeight);
    return Edit(editId, 125, y);
  }
  // The report of the settings chosen so far, on the right.
  PageTemplate& Report() { return Add(WC_EDIT, IDC_RESULTS, kReport, "", 172, 7, 141, 146); }
  void Register(UINT id) { tw::mfc::AddDialogResource(id, t_); }

 private:
  DLGTEMPLATE t_;
};

void RegisterPages() {
  {
    PageTemplate p("Tarnwell Electronics Longhaul Estimator 1.5");
    p.Label(IDC_INTRO_TEXT,
            "The Tarnwell Electronics longhaul estimator will use your deployment conditions to estimate how long "
            "a fresh set of batteries will last.\n\nPlease select a model.",
            7, 7, 306, 36);
    const char* const models[] = {"TWL 66 ",
                                  "TWL 66plus ",
                                  "TWL 69plus (moored mode)",
                                  "TWL 81 - No Pump (SM, IM)",
                                  "TWL 81 - Integral Pump (SMP, IMP)",
                                  "TWL 81 - Integral Pump && Oxygen (SMP-IDO, IMP-IDO)",
                                  "TWL 81 - Integral Pump && Optical Oxygen (SMP-ODO, IMP-ODO)",
                                  "TWL 83",
                                  "TWL 97"};
    for (int i = 0; i < 9; ++i)
      p.Add(WC_BUTTON, IDC_MODEL_FIRST + i, kRadio | (i == 0 ? WS_GROUP : 0), models[i], 20,
            static_cast<short>(48 + i * 12), 260, 10);
    p.Register(IDD_INTRO);
  }
  {
    PageTemplate p("Communications and Firmware");
    p.Label(IDC_MOOR_TEXT,
            "Please select the communications protocol and firmware revision. Note that you can find the firmware "
            "revision in the instrument's status report.",
            7, 7, 306, 20);
    p.Add(WC_BUTTON, IDC_RS232, kRadio | WS_GROUP, "RS 232", 7, 34, 100, 10);
    p.Add(WC_BUTTON, IDC_RS485, kRadio, "RS 485", 7, 47, 100, 10);
    p.Add(WC_BUTTON, IDC_IM, kRadio, "Inductive Modem", 7, 60, 100, 10);
    p.Label(IDC_FIRMWARE_LABEL, "Firmware Revision:", 7, 78, 150);
    // Below the model's description, across the page: the longest firmware ranges fit.
    p.List(IDC_FIRMWARE, 7, 89, 306);
    p.Add(WC_EDIT, IDC_MODEL_TEXT, WS_BORDER | ES_MULTILINE | ES_READONLY, "", 172, 34, 141, 40);
    p.Register(IDD_MOOR_MODEL);
  }
  {
    PageTemplate p("");
    p.Label(IDC_BATTERY_LABEL, "Battery Type:", 7, 7, 150);
    p.List(IDC_BATTERY_TYPE, 7, 18, 158);
    p.Entry(IDC_TEMP_LABEL, "Approximate Deployment Temperature (deg C):", IDC_TEMP, 38, 16);
    p.Entry(IDC_PRESS_LABEL, "Approximate Deployment Pressure (decibars):", IDC_PRESS, 60, 16);
    p.Entry(IDC_TAU_LABEL, "", IDC_TAU, 82, 16);
    p.Label(IDC_TAU_NOTE, "", 7, 104, 158, 18);
    p.Report().Register(IDD_BATTERY);
  }
  {
    PageTemplate p("Pressure Sensor");
    p.Label(IDC_PRESSURE_LABEL, "Pressure Sensor Type", 7, 7, 150);
    p.List(IDC_PRESSURE_TYPE, 7, 18, 158);
    p.Entry(IDC_PAROS_LABEL, "Paros integration time (sec):", IDC_PAROS_TIME, 40);
    p.Report().Register(IDD_PRESSURE);
  }
  {
    PageTemplate p("Sampling Parameters");
    p.Entry(IDC_INTERVAL_LABEL, "Sample Interval in Seconds:", IDC_INTERVAL, 7);
    p.Entry(IDC_NCYCLES_LABEL, "Number of measurements per sample (NCycles):", IDC_NCYCLES, 25, 16);
    p.Entry(IDC_DELAY_BEFORE_LABEL, "Delay Before Sampling (seconds):", IDC_DELAY_BEFORE, 47);
    p.Entry(IDC_DELAY_AFTER_LABEL, "Delay After      Sampling (seconds):", IDC_DELAY_AFTER, 65, 16);
    p.Entry(IDC_QUERIED_LABEL, "Number of Instruments to be Queried", IDC_QUERIED, 87, 16);
    p.Entry(IDC_COMM_RATE_LABEL, "Communication Rate (per Hour)", IDC_COMM_RATE, 109);
    p.Report().Register(IDD_SAMPLE_RATE);
  }
  {
    PageTemplate p("Moored Pump");
    p.Label(IDC_PUMP_LABEL, "Pump Type:", 7, 7, 150);
    p.List(IDC_PUMP_TYPE, 7, 18, 158);
    p.Add(WC_BUTTON, IDC_PUMP_MODE1, kRadio | WS_GROUP, "Pump Mode 1", 7, 40, 70, 10);
    p.Add(WC_BUTTON, IDC_PUMP_MODE2, kRadio, "Pump Mode 2", 85, 40, 70, 10);
    p.Report().Register(IDD_PUMP);
  }
  {
    PageTemplate p("Sensor List");
    p.Label(IDC_AUX_COUNT_LABEL, "Number of Auxiliary Sensors", 7, 9, 100);
    p.List(IDC_AUX_COUNT, 110, 7, 40);
    p.Label(IDC_AUX_TYPE_LABEL, "Sensor type:", 7, 28, 80);
    p.Label(IDC_AUX_CURRENT_LABEL, "Current (Amps), enter for non TWL:", 92, 24, 76, 16);
    for (int k = 0; k < kSensorRows; ++k) {
      const short y = static_cast<short>(42 + k * 13);
      p.List(IDC_AUX_TYPE_FIRST + k, 7, y, 80);
      p.Edit(IDC_AUX_CURRENT_FIRST + k, 92, y, 50);
    }
    p.Report().Register(IDD_SENSOR_LIST);
  }
  {
    PageTemplate p("Finish");
    p.Add(WC_EDIT, IDC_RESULTS, kReport, "", 7, 7, 226, 146);
    p.Add(WC_BUTTON, IDC_VIEW_TEXT, WS_TABSTOP | BS_PUSHBUTTON, "View in Text Editor", 240, 7, 73, 14);
    p.Add(WC_BUTTON, IDC_SAVE_SCRIPT, WS_TABSTOP | BS_PUSHBUTTON, "Save Test Script", 240, 26, 73, 14).Hidden();
    p.Register(IDD_FINISH);
  }
  {
    PageTemplate p("Sampling Parameters");
    p.Entry(IDC_INTERVAL_LABEL, "Sample Interval in Seconds:", IDC_INTERVAL, 7);
    p.Entry(IDC_NCYCLES_LABEL, "Number of measurements per sample (NAvg or NCycle):", IDC_NCYCLES, 23, 16);
    p.Add(WC_BUTTON, IDC_AUTONOMOUS, kRadio | WS_GROUP, "Autonomous Sampling", 7, 45, 120, 10);
    p.Add(WC_BUTTON, IDC_POLLED, kRadio, "Polled Sampling", 7, 57, 120, 10);
    p.Add(WC_BUTTON, IDC_SERIAL_SYNC, kRadio, "Serial Line Sync", 7, 69, 120, 10);
    p.Add(WC_BUTTON, IDC_TRANSMIT_RT, kCheck | WS_GROUP, "Transmit Real-time", 7, 85, 150, 10);
    p.Add(WC_BUTTON, IDC_RECEIVE_LINE, kCheck, "Receive line valid between samples", 7, 97, 158, 10);
    p.Entry(IDC_QUERIED_LABEL, "Number of Instruments to be Queried", IDC_QUERIED, 113, 16);
    p.Entry(IDC_COMM_RATE_LABEL, "Communication Rate (per Hour)", IDC_COMM_RATE, 135);
    p.Report().Register(IDD_81_SAMPLING);
  }
  {
    PageTemplate p("Sampling Parameters");
    p.Entry(IDC_INTERVAL_LABEL, "Sample Interval in Seconds:", IDC_INTERVAL, 7);
    p.Add(WC_BUTTON, IDC_MODE_INTERVAL, kRadio | WS_GROUP, "Interval Autonomous Sampling ", 7, 27, 150, 10);
    p.Add(WC_BUTTON, IDC_MODE_CONTINUOUS, kRadio, "Continuous Autonomous Sampling", 7, 39, 150, 10);
    p.Add(WC_BUTTON, IDC_MODE_POLLED_LOW, kRadio, "Polled Low Power Sampling", 7, 51, 150, 10);
    p.Add(WC_BUTTON, IDC_MODE_POLLED_HIGH, kRadio, "Polled High Power Sampling", 7, 63, 150, 10);
    p.Entry(IDC_QUERIED_LABEL, "Number of Instruments to be Queried", IDC_QUERIED, 81, 16);
    p.Entry(IDC_COMM_RATE_LABEL, "Communication Rate (per Hour)", IDC_COMM_RATE, 103);
    p.Report().Register(IDD_83_SAMPLING);
  }
  {
    PageTemplate p("Sampling Parameters");
    p.Entry(IDC_INTERVAL_LABEL, "Sample Interval in Seconds:", IDC_INTERVAL, 7);
    p.Report().Register(IDD_97_SAMPLE_RATE);
  }
}

}  // namespace

void RegisterResources() {
  static std::once_flag once;
  std::call_once(once, [] {
    tw::mfc::AddStringResources({{IDS_INTRO_TITLE, "Tarnwell Electronics Longhaul Estimator 1.5"},
                                 {IDS_PRODUCT, "Longhaul Estimator 1.5"}});
    tw::mfc::AddBitmapResource(IDB_WIZARD, "Longhaul Estimator watermark", 164, 314);
    tw::mfc::AddIconResource(IDI_WIZARD, "Longhaul Estimator", 32);
    RegisterPages();
  });
}

}  // namespace Longhaul
