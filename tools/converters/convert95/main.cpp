// Convert95 [upload.xml] [/IniFile=<title>]
#include "platform/screen/ScreenRenderer.h"
#include "tools/converters/convert95/Convert95App.h"
#include "tools/utilities/usage/HelpRequest.h"

// Answers a help request first and ends with 0, before a screen is opened. Otherwise the dialog
// application runs inside the screen scope, and its result becomes the exit code.
int main(int argc, char** argv) {
  if (tw::usage::AnswerHelpRequest(
          argc, argv,
          "usage: Convert95 [upload.xml] [/IniFile=<title>]\n"
          "  Converts a TWL 95 upload into a file of pressure samples and one of reference\n"
          "  oscillator samples (<upload>_press.txt, <upload>_ref.txt). Without a screen the\n"
          "  upload named is converted at once; the exit code is 0 when it succeeded.\n"))
    return 0;
  // Declared before app, so it is destroyed after it.
  const tw::screen::ScreenScope screen;
  PT95::CConvert95App app;
  return tw::mfc::RunApplication(app, argc, argv);
}
