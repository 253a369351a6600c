#include <iostream>

#include "tools/utilities/fixlineends/FixLineEnds.h"

int main() { return tw::fixlineends::Run(std::cin, std::cout); }
