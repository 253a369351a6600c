#pragma once
// A lock over a semaphore of one count: Please waits for it without a time
// limit, ThankYou releases it. Until Initialize succeeds the handle is the
// system's invalid value and Please returns at once with all bits set.
#include "platform/os/Handles.h"

namespace TWUtility {

class CGuardedResource {
 public:
  CGuardedResource() = default;
  virtual ~CGuardedResource();
  CGuardedResource(const CGuardedResource&) = delete;
  CGuardedResource& operator=(const CGuardedResource&) = delete;

  int Initialize();
  DWORD Please();
  int ThankYou();
  int HandleOK() const;

 private:
  HANDLE m_hSemaphore = INVALID_HANDLE_VALUE;
};

}  // namespace TWUtility
