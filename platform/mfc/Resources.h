#pragma once
// Resources as code tables: the string table, icons, bitmaps, dialog
// templates, menus and accelerator tables of a program, registered by the
// program at start-up (or by a library for its own) and looked up by number.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/mfc/DialogTemplate.h"
#include "platform/mfc/WinDef.h"

namespace tw::mfc {

struct StringResource {
  UINT id;
  const char* text;
};

void AddStringResource(UINT id, std::string text);
void AddStringResources(std::initializer_list<StringResource> table);
// The text, or nullptr when the table has none for `id`.
const std::string* FindStringResource(UINT id);

// An icon or bitmap: a name for the renderer (a file it may draw, or a
// description) and a size in pixels.
struct ImageResource {
  UINT id = 0;
  std::string name;
  int width = 32;
  int height = 32;
};
HICON AddIconResource(UINT id, std::string name = {}, int size = 32);
HICON FindIconResource(UINT id);
HBITMAP AddBitmapResource(UINT id, std::string name = {}, int width = 0, int height = 0);
HBITMAP FindBitmapResource(UINT id);
// What an icon or bitmap handle stands for; nullptr for none of these.
const ImageResource* ImageOf(HICON icon);
const ImageResource* ImageOf(HBITMAP bitmap);

void AddDialogResource(UINT id, DLGTEMPLATE dialogTemplate);
const DLGTEMPLATE* FindDialogResource(UINT id);
// True when the template of `id` is there and captioned `caption`. In a
// process that shows the windows of several programs (the suite's tests)
// another program's dialog may hold the number; its owner then adds its own.
bool HoldsDialogResource(UINT id, const std::string& caption);

// A menu resource is made fresh at every load, as LoadMenu does.
void AddMenuResource(UINT id, std::function<HMENU()> build);
HMENU LoadMenuResource(UINT id);

// A tool bar resource: its buttons' command ids in order, 0 for a separator.
void AddToolBarResource(UINT id, std::vector<UINT> commands);
const std::vector<UINT>* FindToolBarResource(UINT id);

void AddAcceleratorResource(UINT id, std::vector<ACCEL> table);
HACCEL LoadAcceleratorResource(UINT id);

}  // namespace tw::mfc

inline LPCSTR const IDI_APPLICATION = reinterpret_cast<LPCSTR>(32512);
inline LPCSTR const IDI_HAND = reinterpret_cast<LPCSTR>(32513);
inline LPCSTR const IDI_QUESTION = reinterpret_cast<LPCSTR>(32514);
inline LPCSTR const IDI_EXCLAMATION = reinterpret_cast<LPCSTR>(32515);
inline LPCSTR const IDI_ASTERISK = reinterpret_cast<LPCSTR>(32516);
inline LPCSTR const IDI_WARNING = IDI_EXCLAMATION;
inline LPCSTR const IDI_ERROR = IDI_HAND;
inline LPCSTR const IDI_INFORMATION = IDI_ASTERISK;
inline LPCSTR const IDC_ARROW = reinterpret_cast<LPCSTR>(32512);
inline LPCSTR const IDC_WAIT = reinterpret_cast<LPCSTR>(32514);
inline LPCSTR const IDC_CROSS = reinterpret_cast<LPCSTR>(32515);

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);
BOOL DestroyIcon(HICON icon);
HCURSOR SetCursor(HCURSOR cursor);
