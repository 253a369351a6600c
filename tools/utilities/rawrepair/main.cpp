/*
 * Answers a help request with the usage text and exit code 0; otherwise hands the arguments after
 * the program name to Run, whose result becomes the exit code.
 */
#include <iostream>

#include "tools/utilities/rawrepair/RawRepair.h"
#include "tools/utilities/usage/HelpRequest.h"

int main(int argc, char** argv) {
  if (tw::usage::AnswerHelpRequest(argc, argv,
                                   "usage: RawRepair [-fixline]\n"
                                   "  Asks for the .dat file to mend and the file to write, and copies its good scans.\n"
                                   "  -fixline also repairs the header section.\n")) {
    return 0;
  }
  std::vector<std::string> args(argv + 1, argv + argc);
  return tw::rawrepair::Run(args, std::cin, std::cout);
}
