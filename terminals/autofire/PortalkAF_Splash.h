#pragma once
// PortalkAF2's splash window: the suite's splash window (a borderless popup
// with the program's picture and one line of text) with PortalkAF2's
// version line, template 195 and picture 196.
#include <string>

namespace ptaf {

class CPortalkAF_Splash {
 public:
  // "PortalkAF2 version 2.1.4" and the maker's notice.
  static std::string VersionLine();
  // Hides a splash that is up, then makes and shows a new one.
  static void DisplaySplashScreen();
  static void HideSplashScreen();
  static bool IsShown();
};

}  // namespace ptaf
