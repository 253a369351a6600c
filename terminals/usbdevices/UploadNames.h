#pragma once
// The names PortalkUSB proposes for upload files, and the list of connected
// devices it hands a custom task's program.
#include <string>
#include <vector>

namespace usbDevices {

// Today's local date as "%04d-%02d-%02d"; empty (and `failureLog` logged
// with the error) when the local time cannot be read.
std::string TodayText(const char* failureLog);
// Upload: "TWL097" (a TWL 97) or "TWL83plus" and the last five characters of
// the serial number, "_", the date and ".XML".
std::string DefaultUploadName(const std::string& deviceType, const std::string& serialNumber, const std::string& date);
// Upload All: "TWL" and a serial number shorter than five characters,
// "TWL097" and the last five of a TWL 97's, else the device type and the last
// five; then "_", the date and ".XML". Both are made fit to be a file name.
std::string DefaultUploadAllName(const std::string& deviceType, const std::string& serialNumber,
                                 const std::string& date);
// The converted file of a TWL 83plus upload: the path with its extension
// made ".asc", as the conversion names it.
std::string AscTwinOf(const std::string& path);

// One line of the device list for a custom task.
struct SDeviceListItem {
  std::string symbolicLink;
  bool hasRecord = false;
  std::string deviceType;
  std::string serialNumber;
  std::string statePath;
};
// The device list file's text: CR LF between lines, none after the last;
// every value escaped for XML, its UTF-8 bytes kept as they came; `utcStamp` "YYYY-MM-DDThh:mm:ss".
std::string DeviceListText(const std::vector<SDeviceListItem>& devices, const std::string& utcStamp);
// The current UTC time as "%04d-%02d-%02dT%02d:%02d:%02d".
std::string UtcStamp();

}  // namespace usbDevices
