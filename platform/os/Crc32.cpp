#include "platform/os/Crc32.h"

#include <array>

namespace tw::os {

namespace {

constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr auto kTable = MakeTable();

}  // namespace

uint32_t UpdateCrc32Register(uint32_t crc, const void* bytes, std::size_t size) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  for (std::size_t i = 0; i < size; ++i) crc = kTable[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

}  // namespace tw::os
