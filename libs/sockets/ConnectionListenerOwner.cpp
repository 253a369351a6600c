/*
 * Gives the listener owner interface its one out-of-line destructor definition.
 */
#include "libs/sockets/ConnectionListenerOwner.h"

namespace TWSockets {

CConnectionListenerOwner::~CConnectionListenerOwner() = default;

}  // namespace TWSockets
