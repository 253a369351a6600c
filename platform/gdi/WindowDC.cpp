// Window surfaces and the device contexts that draw on them.
#include "platform/gdi/WindowDC.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/mfc/WinUser.h"

namespace tw::gdi {
namespace {

std::mutex& SurfaceMutex() {
  static std::mutex m;
  return m;
}

// The map is allocated once and never deleted, so no surface is destroyed while statics are torn
// down at exit.
std::map<HWND, std::unique_ptr<Surface>>& Surfaces() {
  static auto* surfaces = new std::map<HWND, std::unique_ptr<Surface>>();
  return *surfaces;
}

}  // namespace

Surface* WindowSurface(HWND hwnd) {
  if (!IsWindow(hwnd)) return nullptr;
  RECT client{};
  ::GetClientRect(hwnd, &client);
  std::lock_guard<std::mutex> lock(SurfaceMutex());
  auto& all = Surfaces();
  for (auto it = all.begin(); it != all.end();) {
    // Erasing yields the next iterator, so only the other branch advances. The entry for hwnd
    // itself is passed over because it was checked on entry.
    if (it->first != hwnd && !IsWindow(it->first)) it = all.erase(it);
    else ++it;
  }
  auto& slot = all[hwnd];
  if (!slot) slot = std::make_unique<Surface>(0, 0, GetSysColor(COLOR_WINDOW));
  // A new surface starts at 0 by 0 and gets its size here. Resizing on every call also makes an
  // older surface follow a window whose client area has changed.
  slot->Resize(client.right - client.left, client.bottom - client.top);
  return slot.get();
}

Surface* ExistingWindowSurface(HWND hwnd) {
  std::lock_guard<std::mutex> lock(SurfaceMutex());
  auto it = Surfaces().find(hwnd);
  // A window may have gone while its entry waits for the next sweep in WindowSurface, so finding
  // the entry is not enough.
  return it == Surfaces().end() || !IsWindow(hwnd) ? nullptr : it->second.get();
}

}  // namespace tw::gdi

CClientDC::CClientDC(HWND hwnd) : m_hWnd(hwnd) {
  if (tw::gdi::Surface* surface = tw::gdi::WindowSurface(hwnd)) AttachSurface(*surface);
}

CPaintDC::CPaintDC(HWND hwnd) : m_hWnd(hwnd) {
  tw::gdi::Surface* surface = tw::gdi::WindowSurface(hwnd);
  // Leaving before BeginPaint keeps m_ps.hdc null, which tells the destructor to skip EndPaint.
  if (!surface) return;
  ::BeginPaint(hwnd, &m_ps);
  AttachSurface(*surface);
  m_ps.hdc = GetSafeHdc();
  const RECT& r = m_ps.rcPaint;
  // An empty paint rectangle adds no clip, so drawing then is not limited to nothing.
  if (r.right > r.left && r.bottom > r.top) IntersectClipRect(r.left, r.top, r.right, r.bottom);
}

CPaintDC::~CPaintDC() {
  if (m_ps.hdc) ::EndPaint(m_hWnd, &m_ps);
}

HDC GetDC(HWND hwnd) {
  if (!hwnd) {
    auto screen = std::make_unique<CDC>();
    screen->CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    return tw::gdi::OwnedByHandle(std::move(screen));
  }
  if (!IsWindow(hwnd)) return nullptr;
  return tw::gdi::OwnedByHandle(std::make_unique<CClientDC>(hwnd));
}

HDC GetWindowDC(HWND hwnd) { return GetDC(hwnd); }

int ReleaseDC(HWND, HDC dc) { return DeleteDC(dc) ? 1 : 0; }
