#pragma once
// Computes every variable that any consumer wants exactly once per scan and
// keeps the values where every consumer reads them while the hub builds its
// records. One calculator per process: its operations are static, and all of
// them run on the user-interface thread.
//
// A consumer registers its calculation objects here (the calculator keeps
// its own copies) and reads a value by the object's key. The key is the
// whole calculation identifier, unit and ordinal: two variables that differ
// in any of them, however far above the low bits, have values of their own.
#include <cstdint>
#include <ctime>
#include <tuple>

#include "platform/os/Messages.h"
#include "platform/os/Win.h"

class CCalc;
class CCTD;

namespace CV2004 {

// Posted to the status window with the count of scans of the wrong length.
inline constexpr UINT WM_BAD_SCAN_COUNT = 1366;
// SetupSharedCalc without a configuration.
inline constexpr DWORD kNoConfiguration = 0xA0000004;

// A program that receives its values instead of computing them (CastviewRem)
// answers the consumers' questions itself: which variables it has, which
// one stands in for another, and their values.
class CCalculatorHooks {
 public:
  virtual ~CCalculatorHooks() = default;
  virtual BOOL RegisterCalc(CCalc* calc) = 0;
  virtual CCalc* FindSubstituteCalc(CCalc* calc) = 0;
  virtual double GetValue(const CCalc* calc) = 0;
};

class CCastviewCalculator {
 public:
  // From now on RegisterCalc, FindSubstituteCalc and GetValue ask the hooks
  // (null: the calculator again).
  static void SetHooks(CCalculatorHooks* hooks);

  using CalcKey = std::tuple<int32_t, int32_t, int32_t>;

  static CalcKey MakeCalcKey(const CCalc* calc);
  // Cleanup, then the configuration (not owned) becomes current.
  static void SetCTD(CCTD* configuration);
  static CCTD* GetCTD();
  // Prepares the library's shared state and every registered calculation
  // for the current configuration; 0 on success. Also restarts the count of
  // bad scans.
  static DWORD SetupSharedCalc();
  // Forgets every registration and cleans the library's shared state up.
  static void Cleanup();
  // Restarts the shared state and every registered calculation (archiving
  // starts, the upload time is set). `scansCounted` scans of the new count
  // were computed already: the next scan is counted after them.
  static int Reset(int scansCounted = 0);

  static BOOL IsSupported(CCalc* calc);
  // Registers a copy of the object unless its key is registered already.
  static BOOL RegisterCalc(CCalc* calc);
  // A substitute the configuration supports, registered (the caller owns
  // it), or null.
  static CCalc* FindSubstituteCalc(CCalc* calc);

  // Decodes one raw scan and computes every registered variable; the
  // library's answer (0: usable, 2: unusable, nothing computed).
  static int OnDataScan(const char* scan, int length);
  // 0.0 for null or an unregistered key; the missing value before the first scan.
  static double GetValue(const CCalc* calc);
  static double GetSharedPressure();
  static int GetSharedScanCount();

  // A scan of the wrong length: counted, and the count shown by the status window.
  static void CountBadScan();
  static int GetBadScanCount();
  // Scans the library could not read (OnDataScan answered 2) since the last
  // SetupSharedCalc; any thread may ask.
  static int GetUnreadableScanCount();
  // Where the bad-scan count is shown (the main frame's status window), or null.
  static void SetStatusWindow(HWND window);

  static int BottleFired();

  // Seconds since 1 January 1988 into calendar fields (year - 1900, month
  // from 0, day from 1, hour, minute, second; the rest left as they are).
  static void SecondsToTm(double seconds, struct tm* out);
  static double TmToSeconds(const struct tm& time);

  // For tests: how many copies are registered (empty places included).
  static int GetRegisteredCount();
};

// Whether the program setup names a water sampler; the calculator asks it
// for the bottle variables. Given by the program setup manager.
bool ProgramSetupNamesWaterSampler();

}  // namespace CV2004
