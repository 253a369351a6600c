#pragma once
// The utility library's help calls: the program names its help file once at
// start-up, and each request for a topic or the contents is recorded (there
// is no help viewer on this system; tests read the requests).
#include <string>
#include <vector>

#include "platform/mfc/WinDef.h"

namespace TWUtility {

class CHelp {
 public:
  // The help file, in the running program's folder.
  static void InitializeHtmlHelpPath(LPCTSTR helpFileName, HINSTANCE instance = nullptr);
  // Command 1 shows the topic of a context number, 3 the contents.
  static int LaunchHtmlHelp(int topic, int command);
  static std::string HtmlHelpPath();

  struct Request {
    std::string path;
    int topic;
    int command;
  };
  static std::vector<Request> Requests();
};

}  // namespace TWUtility
