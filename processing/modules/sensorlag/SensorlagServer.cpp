// The module library's server: the creatable sensor alignment object, whose life
// counts against unloading the library.
#include "processing/framework/StepdeckServer.h"
#include "processing/modules/sensorlag/Sensorlag.h"

namespace {

class CSensorlagObject final : public CSensorlag {
 public:
  CSensorlagObject() : CSensorlag(TW_STEPDECK_LOCKS) {}
};

}  // namespace

TW_STEPDECK_SERVER(CSensorlagObject, 0)
