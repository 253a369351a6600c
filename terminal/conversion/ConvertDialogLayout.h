#pragma once
// The pieces the conversion dialogs are laid out from, so that they look
// alike: a group of a "Browse..." button with its read-only path to its
// right, and a group of two radio buttons side by side.
#include "platform/builddlg/BuildDlg.h"

namespace TWTerminal {

// Below the control `above` (or at the top when 0).
void AddBrowsePathGroup(CBuildDlg& b, UINT box, UINT button, UINT edit, const char* caption, UINT above,
                        int editWidth);
void AddRadioPairGroup(CBuildDlg& b, UINT box, UINT first, const char* firstText, UINT second, const char* secondText,
                       const char* caption, UINT above);

}  // namespace TWTerminal
