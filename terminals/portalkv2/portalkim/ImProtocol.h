#pragma once
// What PortalkIM sends to the local modem, the remote modem and the
// instruments behind them, and what it looks for in their answers.
#include <ctime>
#include <string>

namespace pt66im::im {

inline constexpr char kEscape = 27;
inline constexpr const char* kLineEnd = "\r\n";
// The probes of a connect: a SIM answers its status, an IMM its hardware data.
inline constexpr const char* kSimStatus = "ds\r\n";
inline constexpr const char* kSimAnswer = "SURFACE MODEM";
inline constexpr const char* kImmHardwareData = "gethd\r\n";
inline constexpr const char* kImmAnswer = "HardwareData";
inline constexpr const char* kSimPrompt = "\nS>";
inline constexpr std::size_t kModemPromptCharacters = 30;

inline constexpr const char* kGetHD = "GetHD\r\n";
inline constexpr const char* kGetCD = "GetCD\r\n";
inline constexpr const char* kHardwareDataTarget = "<HardwareData";
inline constexpr const char* kHardwareData = "HardwareData";
inline constexpr const char* kRemoteReply = "RemoteReply";
inline constexpr const char* kConfigurationDataTarget = "<ConfigurationData";
inline constexpr const char* kConfigurationData = "ConfigurationData";
inline constexpr const char* kSettings = "Settings";
inline constexpr const char* kExecuted = "<Executed/>";
inline constexpr const char* kExecuting = "<Executing";
inline constexpr const char* kTagNotUsed = "tag_not_used";
inline constexpr const char* kPowerOn = "PWRON\r\n";
inline constexpr const char* kCaptureLine = "FCL\r\n";
inline constexpr const char* kWakeupTone = "SendWakeupTone\r\n";
inline constexpr const char* kIdQuery = "id?\r\n";
inline constexpr const char* kIdAnswer = "id = ";
inline constexpr const char* kRemoteStatusAnswer = "OBplus IM";

// Prefixes: the remote modem, the instrument.
inline constexpr char kRemotePrefix = '!';
inline constexpr char kInstrumentPrefix = '#';

// "%c%02d%s": the command addressed to `id` behind `prefix`.
std::string Addressed(char prefix, int id, const char* command);
// "!NNDS\r\n", the remote modem's status.
std::string RemoteStatus(int id);
// "#NNStop\r\n", "#NNGetCD\r\n".
std::string InstrumentStop(int id);
std::string InstrumentConfigurationData(int id);
// "#NNDateTime=MMDDYYYYhhmmss\r\n" of the time named.
std::string DateTimeCommand(int id, const std::tm& parts);
// 26 characters at 10 bits each.
inline constexpr int kDateTimeCommandLength = 26;

// The ID in the answer to "id?": two digits followed by a blank or a
// control character; -1 when the text is not that.
int ParseIdAnswer(const std::string& afterText);

}  // namespace pt66im::im
