#pragma once
// The main window's own commands: the program's work with the instrument.
#include "classic/portalk/main/PortalkCommands.h"

namespace portalk {

class frmMDI;

class CMainCommands : public IPortalkCommands {
 public:
  explicit CMainCommands(frmMDI& main) : main_(main) {}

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
  frmMDI& main_;
};

}  // namespace portalk
