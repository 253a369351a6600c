#pragma once
// The commands the main window hands on: capture, and the scripted talks
// with the instrument (status, headers, initializing the log, logging,
// diagnostics into a .dia file). The closure, programming, arming, upload and
// header-form commands are not built yet and do nothing.
#include <string>

#include "classic/portalkaf/main/AutoFireCommands.h"

namespace portalkaf {

class frmMDI;

class CMainCommands : public IAutoFireCommands {
 public:
  explicit CMainCommands(frmMDI& main) : main_(main) {}
  void InstrumentStatus() override;
  void PrepareDiagnostics() override;
  void ClosureParameters() override {}
  void ProgramAutoFire() override {}
  void ArmAutoFire() override {}
  void InitializeDataLog() override;
  void LogData() override;
  void DataHeaders() override;
  void UploadData() override {}
  // Capture to the .cap file switched on (a file asked for) or off.
  void Capture() override;
  void HeaderForm() override {}

 private:
  // Asks for the capture file and opens it; false, with every sign of
  // capture cleared, when none was opened.
  bool CaptureToFile();
  void CaptureOff();
  // OutputString of a text.
  void Send(const std::string& text);
  // "The <type> is not responding, try reconnecting".
  void NotResponding(const std::string& type);
  // Asks for the .dia file, opens it and runs the current instrument's
  // diagnostic sequence into it.
  void DiagnosticTask();
  void DiagnosticsOff();

  frmMDI& main_;
};

}  // namespace portalkaf
