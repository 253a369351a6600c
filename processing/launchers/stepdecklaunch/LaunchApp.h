#pragma once
// The launcher's application: its command-line file and the dialog it shows.
#include <string>
#include <vector>

#include "platform/mfc/Afx.h"

namespace Stepdeck {

struct SLaunchArgument {
  std::string setupPath;  // a setup file naming a module
  int setupKind = -1;     // the module it names
  std::string configurationPath;
};

// Reads the one optional argument: a .psu file naming a module, a .con file,
// or anything else (ignored). Double quotes around it are dropped.
SLaunchArgument ReadLaunchArgument(const std::vector<std::string>& arguments);

// The user's choice of file dialog style from the suite's settings file in
// the settings folder ([Options] "VistaStyleFileDialogs" as a whole number);
// 0 when absent or when the folder cannot be had.
int ReadVistaStyleOption();

}  // namespace Stepdeck

class CStepdeckLaunchApp : public CWinApp {
 public:
  CStepdeckLaunchApp();
  BOOL InitInstance() override;

  Stepdeck::SLaunchArgument m_argument;
};
