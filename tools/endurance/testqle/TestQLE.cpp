// TestQLE inputpath.xml outpath.txt: replays a test script of the endurance
// library and writes the reports to standard output and to the text file.
#include <iostream>

#include "processing/launchers/folders/Folders.h"
#include "tools/endurance/testqle/RunOneTest.h"
#include "tools/utilities/usage/HelpRequest.h"

int main(int argc, char** argv) {
  if (tw::usage::AnswerLongHelpRequest(argc, argv,
                                       "usage: TestQLE inputpath.xml outpath.txt\n"
                                       "  Replays the endurance test script inputpath.xml and writes its reports to\n"
                                       "  standard output and to outpath.txt.\n")) {
    return 0;
  }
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
