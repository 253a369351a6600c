// TestQLE inputpath.xml outpath.txt: replays a test script of the endurance
// library and writes the reports to standard output and to the text file.
#include <iostream>

#include "processing/launchers/folders/Folders.h"
#include "tools/endurance/testqle/RunOneTest.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: TestQLE inputpath.xml outpath.txt" << std::endl;
    return 1;
  }
  if (!IsFile(argv[1])) {
    std::cerr << "Unable to open '" << argv[1] << "' for reading." << std::endl;
    return 1;
  }
  return testqle::RunTestScript(argv[1], argv[2]);
}
