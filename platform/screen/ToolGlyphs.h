#pragma once
// The pictures of the standard commands on a tool bar (open, save, copy,
// print, help, ...), drawn at the tool bar's 16 x 15 button face, for tool
// bars whose program gives no bitmap of its own.
#include <QIcon>
#include <QString>

#include "platform/mfc/WinDef.h"

namespace tw::screen {

// The picture of `command`; a null icon for a command without a standard one.
QIcon ToolGlyph(UINT command);
// What a button without a picture shows: the command's short name (the part
// of its string resource after the line break), else its whole prompt, else
// nothing.
QString ToolLabel(UINT command);

}  // namespace tw::screen
