// StepdeckBatch batchfile [word1 ... word9] [#parameters]
#include "processing/launchers/driver/BatchRunner.h"

// Hands the arguments after the program name to the batch runner and returns its result.
int main(int argc, char** argv) {
  return Stepdeck::RunBatchProgram(std::vector<std::string>(argv + 1, argv + argc),
                                   Stepdeck::BatchVariant::StepdeckBatch);
}
