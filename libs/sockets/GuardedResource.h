#pragma once
// The lock of the per-client send queues and of the pipe writer queue: the
// utility library's guard over a semaphore of one count, which any thread may
// release and no holder takes twice.
#include "tools/utilities/diagnostics/GuardedResource.h"

namespace TWSockets {

using CGuardedResource = TWUtility::CGuardedResource;

}  // namespace TWSockets
