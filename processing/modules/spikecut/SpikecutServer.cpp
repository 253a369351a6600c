// The module library's server: the creatable wild edit object, whose life
// counts against unloading the library.
#include "processing/framework/StepdeckServer.h"
#include "processing/modules/spikecut/Spikecut.h"

namespace {

class CSpikecutObject final : public CSpikecut {
 public:
  CSpikecutObject() : CSpikecut(TW_STEPDECK_LOCKS) {}
};

}  // namespace

TW_STEPDECK_SERVER(CSpikecutObject, 18)
