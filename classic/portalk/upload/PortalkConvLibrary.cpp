/*
 * Resolves the conversion functions by name into one process-wide binding when Load is called.
 * SetFileName resets that binding, so the next Load opens the newly named file.
 */
#include "classic/portalk/upload/PortalkConvLibrary.h"

#include "platform/os/Library.h"
#include "platform/os/SystemError.h"

namespace portalk {

namespace {

std::string& File() {
  static std::string file = "libPortalkConv.so";
  return file;
}

}  // namespace

CPortalkConv& CPortalkConv::Instance() {
  static CPortalkConv binding;
  return binding;
}

void CPortalkConv::SetFileName(const std::string& name) {
  CPortalkConv& binding = Instance();
  if (binding.module_) FreeLibrary(static_cast<HMODULE>(binding.module_));
  // Clears the function pointers, which would otherwise point into the released library, and
  // bound_, which would make Load return early.
  binding = CPortalkConv();
  File() = name;
}

const std::string& CPortalkConv::FileName() { return File(); }

bool CPortalkConv::Load(std::string* reason) {
  if (bound_) return true;
  // Still set after a load that lacked a function; only the binding is then repeated.
  if (!module_) {
    module_ = LoadLibrary(File().c_str());
    if (!module_) {
      if (reason) *reason = tw::os::SystemErrorText(GetLastError());
      return false;
    }
  }
  HMODULE module = static_cast<HMODULE>(module_);
  const auto bind = [&](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(GetProcAddress(module, name));
    if (!function && reason && reason->empty()) *reason = std::string(name) + " is missing";
  };
  // Emptied so that bind keeps the first missing name: without Convert83 and Binary83 it reads
  // "Convert83 is missing".
  if (reason) reason->clear();
  bind(Convert83, "Convert83");
  bind(Convert83IM, "Convert83IM");
  bind(Binary83, "Binary83");
  bind(Binary83IM, "Binary83IM");
  bind(Convert81, "Convert81");
  bound_ = Convert81 && Convert83 && Convert83IM && Binary83 && Binary83IM;
  return bound_;
}

}  // namespace portalk
