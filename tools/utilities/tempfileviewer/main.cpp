// TWLTempFileViewer /Path=<file> [/IniFile= /Section= /Key=] [/WindowTitle=] [/Delete=1] [/SaveFileName=]
#include "platform/screen/ScreenRenderer.h"
#include "tools/utilities/tempfileviewer/TWLTempFileViewer.h"

int main(int argc, char** argv) {
  const tw::screen::ScreenScope screen;  // the report on the screen when there is one
  CTWLTempFileViewerApp app;
  return tw::mfc::RunApplication(app, argc, argv);
}
