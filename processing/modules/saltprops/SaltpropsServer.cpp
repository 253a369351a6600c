// The module library's server: the creatable TEOS-10 derive object, whose
// life counts against unloading the library.
#include "processing/framework/StepdeckServer.h"
#include "processing/modules/saltprops/Saltprops.h"

namespace {

class CSaltpropsObject final : public CSaltprops {
 public:
  CSaltpropsObject() : CSaltprops(TW_STEPDECK_LOCKS) {}
};

}  // namespace

TW_STEPDECK_SERVER(CSaltpropsObject, 19)
