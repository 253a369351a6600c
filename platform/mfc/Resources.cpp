/*
 * Keeps a program's resources in one set of tables keyed by number, and serves the Win32-style
 * loading calls from them. The Add functions fill the tables and the Find and Load functions read
 * them, each taking the same mutex for its own table access. Icon and bitmap handles are addresses
 * of entries owned by the tables, so callers never free them. Menus and accelerator tables are
 * instead built anew at each load from a stored builder or a stored list. Find functions hand out
 * pointers into the tables, which are used after the lock is gone.
 */
#include "platform/mfc/Resources.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/mfc/Menu.h"

struct HICON__ {
  tw::mfc::ImageResource image;
};
struct HBITMAP__ {
  tw::mfc::ImageResource image;
};

namespace tw::mfc {
namespace {

struct Tables {
  std::mutex mutex;
  std::map<UINT, std::string> strings;
  std::map<UINT, std::unique_ptr<HICON__>> icons;
  std::map<uintptr_t, std::unique_ptr<HICON__>> standardIcons;
  std::map<UINT, std::unique_ptr<HBITMAP__>> bitmaps;
  std::map<UINT, std::unique_ptr<DLGTEMPLATE>> dialogs;
  std::map<UINT, std::function<HMENU()>> menus;
  std::map<UINT, std::vector<ACCEL>> accelerators;
  std::map<UINT, std::vector<UINT>> toolBars;
};

// Built at first use, so registration from another file's static initialiser works, and never
// freed, so handles and pointers into it stay good during program exit.
Tables& T() {
  static auto* tables = new Tables;
  return *tables;
}

}  // namespace

// A number already in the table gets the new text in the same string object, so pointers from
// FindStringResource then show the new text.
void AddStringResource(UINT id, std::string text) {
  std::lock_guard<std::mutex> lock(T().mutex);
  T().strings[id] = std::move(text);
}

void AddStringResources(std::initializer_list<StringResource> table) {
  for (const StringResource& entry : table) AddStringResource(entry.id, entry.text ? entry.text : "");
}

// The pointer outlives the lock because map entries do not move when others are added, and nothing
// here erases one.
const std::string* FindStringResource(UINT id) {
  std::lock_guard<std::mutex> lock(T().mutex);
  auto it = T().strings.find(id);
  return it == T().strings.end() ? nullptr : &it->second;
}

HICON AddIconResource(UINT id, std::string name, int size) {
  std::lock_guard<std::mutex> lock(T().mutex);
  // Registering a number again overwrites the image but keeps the entry, so a handle given out
  // earlier stays valid and shows the new image.
  auto& slot = T().icons[id];
  if (!slot) slot = std::make_unique<HICON__>();
  slot->image = ImageResource{id, name.empty() ? "icon " + std::to_string(id) : std::move(name), size, size};
  return slot.get();
}

HICON FindIconResource(UINT id) {
  std::lock_guard<std::mutex> lock(T().mutex);
  auto it = T().icons.find(id);
  return it == T().icons.end() ? nullptr : it->second.get();
}

HBITMAP AddBitmapResource(UINT id, std::string name, int width, int height) {
  std::lock_guard<std::mutex> lock(T().mutex);
  auto& slot = T().bitmaps[id];
  if (!slot) slot = std::make_unique<HBITMAP__>();
  slot->image = ImageResource{id, name.empty() ? "bitmap " + std::to_string(id) : std::move(name), width, height};
  return slot.get();
}

HBITMAP FindBitmapResource(UINT id) {
  std::lock_guard<std::mutex> lock(T().mutex);
  auto it = T().bitmaps.find(id);
  return it == T().bitmaps.end() ? nullptr : it->second.get();
}

// Finds the entry by comparing addresses and does not look through `icon` itself, so a handle from
// elsewhere gives nullptr. The search is linear over both icon tables.
const ImageResource* ImageOf(HICON icon) {
  std::lock_guard<std::mutex> lock(T().mutex);
  for (auto& [id, i] : T().icons)
    if (i.get() == icon) return &i->image;
  for (auto& [id, i] : T().standardIcons)
    if (i.get() == icon) return &i->image;
  return nullptr;
}

const ImageResource* ImageOf(HBITMAP bitmap) {
  std::lock_guard<std::mutex> lock(T().mutex);
  for (auto& [id, b] : T().bitmaps)
    if (b.get() == bitmap) return &b->image;
  return nullptr;
}

void AddDialogResource(UINT id, DLGTEMPLATE dialogTemplate) {
  std::lock_guard<std::mutex> lock(T().mutex);
  // A second template under the same number destroys the first one, so a pointer from
  // FindDialogResource must not be kept across such a call.
  T().dialogs[id] = std::make_unique<DLGTEMPLATE>(std::move(dialogTemplate));
}

const DLGTEMPLATE* FindDialogResource(UINT id) {
  std::lock_guard<std::mutex> lock(T().mutex);
  auto it = T().dialogs.find(id);
  return it == T().dialogs.end() ? nullptr : it->second.get();
}

bool HoldsDialogResource(UINT id, const std::string& caption) {
  std::lock_guard<std::mutex> lock(T().mutex);
  auto it = T().dialogs.find(id);
  return it != T().dialogs.end() && it->second->caption == caption;
}

void AddMenuResource(UINT id, std::function<HMENU()> build) {
  std::lock_guard<std::mutex> lock(T().mutex);
  T().menus[id] = std::move(build);
}

HMENU LoadMenuResource(UINT id) {
  // The builder is copied under the lock and run after it. The mutex is not recursive, so a
  // builder that looks up a string or another resource would otherwise block on it.
  std::function<HMENU()> build;
  {
    std::lock_guard<std::mutex> lock(T().mutex);
    auto it = T().menus.find(id);
    if (it == T().menus.end()) return nullptr;
    build = it->second;
  }
  return build ? build() : nullptr;
}

void AddToolBarResource(UINT id, std::vector<UINT> commands) {
  std::lock_guard<std::mutex> lock(T().mutex);
  T().toolBars[id] = std::move(commands);
}

// The vector stays in place, but adding the same tool bar again replaces its contents under anyone
// still reading it.
const std::vector<UINT>* FindToolBarResource(UINT id) {
  std::lock_guard<std::mutex> lock(T().mutex);
  auto it = T().toolBars.find(id);
  return it == T().toolBars.end() ? nullptr : &it->second;
}

void AddAcceleratorResource(UINT id, std::vector<ACCEL> table) {
  std::lock_guard<std::mutex> lock(T().mutex);
  T().accelerators[id] = std::move(table);
}

HACCEL LoadAcceleratorResource(UINT id) {
  // Copied for the same reason as a menu builder: the table is created with the mutex free.
  std::vector<ACCEL> table;
  {
    std::lock_guard<std::mutex> lock(T().mutex);
    auto it = T().accelerators.find(id);
    if (it == T().accelerators.end()) return nullptr;
    table = it->second;
  }
  return CreateAcceleratorTable(table.data(), static_cast<int>(table.size()));
}

// Gives nullptr for an atom outside the six listed control classes, so the result needs a test
// before use as a string.
const char* ClassNameOfAtom(WORD atom) {
  switch (atom) {
    case ATOM_BUTTON: return WC_BUTTON;
    case ATOM_EDIT: return WC_EDIT;
    case ATOM_STATIC: return WC_STATIC;
    case ATOM_LISTBOX: return WC_LISTBOX;
    case ATOM_SCROLLBAR: return WC_SCROLLBAR;
    case ATOM_COMBOBOX: return WC_COMBOBOX;
    default: return nullptr;
  }
}

}  // namespace tw::mfc

int LoadString(HINSTANCE, UINT id, LPSTR buffer, int size) {
  const std::string* text = tw::mfc::FindStringResource(id);
  if (!buffer || size <= 0) return 0;
  // The buffer is emptied before the missing text is noticed, so after a failed load the caller
  // reads an empty string and not old bytes.
  buffer[0] = '\0';
  if (!text) return 0;
  // One byte is kept for the NUL: "Resource" into a buffer of 5 copies 4 bytes, leaves "Reso" and
  // returns 4.
  const int n = std::min<int>(static_cast<int>(text->size()), size - 1);
  std::memcpy(buffer, text->data(), static_cast<std::size_t>(n));
  buffer[n] = '\0';
  return n;
}

HICON LoadIcon(HINSTANCE, LPCSTR name) {
  const uintptr_t id = reinterpret_cast<uintptr_t>(name);
  // Only numbers made into pointers are looked up; a real string name gives nullptr.
  if (!IS_INTRESOURCE(name)) return nullptr;
  // This range is answered before the program's own table, so an icon registered under 32512 to
  // 32518 is reached by FindIconResource but not by LoadIcon. Each standard icon is made at its
  // first load and the same handle comes back afterwards.
  if (id >= 32512 && id <= 32518) {
    std::lock_guard<std::mutex> lock(tw::mfc::T().mutex);
    auto& slot = tw::mfc::T().standardIcons[id];
    if (!slot) slot = std::make_unique<HICON__>(HICON__{{static_cast<UINT>(id), "standard icon " + std::to_string(id), 32, 32}});
    return slot.get();
  }
  return tw::mfc::FindIconResource(static_cast<UINT>(id));
}

// Cursors share the icon tables: IDC_ARROW and IDI_APPLICATION are both 32512 and so give the same
// handle.
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) { return LoadIcon(instance, name); }

HBITMAP LoadBitmap(HINSTANCE, LPCSTR name) {
  return IS_INTRESOURCE(name) ? tw::mfc::FindBitmapResource(static_cast<UINT>(reinterpret_cast<uintptr_t>(name))) : nullptr;
}

BOOL DestroyIcon(HICON) { return TRUE; }  // icons belong to the resource table
HCURSOR SetCursor(HCURSOR cursor) { return cursor; }
