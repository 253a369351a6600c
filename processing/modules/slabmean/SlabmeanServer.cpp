// The module library's server: the creatable bin average object, whose life
// counts against unloading the library.
#include "processing/framework/StepdeckServer.h"
#include "processing/modules/slabmean/Slabmean.h"

namespace {

class CSlabmeanObject final : public CSlabmean {
 public:
  CSlabmeanObject() : CSlabmean(TW_STEPDECK_LOCKS) {}
};

}  // namespace

TW_STEPDECK_SERVER(CSlabmeanObject, 3)
