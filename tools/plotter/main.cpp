// Plot83Dev: plots a TWL 83 recorder's text export against time on two Y axes.
#include "platform/screen/ScreenRenderer.h"
#include "tools/utilities/usage/HelpRequest.h"
#include "tools/plotter/Plot83Dev.h"

int main(int argc, char** argv) {
  if (tw::usage::AnswerHelpRequest(argc, argv,
                                   "usage: Plot83Dev\n  Plots a TWL 83 recorder's text export against time on two Y axes; the file is\n  opened from its window.\n")) {
    return 0;
  }
  const tw::screen::ScreenScope screen;  // the plot on the screen when there is one
  CPlot83DevApp app;
  return tw::mfc::RunApplication(app, argc, argv);
}
