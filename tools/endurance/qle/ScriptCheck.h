#pragma once
// The script writers stop at the first call of the document writer that
// fails and hand its status back.
#include "libs/xml/OutputNode.h"

#define TW_QLE_CHECK(call)              \
  do {                                  \
    LONG twQleStatus_ = (call);         \
    if (twQleStatus_ != 0) return twQleStatus_; \
  } while (0)
