// The module library's server: the creatable plotting module object, whose
// life counts against unloading the library.
#include "processing/chartix/Chartix.h"
#include "processing/framework/StepdeckServer.h"

namespace {

class CChartixObject final : public CChartix {
 public:
  CChartixObject() : CChartix(TW_STEPDECK_LOCKS) {}
};

}  // namespace

TW_STEPDECK_SERVER(CChartixObject, 13)
