#pragma once
// PortalkConv loaded the way the classic terminal loads it: by its file name
// with dlopen, each conversion looked up by name with dlsym.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/testing/Sandbox.h"

namespace portalkconv_test {

using Convert83Fn = int32_t (*)(const char*, const char*, int16_t, double);
using Convert81Fn = int32_t (*)(const char*, const char*, int16_t, int16_t, double);
using Binary83Fn = int32_t (*)(const uint8_t*, char*, int16_t, int32_t, int32_t, const double*);

class Library {
 public:
  Library() {
    handle_ = dlopen(tw::testing::BinPath("libPortalkConv.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(handle_, nullptr) << dlerror();
  }
  ~Library() {
    if (handle_) dlclose(handle_);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  template <class Fn>
  Fn Get(const char* name) const {
    void* symbol = handle_ ? dlsym(handle_, name) : nullptr;
    EXPECT_NE(symbol, nullptr) << name;
    return reinterpret_cast<Fn>(symbol);
  }
  bool Exports(const char* name) const { return handle_ && dlsym(handle_, name); }

 private:
  void* handle_ = nullptr;
};

}  // namespace portalkconv_test
