#pragma once
// What Portalk485 says on an RS-485 line and what it looks for in the
// answers, and the rules of the line: the nine rates and their order, the
// pauses of the ID search and of the fixed-ID connect, the ID answer, the
// "#NN" address of every request, the clock command and its timing, and the
// names of the command-set pair.
#include <ctime>
#include <optional>
#include <string>

namespace PT485::rs485 {

// "@@", 200 ms between the two: every instrument on the line wakes.
inline constexpr char kWakeUp[] = "@@";
inline constexpr int kWakeUpPauseMs = 200;
// Answered by every instrument with "id=NN" or "id = NN".
inline constexpr char kIdQuery[] = "id?\r\n";
inline constexpr int kIdQueryPauseMs = 30;
inline constexpr char kIdTargetEven[] = "id=";
inline constexpr char kIdTargetOdd[] = "id = ";

inline constexpr char kGetHardwareData[] = "GetHD\r\n";
inline constexpr char kHardwareDataTarget[] = "<HardwareData";
inline constexpr char kHardwareDataElement[] = "HardwareData";
inline constexpr char kDeviceTypeAttribute[] = "DeviceType";
inline constexpr char kVersionAttribute[] = "Version";
inline constexpr char kSerialNumberAttribute[] = "SerialNumber";
inline constexpr char kFirmwareVersionElement[] = "FirmwareVersion";
inline constexpr char kStop[] = "Stop\r\n";

// The IDs an instrument may have.
inline constexpr int kLowestId = 0;
inline constexpr int kHighestId = 99;
bool IsValidId(long id);

// The nine rates, in the order of the port dialog and of the search.
inline constexpr int kBaudRateCount = 9;
inline constexpr int kBaudRates[kBaudRateCount] = {600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
// The next rate of the list (115200 wraps to 600); 0 for a rate not in it.
int NextBaudRate(int baud);

// The pause after each try of the ID search (1920 ms at 600 baud, 120 at
// 9600, 10 at 115200) and of the fixed-ID connect (half of it); 100 ms
// when no rate is known.
unsigned IdSearchPauseMs(int baud);
unsigned FixedIdPauseMs(int baud);
// Tries of the ID search (eight a rate) and of the fixed-ID connect (two a rate).
inline constexpr int kIdSearchTries = 8 * kBaudRateCount;
inline constexpr int kIdSearchTriesPerRate = 8;
inline constexpr int kFixedIdTries = 2 * kBaudRateCount;
inline constexpr int kFixedIdTriesPerRate = 2;

// The ID of an answer, given what followed its "id=" or "id = ": two
// decimal digits, then a blank, a control character or a byte above 127.
// Nothing for anything else ("7\r" is not an ID).
std::optional<int> IdOfAnswer(const std::string& following);
// True when the two places of the ID hold a byte that no instrument's answer
// has (neither a digit nor a blank or control character): the answers of
// several instruments at once, collided on the pair where their IDs differ.
bool IsCollidedIdAnswer(const std::string& following);
// Collided answers at one rate before the search gives up on the automatic
// ID: two, so that one answer hit by noise does not end it.
inline constexpr int kCollidedAnswersToStop = 2;

// "#07GetHD\r\n": a request to instrument `id`.
std::string Addressed(int id, const std::string& command);

// The clock: the 26 characters before the line end at ten bits each, and
// 20 ms (47 ms at 9600 baud); the timer runs the rest of the second after
// it (953 ms), and the command names the second after the next.
int ClockDelayMs(int baud);
unsigned ClockTimerMs(int baud);
int ClockSecondsAhead(int baud);
// "#07DateTime=03052024143000\r\n" (month, day, year, hour, minute, second).
std::string ClockCommand(int id, const std::tm& time);
// Set local time and Set UTC time are offered below this rate.
inline constexpr int kClockRateLimit = 115200;

}  // namespace PT485::rs485
