/*
 * Keeps one process-wide current renderer, with a plain default when none is set; a RendererScope
 * swaps in another and restores the previous, so scopes must nest.
 */
#include "platform/mfc/Renderer.h"

#include <atomic>

namespace tw::mfc {
namespace {

Renderer& Headless() {
  static Renderer headless;
  return headless;
}

std::atomic<Renderer*> g_current{nullptr};

}  // namespace

Renderer& CurrentRenderer() {
  Renderer* r = g_current.load();
  return r ? *r : Headless();
}

RendererScope::RendererScope(Renderer* renderer) : previous_(g_current.exchange(renderer)) {}
RendererScope::~RendererScope() { g_current.store(previous_); }

}  // namespace tw::mfc
