/*
 * Wraps a semaphore of one count whose handle is tested by HandleOK before each use, so calls made
 * without a successful Initialize fail instead of waiting.
 */
#include "tools/utilities/diagnostics/GuardedResource.h"

#include "platform/os/Sync.h"

namespace TWUtility {

CGuardedResource::~CGuardedResource() {
  if (HandleOK()) CloseHandle(m_hSemaphore);
}

int CGuardedResource::Initialize() {
  if (HandleOK()) CloseHandle(m_hSemaphore);
  HANDLE h = CreateSemaphore(nullptr, 1, 1, nullptr);
  // CreateSemaphore reports failure as null; storing the invalid value keeps one unset state.
  m_hSemaphore = h ? h : INVALID_HANDLE_VALUE;
  return HandleOK();
}

DWORD CGuardedResource::Please() {
  if (!HandleOK()) return WAIT_FAILED;
  return WaitForSingleObject(m_hSemaphore, INFINITE);
}

int CGuardedResource::ThankYou() {
  if (!HandleOK()) return 0;
  return ReleaseSemaphore(m_hSemaphore, 1, nullptr) ? 1 : 0;
}

int CGuardedResource::HandleOK() const {
  return m_hSemaphore != INVALID_HANDLE_VALUE && m_hSemaphore != nullptr;
}

}  // namespace TWUtility
