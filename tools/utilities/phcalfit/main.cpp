/*
 * Answers a help request with the usage text and exit code 0; otherwise runs the calibration
 * dialogue and returns its exit code.
 */
#include <iostream>

#include "tools/utilities/phcalfit/PhCalFit.h"
#include "tools/utilities/usage/HelpRequest.h"

int main(int argc, char** argv) {
  if (tw::usage::AnswerHelpRequest(argc, argv, "usage: PhCalFit\n  Asks for the pH sensor's serial number, the temperature and the pH and output\n  voltage of each buffer, and writes the fit to PhCalFit_out.txt in the current folder.\n")) return 0;
  return tw::phcalfit::Run(std::cin, std::cout);
}
