#pragma once
// The server side of a module: its object and lock count, a class factory
// for its one creatable class, and the four exports. Include this in the
// module's own sources only; its count is hidden per shared library, so two
// modules loaded into one process keep their own.
#include <atomic>
#include <dlfcn.h>
#include <new>
#include <string>

#include "platform/com/Com.h"

namespace tw::com {

// Live objects and LockServer locks of the shared library this is built into.
__attribute__((visibility("hidden"))) inline std::atomic<long>& ServerLockCount() {
  static std::atomic<long> count{0};
  return count;
}
inline void LockModule() { ++ServerLockCount(); }
inline void UnlockModule() { --ServerLockCount(); }

// The path of the shared library that holds `address`.
inline std::string ModulePathOf(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
  return info.dli_fname;
}

// The class factory of a class T that is created with `new T()` and answers
// QueryInterface itself (its reference count starts at 0 and is taken by the
// query). Lives as long as the library; its references do not lock it.
template <class T>
class CClassFactory final : public IClassFactory {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *object = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    T* instance = new (std::nothrow) T();
    if (instance == nullptr) return E_OUTOFMEMORY;
    IUnknown* unknown = instance->GetControllingUnknown();
    unknown->AddRef();
    const HRESULT hr = unknown->QueryInterface(iid, object);
    unknown->Release();  // destroys the object when the query failed
    return hr;
  }
  HRESULT LockServer(BOOL lock) override {
    if (lock) LockModule(); else UnlockModule();
    return S_OK;
  }
};

}  // namespace tw::com

// The four exports of a module whose one creatable class is `Class`, with
// class identifier `clsid` (a constexpr CLSID) and ProgID `progId`.
#define TW_COM_SERVER(Class, clsid, progId)                                                 \
  extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(             \
      REFCLSID requested, REFIID iid, void** object) {                                     \
    if (object == nullptr) return E_POINTER;                                               \
    *object = nullptr;                                                                     \
    if (!(requested == (clsid))) return CLASS_E_CLASSNOTAVAILABLE;                         \
    static ::tw::com::CClassFactory<Class> factory;                                        \
    return factory.QueryInterface(iid, object);                                            \
  }                                                                                        \
  extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() {            \
    return ::tw::com::ServerLockCount() == 0 ? S_OK : S_FALSE;                             \
  }                                                                                        \
  extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer() {          \
    const std::string path = ::tw::com::ModulePathOf(reinterpret_cast<const void*>(&DllRegisterServer)); \
    return !path.empty() && ::tw::com::RegisterServer((clsid), (progId), path) ? S_OK : E_FAIL; \
  }                                                                                        \
  extern "C" __attribute__((visibility("default"))) HRESULT DllUnregisterServer() {        \
    return ::tw::com::UnregisterServer(clsid) ? S_OK : E_FAIL;                             \
  }
