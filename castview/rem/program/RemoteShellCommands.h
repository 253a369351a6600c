#pragma once
// The commands of CastviewRem's main window that work on its program setup
// file and its shell: Open, Save, Save As and Restore of the File menu, the
// recent setup files, Diagnostics and About. Castview's dialogs and file
// handling, with CastviewRem's names.
#include "platform/mfc/Afx.h"

namespace CVRem {

class CRemoteMainFrame;
class CRemoteSetupStore;

bool IsRemoteShellCommand(UINT id);
void RunRemoteShellCommand(CRemoteMainFrame& frame, CRemoteSetupStore& store, UINT id);
// Save Setup File As: the file dialog (CastviewRem.psa offered while the
// setup has no file), then the save. False when cancelled or not saved.
bool SaveRemoteSetupAs(CRemoteMainFrame& frame, CRemoteSetupStore& store);
// Saves to the setup's own file. False when not saved.
bool SaveRemoteSetup(CRemoteMainFrame& frame, CRemoteSetupStore& store);
// The setup's file, just opened or saved, at the top of the recent files.
void RememberSetupFile(CRemoteMainFrame& frame, const CRemoteSetupStore& store);

}  // namespace CVRem
