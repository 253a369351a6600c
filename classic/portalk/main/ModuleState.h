#pragma once
// The state the classic terminal's windows, commands and instrument classes
// share, held once by the main window. Flags are the forms' truth values.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/Process.h"

namespace portalk {

struct ModuleState {
  int16_t PortOpen = 0;       // 1 while the serial port is open
  uint8_t OpenComPort = 0;    // the port opened last (0 is COM1)
  bool Connected = false;     // the last connect reached the instrument
  bool PromptSeen = false;    // the instrument's prompt ">" came since it was cleared
  bool CaptureReply = false;  // received characters go into ReplyBuffer
  std::string ReplyBuffer;
  bool TimedOut = false;   // a response wait or a log command ran out of time
  bool LineEnded = false;  // a carriage return came during a response wait
  bool StopTask = false;   // the command or upload under way was cancelled or failed
  bool UserCancel = false;  // the user cancelled a connect, a file dialog or the file-exists window
  bool Capturing = false;
  bool DiagnosticsOpen = false;
  bool Uploading = false;
  bool DataLogging = false;  // the instrument logs
  int MsgAnswer = 0;
  int16_t NewInstNumber = -1;  // chosen in the Configure menu
  int16_t OldInstNumber = -9;  // checked when it was chosen
  int16_t UploadType = 0;      // the upload style the configuration dialog's options chose last
  std::string StatusText, HeaderText, CoeffText;
  std::string ModemID;
  std::vector<double> CoeffValues = std::vector<double>(17, 0.0);
  // The upload file named on the command line (-r): base name and extension.
  std::string PresetFileName;
  std::string UploadExtension;
  // The upload block watch: ticks without new bytes, the receive count at the
  // last tick, the bytes received in the file under way.
  int32_t IdleTicks = 0;
  int32_t LastBufCount = 0;
  int32_t BytesUploaded = 0;
  // The program's own process, raised to high priority while an upload runs.
  HANDLE ProcessHandle = GetCurrentProcess();
};

}  // namespace portalk
