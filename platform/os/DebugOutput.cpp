#include "platform/os/DebugOutput.h"

namespace {

// The capture that records now; guarded by CaptureLock.
tw::os::DebugOutputCapture* g_capture = nullptr;

std::mutex& CaptureLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

}  // namespace

void OutputDebugString(LPCSTR text) {
  std::lock_guard<std::mutex> lock(CaptureLock());
  if (!g_capture || !text) return;
  std::lock_guard<std::mutex> own(g_capture->mutex_);
  g_capture->texts_.emplace_back(text);
}

namespace tw::os {

DebugOutputCapture::DebugOutputCapture() {
  std::lock_guard<std::mutex> lock(CaptureLock());
  previous_ = g_capture;
  g_capture = this;
}

DebugOutputCapture::~DebugOutputCapture() {
  std::lock_guard<std::mutex> lock(CaptureLock());
  // Captures end in reverse order in practice; unlink this one wherever it is.
  if (g_capture == this) {
    g_capture = previous_;
    return;
  }
  for (DebugOutputCapture* c = g_capture; c; c = c->previous_) {
    if (c->previous_ == this) {
      c->previous_ = previous_;
      return;
    }
  }
}

std::vector<std::string> DebugOutputCapture::Texts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return texts_;
}

std::string DebugOutputCapture::Joined() const {
  std::string all;
  for (const auto& text : Texts()) all += text;
  return all;
}

}  // namespace tw::os
