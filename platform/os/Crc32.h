#pragma once
// The CRC-32 of IEEE 802.3 (reflected polynomial 0xEDB88320) as a running
// register: start it at 0xFFFFFFFF and feed the bytes. The CRC-32 that zlib
// gives is the register's complement at the end; the register itself is the
// form some instruments report (CRC-32/JAMCRC).
#include <cstddef>
#include <cstdint>

namespace tw::os {

inline constexpr uint32_t kCrc32Start = 0xFFFFFFFFu;

uint32_t UpdateCrc32Register(uint32_t crc, const void* bytes, std::size_t size);

}  // namespace tw::os
