#pragma once
// The suite's access to its HTML help: a program names its help file once at
// start-up and later asks for a topic or the contents.
#include <string>

#include "platform/help/HtmlHelp.h"
#include "platform/os/Process.h"

namespace TWUtility {

class CHelp {
 public:
  // WinHelp's commands as the programs pass them on.
  static constexpr UINT kContext = 1;   // the topic of a context number
  static constexpr UINT kContents = 3;  // the file's contents

  // The help file lies in the folder of the module (the program when
  // `instance` is null) unless its name holds a folder.
  static void InitializeHtmlHelpPath(const char* fileName, HINSTANCE instance = nullptr);
  // Shows the topic (kContext) or the contents (kContents, and any other
  // command) of the file named at start-up; the result is not used.
  static HWND LaunchHtmlHelp(DWORD_PTR topic, UINT command);
  static std::string GetHtmlHelpPath();
};

}  // namespace TWUtility
