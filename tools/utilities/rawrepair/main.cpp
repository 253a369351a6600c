#include <iostream>

#include "tools/utilities/rawrepair/RawRepair.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return tw::rawrepair::Run(args, std::cin, std::cout);
}
