/*
 * Answers a long help request before the screen is set up, then runs ConfigPeek with its default
 * display while the ScreenScope is alive.
 */
#include <iostream>

#include "platform/screen/ScreenRenderer.h"
#include "tools/utilities/configpeek/ConfigPeek.h"
#include "tools/utilities/usage/HelpRequest.h"

int main(int argc, char** argv) {
  if (tw::usage::AnswerLongHelpRequest(argc, argv, tw::configpeek::Usage())) return 0;
  const tw::screen::ScreenScope screen;  // the configuration dialog when there is a screen
  std::vector<std::string> args(argv + 1, argv + argc);
  return tw::configpeek::Run(args, std::cerr);
}
