#include "classic/portalkaf/main/MainCommands.h"

#include "classic/portalk/common/ReceivedFile.h"
#include "classic/portalkaf/main/PortalkAFResources.h"
#include "classic/portalkaf/main/frmMDI.h"
#include "classic/portalkaf/terminal/SuperTerm.h"
#include "platform/os/Files.h"

namespace portalkaf {

void CMainCommands::CaptureOff() {
  main_.State().Capturing = false;
  main_.SetPanelEnabled(9, false);
  main_.PressToolButton(7, false);
  main_.CheckMenu(IDM_COMM_CAPTURE, false);
}

void CMainCommands::Capture() {
  SProgramState& state = main_.State();
  SuperTerm* terminal = main_.Terminal();
  if (!terminal) return;
  if (state.Capturing) {
    // Cleared before the file closes.
    state.Capturing = false;
    main_.SetPanelEnabled(9, false);
    main_.PressToolButton(7, false);
    terminal->CaptureFile().Close();
    return;
  }
  main_.SetPanelEnabled(9, true);
  main_.PressToolButton(7, true);
  CaptureToFile();
}

bool CMainCommands::CaptureToFile() {
  SProgramState& state = main_.State();
  SuperTerm* terminal = main_.Terminal();
  state.FileDialogCancel = false;
  std::string path;
  if (!main_.AskFile(true, "", "Text Files (*.cap)|*.cap", state.DataPath, "", path)) {
    state.FileDialogCancel = true;
    CaptureOff();
    return false;
  }
  if (path.empty()) {
    CaptureOff();
    return false;
  }
  state.DataPath = tw::os::FolderOfPath(path);
  terminal->PutCaret();
  DWORD error = 0;
  switch (classic::OpenReceivedFile(terminal->CaptureFile(), path, &main_, &error)) {
    case classic::EReceivedFileOpen::kOpened:
      // The file is open before capture is on.
      state.Capturing = true;
      return true;
    case classic::EReceivedFileOpen::kCancelled:
    case classic::EReceivedFileOpen::kFailed: state.FileDialogCancel = true; break;
  }
  CaptureOff();
  return false;
}

}  // namespace portalkaf
