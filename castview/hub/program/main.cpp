// Castview: real-time acquisition and display of CTD data, and playback of
// archived casts.
#include "castview/hub/program/CastviewApp.h"
#include "platform/screen/ScreenRenderer.h"
#include "tools/utilities/usage/HelpRequest.h"

// Answers a request for help before a screen or an application object exists, so that asking for
// the usage opens no window. Otherwise the application runs to its end here, and what
// RunApplication returns becomes the exit code of the process.
int main(int argc, char** argv) {
  if (tw::usage::AnswerHelpRequest(argc, argv,
                                   "usage: Castview [/p=setup.psa | /autostart=setup.psa | /aa=setup.psa] [options]\n"
                                   "  Real-time acquisition and display of CTD data, and playback of archived data.\n"
                                   "  /p=file          open this program setup\n"
                                   "  /autostart=file  start real-time acquisition with this program setup\n"
                                   "  /aa=file         play archived data back with this program setup\n"
                                   "  /c=, /i=, /o=    with /aa=: the configuration, data and shared output files\n"
                                   "  /u               archive every cast to a new time-stamped file\n"
                                   "  /autostop=min    stop acquisition after that many minutes and close\n"
                                   "  /Counters=ms     pause at creation and shut-down\n"
                                   "  /NoDeckUnit /ShowAlarms /IgnoreNMEAChecksum /QueueTest /CalcTest\n"
                                   "  /AutoFireOnDowncast /t0pcor=x /t1pcor=x /wrap71cond=x\n"
                                   "  Options begin with / or -, in any letter case.\n")) {
    // Showing the usage counts as success for the calling shell.
    return 0;
  }
  // Must stay declared before the application: locals are destroyed in reverse order, so the
  // application goes first, while the screen it has drawn on is still there.
  const tw::screen::ScreenScope screen;  // the windows on the screen when there is one
  CV2004::CCastviewApp app;
  return tw::mfc::RunApplication(app, argc, argv);
}
