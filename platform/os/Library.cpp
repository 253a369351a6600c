#include "platform/os/Library.h"

#include <dlfcn.h>

#include <string>

#include "platform/os/SystemError.h"

HMODULE LoadLibrary(LPCSTR path) {
  if (path == nullptr || *path == '\0') {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  std::string file = path;
  if (file.find('/') == std::string::npos) file = tw::os::ProgramFolder() + "/" + file;
  void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) SetLastError(ERROR_MOD_NOT_FOUND);
  return module;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  void* function = module && name ? dlsym(module, name) : nullptr;
  if (function == nullptr) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(function);
}

BOOL FreeLibrary(HMODULE module) {
  if (module == nullptr || dlclose(module) != 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
