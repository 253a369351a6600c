/*
 * Carries out the setup-file and shell commands by joining the store, the file dialogs and the
 * frame. An open first settles unsaved changes, then has the store read the file, then updates the
 * recent files and makes the frame apply the setup. A save goes through the store and, if it
 * succeeds, to the recent files. The store holds all the state; the frame's title is refreshed
 * after opens and saves because it shows the store's path and unsaved mark.
 */
#include "castview/rem/program/RemoteShellCommands.h"

#include <string>

#include "castview/hub/SetupFiles.h"
#include "castview/hub/program/CastviewApp.h"
#include "castview/rem/RemoteProgramSetupData.h"
#include "castview/rem/program/RemoteDiagnostics.h"
#include "castview/rem/program/RemoteMainFrame.h"
#include "castview/rem/program/RemoteMenu.h"
#include "castview/rem/program/RemoteSetupStore.h"
#include "platform/os/DebugOutput.h"

namespace CVRem {

namespace {

// Changes not yet saved are offered for saving before another file takes
// their place, as the prompt option says; false when the person cancelled
// or the save failed.
bool KeepChangesBeforeOpening(CRemoteMainFrame& frame, CRemoteSetupStore& store) {
  return CV2004::KeepChangesBeforeOpening(store.IsModified(), store.Current().m_nConfirmProgramSetupChange,
                                          kRemoteDisplayName, [&] {
                                            // The save step handed to the shared prompt: a setup
                                            // with a file is written there, one without asks for a
                                            // path. Its result is false after a cancelled dialog
                                            // or a failed write.
                                            return store.NamesFile() ? SaveRemoteSetup(frame, store)
                                                                     : SaveRemoteSetupAs(frame, store);
                                          });
}

// An opened setup is applied; one that could not be read changes nothing.
void OpenSetupFile(CRemoteMainFrame& frame, CRemoteSetupStore& store, const std::string& path) {
  // Has to come before the read, because OpenFile replaces both the current setup and the saved
  // copy, after which the old changes cannot be recovered.
  if (!KeepChangesBeforeOpening(frame, store)) return;
  if (store.OpenFile(path)) {
    RememberSetupFile(frame, store);
    frame.ApplyProgramSetup();
  }
  // Also needed after a failed read: the prompt may have saved the old setup.
  frame.UpdateTitle();
}

}  // namespace

void RememberSetupFile(CRemoteMainFrame& frame, const CRemoteSetupStore& store) {
  // The path is taken from the store, so call this only after a successful open or save. A frame
  // without a menu records nothing.
  if (CRemoteMenu* menu = frame.GetLocalMenu()) menu->AddRecentFile(store.GetSetupFilePath());
}

bool SaveRemoteSetup(CRemoteMainFrame& frame, CRemoteSetupStore& store) {
  const bool saved = store.Save();
  if (saved) RememberSetupFile(frame, store);
  frame.UpdateTitle();
  return saved;
}

// Lists the ids that RunRemoteShellCommand acts on. A command added to one belongs in the other
// too, since an id unknown there is silently ignored.
bool IsRemoteShellCommand(UINT id) {
  if (CV2004::CRecentSetupFilesMenu::IndexOfCommand(id) >= 0) return true;
  switch (id) {
    case ID_REMOTE_OPEN_SETUP:
    case ID_REMOTE_SAVE_SETUP:
    case ID_REMOTE_SAVE_SETUP_AS:
    case ID_REMOTE_RESTORE_SETUP:
    case ID_REMOTE_DIAGNOSTICS:
    case ID_REMOTE_ABOUT: return true;
    default: return false;
  }
}

bool SaveRemoteSetupAs(CRemoteMainFrame& frame, CRemoteSetupStore& store) {
  std::string chosen;
  // A setup without a file passes an empty path, not the untitled placeholder, to the dialog.
  const std::string current = store.NamesFile() ? store.GetSetupFilePath() : std::string();
  const bool saved = CV2004::ChooseSetupFileToSave(kRemoteSetupFileKind, current, chosen) && store.SaveAs(chosen);
  if (saved) RememberSetupFile(frame, store);
  frame.UpdateTitle();
  return saved;
}

void RunRemoteShellCommand(CRemoteMainFrame& frame, CRemoteSetupStore& store, UINT id) {
  if (const int index = CV2004::CRecentSetupFilesMenu::IndexOfCommand(id); index >= 0) {
    CRemoteMenu* menu = frame.GetLocalMenu();
    const std::string path = menu ? menu->GetRecentFile(index) : std::string();
    // An empty path means there is no menu or no file at that index; the command then does
    // nothing.
    if (!path.empty()) OpenSetupFile(frame, store, path);
    return;
  }
  switch (id) {
    case ID_REMOTE_OPEN_SETUP: {
      std::string chosen;
      if (CV2004::ChooseSetupFileToOpen(store.GetSetupFilePath(), chosen)) OpenSetupFile(frame, store, chosen);
      return;
    }
    case ID_REMOTE_SAVE_SETUP:
      if (!store.NamesFile()) {
        SaveRemoteSetupAs(frame, store);
        return;
      }
      SaveRemoteSetup(frame, store);
      return;
    case ID_REMOTE_SAVE_SETUP_AS: SaveRemoteSetupAs(frame, store); return;
    case ID_REMOTE_RESTORE_SETUP:
      OutputDebugString("CProgramSetupManager::OnFileRestoreSetupFile\n");
      // Restore works in memory, from the copy taken at the last open or save, and reads no file.
      // The store does not notify the frame, so the frame is told to apply the result.
      store.Restore();
      frame.ApplyProgramSetup(true);
      return;
    case ID_REMOTE_DIAGNOSTICS: RunRemoteDiagnosticsDialog(&frame, store.GetIniFilePath()); return;
    case ID_REMOTE_ABOUT: CV2004::ShowAboutBox(kRemoteDisplayName, &frame); return;
    default: return;
  }
}

}  // namespace CVRem
