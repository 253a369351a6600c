// The one place that knows every instrument class.
#include "platform/config/264PlusCTD.h"
#include "platform/config/66OxbowCTD.h"
#include "platform/config/69OxbowCTD.h"
#include "platform/config/71ThermosalCTD.h"
#include "platform/config/72PlusCTD.h"
#include "platform/config/72StowlogCTD.h"
#include "platform/config/87ThermosalCTD.h"
#include "platform/config/89DarterCTD.h"
#include "platform/config/Minnow.h"
#include "platform/config/PayloadCTD.h"

// Turns an instrument type number into a new object of the class for that type, so that a caller
// can work through CCTD without naming the class. The caller owns the object and has to delete it.
// A number without a case gives null, not a default instrument, so test the result before use. A
// new type needs its header included above and a case here.
CCTD* CreateCTDObject(int type) {
  switch (type) {
    case CTD_66:
      return new C66OxbowCTD;
    case CTD_66PLUS:
      return new C66OxbowPlusCTD;
    case CTD_69:
      return new C69OxbowCTD;
    case CTD_69PLUS:
      return new C69OxbowPlusCTD;
    case CTD_71:
      return new C71ThermosalCTD;
    case CTD_72:
      return new C72StowlogCTD;
    case CTD_87:
      return new C87ThermosalCTD;
    case CTD_89:
      return new C89DarterCTD;
    case CTD_264PLUS:
      return new C264PlusCTD;
    case CTD_48271S:
      return new C48271S_UCTD;
    case CTD_66PLUS_V2:
      return new C66V2OxbowCTD;
    case CTD_69PLUS_V2:
      return new C69V2OxbowCTD;
    case CTD_71_V2:
      return new C71V2ThermosalCTD;
    case CTD_PAYLOAD:
      return new CPayloadCTD;
    case CTD_81:
      return new CMinnow;
    case CTD_72PLUS:
      return new C72PlusCTD;
    default:
      return nullptr;
  }
}
