/*
 * Registers in code the strings, pictures, accelerators and dialog template that the program looks
 * up by number. It has to run before the first window that uses one of them.
 */
#include "terminals/autofire/PortalkAFResources.h"

#include "platform/mfc/Resources.h"
#include "terminals/autofire/SetupIniNotFound.h"
#include "terminals/autofire/TBCustomToolBar.h"

namespace ptaf {

void RegisterPortalkAFResources() {
  // The initializer of a function's static runs once, even with several threads calling, so later
  // calls add nothing.
  static const bool registered = [] {
    tw::mfc::AddStringResource(IDR_MAINFRAME, kProgramName);
    // Looking first keeps an icon that is already registered under this number; the tool-bar icons
    // and the splash picture follow the same rule.
    if (!tw::mfc::FindIconResource(IDR_MAINFRAME)) tw::mfc::AddIconResource(IDR_MAINFRAME, kProgramName, 32);
    // The tool bar's icons: each button's normal, pressed and disabled picture.
    const CTBCustomToolBar::SButtonRow* rows = CTBCustomToolBar::ButtonRows();
    for (int i = 0; i < CTBCustomToolBar::kButtons; ++i) {
      // Number 0 means the button has no such picture. A number shared by several buttons is
      // registered once, with the first button's label.
      for (UINT icon : {rows[i].normalIcon, rows[i].pressedIcon, rows[i].disabledIcon})
        if (icon && !tw::mfc::FindIconResource(icon)) tw::mfc::AddIconResource(icon, rows[i].label, 32);
    }
    if (!tw::mfc::FindBitmapResource(IDB_SPLASH)) tw::mfc::AddBitmapResource(IDB_SPLASH, kProgramName, 606, 362);
    const BYTE ctrl = FVIRTKEY | FCONTROL;
    const BYTE shift = FVIRTKEY | FSHIFT;
    const auto command = [](UINT id) { return static_cast<WORD>(id); };
    // With FVIRTKEY the letters are virtual-key codes, so Ctrl+C works whatever the Caps Lock
    // state.
    tw::mfc::AddAcceleratorResource(IDR_MAINFRAME, {
                                                       {ctrl, 'C', command(ID_EDIT_COPY_PTAF)},
                                                       {ctrl, VK_INSERT, command(ID_EDIT_COPY_PTAF)},
                                                       {ctrl, 'V', command(ID_EDIT_PASTE_PTAF)},
                                                       {shift, VK_INSERT, command(ID_EDIT_PASTE_PTAF)},
                                                       {ctrl, 'A', command(ID_SELECT_ALL_PTAF)},
                                                   });
    CSetupIniNotFound::RegisterTemplate();
    return true;
  }();
  (void)registered;
}

}  // namespace ptaf
