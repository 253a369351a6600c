#pragma once
// The commands the main window hands on: capture, and the scripted talks
// with the instrument (status, headers, initializing the log, logging,
// diagnostics into a .dia file), the closure parameters, the programming and
// arming of the auto-fire module and its power switch, the upload and the
// header form.
#include <cstdint>
#include <string>

#include "classic/portalkaf/instruments/AllInstruments.h"
#include "classic/portalkaf/main/AutoFireProgram.h"
#include "classic/portalkaf/main/AutoFireCommands.h"
#include "classic/portalkaf/main/UploadEngine.h"

namespace portalkaf {

class frmMDI;

class CMainCommands : public IAutoFireCommands {
 public:
  explicit CMainCommands(frmMDI& main) : main_(main), upload_(main, *this) {}
  void InstrumentStatus() override;
  void PrepareDiagnostics() override;
  void ClosureParameters() override;
  void ProgramAutoFire() override;
  void ArmAutoFire() override;
  // The auto-fire module's power: "ue" when `on` is 1, else "ud", at its own
  // line settings with DTR on; the port set up again for the current instrument.
  void AFMpower(uint8_t on);
  void InitializeDataLog() override;
  void LogData() override;
  void DataHeaders() override;
  void UploadData() override;
  // Capture to the .cap file switched on (a file asked for) or off.
  void Capture() override;
  // The header prompt editor.
  void HeaderForm() override;
  CUploadEngine& Upload() { return upload_; }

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
  // The steps of a programming, sent in order; false when the link failed
  // on the way.
  bool SendProgram(const SProgram& program);
  // The port set to `instrument`'s line settings (flow value 128).
  void SetPortTo(AllInstruments& instrument);

  frmMDI& main_;
  CUploadEngine upload_;
};

}  // namespace portalkaf
