#include "platform/os/MessageBox.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace {

struct Boxes {
  std::mutex mutex;
  tw::os::MessageBoxAnswer answer;
  std::vector<tw::os::ShownMessageBox> shown;
};

Boxes& State() {
  static auto* boxes = new Boxes;  // never destroyed: a box may come up during exit
  return *boxes;
}

}  // namespace

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  const std::string captionText = caption ? caption : "Error";
  const std::string messageText = text ? text : "";
  Boxes& boxes = State();
  tw::os::MessageBoxAnswer answer;
  {
    std::lock_guard<std::mutex> lock(boxes.mutex);
    answer = boxes.answer;
  }
  int result = 0;
  if (answer) {
    result = answer(captionText, messageText, type);
  } else {
    std::fprintf(stderr, "%s: %s\n", captionText.c_str(), messageText.c_str());
    std::fflush(stderr);
  }
  if (result == 0) result = tw::os::DefaultMessageBoxButton(type);
  std::lock_guard<std::mutex> lock(boxes.mutex);
  boxes.shown.push_back({owner, captionText, messageText, type, result});
  return result;
}

namespace tw::os {

std::vector<int> MessageBoxButtons(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE: return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default: return {IDOK};
  }
}

int DefaultMessageBoxButton(UINT type) {
  const std::vector<int> buttons = MessageBoxButtons(type);
  const std::size_t index = (type & MB_DEFMASK) >> 8;
  return index < buttons.size() ? buttons[index] : buttons.front();
}

MessageBoxAnswerer::MessageBoxAnswerer(MessageBoxAnswer answer) {
  Boxes& boxes = State();
  std::lock_guard<std::mutex> lock(boxes.mutex);
  previous_ = std::exchange(boxes.answer, std::move(answer));
}

MessageBoxAnswerer::~MessageBoxAnswerer() {
  Boxes& boxes = State();
  std::lock_guard<std::mutex> lock(boxes.mutex);
  boxes.answer = std::move(previous_);
}

std::vector<ShownMessageBox> ShownMessageBoxes() {
  Boxes& boxes = State();
  std::lock_guard<std::mutex> lock(boxes.mutex);
  return boxes.shown;
}

void ClearShownMessageBoxes() {
  Boxes& boxes = State();
  std::lock_guard<std::mutex> lock(boxes.mutex);
  boxes.shown.clear();
}

}  // namespace tw::os
