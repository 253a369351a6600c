/*
 * Answers a long help request first, otherwise passes the arguments after the program name to Run.
 */
#include <iostream>

#include "tools/utilities/configlister/ConfigLister.h"
#include "tools/utilities/usage/HelpRequest.h"

int main(int argc, char** argv) {
  if (tw::usage::AnswerLongHelpRequest(argc, argv, tw::configlister::Usage())) return 0;
  std::vector<std::string> args(argv + 1, argv + argc);
  return tw::configlister::Run(args, std::cout, std::cerr);
}
