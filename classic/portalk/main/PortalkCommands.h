#pragma once
// The commands of Portalk's main window whose bodies are the program's work
// with the instrument: connecting, the instrument commands, capture, upload,
// conversion and configuration. The main window dispatches its menus and
// toolbar to them; tests put a recording fake in their place.
namespace portalk {

class IPortalkCommands {
 public:
  virtual ~IPortalkCommands() = default;
  // Communications
  virtual void Connect() = 0;
  virtual void Disconnect() = 0;
  virtual void SendBreak() = 0;
  virtual void Capture() = 0;
  // Utilities
  virtual void InstrumentStatus() = 0;
  virtual void PrepareDiagnostics() = 0;
  virtual void Convert() = 0;
  // Data
  virtual void InitializeDataLog() = 0;
  virtual void LogData() = 0;
  virtual void Stop() = 0;
  virtual void DataHeaders() = 0;
  virtual void DataCoefficients() = 0;
  virtual void UploadData() = 0;
  // Configure: the type of the chosen entry (NewInstNumber and OldInstNumber
  // are set), and the header prompts.
  virtual void Configure() = 0;
  virtual void HeaderForm() = 0;
};

}  // namespace portalk
