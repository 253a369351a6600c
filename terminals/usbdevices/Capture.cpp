#include "terminals/usbdevices/Capture.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>

#include "platform/os/NumberFormat.h"
#include "platform/os/SystemError.h"
#include "terminals/usbdevices/UsbMessages.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace usbDevices {

namespace {

std::mutex g_captureLock;
std::FILE* g_captureFile = nullptr;  // guarded by g_captureLock
// Whether a file is open, read without the lock by the readers' every byte.
std::atomic<bool> g_capturing{false};
std::atomic<HWND> g_failureWindow{nullptr};
constexpr std::size_t kCaptureBufferBytes = 512;
char g_captureBuffer[kCaptureBufferBytes];  // guarded by g_captureLock

void CloseLocked() {
  g_capturing = false;
  if (!g_captureFile) return;
  std::fflush(g_captureFile);
  std::fclose(g_captureFile);
  g_captureFile = nullptr;
}

}  // namespace

BOOL BeginCapture(const char* path) {
  std::lock_guard<std::mutex> lock(g_captureLock);
  CloseLocked();
  g_captureFile = std::fopen(path, "wb");
  if (!g_captureFile) {
    TWUtility::CDiagnostics::LogError(tw::os::CrtFormat("BeginCapture() failed to open '%s' for writing.", path).c_str(),
                                      tw::os::ErrorFromErrno(errno), TWUtility::CDiagnostics::LOG_ERRORS);
    return FALSE;
  }
  // A small buffer, so that a write the file refuses is noticed while the
  // capture runs, not only when it is closed.
  std::setvbuf(g_captureFile, g_captureBuffer, _IOFBF, sizeof g_captureBuffer);
  g_capturing = true;
  return TRUE;
}

void CaptureByte(char byte) {
  if (!g_capturing) return;
  std::lock_guard<std::mutex> lock(g_captureLock);
  if (g_captureFile && std::fputc(static_cast<unsigned char>(byte), g_captureFile) == EOF) {
    TWUtility::CDiagnostics::LogError("The capture file could not be written; the capture has ended.",
                                      tw::os::ErrorFromErrno(errno), TWUtility::CDiagnostics::LOG_ERRORS);
    CloseLocked();
    if (HWND window = g_failureWindow.load()) PostMessage(window, WM_CAPTURE_FAILED, 0, 0);
  }
}

void SetCaptureFailureWindow(HWND window) { g_failureWindow = window; }

void EndCapture() {
  std::lock_guard<std::mutex> lock(g_captureLock);
  CloseLocked();
}

bool IsCapturing() {
  std::lock_guard<std::mutex> lock(g_captureLock);
  return g_captureFile != nullptr;
}

}  // namespace usbDevices
