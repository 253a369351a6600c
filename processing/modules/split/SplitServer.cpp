// The module library's server: the creatable split object, whose life
// counts against unloading the library.
#include "processing/framework/StepdeckServer.h"
#include "processing/modules/split/Split.h"

namespace {

class CSplitObject final : public CSplit {
 public:
  CSplitObject() : CSplit(TW_STEPDECK_LOCKS) {}
};

}  // namespace

TW_STEPDECK_SERVER(CSplitObject, 15)
