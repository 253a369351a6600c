/*
 * Keeps menus and accelerator tables as heap objects whose addresses serve as handles, and builds
 * the Win32 menu functions and the CMenu class on them. A registry behind M() records which
 * handles are live and which CMenu belongs to which menu, and Live consults it before a handle is
 * followed. Functions that take an id or a position resolve it through Find, which also searches
 * nested pop-ups. Destroying a menu destroys its pop-ups and clears the CMenu objects tied to it,
 * so the handle and its objects end together. CMenu forwards to the global functions and adds
 * ownership: its destructor destroys the menu it holds.
 */
#include "platform/mfc/Menu.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "platform/mfc/Renderer.h"
#include "platform/mfc/Resources.h"
#include "platform/mfc/Wnd.h"
#include "platform/mfc/WindowModel.h"

// An HMENU is the address of one of these. A pop-up is held by handle in its parent's item, so a
// whole menu is a tree of such objects, and DestroyMenu on the root frees them all.
struct HMENU__ {
  bool popup = false;
  std::vector<tw::mfc::MenuItemInfo> items;
  // The largest UINT stands for no default item.
  UINT defaultItem = static_cast<UINT>(-1);
};

struct HACCEL__ {
  std::vector<ACCEL> entries;
};

namespace tw::mfc {
namespace {

// The mutex is recursive because functions that hold it call others that lock it again:
// GetSystemMenu creates and fills a menu under the lock, and DestroyMenu runs the destructor of a
// wrapper under it.
struct Menus {
  std::recursive_mutex mutex;
  // A handle is valid exactly while it is in this set; it is entered by NewMenu and leaves first
  // thing in DestroyMenu.
  std::set<HMENU> live;
  std::set<HACCEL> tables;
  // CMenu objects that belong to callers; the map only points to them.
  std::map<HMENU, CMenu*> attached;
  // CMenu objects made by FromHandle for menus without an attached one. The map owns them, and
  // they go when their menu is destroyed.
  std::map<HMENU, std::unique_ptr<CMenu>> wrappers;
  std::map<HWND, HMENU> systemMenus;
};

// Allocated once and not deleted, so destructors of static objects that run at program exit, such
// as a global CMenu, can still use it.
Menus& M() {
  static auto* menus = new Menus;
  return *menus;
}

bool Live(HMENU menu) {
  std::lock_guard<std::recursive_mutex> lock(M().mutex);
  return menu && M().live.count(menu);
}

// The item an id or position names, searching pop-ups for an id as Windows does.
MenuItemInfo* Find(HMENU menu, UINT item, UINT flags, HMENU* owner = nullptr, int* index = nullptr) {
  // The pointer returned leads into the items vector, so it holds only until items are inserted or
  // erased. The outputs owner and index are written only on success.
  if (!Live(menu)) return nullptr;
  if (flags & MF_BYPOSITION) {
    if (item >= menu->items.size()) return nullptr;
    if (owner) *owner = menu;
    if (index) *index = static_cast<int>(item);
    return &menu->items[item];
  }
  // This level is searched completely before any pop-up, so a direct item wins over one with the
  // same id in a pop-up further left. Entries that open a pop-up and separators have no command id
  // and are not matched; they can only be reached with MF_BYPOSITION.
  for (std::size_t i = 0; i < menu->items.size(); ++i) {
    MenuItemInfo& it = menu->items[i];
    if (!(it.flags & MF_POPUP) && !(it.flags & MF_SEPARATOR) && it.id == item) {
      if (owner) *owner = menu;
      if (index) *index = static_cast<int>(i);
      return &it;
    }
  }
  for (MenuItemInfo& it : menu->items)
    if (it.flags & MF_POPUP)
      if (MenuItemInfo* found = Find(it.popup, item, flags, owner, index)) return found;
  return nullptr;
}

MenuItemInfo MakeItem(UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
  MenuItemInfo item;
  // The bits removed tell a call what to do or how to read its position; only those that describe
  // the item are stored.
  item.flags = flags & ~(MF_BYPOSITION | MF_CHANGE | MF_APPEND | MF_DELETE | MF_REMOVE);
  // One argument carries either a pop-up handle or a command id, and MF_POPUP decides which.
  if (flags & MF_POPUP) item.popup = reinterpret_cast<HMENU>(idOrPopup);
  else item.id = idOrPopup;
  if (!(flags & MF_SEPARATOR) && text) item.text = text;
  return item;
}

HMENU NewMenu(bool popup) {
  HMENU menu = new HMENU__;
  menu->popup = popup;
  std::lock_guard<std::recursive_mutex> lock(M().mutex);
  M().live.insert(menu);
  return menu;
}

}  // namespace

// Returns a copy, so a caller can send messages while it goes through the items even if a handler
// changes or destroys the menu. A dead handle gives an empty list.
std::vector<MenuItemInfo> MenuItems(HMENU menu) { return Live(menu) ? menu->items : std::vector<MenuItemInfo>{}; }

// Gives the text as the user reads it: a single '&' marks the access key and is dropped, "&&"
// stands for one '&', and a tab starts the shortcut text, which is cut off. "&Save &&
// Exit\tCtrl+S" becomes "Save & Exit".
std::string PlainMenuText(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\t') break;
    if (text[i] == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') out += '&', ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

// Writes one line per item as text, with pop-ups two spaces deeper. Access-key marks and shortcut
// texts stay as stored: a greyed "&Open" with id 101 gives "&Open [greyed] (101)". Pop-ups show no
// id.
std::string RenderMenu(HMENU menu, int indent) {
  std::string out;
  for (const MenuItemInfo& item : MenuItems(menu)) {
    out.append(static_cast<std::size_t>(indent), ' ');
    if (item.flags & MF_SEPARATOR) {
      out += "-\n";
      continue;
    }
    out += item.text;
    if (item.flags & MF_CHECKED) out += " [checked]";
    if (item.flags & (MF_GRAYED | MF_DISABLED)) out += " [greyed]";
    if (item.flags & MF_POPUP) {
      out += "\n" + RenderMenu(item.popup, indent + 2);
    } else {
      out += " (" + std::to_string(item.id) + ")\n";
    }
  }
  return out;
}

bool FindMenuPath(HMENU menu, const std::string& path, HMENU* owner, int* position) {
  std::string rest = path;
  HMENU current = menu;
  // Each round consumes one part of the path up to '|' and compares it with the plain texts. With
  // "File|Open", "File" must be a pop-up to go on and "Open" may be any item except a separator. A
  // missing part, or a part before the last that opens no pop-up, gives false and leaves the
  // outputs untouched.
  while (Live(current)) {
    const auto slash = rest.find('|');
    const std::string head = rest.substr(0, slash);
    const auto& items = current->items;
    int found = -1;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (!(items[i].flags & MF_SEPARATOR) && PlainMenuText(items[i].text) == head) {
        found = static_cast<int>(i);
        break;
      }
    if (found < 0) return false;
    if (slash == std::string::npos) {
      if (owner) *owner = current;
      if (position) *position = found;
      return true;
    }
    if (!(items[static_cast<std::size_t>(found)].flags & MF_POPUP)) return false;
    current = items[static_cast<std::size_t>(found)].popup;
    rest = rest.substr(slash + 1);
  }
  return false;
}

}  // namespace tw::mfc

using tw::mfc::M;
using tw::mfc::MenuItemInfo;

HMENU CreateMenu() { return tw::mfc::NewMenu(false); }
HMENU CreatePopupMenu() { return tw::mfc::NewMenu(true); }
BOOL IsMenu(HMENU menu) { return tw::mfc::Live(menu) ? TRUE : FALSE; }

BOOL DestroyMenu(HMENU menu) {
  std::vector<HMENU> popups;
  {
    std::lock_guard<std::recursive_mutex> lock(M().mutex);
    // Leaving the live set comes first and doubles as the validity test: a second call for the
    // same handle stops here, before the memory is touched.
    if (!M().live.erase(menu)) return FALSE;
    // The pop-up handles are copied out because the items vanish with the menu; the pop-ups are
    // destroyed afterwards, outside the lock.
    for (const MenuItemInfo& item : menu->items)
      if (item.flags & MF_POPUP) popups.push_back(item.popup);
    if (auto it = M().attached.find(menu); it != M().attached.end()) {
      // The caller's CMenu survives without a handle, so its destructor later finds nothing to
      // destroy.
      it->second->m_hMenu = nullptr;
      M().attached.erase(it);
    }
    if (auto it = M().wrappers.find(menu); it != M().wrappers.end()) {
      // Must be cleared before the erase, which runs the wrapper's destructor: with a null handle
      // that destructor does not try to destroy this menu again.
      it->second->m_hMenu = nullptr;
      M().wrappers.erase(it);
    }
  }
  delete menu;
  for (HMENU popup : popups) DestroyMenu(popup);
  return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
  if (!tw::mfc::Live(menu)) return FALSE;
  menu->items.push_back(tw::mfc::MakeItem(flags, idOrPopup, text));
  return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
  if (!tw::mfc::Live(menu)) return FALSE;
  HMENU owner = menu;
  // The end of the menu is the fallback: a position past the last item or an id that is not found
  // appends.
  int index = static_cast<int>(menu->items.size());
  if (flags & MF_BYPOSITION) {
    if (position < menu->items.size()) index = static_cast<int>(position);
  } else if (!tw::mfc::Find(menu, position, flags, &owner, &index)) {
    owner = menu;
    index = static_cast<int>(menu->items.size());
  }
  owner->items.insert(owner->items.begin() + index, tw::mfc::MakeItem(flags, idOrPopup, text));
  return TRUE;
}

// Replaces the item completely. Its check and grey marks come from the new flags, so a caller who
// wants to keep them has to pass them again.
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
  MenuItemInfo* item = tw::mfc::Find(menu, position, flags);
  if (!item) return FALSE;
  *item = tw::mfc::MakeItem(flags, idOrPopup, text);
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  HMENU owner = nullptr;
  int index = -1;
  MenuItemInfo* item = tw::mfc::Find(menu, position, flags, &owner, &index);
  if (!item) return FALSE;
  // Read before the erase, which invalidates the item pointer. Unlike RemoveMenu, this also
  // destroys the pop-up that the item opened.
  HMENU popup = (item->flags & MF_POPUP) ? item->popup : nullptr;
  owner->items.erase(owner->items.begin() + index);
  if (popup) DestroyMenu(popup);
  return TRUE;
}

// Takes the item out but leaves its pop-up alive, so the caller can insert it elsewhere and
// otherwise has to destroy it.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  HMENU owner = nullptr;
  int index = -1;
  if (!tw::mfc::Find(menu, position, flags, &owner, &index)) return FALSE;
  owner->items.erase(owner->items.begin() + index);
  return TRUE;
}

// Returns the previous check bit, which is 0 for an unchecked item, so a missing item is reported
// as -1 cast to DWORD.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  MenuItemInfo* it = tw::mfc::Find(menu, item, flags);
  if (!it) return static_cast<DWORD>(-1);
  const DWORD previous = it->flags & MF_CHECKED;
  it->flags = (it->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  return previous;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  MenuItemInfo* it = tw::mfc::Find(menu, item, flags);
  if (!it) return static_cast<UINT>(-1);
  const UINT previous = it->flags & (MF_GRAYED | MF_DISABLED);
  // MF_ENABLED is 0, so passing it clears both bits; otherwise the new grey or disabled bit
  // replaces the old ones.
  it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return previous;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  if (!tw::mfc::Live(menu)) return FALSE;
  bool any = false;
  // Both ends belong to the range. With first 10, last 12 and check 11, item 11 gets the mark
  // while 10 and 12 lose theirs. Numbers without an item are skipped, and the call fails only if
  // none was found.
  for (UINT i = first; i <= last; ++i)
    if (MenuItemInfo* it = tw::mfc::Find(menu, i, flags)) {
      any = true;
      it->flags = (it->flags & ~MF_CHECKED) | (i == check ? (MF_CHECKED | MFT_RADIOCHECK) : 0);
    }
  return any ? TRUE : FALSE;
}

int GetMenuItemCount(HMENU menu) { return tw::mfc::Live(menu) ? static_cast<int>(menu->items.size()) : -1; }

UINT GetMenuItemID(HMENU menu, int position) {
  if (!tw::mfc::Live(menu) || position < 0 || static_cast<std::size_t>(position) >= menu->items.size())
    return static_cast<UINT>(-1);
  const MenuItemInfo& it = menu->items[static_cast<std::size_t>(position)];
  // A pop-up entry has no command id and answers -1, the same as a bad position; a separator
  // answers 0.
  if (it.flags & MF_POPUP) return static_cast<UINT>(-1);
  if (it.flags & MF_SEPARATOR) return 0;
  return static_cast<UINT>(it.id);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  MenuItemInfo* it = tw::mfc::Find(menu, item, flags);
  if (!it) return static_cast<UINT>(-1);
  UINT state = it->flags & (MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_POPUP | MF_MENUBARBREAK |
                            MF_MENUBREAK | MF_OWNERDRAW | MF_BITMAP);
  // For a pop-up the number of its items goes above the low byte of flags: three items add 0x300.
  if (it->flags & MF_POPUP) state |= static_cast<UINT>(GetMenuItemCount(it->popup)) << 8;
  return state;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
  MenuItemInfo* it = tw::mfc::Find(menu, item, flags);
  if (!it) return 0;
  // Without a buffer the result is the full length, which lets a caller measure first.
  if (!buffer || size <= 0) return static_cast<int>(it->text.size());
  // One byte is kept for the terminator: "Exit" with size 4 is stored as "Exi" and returns 3.
  const int n = std::min<int>(static_cast<int>(it->text.size()), size - 1);
  std::memcpy(buffer, it->text.data(), static_cast<std::size_t>(n));
  buffer[n] = '\0';
  return n;
}

HMENU GetSubMenu(HMENU menu, int position) {
  if (!tw::mfc::Live(menu) || position < 0 || static_cast<std::size_t>(position) >= menu->items.size()) return nullptr;
  const MenuItemInfo& it = menu->items[static_cast<std::size_t>(position)];
  return (it.flags & MF_POPUP) ? it.popup : nullptr;
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT) {
  if (!tw::mfc::Live(menu)) return FALSE;
  menu->defaultItem = item;
  return TRUE;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
  tw::mfc::WindowData* w = tw::mfc::FindWindowData(hwnd);
  // A child window has no menu bar, so both SetMenu and GetMenu turn it away.
  if (!w || w->parent) return FALSE;
  return static_cast<BOOL>(tw::mfc::RunOnWindowThread(hwnd, [&](tw::mfc::WindowData& d) -> LRESULT {
    const bool had = d.menu != nullptr;
    d.menu = menu;
    // The size is reported only when a bar appears or disappears; exchanging one bar for another
    // leaves the client area as it was. A null menu takes the bar away, and the former menu is not
    // destroyed here.
    if (had != (menu != nullptr)) {
      // The client area changes with the menu bar.
      const RECT client = tw::mfc::ClientRectOf(d);
      ::SendMessage(hwnd, WM_SIZE, d.zoomed ? SIZE_MAXIMIZED : SIZE_RESTORED,
                    MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
    }
    return TRUE;
  }));
}

HMENU GetMenu(HWND hwnd) {
  tw::mfc::WindowData* w = tw::mfc::FindWindowData(hwnd);
  return w && !w->parent ? w->menu : nullptr;
}

BOOL DrawMenuBar(HWND hwnd) { return tw::mfc::FindWindowData(hwnd) ? TRUE : FALSE; }

// The menu is built on the first request and kept for the window, so changes made to it last until
// revert. Reverting destroys it and returns null; the next request builds the standard one again.
HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  if (!tw::mfc::FindWindowData(hwnd)) return nullptr;
  std::lock_guard<std::recursive_mutex> lock(M().mutex);
  auto it = M().systemMenus.find(hwnd);
  if (revert) {
    if (it != M().systemMenus.end()) {
      DestroyMenu(it->second);
      M().systemMenus.erase(it);
    }
    return nullptr;
  }
  // A stored menu that someone destroyed in the meantime is no longer live, and a new one takes
  // its place.
  if (it != M().systemMenus.end() && tw::mfc::Live(it->second)) return it->second;
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, SC_RESTORE, "&Restore");
  AppendMenu(menu, MF_STRING, SC_MOVE, "&Move");
  AppendMenu(menu, MF_STRING, SC_SIZE, "&Size");
  AppendMenu(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
  AppendMenu(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
  AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenu(menu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
  M().systemMenus[hwnd] = menu;
  return menu;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, LPCRECT) {
  if (!tw::mfc::Live(menu)) return FALSE;
  if (!(flags & TPM_NONOTIFY) && owner) {
    ::SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    // Nested pop-ups are updated as they would open.
    for (const MenuItemInfo& item : tw::mfc::MenuItems(menu))
      if (item.flags & MF_POPUP) ::SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(item.popup), 0);
  }
  // The renderer blocks on the choice and answers 0 when nothing was picked. The item is looked up
  // only afterwards, so one that is greyed or gone by then yields nothing.
  const UINT command = tw::mfc::CurrentRenderer().ChoosePopupCommand(menu, POINT{x, y}, owner);
  if (command == 0) return 0;
  MenuItemInfo* item = tw::mfc::Find(menu, command, MF_BYCOMMAND);
  if (!item || (item->flags & (MF_GRAYED | MF_DISABLED))) return 0;
  // With TPM_RETURNCMD the caller gets the id and no message is sent. Otherwise the command is
  // posted, so its handler runs after this function has returned.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(command);
  if (owner) ::PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 0), 0);
  return TRUE;
}

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
  if (!entries || count <= 0) return nullptr;
  HACCEL table = new HACCEL__{std::vector<ACCEL>(entries, entries + count)};
  std::lock_guard<std::recursive_mutex> lock(M().mutex);
  M().tables.insert(table);
  return table;
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  {
    std::lock_guard<std::recursive_mutex> lock(M().mutex);
    if (!M().tables.erase(table)) return FALSE;
  }
  delete table;
  return TRUE;
}

int CopyAcceleratorTable(HACCEL table, ACCEL* entries, int count) {
  std::lock_guard<std::recursive_mutex> lock(M().mutex);
  if (!M().tables.count(table)) return 0;
  // Without a target array the result is the number of entries, so a caller can size the array
  // first.
  if (!entries) return static_cast<int>(table->entries.size());
  const int n = std::min<int>(count, static_cast<int>(table->entries.size()));
  std::copy(table->entries.begin(), table->entries.begin() + n, entries);
  return n;
}

int TranslateAccelerator(HWND hwnd, HACCEL table, const MSG* msg) {
  if (!msg || !hwnd) return 0;
  {
    std::lock_guard<std::recursive_mutex> lock(M().mutex);
    if (!M().tables.count(table)) return 0;
  }
  // A window that is disabled (under a modal dialog) takes no commands from keys.
  if (!IsWindowEnabled(hwnd)) return 0;
  const bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
  const bool character = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
  if (!keyDown && !character) return 0;
  // The high bit of the key state means down, which makes the value negative.
  const bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0, alt = GetKeyState(VK_MENU) < 0;
  for (const ACCEL& a : table->entries) {
    if (a.fVirt & FVIRTKEY) {
      if (!keyDown || a.key != msg->wParam) continue;
      // A virtual-key entry needs exactly its modifiers: one for Ctrl+S does not fire on
      // Ctrl+Shift+S.
      if (((a.fVirt & FSHIFT) != 0) != shift || ((a.fVirt & FCONTROL) != 0) != control || ((a.fVirt & FALT) != 0) != alt)
        continue;
    } else {
      if (!character || a.key != msg->wParam) continue;
      // For a character entry only Alt is compared, because Shift and Ctrl have already shaped the
      // character itself.
      if (((a.fVirt & FALT) != 0) != alt) continue;
    }
    ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
    // The first matching entry wins, and its command has been handled before the return. The 1 in
    // the high word of that command marks it as coming from an accelerator and not from a menu.
    return 1;
  }
  return 0;
}

// Tables are loaded by integer id only; a name given as text yields null.
HACCEL LoadAccelerators(HINSTANCE, LPCSTR name) {
  return IS_INTRESOURCE(name) ? tw::mfc::LoadAcceleratorResource(static_cast<UINT>(reinterpret_cast<uintptr_t>(name)))
                              : nullptr;
}

// ---- CMenu

CMenu::~CMenu() {
  if (m_hMenu) {
    std::lock_guard<std::recursive_mutex> lock(M().mutex);
    auto it = M().wrappers.find(m_hMenu);
    // A wrapper still registered under its menu must not destroy it, while any other CMenu that
    // holds a handle owns it and goes on to DestroyMenu.
    if (it != M().wrappers.end() && it->second.get() == this) return;  // a wrapper goes with its menu
  }
  DestroyMenu();
}

// An attached object takes precedence over a wrapper. Otherwise one wrapper per menu is made and
// reused, so repeated calls return the same pointer, valid until the menu is destroyed. Callers
// must not delete it.
CMenu* CMenu::FromHandle(HMENU menu) {
  if (!tw::mfc::Live(menu)) return nullptr;
  std::lock_guard<std::recursive_mutex> lock(M().mutex);
  if (auto it = M().attached.find(menu); it != M().attached.end()) return it->second;
  auto& slot = M().wrappers[menu];
  if (!slot) {
    slot = std::make_unique<CMenu>();
    slot->m_hMenu = menu;
  }
  return slot.get();
}

// The last object attached to a menu is the one FromHandle returns. A dead or null handle is
// refused, which is how a failed load in LoadMenu becomes FALSE.
BOOL CMenu::Attach(HMENU menu) {
  if (!tw::mfc::Live(menu)) return FALSE;
  std::lock_guard<std::recursive_mutex> lock(M().mutex);
  M().attached[menu] = this;
  m_hMenu = menu;
  return TRUE;
}

HMENU CMenu::Detach() {
  const HMENU menu = m_hMenu;
  std::lock_guard<std::recursive_mutex> lock(M().mutex);
  // The entry is removed only if it still names this object; another CMenu may have attached to
  // the same menu since. The menu itself lives on and the caller is now responsible for it.
  if (auto it = M().attached.find(menu); it != M().attached.end() && it->second == this) M().attached.erase(it);
  m_hMenu = nullptr;
  return menu;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
BOOL CMenu::LoadMenu(UINT id) { return Attach(tw::mfc::LoadMenuResource(id)); }
BOOL CMenu::LoadMenu(LPCTSTR name) {
  return IS_INTRESOURCE(name) ? LoadMenu(static_cast<UINT>(reinterpret_cast<uintptr_t>(name))) : FALSE;
}

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  // Detaching first clears the handle, so a second call returns FALSE and the destructor has
  // nothing left to do.
  const HMENU menu = Detach();
  return ::DestroyMenu(menu);
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrPopup, LPCTSTR text) { return ::AppendMenu(m_hMenu, flags, idOrPopup, text); }
BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup, LPCTSTR text) {
  return ::InsertMenu(m_hMenu, position, flags, idOrPopup, text);
}
BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR idOrPopup, LPCTSTR text) {
  return ::ModifyMenu(m_hMenu, position, flags, idOrPopup, text);
}
BOOL CMenu::DeleteMenu(UINT position, UINT flags) { return ::DeleteMenu(m_hMenu, position, flags); }
BOOL CMenu::RemoveMenu(UINT position, UINT flags) { return ::RemoveMenu(m_hMenu, position, flags); }
UINT CMenu::CheckMenuItem(UINT item, UINT flags) { return ::CheckMenuItem(m_hMenu, item, flags); }
UINT CMenu::EnableMenuItem(UINT item, UINT flags) { return ::EnableMenuItem(m_hMenu, item, flags); }
BOOL CMenu::CheckMenuRadioItem(UINT first, UINT last, UINT check, UINT flags) {
  return ::CheckMenuRadioItem(m_hMenu, first, last, check, flags);
}
// The -1 for a dead menu turns into the largest UINT here.
UINT CMenu::GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
UINT CMenu::GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
UINT CMenu::GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }
int CMenu::GetMenuString(UINT item, LPTSTR buffer, int size, UINT flags) const {
  return ::GetMenuString(m_hMenu, item, buffer, size, flags);
}
int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
  // Measures first, then fetches. For "&Open" n is 5, so six characters are reserved, the last for
  // the terminator, and ReleaseBuffer sets the length back to the text that was written.
  const int n = ::GetMenuString(m_hMenu, item, nullptr, 0, flags);
  ::GetMenuString(m_hMenu, item, text.GetBufferSetLength(n + 1), n + 1, flags);
  text.ReleaseBuffer();
  return text.GetLength();
}
// The result is a wrapper or an attached object that belongs to the pop-up; a position without a
// pop-up gives null.
CMenu* CMenu::GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }
BOOL CMenu::SetDefaultItem(UINT item, BOOL byPosition) { return ::SetMenuDefaultItem(m_hMenu, item, byPosition); }
BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect) {
  return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
}
