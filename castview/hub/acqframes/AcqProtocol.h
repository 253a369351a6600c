#pragma once
// The numbers of the frames that Castview and its acquisition program
// CastviewAcq exchange over their pipes: commands go to CastviewAcq's
// standard input, statuses come back on its standard error. Names in
// capitals are the protocol's own; the others say what the frame does.
#include <cstdint>

namespace CastviewAcq {

// Commands, Castview to CastviewAcq.
enum ECommand : uint16_t {
  CMD_START_DATA_ACQUISITION = 2,
  CMD_STOP_DATA_ACQUISITION = 3,
  CMD_DAT_FILE_HEADER = 4,
  CMD_PROGRAM_SETUP_PATH = 7,
  CMD_PUMP_ON = 8,
  CMD_PUMP_OFF = 9,
  CMD_BOTTLE_FIRE = 10,
  CMD_FIRE_BOTTLE_N = 11,
  CMD_SHUTDOWN = 13,
  CMD_START_ARCHIVING = 26,
  CMD_LINK_CHECK = 28,
  CMD_DECK_UNIT_ALARM_ON = 29,
  CMD_DECK_UNIT_ALARM_OFF = 30,
  CMD_DATA_FILE_PATH = 36,
  CMD_RETRY = 38,
};

// Statuses, CastviewAcq to Castview. Ids 0 and 48 and above are out of range.
enum EStatus : uint16_t {
  STATUS_STARTED = 1,
  STATUS_START_DATA_ACQUISITION = 2,  // echo of the start command
  STATUS_STOP_DATA_ACQUISITION = 3,   // the stop is done
  STATUS_DAT_FILE_HEADER = 4,         // the header was taken
  STATUS_PROGRAM_SETUP = 7,           // the program setup was read
  STATUS_BOTTLE_FIRE = 10,            // the next bottle was fired
  STATUS_FIRE_BOTTLE_N = 11,          // bottle n was fired
  STATUS_BOTTLE_RESET = 12,           // the sampler was reset
  STATUS_SHUT_DOWN = 13,
  STATUS_DATA_FILE_ERROR = 14,
  STATUS_CONFIGURATION_ERROR = 15,
  STATUS_PROGRAM_SETUP_ERROR = 16,
  STATUS_LOG_ONLY = 17,
  STATUS_SERIAL_PORT_ERROR = 18,
  STATUS_WATER_SAMPLER_ERROR = 19,
  STATUS_NMEA_ERROR = 20,
  STATUS_TA0_ZERO = 21,
  STATUS_INSTRUMENT_NOT_SUPPORTED = 22,
  STATUS_NMEA_TIME = 24,
  STATUS_NO_DATA = 25,
  STATUS_START_ARCHIVING = 26,
  STATUS_LINK_CHECK = 28,
  STATUS_INITIALIZING_NMEA = 31,
  STATUS_INITIALIZING_WATER_SAMPLER = 32,
  STATUS_WAITING_FOR_DATA = 33,
  STATUS_ESTABLISHING_COMMUNICATION = 34,
  STATUS_DATA_FLOWING = 35,
  STATUS_ARCHIVE_WRITE_ERROR = 37,
  STATUS_INITIALIZING_SPAR = 39,
  STATUS_SPAR_ERROR = 40,
  STATUS_NO_STOP_NEEDED = 41,
  STATUS_CUSTOM_CONFIGURATION_ERROR = 42,
  STATUS_NMEA_TIME_ERROR = 43,
  STATUS_NMEA_DEPTH_ERROR = 44,
};

// One past the largest status id in range.
inline constexpr int kStatusIdCount = 48;

// The statuses after which the cast cannot go on.
bool IsFatalStatus(int id);

}  // namespace CastviewAcq
