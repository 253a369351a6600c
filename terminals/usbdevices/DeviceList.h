#pragma once
// The devices PortalkUSB lists: which USB devices count as the maker's (by
// the id string "VID_xxxx&PID_yyyy" of the device type it manages), the
// items of one enumeration, and the dictionary of device-list entries that
// outlives rescans (keyed by device instance ID), with the text each shows.
#include <map>
#include <memory>
#include <string>

#include "platform/os/Win.h"
#include "terminals/usbdevices/InstrumentState.h"

namespace usbDevices {

// The id string of the devices of a device type: the TWL 97's is
// "VID_0403&PID_9670"; the TWL 83plus IM's and the TWL 83plus's (also every
// other type's) are settings of PortalkUSB's section ("TWL83plusIM_USB_ID",
// "TWL83plus_USB_ID"; a value not of the form VID_xxxx&PID_yyyy is logged and
// the default taken).
std::string GetDeviceIdString(const std::string& deviceType);
inline constexpr char kTwl97IdString[] = "VID_0403&PID_9670";
inline constexpr char kTwl83plusDefaultIdString[] = "VID_1209&PID_0001";
inline constexpr char kTwl83plusIMDefaultIdString[] = "VID_1209&PID_0002";
// Whether a device path, upper-cased, contains the id string.
bool MatchesIdString(const std::string& devicePath, const std::string& idString);

// What the program's buffers hold of a device's texts (without terminator).
inline constexpr std::size_t kMaxIdentityText = 63;
inline constexpr std::size_t kMaxDeviceText = 259;
inline constexpr std::size_t kMaxLinkText = 519;

// One device of the last enumeration.
struct CListBoxItemData {
  std::string m_strDeviceInstanceID;
  std::string m_strFriendlyName;
  std::string m_strSymbolicLink;
  BOOL bIsTWL = FALSE;
};

class CDeviceListEntry {
 public:
  explicit CDeviceListEntry(const CListBoxItemData& item);
  // A copy for an upload job: everything but the state path.
  CDeviceListEntry(const CDeviceListEntry& other);
  CDeviceListEntry& operator=(const CDeviceListEntry&) = delete;

  // "%s - %s" of the device type and the last 5 characters of the serial
  // number (all of a 4-character one); none when either is empty or the
  // serial number is shorter.
  void MakeDisplayString();
  // The display string, else the device instance ID.
  std::string GetListText() const;
  bool IsUnidentified() const { return GetListText() == m_strDeviceInstanceID; }
  // Reads a state file into a new record that replaces the entry's when it
  // parses; the identity and display string follow it. FALSE (the old record
  // kept) when the file is missing or does not parse.
  BOOL LoadInstrumentState(const std::string& path);
  // A read that failed leaves no state: the device may be gone or held by
  // another program, and what it said before is no longer its state. The
  // identity stays, so the list keeps its line.
  void ForgetInstrumentState() {
    m_pRecord.reset();
    m_strStatePath.clear();
  }
  // Cut to what the program keeps (a device's texts are outside input).
  void SetDeviceType(const std::string& type) { m_strDeviceType = type.substr(0, kMaxIdentityText); }
  void SetSerialNumber(const std::string& serial) { m_strSerialNumber = serial.substr(0, kMaxIdentityText); }

  std::string m_strUploadPath;
  std::unique_ptr<SInstrumentState> m_pRecord;
  std::string m_strDeviceType;
  std::string m_strSerialNumber;
  std::string m_strDisplayString;
  BOOL m_bDisplayString = FALSE;
  std::string m_strStatePath;
  std::string m_strSymbolicLink;
  std::string m_strDeviceInstanceID;
  std::string m_strFriendlyName;
  BOOL bIsTWL = FALSE;
};

using CDeviceDictionary = std::map<std::string, std::unique_ptr<CDeviceListEntry>>;

}  // namespace usbDevices
