// The module library's server: the creatable bottle summary object, whose
// life counts against unloading the library.
#include "processing/framework/StepdeckServer.h"
#include "processing/modules/bottletab/Bottletab.h"

namespace {

class CBottletabObject final : public CBottletab {
 public:
  CBottletabObject() : CBottletab(TW_STEPDECK_LOCKS) {}
};

}  // namespace

TW_STEPDECK_SERVER(CBottletabObject, 12)
