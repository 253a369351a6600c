// The module library's server: the creatable derive object, whose life
// counts against unloading the library.
#include "processing/framework/StepdeckServer.h"
#include "processing/modules/derive/Derive.h"

namespace {

class CDeriveObject final : public CDerive {
 public:
  CDeriveObject() : CDerive(TW_STEPDECK_LOCKS) {}
};

}  // namespace

TW_STEPDECK_SERVER(CDeriveObject, 7)
