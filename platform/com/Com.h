#pragma once
// Component objects: class identifiers, the base interface and class
// factories, and creation by class identifier. A class lives in a module
// (a shared library) that exports DllGetClassObject, DllCanUnloadNow,
// DllRegisterServer and DllUnregisterServer; the per-user registry file maps
// class identifiers and ProgIDs to the module's path.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/os/Win.h"

using HRESULT = int32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
inline constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3u);
inline constexpr HRESULT CO_E_DLLNOTFOUND = static_cast<HRESULT>(0x800401F8u);
inline constexpr HRESULT CO_E_ERRORINDLL = static_cast<HRESULT>(0x800401F9u);

inline constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
inline constexpr bool FAILED(HRESULT hr) { return hr < 0; }

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;

struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
  friend bool operator==(const GUID&, const GUID&) = default;
};
using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
using REFGUID = const GUID&;

inline bool IsEqualGUID(REFGUID a, REFGUID b) { return a == b; }
inline bool IsEqualIID(REFIID a, REFIID b) { return a == b; }
inline bool IsEqualCLSID(REFCLSID a, REFCLSID b) { return a == b; }

// The base interface; its three slots come first in every interface.
struct IUnknown {
  virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};
using LPUNKNOWN = IUnknown*;

struct IClassFactory : IUnknown {
  virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) = 0;
  virtual HRESULT LockServer(BOOL lock) = 0;

 protected:
  ~IClassFactory() = default;
};

// {00000000-0000-0000-C000-000000000046}
inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// {00000001-0000-0000-C000-000000000046}
inline constexpr IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// The text form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper-case digits);
// StringFromGUID2 returns the characters written with the NUL, 0 when the
// buffer is too small.
int StringFromGUID2(REFGUID guid, LPSTR buffer, int size);
HRESULT CLSIDFromString(LPCSTR text, CLSID* clsid);
// The class identifier registered for a ProgID (REGDB_E_CLASSNOTREG when none).
HRESULT CLSIDFromProgID(LPCSTR progId, CLSID* clsid);

// Kept for callers written against the platform's apartment calls; every
// thread may create objects.
HRESULT CoInitialize(void* reserved);
void CoUninitialize();

// Loads the module registered for the class (once per process) and asks its
// DllGetClassObject for the class factory.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* reserved, REFIID iid, void** object);
// The class factory's CreateInstance for the class.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object);
// From now on a request for `oldClass` creates `newClass` (the class's
// TreatAs entry in the registry); `newClass` equal to `oldClass` removes it.
HRESULT CoTreatAsClass(REFCLSID oldClass, REFCLSID newClass);
// Unloads every loaded module whose DllCanUnloadNow answers S_OK.
void CoFreeUnusedLibraries();

namespace tw::com {

std::string GuidText(REFGUID guid);
std::optional<GUID> ParseGuid(const std::string& text);

// The per-user registry file: "ComRegistry.ini" in the folder "Tarnwell" of
// the local application data folder (made when missing on a write).
std::string RegistryPath();

// The entries a module's DllRegisterServer writes: the class with its
// in-process server path and ProgID, and the ProgID with the class. False
// when an entry could not be written.
bool RegisterServer(REFCLSID clsid, const std::string& progId, const std::string& modulePath);
// Removes the class's entries; the ProgID entry stays. False on a failed write.
bool UnregisterServer(REFCLSID clsid);
// The registered in-process server of a class, if any.
std::optional<std::string> InprocServerPath(REFCLSID clsid);

// Loads the module at `path` and calls its DllRegisterServer or
// DllUnregisterServer (what a registration tool does). CO_E_DLLNOTFOUND when it
// does not load, CO_E_ERRORINDLL when the entry is missing.
HRESULT RegisterModule(const std::string& path);
HRESULT UnregisterModule(const std::string& path);

}  // namespace tw::com
