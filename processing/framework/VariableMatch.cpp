/*
 * Pairs the variables of an existing data setup with those of new input files, and words the
 * message about the ones left over. MatchVariables fills `fromOld` with one old index per fresh
 * variable, -1 for none, and `missing` with the names of unmatched old ones. Those names are in
 * the form that MissingVariablesText takes.
 */
#include "processing/framework/VariableMatch.h"

#include <functional>

namespace Stepdeck {

namespace {
constexpr std::size_t kMostNamesShown = 10;
}  // namespace

SVariableMatch MatchVariables(const CCalcArray& old, const CCalcArray& fresh) {
  SVariableMatch match;
  match.fromOld.assign(static_cast<std::size_t>(fresh.GetSize()), -1);
  std::vector<bool> matched(static_cast<std::size_t>(old.GetSize()), false);
  // The same variable first, then one of its type from the same sensor, then
  // any of its type: a file with two sensors of a kind in another order must
  // not hand the primary's setting to the secondary.
  const auto sameSensor = [](const CCalc* a, const CCalc* b) {
    return CalcObjectsAreSameType(a, b) && a->GetOrdinal() == b->GetOrdinal();
  };
  const std::function<bool(const CCalc*, const CCalc*)> passes[] = {
      [](const CCalc* a, const CCalc* b) { return CalcObjectsEqual(a, b) != 0; }, sameSensor,
      [](const CCalc* a, const CCalc* b) { return CalcObjectsAreSameType(a, b) != 0; }};
  // Each pass covers all old variables before a looser one starts. Take old temperatures of
  // ordinals 0 and 1 and fresh ones of 1 and 0, none fully equal: the second pass gives `fromOld`
  // {1, 0}, where the last alone would give {0, 1}.
  for (const auto& alike : passes) {
    for (int o = 0; o < old.GetSize(); ++o) {
      const CCalc* variable = old.GetAt(o);
      if (matched[static_cast<std::size_t>(o)] || variable == nullptr) continue;
      for (int n = 0; n < fresh.GetSize(); ++n) {
        if (match.fromOld[static_cast<std::size_t>(n)] >= 0 || fresh.GetAt(n) == nullptr) continue;  // taken
        if (!alike(variable, fresh.GetAt(n))) continue;
        match.fromOld[static_cast<std::size_t>(n)] = o;
        matched[static_cast<std::size_t>(o)] = true;
        break;
      }
    }
  }
  for (int o = 0; o < old.GetSize(); ++o) {
    const CCalc* variable = old.GetAt(o);
    if (!matched[static_cast<std::size_t>(o)]) match.missing.push_back(variable != nullptr ? variable->FullName() : "");
  }
  return match;
}

std::string MissingVariablesText(const std::vector<std::string>& names) {
  return VariableListText("The following variables are included in the data setup,\nbut are missing from the input files:\n\n",
                          names);
}

std::string VariableListText(const std::string& opening, const std::vector<std::string>& names, bool limit) {
  std::string text = opening;
  for (std::size_t i = 0; i < names.size() && (!limit || i < kMostNamesShown); ++i)
    text += (i > 0 ? ",\n" : "") + names[i];
  // Ten names are shown in full without this line; with twelve, the first ten are followed by it.
  if (limit && names.size() > kMostNamesShown) text += ",\nand other variables not shown.";
  return text;
}

}  // namespace Stepdeck
