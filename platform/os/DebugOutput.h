#pragma once
// The debugger output. Nothing listens to it on this system, so its texts are
// dropped, unless a test holds a DebugOutputCapture: then every text sent from
// any thread while the capture lives is recorded in order.
#include <mutex>
#include <string>
#include <vector>

#include "platform/os/Win.h"

void OutputDebugString(LPCSTR text);
inline void OutputDebugStringA(LPCSTR text) { OutputDebugString(text); }

namespace tw::os {

class DebugOutputCapture {
 public:
  // Captures nest: the newest one records, the older ones resume after it.
  DebugOutputCapture();
  ~DebugOutputCapture();
  DebugOutputCapture(const DebugOutputCapture&) = delete;
  DebugOutputCapture& operator=(const DebugOutputCapture&) = delete;

  // Each text as it was sent.
  std::vector<std::string> Texts() const;
  // All texts one after the other.
  std::string Joined() const;

 private:
  friend void ::OutputDebugString(LPCSTR text);
  DebugOutputCapture* previous_ = nullptr;
  mutable std::mutex mutex_;
  std::vector<std::string> texts_;
};

}  // namespace tw::os
