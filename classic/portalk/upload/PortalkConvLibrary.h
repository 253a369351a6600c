#pragma once
// PortalkConv, the conversion library, bound by name at its first use from
// the program's folder: the recorders' text uploads to .cnv files and their
// binary blocks to text lines.
#include <cstdint>
#include <string>

namespace portalk {

class CPortalkConv {
 public:
  using Convert8xFn = int32_t (*)(const char*, const char*, int16_t, double);
  using Convert81Fn = int32_t (*)(const char*, const char*, int16_t, int16_t, double);
  using Binary83Fn = int32_t (*)(const uint8_t*, char*, int16_t, int32_t, int32_t, const double*);

  // The one binding of the process; the library is loaded at its first use.
  static CPortalkConv& Instance();
  // Loads the library (once); false with the reason when it cannot be
  // loaded or lacks a function.
  bool Load(std::string* reason);
  // The file loaded (a name without a folder is found beside the program).
  static void SetFileName(const std::string& name);
  static const std::string& FileName();

  Convert81Fn Convert81 = nullptr;
  Convert8xFn Convert83 = nullptr;
  Convert8xFn Convert83IM = nullptr;
  Binary83Fn Binary83 = nullptr;
  Binary83Fn Binary83IM = nullptr;

 private:
  void* module_ = nullptr;
  bool bound_ = false;
};

}  // namespace portalk
