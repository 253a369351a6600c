#pragma once
// Message boxes. Nothing here ever waits for a person: a test answers a box
// through an installed answerer; without one (a batch run, a server, CI) the
// box goes to standard error as "caption: text" and takes its default button.
// Every box shown is recorded, so a test can read back what the program said.
#include <functional>
#include <string>
#include <vector>

#include "platform/os/Messages.h"

// Button sets.
inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
inline constexpr UINT MB_YESNOCANCEL = 0x00000003;
inline constexpr UINT MB_YESNO = 0x00000004;
inline constexpr UINT MB_RETRYCANCEL = 0x00000005;
inline constexpr UINT MB_CANCELTRYCONTINUE = 0x00000006;
inline constexpr UINT MB_TYPEMASK = 0x0000000F;
// Icons.
inline constexpr UINT MB_ICONHAND = 0x00000010;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONASTERISK = 0x00000040;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_ICONMASK = 0x000000F0;
// Default button.
inline constexpr UINT MB_DEFBUTTON1 = 0x00000000;
inline constexpr UINT MB_DEFBUTTON2 = 0x00000100;
inline constexpr UINT MB_DEFBUTTON3 = 0x00000200;
inline constexpr UINT MB_DEFBUTTON4 = 0x00000300;
inline constexpr UINT MB_DEFMASK = 0x00000F00;
// Modality and placement (recorded only).
inline constexpr UINT MB_APPLMODAL = 0x00000000;
inline constexpr UINT MB_SYSTEMMODAL = 0x00001000;
inline constexpr UINT MB_TASKMODAL = 0x00002000;
inline constexpr UINT MB_SETFOREGROUND = 0x00010000;
inline constexpr UINT MB_TOPMOST = 0x00040000;

// Buttons, as the box returns them (and as dialogs end).
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDTRYAGAIN = 10;
inline constexpr int IDCONTINUE = 11;

// A null caption shows as "Error", as on Windows.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

namespace tw::os {

struct ShownMessageBox {
  HWND owner;
  std::string caption;
  std::string text;
  UINT type;
  int result;
};

// The buttons of the box's set, in order, and the one its MB_DEFBUTTONn picks
// (the first when n passes the set).
std::vector<int> MessageBoxButtons(UINT type);
int DefaultMessageBoxButton(UINT type);

// Answers boxes while it lives (the previous answerer comes back after it).
// The answer runs on the thread that shows the box; 0 takes the default button.
using MessageBoxAnswer = std::function<int(const std::string& caption, const std::string& text, UINT type)>;
class MessageBoxAnswerer {
 public:
  explicit MessageBoxAnswerer(MessageBoxAnswer answer);
  ~MessageBoxAnswerer();
  MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
  MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;

 private:
  MessageBoxAnswer previous_;
};

// Every box shown so far, oldest first.
std::vector<ShownMessageBox> ShownMessageBoxes();
void ClearShownMessageBoxes();

}  // namespace tw::os
