/*
 * Decides between exit and stay: an active connection needs only the user's OK, and otherwise
 * unsaved changes are asked about, saved or dropped as confirmBits says.
 */
#include "castview/rem/RemoteExit.h"

#include "platform/os/MessageBox.h"

namespace CVRem {

int ConfirmExit(HWND owner, const SExitState& state, const std::function<bool()>& save,
                const std::function<bool()>& saveAs) {
  if (!state.stopped) {
    const int answer = MessageBox(owner, "Are you sure you want to exit Castview Remote?", "Castview Remote",
                                  MB_OKCANCEL | MB_ICONQUESTION);
    return answer == IDOK ? kConfirmExitExit : kConfirmExitStay;
  }
  // Asking wins when both bits are set: 3 acts like 1, 2 saves silently, and 0 exits without
  // saving.
  const bool ask = (state.confirmBits & 1) != 0;
  const bool saveWithoutAsking = !ask && (state.confirmBits & 2) != 0;
  if (!state.modified || (!ask && !saveWithoutAsking)) return kConfirmExitExit;
  if (ask) {
    const int answer = MessageBox(owner, "Save changes to program setup file?", "Castview Remote - shutting down",
                                  MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return kConfirmExitStay;
    if (answer == IDNO) return kConfirmExitExit;
  }
  // A save that did not happen keeps the program open, so nothing is lost.
  const bool saved = state.setupNamesFile ? (save && save()) : (saveAs && saveAs());
  // An empty save or saveAs function counts as a save that did not happen.
  return saved ? kConfirmExitExit : kConfirmExitStay;
}

}  // namespace CVRem
