#include "platform/calc/Messages.h"

#include <atomic>
#include <string>

#include "platform/os/MessageBox.h"

namespace {

std::atomic<HWND> g_messageWindow{nullptr};

}  // namespace

void AssignMsgWnd(HWND window) { g_messageWindow.store(window); }

HWND GetAssignedMsgWnd() { return g_messageWindow.load(); }

void DisplayErrorText(const char* text, const char* subject) {
  std::string message = text != nullptr ? text : "";
  if (subject != nullptr) message += subject;
  HWND owner = g_messageWindow.load();
  if (owner != nullptr && !IsWindow(owner)) owner = nullptr;
  MessageBox(owner, message.c_str(), "Error", MB_OK | MB_ICONERROR);
}
