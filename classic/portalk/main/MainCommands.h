#pragma once
// The main window's own commands: the program's work with the instrument.
#include <string>

#include "classic/portalk/main/PortalkCommands.h"
#include "platform/mfc/Afx.h"
#include "classic/portalk/upload/UploadEngine.h"
#include "platform/utility/CastviewArchive.h"

namespace portalk {

class frmMDI;

class CMainCommands : public IPortalkCommands {
 public:
  explicit CMainCommands(frmMDI& main) : main_(main), upload_(main) {}
  CUploadEngine& Upload() { return upload_; }

  void Connect() override;
  void Disconnect() override;
  void SendBreak() override;
  void Capture() override;
  void InstrumentStatus() override;
  void PrepareDiagnostics() override;
  void Convert() override;
  void InitializeDataLog() override;
  void LogData() override;
  void Stop() override;
  void DataHeaders() override;
  void DataCoefficients() override;
  void UploadData() override;
  void Configure() override;
  void HeaderForm() override;

 private:
  // OutputString of a text.
  void Send(const std::string& text);
  std::string Type();
  void NotResponding();
  // The wake-up tries of one baud rate.
  void ConnectTries(int tries);
  void EndConnect();
  // Asks for the capture or diagnostics file and opens it (appended to or
  // emptied when it exists); false when none was opened.
  bool OpenReceivedFile(TWUtility::CCastviewArchive& file, const std::string& filter);
  // Events run until the reply holds one of `marks` or Timer2 ends the wait
  // after `milliseconds`; true when it does.
  bool WaitForReply(UINT milliseconds, const char* marks);
  void DiagnosticStep(const std::string& prefix, const std::string& command);
  void DiagnosticTask();

  frmMDI& main_;
  CUploadEngine upload_;
};

}  // namespace portalk
