#pragma once
// A window whose commands come from a table of its own (whether each is
// enabled and checked, and what it runs) answers the command routing here:
// the menu's question about a command from `enabled`, the command itself by
// `run` when it is enabled.
#include "platform/mfc/Frame.h"

namespace CV2004 {

// True when the routing call was answered; `enabled` is bool(int& check),
// where check stays -1 for a command without a check mark.
template <class Enabled, class Run>
bool AnswerTableCommand(int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo, Enabled&& enabled, Run&& run) {
  if (handlerInfo) return true;
  int check = -1;
  if (code == CN_UPDATE_COMMAND_UI) {
    auto* ui = static_cast<CCmdUI*>(extra);
    ui->Enable(enabled(check));
    if (check >= 0) ui->SetCheck(check);
    return true;
  }
  if (code == CN_COMMAND) {
    if (enabled(check)) run();
    return true;
  }
  return false;
}

}  // namespace CV2004
