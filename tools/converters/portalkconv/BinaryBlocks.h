#pragma once
// Decoding of the binary memory blocks of the TWL 83 and TWL 83-IM into the
// text lines the instrument itself prints for the same samples. Every block
// ends with the CRC-32 (IEEE 802.3, as zlib computes it) of what precedes it,
// most significant byte first.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tw::portalkconv {

uint32_t Crc32(std::span<const uint8_t> bytes);

// Bytes of one record, 0 for a format that does not exist.
std::size_t RecordSize83(int format);
std::size_t RecordSize83IM(int format);
// Bytes of a whole block, start time and CRC included; 0 for an unknown format.
std::size_t BlockSize83(int format, std::size_t records);
std::size_t BlockSize83IM(int format, std::size_t records);
// Characters of one text line.
inline constexpr std::size_t kLineWithoutPressure = 33;
inline constexpr std::size_t kLineWithPressure = 43;
bool HasPressure83(int format);
bool HasPressure83IM(int format);

// ", dd Mon yyyy, hh:mm:ss" and CR LF for seconds since 1 January 1980, every
// year divisible by 4 taken as a leap year.
std::string TimeText(uint32_t seconds);

struct DecodedBlock {
  std::string text;
  bool crcMatches = false;
};

// Nothing when the format is unknown or `block` is shorter than the records
// need. `interval` is the sample interval in seconds (low 16 bits, unsigned).
// `coefficients`: temperature divisor and offset, pressure divisor and offset.
std::optional<DecodedBlock> Decode83(std::span<const uint8_t> block, int format,
                                     std::size_t records, int32_t interval,
                                     const double (&coefficients)[4]);

// `coefficients`: TA0-TA3, PTHA0-PTHA2, PTCA0-PTCA2, PTCB0-PTCB2, PA0-PA2, POFFSET.
std::optional<DecodedBlock> Decode83IM(std::span<const uint8_t> block, int format,
                                       std::size_t records, const double (&coefficients)[17]);

// Temperature written for a thermistor count of 0, whose logarithm has no value.
inline constexpr double kNoTemperature = -99.0;

}  // namespace tw::portalkconv
