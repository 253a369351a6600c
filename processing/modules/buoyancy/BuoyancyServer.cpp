// The module library's server: the creatable buoyancy object, whose life
// counts against unloading the library.
#include "processing/framework/StepdeckServer.h"
#include "processing/modules/buoyancy/Buoyancy.h"

namespace {

class CBuoyancyObject final : public CBuoyancy {
 public:
  CBuoyancyObject() : CBuoyancy(TW_STEPDECK_LOCKS) {}
};

}  // namespace

TW_STEPDECK_SERVER(CBuoyancyObject, 4)
