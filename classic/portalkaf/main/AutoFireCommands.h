#pragma once
// The commands of PortalkAF's menus and toolbar that the main window hands
// on: status, headers, logging and diagnostics, closure parameters,
// programming and arming of the auto-fire module, capture, upload, the
// header form and the configuration's Save As. The main window's own (its
// connection, menus and views) it carries out itself.
namespace portalkaf {

class IAutoFireCommands {
 public:
  virtual ~IAutoFireCommands() = default;
  virtual void InstrumentStatus() = 0;
  virtual void PrepareDiagnostics() = 0;
  virtual void ClosureParameters() = 0;
  virtual void ProgramAutoFire() = 0;
  virtual void ArmAutoFire() = 0;
  virtual void InitializeDataLog() = 0;
  virtual void LogData() = 0;
  virtual void DataHeaders() = 0;
  virtual void UploadData() = 0;
  virtual void Capture() = 0;
  virtual void HeaderForm() = 0;
};

}  // namespace portalkaf
