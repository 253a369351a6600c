#include <iostream>

#include "tools/utilities/zeropurge/ZeroPurge.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return tw::zeropurge::Run(args, std::cout);
}
