/*
 * Holds one process-wide set of calculation copies and the latest value of each, joined by a
 * common key. A scan first goes through the library's shared calculation; then each copy computes
 * from it and its result replaces the entry that GetValue reads. SetCTD comes first,
 * SetupSharedCalc next and registration after that, because SetCTD drops the copies and values of
 * the previous configuration. While hooks are installed, questions about support, registration,
 * substitutes and values go to them and the local state is bypassed.
 */
#include "castview/hub/CastviewCalculator.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "castview/hub/queue/ProcessedData.h"
#include "platform/calc/Calc.h"
#include "platform/calc/SharedCalc.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Messages.h"
#include "platform/utility/DateTime.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

namespace {

// The bottle variables (bottles fired, bottle position) exist only with a
// water sampler.
bool IsBottleVariable(int calcID) { return calcID == 8 || calcID == 148; }

// A new entry starts as missing, so a variable registered between two scans reads as missing until
// the next usable scan.
struct SValueRecord {
  int32_t valid = 1;
  double value = kMissingValue;
};

struct SCalculatorState {
  CCTD* configuration = nullptr;
  // The calculator's own copies in the order of registration; a place is
  // emptied when its calculation refuses a configuration.
  std::vector<std::unique_ptr<CCalc>> calcs;
  std::map<CCastviewCalculator::CalcKey, SValueRecord> values;
  int badScanCount = 0;
  // Scans of the right length that the library could not read (no scan of
  // the instrument: letters, NUL bytes): read by a playback's reader too.
  std::atomic<int> unreadableScanCount{0};
  HWND statusWindow = nullptr;
  CCalculatorHooks* hooks = nullptr;
};

// Built at first use, so callers do not depend on the order in which static objects of different
// source files are constructed.
SCalculatorState& State() {
  static SCalculatorState state;
  return state;
}

// Posting does not wait for the window to handle the message, so counting a scan is not held up by
// the display.
void PostBadScanCount(int count) {
  if (State().statusWindow) PostMessage(State().statusWindow, WM_BAD_SCAN_COUNT, static_cast<WPARAM>(count), 0);
}

}  // namespace

// The key is taken from the object at the time of the call. A consumer that changes an object's
// unit after registering it asks for another entry and has to register again.
CCastviewCalculator::CalcKey CCastviewCalculator::MakeCalcKey(const CCalc* calc) {
  return {calc->GetCalcID(), calc->GetUnitID(), calc->GetOrdinal()};
}

// Cleanup runs before the pointer changes, so no copy initialized with the old configuration
// survives the switch. Consumers have to register again afterwards.
void CCastviewCalculator::SetCTD(CCTD* configuration) {
  Cleanup();
  State().configuration = configuration;
}

CCTD* CCastviewCalculator::GetCTD() { return State().configuration; }

// The counts are cleared before the configuration is checked, so they restart even when the call
// fails. The library's shared part is prepared before any copy is initialized, and its error code
// is passed on unchanged.
DWORD CCastviewCalculator::SetupSharedCalc() {
  SCalculatorState& state = State();
  state.badScanCount = 0;
  state.unreadableScanCount = 0;
  PostBadScanCount(0);
  if (!state.configuration) return kNoConfiguration;
  if (const int result = CCalc::SetupSharedCalc(state.configuration, 0); result != 0)
    return static_cast<DWORD>(result);
  // Emptying a place leaves the vector's size as it was, so loops over the copies have to test for
  // null.
  for (std::unique_ptr<CCalc>& calc : state.calcs)
    if (calc && !calc->Initialize(state.configuration)) calc.reset();
  return 0;
}

// The copies are destroyed while the library's shared state still exists. Configuration, hooks,
// status window and counts are left alone.
void CCastviewCalculator::Cleanup() {
  SCalculatorState& state = State();
  state.values.clear();
  while (!state.calcs.empty()) state.calcs.pop_back();  // last first
  CCalc::CleanupSharedCalc();
}

// The index is written after the shared Reset so that this value stands. With scansCounted = 5 it
// becomes 4, the zero-based place of the last scan already computed.
int CCastviewCalculator::Reset(int scansCounted) {
  if (CCalc::m_pSharedCalc) {
    CCalc::m_pSharedCalc->Reset();
    if (scansCounted > 0) CCalc::m_pSharedCalc->m_nScanIndex = scansCounted - 1;
  }
  for (std::unique_ptr<CCalc>& calc : State().calcs)
    if (calc) calc->Reset();
  return 1;
}

BOOL CCastviewCalculator::IsSupported(CCalc* calc) {
  // Values that come from elsewhere (a remote viewer's received scans) need
  // no configuration: a variable is supported when its values come.
  if (State().hooks) return State().hooks->RegisterCalc(calc);
  CCTD* configuration = State().configuration;
  if (!calc || !calc->IsSupported(configuration)) return FALSE;
  // Ordinals count from 0: with two allowed, 0 and 1 pass and 2 is logged and refused. A bottle
  // variable without a water sampler is refused without a log entry.
  if (calc->GetOrdinal() < OrdinalsAllowed(calc->GetCalcID(), configuration))
    return !IsBottleVariable(calc->GetCalcID()) || ProgramSetupNamesWaterSampler();
  char text[160];
  std::snprintf(text, sizeof text, "Error: CCastviewCalculator::IsSupported called for calcID = %d, ordinal = %d",
                calc->GetCalcID(), calc->GetOrdinal());
  TWUtility::CDiagnostics::Log(text, TWUtility::CDiagnostics::LOG_ERRORS);
  OutputDebugString((std::string(text) + "\n").c_str());
  return FALSE;
}

void CCastviewCalculator::SetHooks(CCalculatorHooks* hooks) { State().hooks = hooks; }

// The value entry and the copy are stored together, and only after the copy has accepted the
// configuration, so a refused object leaves nothing behind.
BOOL CCastviewCalculator::RegisterCalc(CCalc* calc) {
  if (State().hooks) return State().hooks->RegisterCalc(calc);
  SCalculatorState& state = State();
  if (!calc || !calc->IsSupported(state.configuration)) return FALSE;
  const CalcKey key = MakeCalcKey(calc);
  if (state.values.count(key)) return TRUE;  // the value registered earlier serves this object too
  std::unique_ptr<CCalc> copy(CreateCalcObject(calc->GetCalcID()));
  if (!copy || !CopyCalcObject(copy.get(), calc)) return FALSE;
  if (!copy->Initialize(state.configuration)) return FALSE;
  state.values[key] = SValueRecord{};
  state.calcs.push_back(std::move(copy));
  return TRUE;
}

// What gets registered is a copy, so the caller may delete the returned substitute without losing
// its value. One that cannot be registered is deleted here.
CCalc* CCastviewCalculator::FindSubstituteCalc(CCalc* calc) {
  if (!calc) return nullptr;
  if (State().hooks) return State().hooks->FindSubstituteCalc(calc);
  CCalc* substitute = FindSubstitute(calc, State().configuration);
  if (substitute && RegisterCalc(substitute)) return substitute;
  delete substitute;
  return nullptr;
}

int CCastviewCalculator::OnDataScan(const char* scan, int length) {
  const int result = CCalc::CalculateShared(length, scan);
  // The early return leaves the values of the previous scan in place. Any other result goes on to
  // the copies and is returned as it came.
  if (result == CalcCTD::kScanUnusable) {
    ++State().unreadableScanCount;
    return result;
  }
  SCalculatorState& state = State();
  for (const std::unique_ptr<CCalc>& calc : state.calcs) {
    if (!calc) continue;
    const double value = calc->Calculate();
    auto found = state.values.find(MakeCalcKey(calc.get()));
    if (found == state.values.end()) {
      OutputDebugString("CCastviewCalculator::OnDataScan - missing a map entry!\n");
      continue;
    }
    found->second.value = value;
  }
  return result;
}

double CCastviewCalculator::GetValue(const CCalc* calc) {
  if (!calc) return 0.0;
  if (State().hooks) return State().hooks->GetValue(calc);
  // Looks up with find because operator[] would create an entry for a key that has no calculation.
  const auto found = State().values.find(MakeCalcKey(calc));
  return found == State().values.end() ? 0.0 : found->second.value;
}

double CCastviewCalculator::GetSharedPressure() {
  return CCalc::m_pSharedCalc ? CCalc::m_pSharedCalc->GetPressure() : kMissingValue;
}

int CCastviewCalculator::GetSharedScanCount() {
  return CCalc::m_pSharedCalc ? CCalc::m_pSharedCalc->m_nScanIndex : 0;
}

void CCastviewCalculator::CountBadScan() {
  SCalculatorState& state = State();
  ++state.badScanCount;
  // The scan index advances for a bad scan too, so the numbers of later scans still account for
  // the one that was lost.
  if (CCalc::m_pSharedCalc) ++CCalc::m_pSharedCalc->m_nScanIndex;
  PostBadScanCount(state.badScanCount);
}

int CCastviewCalculator::GetBadScanCount() { return State().badScanCount; }
int CCastviewCalculator::GetUnreadableScanCount() { return State().unreadableScanCount.load(); }

void CCastviewCalculator::SetStatusWindow(HWND window) { State().statusWindow = window; }

int CCastviewCalculator::BottleFired() {
  CCalc::BottleFired();
  return 1;
}

// Days are split into four-year cycles of 1461 days, each beginning with a leap year. Day 4749 is
// three cycles and 366 days: the cycles lead to 2000, the 366 days fill that leap year, and the
// result is 1 January 2001. Testing year % 4 alone is exact from 1988 to 2099, as 2000 was a leap
// year.
void CCastviewCalculator::SecondsToTm(double seconds, struct tm* out) {
  const long long s = static_cast<long long>(seconds);  // toward zero
  out->tm_sec = static_cast<int>(s % 60);
  out->tm_min = static_cast<int>((s / 60) % 60);
  out->tm_hour = static_cast<int>((s / 3600) % 24);
  const long long day = s / 86400;
  long long year = 1988 + 4 * (day / 1461);
  long long d = day % 1461;
  if (d >= 366) {
    year += 1 + (d - 366) / 365;
    d = (d - 366) % 365;
  }
  const bool leap = year % 4 == 0;
  int month = 1;
  // Finds the last month that begins on or before day d. In a leap year d = 59 passes February's
  // start at 31 but stays below March's at 59 + 1, so the result is 59 - 31 + 1 = 29 February. The
  // loop ends at 12, so no thirteenth month is looked up.
  while (month < 12) {
    int daysBeforeNext = TWUtility::GetCumMonthDays(month + 1);
    if (leap && month + 1 > 2) ++daysBeforeNext;
    if (d < daysBeforeNext) break;
    ++month;
  }
  int daysBefore = TWUtility::GetCumMonthDays(month);
  if (leap && month > 2) ++daysBefore;
  out->tm_year = static_cast<int>(year - 1900);
  out->tm_mon = month - 1;
  out->tm_mday = static_cast<int>(d - daysBefore + 1);
}

double CCastviewCalculator::TmToSeconds(const struct tm& time) { return CSharedCalc::TmToSeconds(time); }

int CCastviewCalculator::GetRegisteredCount() { return static_cast<int>(State().calcs.size()); }

}  // namespace CV2004
