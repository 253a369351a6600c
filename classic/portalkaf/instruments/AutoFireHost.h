#pragma once
// What the instrument classes take from PortalkAF's main program: its paced
// output and reply wait, the reply it collects, the prompt and logging flags,
// the upload timer's count of idle ticks, the logging indicator (status
// panel 8 and the check mark of "Log data") and its message boxes. The main
// window is the host; a fake one serves the class tests.
#include <cstdint>
#include <string>

namespace portalkaf {

class IAutoFireHost {
 public:
  virtual ~IAutoFireHost() = default;
  // The text to the instrument, a character every 20 ms (a carriage return
  // put to it while the instrument logs); nothing when no port is open.
  virtual void OutputString(std::string& text) = 0;
  // Events run until the prompt comes or the reply falls silent.
  virtual void AwaitResponse(int16_t seconds) = 0;
  // Events run for `milliseconds`.
  virtual void wait(int32_t milliseconds) = 0;
  // The reply collected while CollectReply is set.
  virtual std::string& ReplyBuffer() = 0;
  virtual bool& CollectReply() = 0;
  virtual bool& PromptSeen() = 0;
  virtual bool& Logging() = 0;
  // Ticks of the upload timer without a new character.
  virtual int32_t& UploadIdleTicks() = 0;
  // Panel 8 enabled and "Log data" checked as the instrument logs or not.
  virtual void ShowLogging(bool logging) = 0;
  // A message box with the program's title and OK.
  virtual void Message(const std::string& text) = 0;
};

}  // namespace portalkaf
