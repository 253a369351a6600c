// Plot83Dev: plots a TWL 83 recorder's text export against time on two Y axes.
#include "tools/plotter/Plot83Dev.h"

int main(int argc, char** argv) {
  CPlot83DevApp app;
  return tw::mfc::RunApplication(app, argc, argv);
}
