#pragma once
// How the variable list of a module's setup follows a new first input file:
// each setting of a variable goes to the variable of the same type in the
// file's list, and the variables the file lacks are told to the user.
#include <string>
#include <vector>

#include "platform/calc/Calc.h"

namespace Stepdeck {

// Each old variable goes to the same variable of the new list, else to one
// of its type from the same sensor, else to any of its type.
struct SVariableMatch {
  // Per variable of the new list: the index in the old list of the variable
  // of the same type, -1 for a new variable.
  std::vector<int> fromOld;
  // The full names of the old variables that the new list lacks.
  std::vector<std::string> missing;
};

SVariableMatch MatchVariables(const CCalcArray& old, const CCalcArray& fresh);

// The settings of the new list's variables: each old setting carried to its
// variable's new place, `fresh` for the new variables.
template <class T>
std::vector<T> CarrySettings(const SVariableMatch& match, const std::vector<T>& old, const T& fresh) {
  std::vector<T> carried(match.fromOld.size(), fresh);
  for (std::size_t i = 0; i < match.fromOld.size(); ++i) {
    const int from = match.fromOld[i];
    if (from >= 0 && static_cast<std::size_t>(from) < old.size()) carried[i] = old[static_cast<std::size_t>(from)];
  }
  return carried;
}

// "The following variables are included in the data setup,\nbut are missing
// from the input files:\n\n" and the names, at most ten.
std::string MissingVariablesText(const std::vector<std::string>& names);
// `opening` and the names separated by ",\n"; with `limit` at most ten, then
// ",\nand other variables not shown.".
std::string VariableListText(const std::string& opening, const std::vector<std::string>& names, bool limit = true);

}  // namespace Stepdeck
