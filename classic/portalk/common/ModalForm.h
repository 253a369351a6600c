#pragma once
// A form made once, modeless, and shown modally over the main window each
// time it is wanted, as the classic configuration forms are: the main window
// is disabled while the form shows, and the form stays made when it hides.
#include "platform/builddlg/DynDlg.h"

namespace classic {

class CModalForm : public CModelessDynDlg {
 protected:
  // Shows the form and runs its modal loop until EndModalLoop; the result
  // it ended with, -1 when nothing ended it.
  INT_PTR RunModalOver(CWnd& owner);
};

}  // namespace classic
