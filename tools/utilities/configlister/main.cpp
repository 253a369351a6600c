#include <iostream>

#include "tools/utilities/configlister/ConfigLister.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return tw::configlister::Run(args, std::cout, std::cerr);
}
