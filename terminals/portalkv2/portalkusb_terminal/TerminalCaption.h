#pragma once
// The terminal frame's caption once the device is open: "Connected to"
// the device type and the last five characters of its serial number, or,
// without them, the device text made from its symbolic link.
#include <string>

namespace portalkUSB {

// "usb#vid_0403&pid_9670#ft1234#{a5dc...}" after "\\?\": cut before the "#"
// in front of the interface class, "#" made "\", upper-cased; "" for a link
// of 10 characters or fewer; without a "{" after the fourth character the
// "#" stay.
std::string DeviceTextOfLink(const std::string& link);
// "<type> - <last five of the serial number>" when both are known, else the device text of the link.
std::string DeviceName(const std::string& link, const std::string& deviceType, const std::string& serialNumber);
std::string ConnectedCaption(const std::string& link, const std::string& deviceType, const std::string& serialNumber);
// What the window tells a person when the device went while the terminal was open.
std::string DeviceGoneText(const std::string& deviceName);

inline constexpr char kNotConnectedCaption[] = "USB - Not Connected";

}  // namespace portalkUSB
