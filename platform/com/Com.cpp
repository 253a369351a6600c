/*
 * Registers and creates COM classes using shared libraries and a profile file in place of the
 * system registry. Registration stores a module path and ProgID under the class id, and the class
 * id under the ProgID. Creation goes the other way: from class id to module path, to the loaded
 * module, to its class factory and then to the object. Modules loaded for creation stay in one
 * table guarded by a mutex, and CoFreeUnusedLibraries takes out those that report they can go.
 */
#include "platform/com/Com.h"

#include <dlfcn.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

#include "platform/os/KnownFolders.h"
#include "platform/os/Profile.h"

namespace {

using GetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, void**);
using CanUnloadFn = HRESULT (*)();
using RegisterFn = HRESULT (*)();

// Modules loaded for creation, by path; each stays loaded until
// CoFreeUnusedLibraries finds it unused.
struct LoadedModules {
  // Guards the handles and must be held for any look at or change to the map.
  std::mutex lock;
  // The key is the path text exactly as registered, so two spellings of one path make two entries.
  std::map<std::string, void*> handles;
};
LoadedModules& Loaded() {
  // Built on first use, so the table is ready even when a creation runs during another object's
  // static initialisation.
  static LoadedModules modules;
  return modules;
}

// Registration, lookup and substitution take their section name from here, which keeps what is
// written and what is read in agreement.
std::string ClassSection(REFCLSID clsid) { return "CLSID\\" + tw::com::GuidText(clsid); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // The cast matters because toupper is undefined for negative char values other than EOF.
  c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Opens the module just for this call and does not enter it in the table. The loader counts
// references, so closing it here does not unload a module that is also held for creation. A module
// without the entry point gives CO_E_ERRORINDLL.
HRESULT CallRegistration(const std::string& path, const char* entry) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return CO_E_DLLNOTFOUND;
  auto fn = reinterpret_cast<RegisterFn>(dlsym(handle, entry));
  const HRESULT hr = fn != nullptr ? fn() : CO_E_ERRORINDLL;
  dlclose(handle);
  return hr;
}

}  // namespace

namespace tw::com {

std::string GuidText(REFGUID g) {
  // The text takes 38 characters and a terminator, which fits in 40.
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2],
                g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return text;
}

std::optional<GUID> ParseGuid(const std::string& text) {
  // Positions of the 32 digits in "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
  if (text.size() != 38 || text.front() != '{' || text.back() != '}') return std::nullopt;
  uint8_t bytes[16];
  std::size_t pos = 1;
  for (int i = 0; i < 16; ++i) {
    // Dashes are stepped over just before the byte that follows them. The length check above keeps
    // both digit reads inside the text: the last byte is read at positions 35 and 36, and the
    // closing brace is at 37.
    if (pos == 9 || pos == 14 || pos == 19 || pos == 24) {
      if (text[pos] != '-') return std::nullopt;
      ++pos;
    }
    const int hi = HexDigit(text[pos]);
    const int lo = HexDigit(text[pos + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
    pos += 2;
  }
  GUID g{};
  // The text gives the numbers with the highest digits first, so they are put together by shifts,
  // whatever the machine's byte order: the bytes 12 34 56 78 become 0x12345678. The last eight
  // bytes are a plain sequence and are copied as they are.
  g.Data1 = (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
  g.Data2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
  g.Data3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
  std::memcpy(g.Data4, bytes + 8, 8);
  return g;
}

std::string RegistryPath() {
  return (std::filesystem::path(tw::os::LocalAppDataFolder()) / "Tarnwell" / "ComRegistry.ini").string();
}

bool RegisterServer(REFCLSID clsid, const std::string& progId, const std::string& modulePath) {
  const std::string file = RegistryPath();
  std::error_code ec;
  // The error code keeps a failure from being thrown; the result of the method comes from the
  // writes below.
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  const std::string section = ClassSection(clsid);
  bool ok = WritePrivateProfileString(section.c_str(), "InprocServer32", modulePath.c_str(), file.c_str()) != 0;
  // The write stands before "&& ok" so that it is carried out even when an earlier one failed.
  // With the operands swapped it would be skipped.
  ok = WritePrivateProfileString(section.c_str(), "ProgID", progId.c_str(), file.c_str()) != 0 && ok;
  ok = WritePrivateProfileString(progId.c_str(), "CLSID", GuidText(clsid).c_str(), file.c_str()) != 0 && ok;
  return ok;
}

bool UnregisterServer(REFCLSID clsid) {
  const std::string file = RegistryPath();
  // Without a file nothing is registered, which counts as success.
  if (!std::filesystem::exists(file)) return true;
  // A null key removes the class's whole section, a TreatAs entry included.
  return WritePrivateProfileString(ClassSection(clsid).c_str(), nullptr, nullptr, file.c_str()) != 0;
}

std::optional<std::string> InprocServerPath(REFCLSID clsid) {
  auto path = tw::os::ReadProfileString(RegistryPath(), ClassSection(clsid), "InprocServer32");
  // An empty path is treated like a missing one, so callers have a single case for a class without
  // a module.
  if (path && path->empty()) return std::nullopt;
  return path;
}

HRESULT RegisterModule(const std::string& path) { return CallRegistration(path, "DllRegisterServer"); }
HRESULT UnregisterModule(const std::string& path) { return CallRegistration(path, "DllUnregisterServer"); }

}  // namespace tw::com

int StringFromGUID2(REFGUID guid, LPSTR buffer, int size) {
  const std::string text = tw::com::GuidText(guid);
  // The result counts the terminator, so success gives 39. A buffer of 38 is too small: it is left
  // untouched and the result is 0.
  if (buffer == nullptr || size < static_cast<int>(text.size()) + 1) return 0;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<int>(text.size()) + 1;
}

HRESULT CLSIDFromString(LPCSTR text, CLSID* clsid) {
  if (text == nullptr || clsid == nullptr) return E_INVALIDARG;
  auto parsed = tw::com::ParseGuid(text);
  if (!parsed) return CO_E_CLASSSTRING;
  *clsid = *parsed;
  return S_OK;
}

HRESULT CLSIDFromProgID(LPCSTR progId, CLSID* clsid) {
  if (progId == nullptr || clsid == nullptr) return E_INVALIDARG;
  auto text = tw::os::ReadProfileString(tw::com::RegistryPath(), progId, "CLSID");
  // An unknown ProgID and an unreadable class id both come back as a class that is not registered,
  // and the caller's id is left unchanged.
  if (!text) return REGDB_E_CLASSNOTREG;
  auto parsed = tw::com::ParseGuid(*text);
  if (!parsed) return REGDB_E_CLASSNOTREG;
  *clsid = *parsed;
  return S_OK;
}

// Creation here needs no set-up for a thread, so this pair does nothing and the first call reports
// success.
HRESULT CoInitialize(void*) { return S_OK; }
void CoUninitialize() {}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void*, REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // Only in-process servers can be created. Other context bits are ignored as long as this one is
  // among them.
  if ((context & CLSCTX_INPROC_SERVER) == 0) return REGDB_E_CLASSNOTREG;
  // A class that another one stands in for is created as that one (one step, as the system does).
  CLSID created = clsid;
  if (auto treatAs = tw::os::ReadProfileString(tw::com::RegistryPath(), ClassSection(clsid), "TreatAs")) {
    // A TreatAs text that cannot be parsed is passed over, and the class asked for is created
    // itself.
    if (auto other = tw::com::ParseGuid(*treatAs)) created = *other;
  }
  const auto path = tw::com::InprocServerPath(created);
  if (!path) return REGDB_E_CLASSNOTREG;
  LoadedModules& loaded = Loaded();
  void* handle = nullptr;
  {
    // Lookup and loading share one lock, so two threads asking for the same path cannot both load
    // and enter it.
    std::lock_guard<std::mutex> guard(loaded.lock);
    auto it = loaded.handles.find(*path);
    if (it != loaded.handles.end()) {
      handle = it->second;
    } else {
      // Local symbols: each module keeps its own copies of what it links statically.
      handle = dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL);
      if (handle == nullptr) return CO_E_DLLNOTFOUND;
      loaded.handles.emplace(*path, handle);
    }
  }
  auto get = reinterpret_cast<GetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
  if (get == nullptr) return CO_E_ERRORINDLL;
  // The lock is already released here, because the module's own code may create further objects
  // and the mutex cannot be taken twice by one thread. The module is asked for the substituted id,
  // which is the class it knows.
  return get(created, iid, object);
}

HRESULT CoTreatAsClass(REFCLSID oldClass, REFCLSID newClass) {
  const std::string file = tw::com::RegistryPath();
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  const std::string value = tw::com::GuidText(newClass);
  const BOOL written = WritePrivateProfileString(ClassSection(oldClass).c_str(), "TreatAs",
                                                 oldClass == newClass ? nullptr : value.c_str(), file.c_str());
  return written ? S_OK : E_FAIL;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  IClassFactory* factory = nullptr;
  HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(hr)) return hr;
  hr = factory->CreateInstance(outer, iid, object);
  // The factory serves a single creation and is released whether that worked or not; a created
  // object holds its own reference.
  factory->Release();
  return hr;
}

void CoFreeUnusedLibraries() {
  LoadedModules& loaded = Loaded();
  // The lock is held while modules are asked, so a DllCanUnloadNow must not create objects through
  // these functions, or it would wait for itself.
  std::lock_guard<std::mutex> guard(loaded.lock);
  for (auto it = loaded.handles.begin(); it != loaded.handles.end();) {
    auto canUnload = reinterpret_cast<CanUnloadFn>(dlsym(it->second, "DllCanUnloadNow"));
    // A module that does not export the question is kept loaded, as its use cannot be known.
    if (canUnload != nullptr && canUnload() == S_OK) {
      dlclose(it->second);
      // Erasing invalidates the iterator, so the loop goes on from the one that erase returns.
      it = loaded.handles.erase(it);
    } else {
      ++it;
    }
  }
}
