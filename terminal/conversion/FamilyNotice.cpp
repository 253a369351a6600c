/*
 * Maps the family code of a chosen file to one sentence for the user, with the path quoted in each
 * text. One switch makes the choice, and nothing is stored between calls.
 */
#include "terminal/conversion/FamilyNotice.h"

#include "terminal/conversion/Convert.h"
#include "terminal/conversion/ConvertText.h"

namespace TWTerminal {

// The device type is printed only for CONVERT_UNKNOWN; for the other codes the argument has no
// effect on the text.
std::string FamilyNoticeText(int family, const std::string& path, const CString& deviceType) {
  const char* p = path.c_str();
  switch (family) {
    case CONVERT_NO_DEVICE_TYPE: return Format("'%s' is not a data file for a Tarnwell instrument.", p);
    case CONVERT_UNKNOWN:
      return Format("'%s' contains a device type '%s' which is not supported.", p, deviceType.GetString());
    case CONVERT_OXBOW_PLUS: return Format("'%s' is a data file from a Oxbow Plus instrument.", p);
    case CONVERT_MINNOW: return Format("'%s' is a data file from a Minnow.", p);
    case CONVERT_TSUNAMETER: return Format("'%s' is a data file from an TWL 95 Tsunameter.", p);
    case CONVERT_PAYLOAD:
    case CONVERT_PAYLOAD_FREQUENCY_OXYGEN: return Format("'%s' is a data file from an TWL Glider Payload CTD.", p);
    case CONVERT_TWL97: return Format("'%s' is a data file from a TWL 97.", p);
    case CONVERT_TWL72PLUS: return Format("'%s' is a data file from a TWL 72plus.", p);
    case CONVERT_TWL83PLUS: return Format("'%s' is a data file from a TWL 83plus.", p);
    // Catches any code without a case of its own, so a caller always gets a sentence back.
    default: return Format("'%s' cannot be converted here.", p);
  }
}

}  // namespace TWTerminal
