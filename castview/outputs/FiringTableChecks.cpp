/*
 * Checks bottle positions and auto-fire targets and reports the first problem found in a message
 * box. Both validators clamp the bottle count first, then share one range and duplicate check on
 * positions, which differs only in the message prefix and caption. The auto-fire check goes on to
 * compare the limit and each row's target for the current cast direction. Plain errors return 0 at
 * once, while doubtful values ask the user and return 1 on OK. The check before a start picks one
 * of the two validators from the stored firing sequence, or passes when neither applies.
 */
#include "castview/outputs/FiringTableChecks.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "castview/hub/ShellHelpers.h"
#include "platform/mfc/Afx.h"
#include "platform/mfc/MessageBoxes.h"

namespace CV2004 {
namespace {

constexpr const char* kTablePrefix = "Data for table driven firing of bottles is not valid.\n\n";
constexpr const char* kAutoFirePrefix = "Data for automatic firing of bottles is not valid.\n\n";
constexpr const char* kMayNotBeValid = "Data for automatic firing of bottles may not be valid.";
constexpr const char* kKeepAnyway =
    "\n\nHit OK to continue and use these settings anyway, cancel to return to the dialog to fix the problem.";
// Compared with the upcast limit only. The message texts spell out 10500 themselves, so a new
// value here has to be repeated in them.
constexpr double kDeepestFireAt = 10500;

// A parent without a window handle counts as no parent, so a box can still be shown before or
// after the owner's window exists. Without a parent, the caption decides between the plain Windows
// box and the MFC one. The result is the button pressed, which the warnings compare with IDOK.
int Tell(CWnd* parent, const std::string& text, UINT type, const char* caption = nullptr) {
  if (parent && parent->m_hWnd) return parent->MessageBox(text.c_str(), caption, type);
  return caption ? ::MessageBox(nullptr, text.c_str(), caption, type) : AfxMessageBox(text.c_str(), type);
}

// Formats in two passes: the first measures the length, the second writes into a string of exactly
// that size. A negative length from a failed format gives an empty string. The arguments go
// through C varargs, so callers pass name.c_str() and not a std::string.
template <class... Args>
std::string Format(const char* format, Args... args) {
  const int size = std::snprintf(nullptr, 0, format, args...);
  std::string text(static_cast<std::size_t>(std::max(size, 0)), '\0');
  std::snprintf(text.data(), text.size() + 1, format, args...);
  return text;
}

// The positions' check under the prefix of the table it belongs to.
int CheckPositions(CWnd* parent, int count, const std::vector<int>& positions, int largest, const char* prefix,
                   const char* caption) {
  // One slot more than `largest`, so a position indexes its flag directly and slot 0 stays unused.
  // With `largest` 0 or below, every position fails the range test.
  std::vector<bool> used(static_cast<std::size_t>(std::max(largest, 0)) + 1, false);
  for (int i = 0; i < count; ++i) {
    const int position = positions[static_cast<std::size_t>(i)];
    // The range test has to come before the lookup in `used`, since an outside position would
    // index past the vector. For positions 3, 5, 3 with `largest` 12, the third row passes here
    // and is then refused because slot 3 is already set.
    if (position < 1 || position > largest) {
      Tell(parent, Format("%sUse only bottle positions 1 through %d.%s", prefix, largest, ""), MB_OK | MB_ICONINFORMATION,
           caption);
      return 0;
    }
    if (used[static_cast<std::size_t>(position)]) {
      Tell(parent, Format("%sBottle position %d is used more than once.", prefix, position), MB_OK | MB_ICONINFORMATION,
           caption);
      return 0;
    }
    used[static_cast<std::size_t>(position)] = true;
  }
  return 1;
}

}  // namespace

int ValidateTableDrivenPositions(CWnd* parent, int count, const int* positions, int largest, const char* caption) {
  // A negative count becomes 0 and passes with nothing checked. A count that is too large is cut
  // to kMaxWaterBottles before it decides how many positions are read.
  count = std::clamp(count, 0, kMaxWaterBottles);
  return CheckPositions(parent, count, std::vector<int>(positions, positions + count), largest, kTablePrefix, caption);
}

int ValidateAutoFireData(CWnd* parent, int checkPositions, int count, const SAutoFireData& data, int largest) {
  count = std::clamp(count, 0, kMaxWaterBottles);
  const bool downcast = IsAutoFireOnDowncast();
  // Each cast direction has its own limit field; the other direction's limit is not checked here.
  const double limit = downcast ? data.m_dMinPressureDepth : data.m_dMaxPressureOrDepth;
  if (checkPositions) {
    std::vector<int> numbers;
    for (int i = 0; i < count; ++i) numbers.push_back(data.m_table[static_cast<std::size_t>(i)].m_nBottleNumber);
    if (!CheckPositions(parent, count, numbers, largest, kAutoFirePrefix, nullptr)) return 0;
  }
  const char* quantity = data.m_bUsePressure ? "Pressure" : "Depth";
  const char* quantityWithUnit = data.m_bUsePressure ? "pressure (db)" : "depth (meters)";
  const char* unit = data.m_bUsePressure ? "db" : "meters";
  const std::string name =
      Format(downcast ? "\"Fire bottles on downcast when %s is greater than\"" : "\"Fire bottles on upcast when %s is less than\"",
             quantityWithUnit);
  // With manual firing allowed, neither a positive limit nor valid targets are demanded, and only
  // the wider warnings further down still apply.
  if (!data.m_bAllowManualFiring) {
    if (limit <= 0) {
      Tell(parent, Format("%s%s entered in %s must be > 0.0.", kAutoFirePrefix, quantity, name.c_str()), MB_OK);
      return 0;
    }
    for (int i = 0; i < count; ++i) {
      // The first row that fails settles the whole check: OK returns 1 without looking at later
      // rows or the warnings below, Cancel returns 0. For an upcast limit of 500 the message asks
      // for entries above 0.0 and below 500.000000. Cancel is the default button, so Return does
      // not accept the table by accident.
      if (data.IsValidFireAt(data.m_table[static_cast<std::size_t>(i)].m_dFireAt, downcast)) continue;
      const char* format =
          downcast ? "%sAll entries in the %s column should be less than 10500 and greater than %lf, the number "
                     "entered in %s. %s"
                   : "%sAll entries in the %s column should be greater than 0.0 and less than %lf, the number entered "
                     "in %s. %s";
      return Tell(parent, Format(format, kAutoFirePrefix, quantity, limit, name.c_str(), kKeepAnyway),
                  MB_OKCANCEL | MB_DEFBUTTON2) == IDOK
                 ? 1
                 : 0;
    }
  }
  // A limit of exactly 10500 passes without a question; 10501 asks the user.
  if (!downcast && limit > kDeepestFireAt)
    return Tell(parent, Format("%s\n\nThe entry for %s is greater than 10500 %s. %s", kMayNotBeValid, name.c_str(), unit,
                               kKeepAnyway),
                MB_OKCANCEL | MB_DEFBUTTON2) == IDOK
               ? 1
               : 0;
  // Reached with a negative limit only when manual firing is allowed, because otherwise a limit of
  // 0 or less has already been refused above. A limit of 0 passes here.
  if (downcast && limit < 0)
    return Tell(parent, Format("%s\n\nThe entry for %s is less than 0 %s. %s", kMayNotBeValid, name.c_str(), unit,
                               kKeepAnyway),
                MB_OKCANCEL | MB_DEFBUTTON2) == IDOK
               ? 1
               : 0;
  return 1;
}

int ValidateWaterSamplerForStart(CWnd* parent, const SWaterSamplerData& sampler, int instrumentType) {
  // Returning 1 here lets the start go on without looking at any table.
  if (!InstrumentSupportsWaterSampler(instrumentType) || sampler.m_nType == kSamplerNone || sampler.m_bEnableRemoteFiring)
    return 1;
  const int largest = GetMaxBottles(sampler.m_nType);
  if (sampler.m_nFiringSequence == kFireTableDriven)
    return ValidateTableDrivenPositions(parent, sampler.m_nNumberOfBottles, sampler.m_positions.data(), largest);
  // Bottle numbers are checked only for a sampler type that fires chosen positions; for others the
  // first argument turns that part off.
  if (sampler.m_nFiringSequence == kFireAuto)
    return ValidateAutoFireData(parent, FiresChosenPosition(sampler.m_nType), sampler.m_nNumberOfBottles,
                                sampler.m_autoFire, largest);
  return 1;
}

}  // namespace CV2004
