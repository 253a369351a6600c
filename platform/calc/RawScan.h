#pragma once
// Reading raw scans: the hexadecimal text of a scan as bytes, big-endian
// fields, and the layout of a configuration's scans (the configuration
// library's GetScanLayout), with the variant the acquisition writes when the
// NMEA position is configured but was not appended to the scans.
#include <cstdint>
#include <vector>

#include "platform/config/CTD.h"

namespace CalcCTD {

// No configuration has longer scans; longer text is refused unread.
inline constexpr int kMaxScanBytes = 512;

// The epoch year of the instrument's clock in its scans: 2000 for the
// TWL 66plus V2, the TWL 69plus V2, the glider payload and the TWL 81, else 1980.
int InstrumentClockEpochYear(int instrumentType);
// Seconds from 1 January 1970 to 1 January of 1970, 1980, 1988 or 2000.
double SecondsSince1970(int epochYear);

// The length of the scan text without what follows its last hexadecimal
// digit or printable character: blanks, CR, LF and NULs that real-time
// scans carry. Inline: every scan asks.
inline int TrimmedScanLength(const char* scan, int length) {
  if (scan == nullptr || length <= 0) return 0;
  while (length > 0) {
    const unsigned char c = static_cast<unsigned char>(scan[length - 1]);
    if (c != 0 && c != ' ' && c != '\t' && c != '\r' && c != '\n') break;
    --length;
  }
  return length;
}

// Hexadecimal digits (either case) to bytes: `chars` must be even and every
// character a digit; false otherwise (nothing is read past `chars`).
bool HexToBytes(const char* hex, int chars, uint8_t* bytes);
// Bytes to upper-case hexadecimal digits, NUL-terminated (2 n + 1 characters).
void BytesToHex(const uint8_t* bytes, int count, char* hex);

inline uint32_t ReadBigEndian(const uint8_t* p, int bytes) {
  // The widths of the scans' fields without a loop.
  switch (bytes) {
    case 1:
      return p[0];
    case 2:
      return (uint32_t{p[0]} << 8) | p[1];
    case 3:
      return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    case 4:
      return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
    default: {
      uint32_t v = 0;
      for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
      return v;
    }
  }
}
// A two's complement number of `bytes` bytes (1 to 4).
inline int32_t ReadSignedBigEndian(const uint8_t* p, int bytes) {
  const uint32_t v = ReadBigEndian(p, bytes);
  const int bits = 8 * bytes;
  if (bits >= 32) return static_cast<int32_t>(v);
  const uint32_t sign = 1u << (bits - 1);
  return static_cast<int32_t>((v ^ sign)) - static_cast<int32_t>(sign);
}
inline void WriteBigEndian(uint8_t* p, int bytes, uint32_t v) {
  for (int i = bytes - 1; i >= 0; --i) {
    p[i] = static_cast<uint8_t>(v & 0xFF);
    v >>= 8;
  }
}

// The fields of a scan and its length in bytes.
struct SScanLayout {
  std::vector<SScanField> fields;
  int bytes = 0;
  bool withNmeaPosition = true;
  // The first field of a kind, or null.
  const SScanField* Find(int kind) const;
};

// The configuration's scans; without the NMEA position when `withNmeaPosition`
// is false (the fields after it move 7 bytes forward). Type 6 (text lines)
// has no fields.
SScanLayout GetScanLayoutOf(const CCTD& configuration, bool withNmeaPosition);

// The layout whose hexadecimal length the text has (full, or without the
// NMEA position when the configuration appends one), or null. Inline: every scan asks.
inline const SScanLayout* MatchLayout(const SScanLayout& full, const SScanLayout& withoutPosition, int hexChars) {
  if (full.bytes > 0 && hexChars == 2 * full.bytes) return &full;
  if (withoutPosition.bytes != full.bytes && withoutPosition.bytes > 0 && hexChars == 2 * withoutPosition.bytes)
    return &withoutPosition;
  return nullptr;
}

// NMEA position as the scans carry it: latitude and longitude in degrees x
// 50000 (3 bytes each), then a byte with bit 7 south, bit 6 west and bit 0 a
// new fix.
struct SNmeaPosition {
  double latitude = 0.0;
  double longitude = 0.0;
  int newFix = 0;
};
SNmeaPosition ReadNmeaPosition(const uint8_t* p);
void WriteNmeaPosition(uint8_t* p, double latitude, double longitude, int newFix);

}  // namespace CalcCTD
