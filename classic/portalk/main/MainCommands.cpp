#include "classic/portalk/main/MainCommands.h"

#include "classic/portalk/instruments/InstrumentTypes.h"
#include "classic/portalk/instruments/SetCat.h"
#include "classic/portalk/main/frmMDI.h"
#include "classic/portalk/terminal/SuperTerm.h"

namespace portalk {

void CMainCommands::Connect() {}
void CMainCommands::Disconnect() {}
void CMainCommands::SendBreak() {}
void CMainCommands::Capture() {}
void CMainCommands::InstrumentStatus() {}
void CMainCommands::PrepareDiagnostics() {}
void CMainCommands::Convert() {}
void CMainCommands::InitializeDataLog() {}
void CMainCommands::LogData() {}
void CMainCommands::Stop() {}
void CMainCommands::DataHeaders() {}
void CMainCommands::DataCoefficients() {}
void CMainCommands::UploadData() {}
void CMainCommands::HeaderForm() {}

// Until the configuration dialog is built, choosing a type takes it with its
// stored record, as the dialog's OK does with the record unchanged.
void CMainCommands::Configure() {
  ModuleState& state = main_.State();
  const int number = state.NewInstNumber;
  main_.CurConfig() = main_.InstConfig()[static_cast<std::size_t>(number)];
  SetCat(InstrumentTypeOf(number).typeName, main_.CurInstrument, main_);
  main_.Program().LastInstType = main_.CurInstrument->InstrType();
  main_.CurInstrument->Mode(main_.CurConfig().Mode);
  main_.CurInstrument->DumpBinary(main_.CurConfig().chkBinaryValue == 1);
  main_.StoreCurConfig();
  main_.SaveIniFile();
  main_.UpdateStatusBar();
  main_.EnableButtons();
  main_.UpdateMenus();
  state.OpenComPort = main_.CurConfig().ComPort;
  if (main_.Terminal()) {
    main_.Terminal()->SetupSuperCom();
    main_.Terminal()->PutCaret();
  }
}

}  // namespace portalk
