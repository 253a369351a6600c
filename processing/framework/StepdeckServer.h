#pragma once
// The server code of a module library: include it in the one source that
// defines the module class, then name the class and its kind.
#include "platform/com/ComServer.h"
#include "processing/framework/ModuleKinds.h"
#include "processing/framework/Stepdeck.h"

// The base's lock functions of the including library.
#define TW_STEPDECK_LOCKS ::tw::com::LockModule, ::tw::com::UnlockModule

// The four exports for module class `Class` of kind `kind`, registered under
// the kind's class identifier and ProgID.
#define TW_STEPDECK_SERVER(Class, kind) \
  TW_COM_SERVER(Class, ::Stepdeck::FindModuleKind(kind)->clsid, ::Stepdeck::FindModuleKind(kind)->progId)
