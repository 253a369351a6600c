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

}  // namespace Stepdeck

class CStepdeckLaunchApp : public CWinApp {
 public:
  CStepdeckLaunchApp();
  BOOL InitInstance() override;

  Stepdeck::SLaunchArgument m_argument;
};
