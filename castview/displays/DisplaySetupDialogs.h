#pragma once
// The setup dialogs of the fixed and scrolled displays (Modify...): the
// variable selection with the display's own layout settings.
#include "castview/displays/FixedViewData.h"
#include "castview/displays/ScrollViewData.h"

class CCTD;

namespace CV2004 {

// TRUE when closed with OK (the settings then hold the choice).
BOOL RunFixedViewSetupDialog(CCTD* configuration, CFixedViewData* settings, int reserved, int windowNumber);
BOOL RunScrollViewSetupDialog(CCTD* configuration, CScrollViewData* settings, int reserved, int windowNumber);

}  // namespace CV2004
