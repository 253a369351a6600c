#include "castview/outputs/FireBottleAutoFire.h"

namespace CV2004 {

// Remote firing is not built yet: no control for it.
std::unique_ptr<CFireBottleControl> MakeRemoteFireControl(const SWaterSamplerData&) { return nullptr; }

}  // namespace CV2004
