#include <iostream>

#include "platform/screen/ScreenRenderer.h"
#include "tools/utilities/configpeek/ConfigPeek.h"

int main(int argc, char** argv) {
  const tw::screen::ScreenScope screen;  // the configuration dialog when there is a screen
  std::vector<std::string> args(argv + 1, argv + argc);
  return tw::configpeek::Run(args, std::cerr);
}
