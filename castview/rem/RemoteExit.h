#pragma once
// Whether CastviewRem may exit now, and what it saves first: during a
// connection it asks; otherwise the program setup's "ConfirmProgramSetupChange"
// bits say whether to ask about unsaved changes (bit 0) or to save them
// without asking (bit 1).
#include <functional>
#include <string>

#include "platform/os/Messages.h"

namespace CVRem {

inline constexpr int kConfirmExitExit = 1;
inline constexpr int kConfirmExitStay = 2;

struct SExitState {
  bool stopped = true;          // no data partition active
  bool setupNamesFile = false;  // the setup has a file of its own
  bool modified = false;        // unsaved changes
  int confirmBits = 1;          // ConfirmProgramSetupChange
};

// `save` saves to the setup's file, `saveAs` runs Save Setup File As; each
// gives false when nothing was saved (a failure, or the user cancelled).
int ConfirmExit(HWND owner, const SExitState& state, const std::function<bool()>& save,
                const std::function<bool()>& saveAs);

}  // namespace CVRem
