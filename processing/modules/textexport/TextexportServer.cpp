// The module library's server: the creatable text export object, whose life
// counts against unloading the library.
#include "processing/framework/StepdeckServer.h"
#include "processing/modules/textexport/Textexport.h"

namespace {

class CTextexportObject final : public CTextexport {
 public:
  CTextexportObject() : CTextexport(TW_STEPDECK_LOCKS) {}
};

}  // namespace

TW_STEPDECK_SERVER(CTextexportObject, 2)
