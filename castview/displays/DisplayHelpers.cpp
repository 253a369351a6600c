/*
 * Gives the display windows blank trimming, a short-name lookup and one table of menu commands
 * that both menu overloads read, so an entry added there appears in both.
 */
#include "castview/displays/DisplayHelpers.h"

#include "castview/displays/DisplayWindowBase.h"
#include "castview/displays/TextView.h"
#include "castview/hub/ClientManager.h"
#include "platform/calc/Calc.h"
#include "platform/calc/VariableTable.h"

namespace CV2004 {

// Trims spaces but not tabs. For "  ab " the first kept position is 2 and the last 3, giving a
// length of 2; text of spaces alone returns empty before that arithmetic.
std::string TrimBlanks(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string ShortNameOf(const CCalc* calc) {
  char name[32] = {};
  if (!calc || !GetVariableNameFromID_Ex(calc->GetCalcID(), calc->GetUnitID(), calc->GetOrdinal(), name, sizeof name,
                                         nullptr, nullptr))
    return {};
  return name;
}

namespace {
struct SMenuItem {
  UINT id;
  const char* text;
};
constexpr SMenuItem kDisplayMenu[] = {{ID_DISPLAY_MODIFY, "&Modify..."},
                                      {ID_EXPORT_DISPLAY_SETTINGS, "&Export Display Settings (.dsa file)..."},
                                      {ID_DISPLAY_PRINT, "&Print..."}};
}  // namespace

void AddDisplayMenuItems(CMenu& menu) {
  for (const SMenuItem& item : kDisplayMenu) menu.AppendMenu(MF_STRING, item.id, item.text);
}

void AddDisplayMenuItems(CUGCtrl& grid) {
  // Cleared first so that repeated calls do not pile up entries; the CMenu overload appends to
  // what is there.
  grid.EmptyMenu();
  for (const SMenuItem& item : kDisplayMenu) grid.AddMenuItem(static_cast<int>(item.id), item.text);
}

}  // namespace CV2004
