/*
 * Reduces an input header's variable list to presence flags for each sensor pair, then narrows
 * those flags, or a list of derived variables, to what can be computed. ReadInputSensors fills an
 * SInputSensors, MissingInputText tests it for the basics, and DropUnbackedOxygen clears oxygen
 * flags in it. DropUnbackedOxygen and RemoveVariables change their argument in place, so a caller
 * that may need to go back must copy it first. No state is kept between calls.
 */
#include "processing/modules/derivesupport/DerivableInput.h"

#include <algorithm>
#include <iterator>

#include "platform/config/CTD.h"
#include "processing/algorithms/frame/MaximumPressure.h"

namespace Stepdeck {
namespace {

// The temperatures and conductivities a sensor pair's variables are derived from.
constexpr int kTemperatureIDs[] = {81, 96, 97, 115, 116, 123};
constexpr int kConductivityIDs[] = {12, 120, 176};

template <std::size_t N>
bool HasAnyOf(const CCalcArray& variables, const int (&ids)[N], int ordinal) {
  return std::any_of(std::begin(ids), std::end(ids), [&](int id) { return HasVariable(variables, id, ordinal); });
}

}  // namespace

SInputSensors AllInputSensors() {
  SInputSensors s;
  s.pressure = true;
  for (int i = 0; i < 2; ++i) s.T[i] = s.C[i] = s.S[i] = s.O52[i] = s.O56[i] = s.O57[i] = true;
  return s;
}

SInputSensors ReadInputSensors(const CCalcArray& variables, bool salinity122) {
  SInputSensors s;
  for (int i = 0; i < variables.GetSize(); ++i) {
    const CCalc* v = variables.GetAt(i);
    if (v != nullptr && IsPressure(v->GetCalcID())) s.pressure = true;
  }
  for (int i = 0; i < 2; ++i) {
    s.T[i] = HasAnyOf(variables, kTemperatureIDs, i);
    s.C[i] = HasAnyOf(variables, kConductivityIDs, i);
    s.S[i] = HasVariable(variables, 70, i) || (salinity122 && HasVariable(variables, 122, i));
    s.O52[i] = HasVariable(variables, 52, i);
    s.O56[i] = HasVariable(variables, 56, i);
    s.O57[i] = HasVariable(variables, 57, i);
  }
  return s;
}

const char* MissingInputText(const SInputSensors& s, bool needPressure) {
  if (needPressure && !s.pressure) return "Pressure data is missing";
  // One sensor of either pair is enough, and only the first shortfall is reported: a header with
  // neither pressure nor temperature yields the pressure text when pressure is needed.
  if (!s.T[0] && !s.T[1]) return "Temperature data is missing";
  if (!s.C[0] && !s.C[1] && !s.S[0] && !s.S[1]) return "Either conductivity or salinity data must be present";
  return nullptr;
}

bool DropUnbackedOxygen(SInputSensors& s, const CCTD* configuration, bool twl85ByChannel) {
  auto configured = [&](int type, int i) { return configuration != nullptr && configuration->FindSensor(type, i) >= 0; };
  bool dropped = false;
  for (int i = 0; i < 2; ++i) {
    // The pair is tested once, before either flag is cleared, so both can go: with a null
    // configuration `configured` is false and O52 and O56 are both dropped.
    if (s.O52[i] && s.O56[i]) {
      if (!configured(36, i)) s.O52[i] = false, dropped = true;
      if (!configured(39, i)) s.O56[i] = false, dropped = true;
    }
    if (s.O57[i]) {
      const bool backed = twl85ByChannel ? Find_TWL85_Sensor_Channel(configuration, i) >= 0 : configured(38, i);
      if (!backed) s.O57[i] = false, dropped = true;
    }
  }
  return dropped;
}

bool HoldsUnsupportedCalc(const CCalcArray& list) {
  for (int i = 0; i < list.GetSize(); ++i) {
    const CCalc* v = list.GetAt(i);
    if (v == nullptr || v->GetCalcID() == 99) return true;
  }
  return false;
}

std::vector<std::string> RemoveVariables(CCalcArray& list, const std::function<bool(const CCalc&)>& keep) {
  std::vector<std::string> removed;
  // Runs from the end so that RemoveAt does not shift entries still to be visited. Names go in at
  // the front to keep list order: from A, B, C with only B kept, C is taken first, then A, giving
  // {A, C}.
  for (int i = list.GetSize() - 1; i >= 0; --i) {
    const CCalc* v = list.GetAt(i);
    // A null entry never reaches `keep` and stays in the list; HoldsUnsupportedCalc reports it.
    if (v == nullptr || keep(*v)) continue;
    removed.insert(removed.begin(), v->FullName());
    list.RemoveAt(i);
  }
  return removed;
}

}  // namespace Stepdeck
