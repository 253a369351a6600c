/*
 * Both overloads advance one shared register, so splitting data between calls does not change the
 * CRC.
 */
#include "terminal/conversion/CRC.h"

#include "platform/os/Crc32.h"

namespace TWTerminal {

void CCRC::UpdateCRC(char c) { m_crc = tw::os::UpdateCrc32Register(m_crc, &c, 1); }

void CCRC::UpdateCRC(const void* bytes, std::size_t size) { m_crc = tw::os::UpdateCrc32Register(m_crc, bytes, size); }

}  // namespace TWTerminal
