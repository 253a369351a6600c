// TWLTempFileViewer /Path=<file> [/IniFile= /Section= /Key=] [/WindowTitle=] [/Delete=1] [/SaveFileName=]
#include "platform/screen/ScreenRenderer.h"
#include "tools/utilities/usage/HelpRequest.h"
#include "tools/utilities/tempfileviewer/TWLTempFileViewer.h"

int main(int argc, char** argv) {
  if (tw::usage::AnswerHelpRequest(argc, argv,
                                   "usage: TWLTempFileViewer /Path=<file> [/IniFile=<file> /Section=<name> /Key=<name>]\n                         [/WindowTitle=<title>] [/Delete=1] [/SaveFileName=<name>]\n  Shows a text report in a window and offers to save it; /Delete=1 deletes the\n  file when the window closes.\n")) {
    return 0;
  }
  const tw::screen::ScreenScope screen;  // the report on the screen when there is one
  CTWLTempFileViewerApp app;
  return tw::mfc::RunApplication(app, argc, argv);
}
