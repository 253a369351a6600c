#include <iostream>

#include "tools/utilities/usage/HelpRequest.h"
#include "tools/utilities/zeropurge/ZeroPurge.h"

int main(int argc, char** argv) {
  if (tw::usage::AnswerLongHelpRequest(argc, argv, tw::zeropurge::Usage())) return 0;
  std::vector<std::string> args(argv + 1, argv + argc);
  return tw::zeropurge::Run(args, std::cout);
}
