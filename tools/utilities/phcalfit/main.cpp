#include <iostream>

#include "tools/utilities/phcalfit/PhCalFit.h"

int main() { return tw::phcalfit::Run(std::cin, std::cout); }
