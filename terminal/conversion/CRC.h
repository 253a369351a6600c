#pragma once
// The 32-bit CRC with which an instrument protects every upload block: the
// register of the IEEE 802.3 CRC-32 (reflected polynomial 0xEDB88320) started
// at 0xFFFFFFFF and read without the final inversion (CRC-32/JAMCRC), the
// form the instruments report as DataCRC.
#include <cstddef>
#include <cstdint>

namespace TWTerminal {

class CCRC {
 public:
  CCRC() = default;
  CCRC(const CCRC&) = default;
  CCRC& operator=(const CCRC&) = default;
  virtual ~CCRC() = default;

  void Initialize() { m_crc = kStart; }
  void UpdateCRC(char c);
  void UpdateCRC(const void* bytes, std::size_t size);
  unsigned long Get_crcCode() const { return m_crc; }

 private:
  static constexpr uint32_t kStart = 0xFFFFFFFFu;
  uint32_t m_crc = kStart;
};

}  // namespace TWTerminal
