// The module library's server: the creatable text import object, whose life
// counts against unloading the library.
#include "processing/framework/StepdeckServer.h"
#include "processing/modules/textimport/Textimport.h"

namespace {

class CTextimportObject final : public CTextimport {
 public:
  CTextimportObject() : CTextimport(TW_STEPDECK_LOCKS) {}
};

}  // namespace

TW_STEPDECK_SERVER(CTextimportObject, 1)
