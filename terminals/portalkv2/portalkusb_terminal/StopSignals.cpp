/*
 * Turns SIGTERM, SIGINT and SIGHUP into a WM_CLOSE posted from a detached thread that collects
 * them with sigwait. The window handle passes to that thread through an atomic, null until it is
 * set.
 */
#include "terminals/portalkv2/portalkusb_terminal/StopSignals.h"

#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "platform/os/Messages.h"

namespace portalkUSB {

namespace {

std::atomic<HWND> g_window{nullptr};

sigset_t StopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGHUP);
  return signals;
}

}  // namespace

void WatchStopSignals() {
  const sigset_t signals = StopSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::thread([signals] {
    for (;;) {
      int signal = 0;
      if (sigwait(&signals, &signal) != 0) continue;
      const HWND window = g_window.load();
      // _Exit runs no destructors or atexit handlers; SIGTERM (15) gives exit status 143.
      if (!window || !::PostMessage(window, WM_CLOSE, 0, 0)) std::_Exit(128 + signal);
    }
  }).detach();
}

void SetStopSignalWindow(HWND window) { g_window.store(window); }

}  // namespace portalkUSB
