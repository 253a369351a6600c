/*
 * Fills one fixed-size command-set record and reports it. After a reset, either a device type with
 * its version or a file name given outright is turned into a name, a path and the flag that tells
 * whether that path exists. The title is worded separately, from the prefix and the device type,
 * so both must be in place before it is asked for.
 */
#include "terminals/portalkv2/portalkim/HardwareData.h"

#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "platform/os/NumberFormat.h"
#include "terminal/link/CommandFileParams.h"
#include "terminal/link/CommandSetFiles.h"

namespace pt66im {

void CHardwareData::Reset() {
  // Clearing the first byte is enough to make each array a valid empty string; the bytes behind it
  // keep what they held.
  m_szDeviceType[0] = m_szVersion[0] = m_szFirmwareVersion[0] = '\0';
  m_szFileName[0] = m_szCommandFilePath[0] = m_szCommandSetVersion[0] = m_szAlias[0] = '\0';
  m_chPrefix = 0;
  m_bFileExists = 0;
}

int CHardwareData::MakeFileName(const std::string& folder) {
  // Without a device type the stored names stay as they are, and only the flag is worked out again
  // from the stored path.
  if (m_szDeviceType[0]) {
    const std::optional<std::string> name = TWTerminal::CommandSetFileName(m_szDeviceType, m_szVersion);
    const std::optional<std::string> path = TWTerminal::CommandSetFilePath(folder, m_szDeviceType, m_szVersion);
    // A missing name or path empties its text, so nothing from an earlier device type survives and
    // an empty path gives flag 0.
    TWTerminal::CopyToFixed(m_szFileName, name ? name->c_str() : "");
    TWTerminal::CopyToFixed(m_szCommandFilePath, path ? path->c_str() : "");
  }
  m_bFileExists = m_szCommandFilePath[0] && tw::os::FileExists(m_szCommandFilePath) ? 1 : 0;
  return m_bFileExists;
}

void CHardwareData::SetFixedCommandSet(const std::string& folder, const char* fileName, const char* firmwareVersion,
                                       const char* alias, char prefix) {
  std::string path = folder;
  // An empty folder gets no separator, which leaves the bare file name as a relative path instead
  // of one at the root.
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  path += fileName;
  if (std::optional<std::string> found = tw::os::FindFileNoCase(path)) path = *found;
  TWTerminal::CopyToFixed(m_szFileName, fileName);
  TWTerminal::CopyToFixed(m_szCommandFilePath, path.c_str());
  TWTerminal::CopyToFixed(m_szFirmwareVersion, firmwareVersion);
  TWTerminal::CopyToFixed(m_szAlias, alias);
  m_chPrefix = prefix;
  m_bFileExists = tw::os::FileExists(m_szCommandFilePath) ? 1 : 0;
}

void CHardwareData::SetTitleByPrefix() {
  std::string title;
  if (m_chPrefix == '#') {
    const std::string type = m_szDeviceType;
    const auto has = [&](const char* text) { return type.find(text) != std::string::npos; };
    title = "TWL ";
    // The first match decides: "TWL66plus-IM" contains "66" and gives "TWL 66plus Instrument
    // Commands".
    if (has("66")) title += "66plus";
    else if (has("92")) title += "92";
    else if (has("83")) title += "83 V3";
    else if (has("81")) title += "81 V2";
    title += " Instrument Commands";
  } else if (m_chPrefix == '!') {
    title = "Remote IMM Commands";
  } else {
    // Prefix 0, as Reset leaves it, ends here too.
    title = "Local IMM Commands";
  }
  TWTerminal::CopyToFixed(m_szAlias, title.c_str());
}

void CHardwareData::DebugDump() const {
  OutputDebugString(tw::os::CrtFormat("CHardwareData::DebugDump()\n\tDeviceType = %s\n\tVersion = %s\n\tFirmwareVersion = "
                                      "%s\n\tFileName = %s\n\tCommandFilePath = %s\n\tCommandSetVersion = %s\n\tAlias = "
                                      "%s\n",
                                      m_szDeviceType, m_szVersion, m_szFirmwareVersion, m_szFileName,
                                      m_szCommandFilePath, m_szCommandSetVersion, m_szAlias)
                        .c_str());
}

}  // namespace pt66im
