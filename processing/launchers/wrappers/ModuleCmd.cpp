// <Module>Cmd [/P<setup>] [/C<configuration>] [/I<input files>] [/O<folder>]
//             [/A<append>] [/F<file>] [/X<extra>] [/S] [/M]
#include "processing/launchers/driver/Wrapper.h"
#include "tools/utilities/usage/HelpRequest.h"

int main(int argc, char** argv) {
  if (tw::usage::AnswerHelpRequest(argc, argv, Stepdeck::WrapperUsage(TW_WRAPPER_KIND, TW_WRAPPER_CONFIGURATION != 0))) {
    return 0;
  }
  return Stepdeck::RunWrapperProgram(TW_WRAPPER_KIND, TW_WRAPPER_CONFIGURATION != 0,
                                     Stepdeck::JoinSwitchWords(std::vector<std::string>(argv + 1, argv + argc)));
}
