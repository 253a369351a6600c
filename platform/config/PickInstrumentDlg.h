#pragma once
// The choice of an instrument type for a new configuration.
class CWnd;

namespace Config2004 {

class CPickInstrumentDlg {
 public:
  // Lists the instrument types by name; the chosen type (0 to 15), or -1
  // when the user cancelled.
  static int DisplayPickInstrumentDialog(CWnd* parent);
};

}  // namespace Config2004
