// The module library's server: the creatable loop edit object, whose life
// counts against unloading the library.
#include "processing/framework/StepdeckServer.h"
#include "processing/modules/heavecut/Heavecut.h"

namespace {

class CHeavecutObject final : public CHeavecut {
 public:
  CHeavecutObject() : CHeavecut(TW_STEPDECK_LOCKS) {}
};

}  // namespace

TW_STEPDECK_SERVER(CHeavecutObject, 10)
