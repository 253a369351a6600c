#pragma once
// What an instrument class may ask of the program it serves: the shared
// state, the configuration record in force, the paced serial output, the
// wait that keeps events running, the logging indicator and a message box.
// The main window is the host; tests give a host of their own.
#include <cstdint>
#include <string>

#include "classic/portalk/config/ConfigInfo.h"
#include "classic/portalk/main/ModuleState.h"

namespace portalk {

class IPortalkHost {
 public:
  virtual ~IPortalkHost() = default;
  virtual ModuleState& State() = 0;
  virtual ConfigInfo& CurConfig() = 0;
  // Writes the text to the instrument a character at a time, CharWait
  // milliseconds apart (a carriage return first while it logs).
  virtual void OutputString(std::string& text) = 0;
  // Lets events run for `milliseconds`.
  virtual void wait(int32_t milliseconds) = 0;
  // DataLogging, the logging panel of the status bar and the check mark of "Log data".
  virtual void SetLogging(bool logging) = 0;
  // A message with an OK button.
  virtual void ShowMessage(const std::string& text) = 0;
};

}  // namespace portalk
