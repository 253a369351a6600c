/*
 * Builds the texts that name the device to a person. The caption goes through DeviceName, which
 * falls back to DeviceTextOfLink when the type or the serial number is empty.
 */
#include "terminals/portalkv2/portalkusb_terminal/TerminalCaption.h"

#include <cctype>

namespace portalkUSB {

std::string DeviceTextOfLink(const std::string& link) {
  if (link.size() <= 10) return "";
  std::string text = link.substr(4);
  const std::size_t brace = text.find('{');
  // With the brace past index 3 the cut leaves at least three characters:
  // "usb#vid_0403#ft1234#{a5dc" becomes "usb\vid_0403\ft1234".
  if (brace != std::string::npos && brace > 3) {
    // Ends two characters before the brace: the separator in front of it goes too.
    text.resize(brace - 1);
    for (char& c : text)
      if (c == '#') c = '\\';
  }
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string DeviceName(const std::string& link, const std::string& deviceType, const std::string& serialNumber) {
  if (!deviceType.empty() && !serialNumber.empty()) {
    const std::string shortSerial = serialNumber.size() > 5 ? serialNumber.substr(serialNumber.size() - 5) : serialNumber;
    return deviceType + " - " + shortSerial;
  }
  return DeviceTextOfLink(link);
}

std::string ConnectedCaption(const std::string& link, const std::string& deviceType, const std::string& serialNumber) {
  return "Connected to " + DeviceName(link, deviceType, serialNumber);
}

std::string DeviceGoneText(const std::string& deviceName) { return "The device " + deviceName + " is gone."; }

}  // namespace portalkUSB
