/*
 * Empties the seven texts by zeroing their full 128 bytes, not just the first character.
 */
#include "terminals/portalkv2/shell/HardwareData.h"

#include <cstring>
#include <initializer_list>

void CHardwareData::Clear() {
  for (char* text : {m_szDeviceType, m_szVersion, m_szSerialNumber, m_szUnused4, m_szUnused5, m_szFirmwareVersion,
                     m_szUnused7})
    std::memset(text, 0, kTextSize);
}
