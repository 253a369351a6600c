// The module library's server: the creatable data conversion object, whose
// life counts against unloading the library.
#include "processing/framework/StepdeckServer.h"
#include "processing/modules/unitize/Unitize.h"

namespace {

class CUnitizeObject final : public CUnitize {
 public:
  CUnitizeObject() : CUnitize(TW_STEPDECK_LOCKS) {}
};

}  // namespace

TW_STEPDECK_SERVER(CUnitizeObject, 6)
