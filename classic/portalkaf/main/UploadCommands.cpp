// The upload command and the header prompt editor.
#include "classic/portalk/common/frmHeaderPrompt.h"
#include "classic/portalkaf/main/MainCommands.h"
#include "classic/portalkaf/main/frmMDI.h"
#include "classic/portalkaf/terminal/SuperTerm.h"

namespace portalkaf {

void CMainCommands::UploadData() {
  if (SuperTerm* terminal = main_.Terminal()) terminal->uploadTick = [this] { upload_.UploadTimer_Timer(); };
  upload_.mnuDataUpload_Click();
}

void CMainCommands::HeaderForm() {
  IConfigForm& form = main_.ConfigForm();
  classic::frmHeaderPrompt editor(form.HeaderPrompts(), &main_);
  // Defaults takes effect at once, even when Cancel follows.
  if (editor.Ask() || editor.DefaultsChosen()) form.SetHeaderPrompts(editor.Prompts());
}

}  // namespace portalkaf
