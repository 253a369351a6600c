/*
 * Fills the MFC layer's resource store with Castview's strings, its icon and its accelerator
 * table, then has the status window, the real-time texts and the monitor dialog register their
 * own. All of it hangs on one function-local static, so the first call does the work and later
 * calls return at once. Code elsewhere then loads these strings by number, for example when a cast
 * fails to start.
 */
#include "castview/hub/program/CastviewResources.h"

#include "castview/hub/program/CastviewApp.h"
#include "castview/hub/program/StatusWindow.h"
#include "castview/hub/realtime/MonitorDialog.h"
#include "castview/hub/realtime/RealTimeTexts.h"
#include "platform/mfc/Afx.h"

namespace CV2004 {

void RegisterCastviewResources() {
  // C++ runs this initializer once, even if two threads arrive here together.
  static const bool registered = [] {
    // Both COM%d texts serve later as printf formats with a single int argument, so they must keep
    // exactly that one conversion.
    tw::mfc::AddStringResources({
        {IDR_MAINFRAME, "Castview"},
        {61315, "Playing archived data:"},
        {61316, "Playback paused:"},
        {61317, "Playback stopped:"},
        {61318, "Playback completed:"},
        {61319, "Playback thread is exiting:"},
        {61320, "Failed to initialize serial port, COM%d, for TWL65 Remote Display."},
        {61323, "Failed to generate unique file name for data file."},
        {61324, "Playback terminated - error reading file."},
        {61325, "Failed to initialize serial port, COM%d, for Serial Port Output of processed data."},
        {61326, "<untitled psa file>"},
    });
    if (!tw::mfc::FindIconResource(IDR_MAINFRAME)) tw::mfc::AddIconResource(IDR_MAINFRAME, "Castview");
    const BYTE key = FVIRTKEY;
    // FVIRTKEY is part of each modifier set, so entries name keys rather than characters.
    const BYTE ctrl = FVIRTKEY | FCONTROL;
    const BYTE shift = FVIRTKEY | FSHIFT;
    // Several keys may share one command: Ctrl+C and Ctrl+Insert both send 57634.
    tw::mfc::AddAcceleratorResource(IDR_MAINFRAME, {
                                                       {ctrl, 'C', 57634},        {ctrl, VK_INSERT, 57634},
                                                       {ctrl, 'X', 57635},        {shift, VK_DELETE, 57635},
                                                       {ctrl, 'V', 57637},        {shift, VK_INSERT, 57637},
                                                       {ctrl, 'Z', 57643},        {FVIRTKEY | FALT, VK_BACK, 57643},
                                                       {ctrl, 'F', 61206},        {ctrl, 'N', 61205},
                                                       {ctrl, 'P', 61208},        {ctrl, 'S', 61207},
                                                       {ctrl, VK_F2, 61251},      {ctrl, VK_F3, 32771},
                                                       {ctrl, VK_F4, 61252},      {ctrl, VK_F5, 1026},
                                                       {ctrl, VK_F7, 1040},       {key, VK_F6, 57680},
                                                       {ctrl, VK_F6, 32775},      {shift, VK_F6, 57681},
                                                       {FVIRTKEY | FCONTROL | FSHIFT, VK_F6, 32778},
                                                       {key, VK_TAB, 32776},      {shift, VK_TAB, 32777},
                                                       {ctrl, VK_HOME, 32772},
                                                   });
    RegisterStatusWindowTemplate();
    RegisterRealTimeTexts();
    RegisterMonitorDialogTemplate();
    return true;
  }();
  (void)registered;
}

}  // namespace CV2004
