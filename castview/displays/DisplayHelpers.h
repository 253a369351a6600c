#pragma once
// Small pieces the display windows and their dialogs share.
#include <string>

#include "castview/hub/ClientManager.h"
#include "platform/grid/UGCtrl.h"
#include "platform/mfc/Menu.h"

class CCalc;

namespace CV2004 {

// The text without the blanks at either end.
std::string TrimBlanks(const std::string& text);
// The variable's short name from the calculation library, or empty when it has none.
std::string ShortNameOf(const CCalc* calc);
// Modify..., Export Display Settings (.dsa file)... and Print... of a text display's menus.
void AddDisplayMenuItems(CMenu& menu);
void AddDisplayMenuItems(CUGCtrl& grid);

}  // namespace CV2004
