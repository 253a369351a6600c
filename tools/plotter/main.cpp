// Plot83Dev: plots a TWL 83 recorder's text export against time on two Y axes.
#include "platform/screen/ScreenRenderer.h"
#include "tools/plotter/Plot83Dev.h"

int main(int argc, char** argv) {
  const tw::screen::ScreenScope screen;  // the plot on the screen when there is one
  CPlot83DevApp app;
  return tw::mfc::RunApplication(app, argc, argv);
}
