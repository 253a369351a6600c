/*
 * Answers a help request with the usage text and exit code 0; otherwise the repair's result
 * becomes the exit code.
 */
#include <iostream>

#include "tools/utilities/fixlineends/FixLineEnds.h"
#include "tools/utilities/usage/HelpRequest.h"

int main(int argc, char** argv) {
  if (tw::usage::AnswerHelpRequest(argc, argv, "usage: FixLineEnds\n  Asks for the file to mend and the file to write, and removes the CR of every CR LF pair.\n")) return 0;
  return tw::fixlineends::Run(std::cin, std::cout);
}
