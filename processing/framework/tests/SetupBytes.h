#pragma once
// Little-endian pieces of an older binary setup file, as the tests write them.
#include <cstdint>
#include <string>

namespace stepdecktest {

struct Bytes {
  std::string b;
  Bytes& i32(int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
    return *this;
  }
  Bytes& u16(uint16_t v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>(v >> 8));
    return *this;
  }
  Bytes& u8(uint8_t v) {
    b.push_back(static_cast<char>(v));
    return *this;
  }
  Bytes& str(const std::string& s) {
    u8(static_cast<uint8_t>(s.size()));
    b += s;
    return *this;
  }
};

}  // namespace stepdecktest
