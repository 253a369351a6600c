#pragma once
// Drives data conversion as the module does: a record filled for one raw
// file, a window on the test's thread that takes the library's messages,
// and fixtures the tests write (configurations and raw files).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/calc/Calc.h"
#include "platform/calc/VariableTable.h"
#include "platform/config/CTD.h"
#include "platform/config/CTDImportExport.h"
#include "platform/os/Clock.h"
#include "platform/os/Messages.h"
#include "platform/testing/Sandbox.h"
#include "processing/algorithms/frame/StepdeckMessages.h"
#include "processing/algorithms/unitize/RawHeaderInfo.h"
#include "processing/algorithms/unitize/UnitizeData.h"

// The module's window: records what the library sent; 1040 is answered by `prompt`.
class RecordingWindow : public tw::os::WindowProcedure {
 public:
  RecordingWindow() { m_hwnd = tw::os::RegisterWindow(this); }
  ~RecordingWindow() override { DestroyWindow(m_hwnd); }
  HWND Handle() const { return m_hwnd; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_STEPDECK_PROGRESS_RANGE:
        ranges.push_back({static_cast<int>(wParam), static_cast<int>(lParam)});
        break;
      case WM_STEPDECK_PROGRESS_POS:
        percents.push_back(static_cast<int>(wParam));
        if (onProgress) onProgress(static_cast<int>(wParam));
        break;
      case WM_STEPDECK_CANNOT_FINISH:
        cannotFinish.push_back(wParam ? reinterpret_cast<const char*>(wParam) : "");
        break;
      case WM_STEPDECK_PROMPT_START_TIME: {
        auto* record = reinterpret_cast<UN2009::SStartTimePrompt*>(lParam);
        ++prompts;
        if (prompt) prompt(*record);
        return 1;
      }
      default:
        break;
    }
    return 0;
  }

  std::vector<std::pair<int, int>> ranges;
  std::vector<int> percents;
  std::vector<std::string> cannotFinish;
  int prompts = 0;
  std::function<void(int)> onProgress;
  std::function<void(UN2009::SStartTimePrompt&)> prompt;

 private:
  HWND m_hwnd = nullptr;
};

struct UnitizeDriver {
  int stop = 0;
  int state = kStepdeckStateProcessing;
  RecordingWindow window;
  std::unique_ptr<SUnitizeData> record = std::make_unique<SUnitizeData>();

  UnitizeDriver(const std::string& input, const std::string& configuration, const std::string& cnv,
                const std::string& ros = "") {
    record->m_pStopFlag = &stop;
    record->m_pStateWord = &state;
    record->m_hProgressWnd = window.Handle();
    record->m_strInputPath = input;
    record->m_strConfigurationPath = configuration;
    record->m_strCnvPath = cnv;
    record->m_strRosPath = ros;
    record->m_CreateFile.SetValue(cnv.empty() ? 1 : ros.empty() ? 0 : 2);
    record->m_nStartTimeOption = 3;
    record->m_calcData.GetCalcLibraryStaticData();
  }
  void Add(int calcID, int unitID = -1, int ordinal = 0) {
    CCalc* calc = CreateCalcObject(calcID);
    if (unitID >= 0) calc->SetUnitID(unitID);
    calc->SetOrdinal(ordinal);
    record->m_CalcArray.Add(calc);
  }
  int Run() { return DoUnitizeEx(record.get()); }
};

// A configuration of the type with the sensors' serial numbers, written to `path`.
inline std::unique_ptr<CCTD> WriteConfiguration(int type, const std::string& path, const char* t = "4711",
                                                const char* c = "2233") {
  std::unique_ptr<CCTD> cfg(CreateCTDObject(type));
  cfg->GetSensor(0)->SetSerialNum(t);
  cfg->GetSensor(1)->SetSerialNum(c);
  WriteConFile(cfg.get(), path.c_str());
  return cfg;
}

inline std::string RawHeader(const char* t = "4711", const char* c = "2233") {
  return std::string("* TWL raw data\r\n* Temperature SN = ") + t + "\r\n* Conductivity SN = " + c +
         "\r\n* System UpLoad Time = Mar 05 2026 14:07:09\r\n*END*\r\n";
}

// A raw file of `scans` scans of the configuration's length (the scan's
// number in its first digits, the rest zeros).
inline std::string RawScans(const CCTD& cfg, int scans, int first = 1) {
  const int length = cfg.GetScanLen();
  std::string text;
  for (int n = first; n < first + scans; ++n) {
    char number[16];
    std::snprintf(number, sizeof number, "%06X", n);
    std::string scan = number;
    scan.resize(static_cast<std::size_t>(length), '0');
    text += scan + "\r\n";
  }
  return text;
}

// A variable of a column: identifier, unit, ordinal.
struct SColumnVariable {
  int id, unit, ordinal;
};

// Whether the calculation library takes the variable, unit and ordinal for the configuration.
inline bool IsSupportedColumn(CCTD& cfg, const SColumnVariable& v) {
  std::unique_ptr<CCalc> calc(CreateCalcObject(v.id));
  calc->SetUnitID(v.unit);
  calc->SetOrdinal(v.ordinal);
  return calc->GetUnitID() == v.unit && calc->GetOrdinal() == v.ordinal && calc->IsSupported(&cfg);
}

// Every variable, unit and ordinal the library takes for the configuration, in table order.
inline std::vector<SColumnVariable> SupportedColumns(CCTD& cfg) {
  std::vector<SColumnVariable> all;
  for (int i = 0; i < CalcCTD::GetCalcDataCount(); ++i) {
    const CalcCTD::SCalcData& data = *CalcCTD::GetCalcDataAt(i);
    for (int u = 0; u < (data.nUnits == 0 ? 1 : data.nUnits); ++u)
      for (int ordinal = 0; ordinal < CalcCTD::kMaxOrdinals; ++ordinal) {
        const SColumnVariable v{data.calcID, data.units[u].unitID, ordinal};
        if (IsSupportedColumn(cfg, v)) all.push_back(v);
      }
  }
  return all;
}

// A fixed local time for the conversion date.
struct FixedLocalTime {
  tw::os::ManualClock clock;
  FixedLocalTime() {
    SYSTEMTIME t{};
    t.wYear = 2026;
    t.wMonth = 3;
    t.wDay = 6;
    t.wHour = 9;
    clock.SetLocalTime(t);
  }
};
