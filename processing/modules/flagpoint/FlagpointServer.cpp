// The module library's server: the creatable mark scan object, whose life
// counts against unloading the library.
#include "processing/framework/StepdeckServer.h"
#include "processing/modules/flagpoint/Flagpoint.h"

namespace {

class CFlagpointObject final : public CFlagpoint {
 public:
  CFlagpointObject() : CFlagpoint(TW_STEPDECK_LOCKS) {}
};

}  // namespace

TW_STEPDECK_SERVER(CFlagpointObject, 11)
