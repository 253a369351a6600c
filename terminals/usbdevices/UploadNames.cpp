/*
 * Builds the proposed upload file names, the local date and UTC stamps, and the XML text that
 * lists connected devices. The name functions take the date as ready text, such as TodayText()
 * returns, and both default names end in WithDate(), which adds the date and extension.
 * DeviceListText() likewise takes its time stamp as an argument and escapes each device value
 * through Escaped(). Nothing here keeps state between calls.
 */
#include "terminals/usbdevices/UploadNames.h"

#include <cerrno>
#include <ctime>
#include <vector>

#include "libs/xml/DocFactory.h"
#include "platform/os/Clock.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/SystemError.h"
#include "terminal/conversion/Convert.h"
#include "terminal/conversion/PathRules.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace usbDevices {

namespace {

std::string LastFive(const std::string& text) { return text.size() > 5 ? text.substr(text.size() - 5) : text; }

// Only the base goes through SafePathComponent(); the date and the extension are added after it as
// they come.
std::string WithDate(const std::string& base, const std::string& date) {
  return TWTerminal::SafePathComponent(base) + "_" + date + ".XML";
}

// The value escaped for XML, its bytes above 127 kept as they are: the
// paths and names are UTF-8 already, as the file says it is.
std::string Escaped(const std::string& text) {
  // Cuts the text into runs that are wholly ASCII or wholly not, and escapes only the ASCII ones.
  // The inner loop takes at least one byte each time, as the first byte matches itself, so the
  // outer loop ends.
  std::string escaped;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = at;
    const bool ascii = static_cast<unsigned char>(text[at]) < 0x80;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) < 0x80) == ascii) ++end;
    const std::string run = text.substr(at, end - at);
    if (ascii) {
      // Six characters for each one is the length of the longest predefined XML entity, such as
      // the one for a double quote; one more holds the closing zero.
      std::vector<char> buffer(run.size() * 6 + 1);
      TWLXML::MakeTextString(run.c_str(), buffer.data(), static_cast<unsigned>(buffer.size()));
      escaped += buffer.data();
    } else {
      escaped += run;
    }
    at = end;
  }
  return escaped;
}

}  // namespace

std::string TodayText(const char* failureLog) {
  const std::time_t now = tw::os::CurrentTime();
  std::tm local{};
  if (!localtime_r(&now, &local)) {
    TWUtility::CDiagnostics::LogError(failureLog, tw::os::ErrorFromErrno(errno), TWUtility::CDiagnostics::LOG_ERRORS);
    return {};
  }
  return tw::os::CrtFormat("%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::string DefaultUploadName(const std::string& deviceType, const std::string& serialNumber, const std::string& date) {
  return WithDate((deviceType == "TWL97" ? "TWL097" : "TWL83plus") + LastFive(serialNumber), date);
}

std::string DefaultUploadAllName(const std::string& deviceType, const std::string& serialNumber,
                                 const std::string& date) {
  // A serial number of 123 gives TWL123 whatever the device type, while 1234567 on a TWL97 gives
  // TWL09734567, both before the date.
  if (serialNumber.size() < 5) return WithDate("TWL" + serialNumber, date);
  if (deviceType == "TWL97") return WithDate("TWL097" + LastFive(serialNumber), date);
  return WithDate(deviceType + LastFive(serialNumber), date);
}

std::string AscTwinOf(const std::string& path) {
  // The name the conversion writes: names differ by case here, and it is
  // that file an upload would overwrite.
  return TWTerminal::CConvert::ConstructOutputPathFromInputPath(path.c_str(), ".asc", "").str();
}

std::string DeviceListText(const std::vector<SDeviceListItem>& devices, const std::string& utcStamp) {
  std::vector<std::string> lines = {
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
      "<!-- Tarnwell devices connected to your computer,  " + utcStamp + " -->",
      "<DeviceList>",
  };
  int index = 0;
  for (const SDeviceListItem& device : devices) {
    // The index goes up for a device without a record too, so it stays the device's position in
    // the vector.
    lines.push_back(tw::os::CrtFormat("\t<Device index='%d'>", index++));
    lines.push_back("\t\t<SymbolicLink>" + Escaped(device.symbolicLink) + "</SymbolicLink>");
    if (device.hasRecord) {
      lines.push_back("\t\t<DeviceType>" + Escaped(device.deviceType) + "</DeviceType>");
      lines.push_back("\t\t<SerialNumber>" + Escaped(device.serialNumber) + "</SerialNumber>");
      lines.push_back("\t\t<InstrumentStatePath>" + Escaped(device.statePath) + "</InstrumentStatePath>");
    } else {
      lines.push_back("\t\t<Error>Unable to obtain instrument state.</Error>");
    }
    lines.push_back("\t</Device>");
  }
  lines.push_back("</DeviceList>");
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
  return text;
}

std::string UtcStamp() {
  const std::time_t now = tw::os::CurrentTime();
  std::tm utc{};
  gmtime_r(&now, &utc);
  return tw::os::CrtFormat("%04d-%02d-%02dT%02d:%02d:%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                           utc.tm_hour, utc.tm_min, utc.tm_sec);
}

}  // namespace usbDevices
