#include "processing/framework/VariableMatch.h"

namespace Stepdeck {

namespace {
constexpr std::size_t kMostNamesShown = 10;
}  // namespace

SVariableMatch MatchVariables(const CCalcArray& old, const CCalcArray& fresh) {
  SVariableMatch match;
  match.fromOld.assign(static_cast<std::size_t>(fresh.GetSize()), -1);
  for (int o = 0; o < old.GetSize(); ++o) {
    const CCalc* variable = old.GetAt(o);
    bool found = false;
    for (int n = 0; n < fresh.GetSize() && !found; ++n) {
      if (match.fromOld[static_cast<std::size_t>(n)] >= 0) continue;  // taken by an earlier one of its type
      if (variable != nullptr && fresh.GetAt(n) != nullptr && CalcObjectsAreSameType(variable, fresh.GetAt(n))) {
        match.fromOld[static_cast<std::size_t>(n)] = o;
        found = true;
      }
    }
    if (!found) match.missing.push_back(variable != nullptr ? variable->FullName() : std::string());
  }
  return match;
}

std::string MissingVariablesText(const std::vector<std::string>& names) {
  std::string text = "The following variables are included in the data setup,\nbut are missing from the input files:\n\n";
  for (std::size_t i = 0; i < names.size() && i < kMostNamesShown; ++i) text += (i > 0 ? ",\n" : "") + names[i];
  if (names.size() > kMostNamesShown) text += ",\nand other variables not shown.";
  return text;
}

}  // namespace Stepdeck
