#include <iostream>

#include "tools/utilities/configpeek/ConfigPeek.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return tw::configpeek::Run(args, std::cerr);
}
