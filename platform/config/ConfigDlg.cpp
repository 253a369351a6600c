#include "platform/config/ConfigCTD.h"
#include "platform/config/PickInstrumentDlg.h"

int CConfigCTD::DispSelectedConFile(CWnd* /*parent*/, int /*confirmChanges*/) { return 0; }

namespace Config2004 {
int CPickInstrumentDlg::DisplayPickInstrumentDialog(CWnd* /*parent*/) { return -1; }
}  // namespace Config2004
