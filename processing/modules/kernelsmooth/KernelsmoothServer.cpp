// The module library's server: the creatable window filter object, whose life
// counts against unloading the library.
#include "processing/framework/StepdeckServer.h"
#include "processing/modules/kernelsmooth/Kernelsmooth.h"

namespace {

class CKernelsmoothObject final : public CKernelsmooth {
 public:
  CKernelsmoothObject() : CKernelsmooth(TW_STEPDECK_LOCKS) {}
};

}  // namespace

TW_STEPDECK_SERVER(CKernelsmoothObject, 8)
