// The module library's server: the creatable cell thermal-mass object, whose life
// counts against unloading the library.
#include "processing/framework/StepdeckServer.h"
#include "processing/modules/heatlag/Heatlag.h"

namespace {

class CHeatlagObject final : public CHeatlag {
 public:
  CHeatlagObject() : CHeatlag(TW_STEPDECK_LOCKS) {}
};

}  // namespace

TW_STEPDECK_SERVER(CHeatlagObject, 5)
