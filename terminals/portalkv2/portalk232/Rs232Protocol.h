#pragma once
// What Portalk232 sends to an RS-232 instrument and what it looks for in the
// answers: the wake-up and the prompt, the hardware data request, the stop
// command, the configuration read for instruments whose reply is not
// well-formed, the cast headers and the set-clock commands of each family.
#include <ctime>
#include <string>

namespace PT95::rs232 {

// Connecting: a bare line end wakes the instrument, which answers with its
// prompt, or with an Executed element when told to send one.
inline constexpr char kWakeUp[] = "\r\n";
inline constexpr char kPrompt[] = "\r\nS>";
inline constexpr char kExecuted[] = "<Executed/>";

// The hardware data: the request, the start of its reply, its element and
// what the controller reads of it.
inline constexpr char kGetHardwareData[] = "GetHD\r\n";
inline constexpr char kHardwareDataTarget[] = "<HardwareData";
inline constexpr char kHardwareDataElement[] = "HardwareData";
inline constexpr char kDeviceTypeAttribute[] = "DeviceType";
inline constexpr char kVersionAttribute[] = "Version";
inline constexpr char kSerialNumberAttribute[] = "SerialNumber";
inline constexpr char kFirmwareVersionElement[] = "FirmwareVersion";

inline constexpr char kStop[] = "Stop\r\n";
inline constexpr char kEscape = 27;

// The configuration data read "the hard way", as text up to its closing tag.
inline constexpr char kGetConfigurationData[] = "GetCD\r\n";
inline constexpr char kConfigurationDataStart[] = "<ConfigurationData";
inline constexpr char kConfigurationDataEnd[] = "</ConfigurationData>";
// Element names with a '-' that the instrument writes and no XML reader
// takes: every '-' of the first two of each becomes '_'.
std::string MendConfigurationDataNames(std::string text);

// The text headers of one cast ("DH3,3"), and what every one holds.
std::string CastHeaderCommand(int cast);
inline constexpr char kCastHeaderMarker[] = "cast";

// The upload: the requests of the instrument's state (command, reply
// element), the executed tag turned on, the headers, the upload type, a
// cast's place in memory and the blocks.
struct SStateRequest {
  const char* command;
  const char* element;
};
inline constexpr SStateRequest kStateRequests[] = {{"GetHD", "HardwareData"},
                                                   {"GetSD", "StatusData"},
                                                   {"GetCD", "ConfigurationData"},
                                                   {"GetCC", "CalibrationCoefficients"}};
inline constexpr char kExecutedElement[] = "Executed";
inline constexpr char kOutputExecutedTag[] = "OutputExecutedTag=Y\r\n";
inline constexpr char kGetStatusData[] = "GetSD\r\n";
inline constexpr char kGetCalibration[] = "GetCC\r\n";
inline constexpr char kGetEventCounters[] = "GetEC\r\n";
inline constexpr char kDisplayHeaders[] = "DH\r\n";
inline constexpr char kEscapeCommand[] = "\x1b\r\n";
inline constexpr char kBlockTarget[] = "<TWLDataUpload";
inline constexpr char kBlockElement[] = "TWLDataUpload";
inline constexpr char kBlockData[] = "Data";
// "GetHeaders:" (all casts) or "GetHeaders:3,3".
std::string WrappedHeadersCommand(int cast);
// The text headers of a TWL 69plus or 66plus ("GetHeaders:") or of a glider payload CTD ("uh").
std::string TextHeadersCommand(const std::string& deviceType);
std::string SetBaudRateCommand(int baud);
std::string UploadTypeCommand(int binary);
std::string ProfileAddressCommand(int cast);
std::string BlockCommand(long long address, long long count);

// The set-clock command of each family, timed so that it ends on the second
// it names.
enum class EClockFamily { kTwl95, kTwl72plus, kTwl83plus, kOther };
EClockFamily ClockFamily(int twl95, int twl72plus, int twl83plus);
// The command's length without its CR LF: 27, 31, 26 and 23 characters.
int ClockCommandLength(EClockFamily family);
// "SetTime=2024-03-05T14:30:00\r\n", "SetDateTime=...", "SetDateTime=03052024143000\r\n",
// "DateTime=03052024143000\r\n".
std::string ClockCommand(EClockFamily family, const std::tm& time);

}  // namespace PT95::rs232
