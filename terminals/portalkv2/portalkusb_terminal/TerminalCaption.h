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
std::string ConnectedCaption(const std::string& link, const std::string& deviceType, const std::string& serialNumber);

inline constexpr char kNotConnectedCaption[] = "USB - Not Connected";

}  // namespace portalkUSB
