/*
 * Shows error and warning boxes owned by one process-wide window handle, which is atomic so that
 * threads may assign and read it at once.
 */
#include "platform/calc/Messages.h"

#include <atomic>
#include <string>

#include "platform/os/MessageBox.h"

namespace {

std::atomic<HWND> g_messageWindow{nullptr};

}  // namespace

void AssignMsgWnd(HWND window) { g_messageWindow.store(window); }

HWND GetAssignedMsgWnd() { return g_messageWindow.load(); }

namespace {

void Display(const char* text, const char* subject, const char* caption, UINT icon) {
  std::string message = text != nullptr ? text : "";
  if (subject != nullptr) message += subject;
  HWND owner = g_messageWindow.load();
  // MessageBox fails on a handle whose window is gone, so the box then appears without an owner.
  if (owner != nullptr && !IsWindow(owner)) owner = nullptr;
  MessageBox(owner, message.c_str(), caption, MB_OK | icon);
}

}  // namespace

void DisplayErrorText(const char* text, const char* subject) { Display(text, subject, "Error", MB_ICONERROR); }

void DisplayWarningText(const char* text, const char* subject) { Display(text, subject, "Warning", MB_ICONWARNING); }
