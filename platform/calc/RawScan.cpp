#include "platform/calc/RawScan.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace CalcCTD {
namespace {

// A digit's value; 0x80 marks a character that is not a digit.
struct SHexTable {
  uint8_t value[256];
  constexpr SHexTable() : value() {
    for (int c = 0; c < 256; ++c) value[c] = 0x80;
    for (int c = '0'; c <= '9'; ++c) value[c] = static_cast<uint8_t>(c - '0');
    for (int c = 'A'; c <= 'F'; ++c) value[c] = static_cast<uint8_t>(c - 'A' + 10);
    for (int c = 'a'; c <= 'f'; ++c) value[c] = static_cast<uint8_t>(c - 'a' + 10);
  }
};

// Every scan passes through here, so a byte is one look-up of its two
// characters (the first in the low byte of the index); 0x100 marks a pair
// that is not two digits.
struct SHexPairTable {
  uint16_t value[65536];
  constexpr SHexPairTable() : value() {
    constexpr SHexTable digits;
    for (int first = 0; first < 256; ++first)
      for (int second = 0; second < 256; ++second) {
        const unsigned high = digits.value[first];
        const unsigned low = digits.value[second];
        value[first | (second << 8)] =
            static_cast<uint16_t>(((high | low) & 0x80) != 0 ? 0x100 : (high << 4) | low);
      }
  }
};
constexpr SHexPairTable kHexPairs;

constexpr double kNmeaDegreeScale = 50000.0;

}  // namespace

int InstrumentClockEpochYear(int instrumentType) {
  switch (instrumentType) {
    case CTD_66PLUS_V2:
    case CTD_69PLUS_V2:
    case CTD_PAYLOAD:
    case CTD_81:
      return 2000;
    default:
      return 1980;
  }
}

double SecondsSince1970(int epochYear) {
  switch (epochYear) {
    case 1980:
      return 315532800.0;
    case 1988:
      return 567993600.0;
    case 2000:
      return 946684800.0;
    default:
      return 0.0;
  }
}

namespace {

#if defined(__SSE2__)
// Sixteen characters to eight bytes at once; the lanes of the characters
// that are digits are all ones in the result (the bytes are written anyway).
[[gnu::always_inline]] inline __m128i SixteenHexToBytes(const unsigned char* text, uint8_t* bytes) {
  const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
  // A range of characters in one signed compare: moved so that its first
  // character is the lowest signed byte, the range is what is below its length.
  const auto within = [](__m128i x, char first, int count) {
    const __m128i moved = _mm_add_epi8(x, _mm_set1_epi8(static_cast<char>(0x80 - first)));
    return _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(-128 + count)), moved);
  };
  const __m128i digit = within(c, '0', 10);
  const __m128i letter = within(_mm_or_si128(c, _mm_set1_epi8(0x20)), 'a', 6);
  // A digit's value is its low nibble, a letter's that plus 9.
  const __m128i value = _mm_add_epi8(_mm_and_si128(c, _mm_set1_epi8(0x0F)), _mm_and_si128(letter, _mm_set1_epi8(9)));
  // Each pair of characters is a 16-bit lane, the first in its low byte.
  const __m128i high = _mm_and_si128(_mm_slli_epi16(value, 4), _mm_set1_epi16(0x00F0));
  const __m128i pairs = _mm_or_si128(high, _mm_srli_epi16(value, 8));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(bytes), _mm_packus_epi16(pairs, pairs));
  return _mm_or_si128(digit, letter);
}
#endif

}  // namespace

bool HexToBytes(const char* hex, int chars, uint8_t* bytes) {
  if (hex == nullptr || bytes == nullptr || chars < 0 || chars % 2 != 0) return false;
  const auto* text = reinterpret_cast<const unsigned char*>(hex);
  const int count = chars / 2;
#if defined(__SSE2__)
  if (count >= 8) {
    __m128i digits = _mm_set1_epi8(-1);
    int i = 0;
    for (; i + 8 <= count; i += 8) digits = _mm_and_si128(digits, SixteenHexToBytes(text + 2 * i, bytes + i));
    // The last bytes as the last eight, over some already written with the same values.
    if (i < count) digits = _mm_and_si128(digits, SixteenHexToBytes(text + 2 * (count - 8), bytes + count - 8));
    // Checked once at the end: a scan with a bad digit is refused whole, and
    // the bytes written meanwhile are never read.
    return _mm_movemask_epi8(digits) == 0xFFFF;
  }
#endif
  unsigned invalid = 0;
  for (int i = 0; i < count; ++i, text += 2) {
    const unsigned v = kHexPairs.value[text[0] | (text[1] << 8)];
    invalid |= v;
    bytes[i] = static_cast<uint8_t>(v);
  }
  return (invalid & 0x100) == 0;
}

void BytesToHex(const uint8_t* bytes, int count, char* hex) {
  static const char kDigits[] = "0123456789ABCDEF";
  for (int i = 0; i < count; ++i) {
    hex[2 * i] = kDigits[bytes[i] >> 4];
    hex[2 * i + 1] = kDigits[bytes[i] & 0x0F];
  }
  hex[2 * count] = '\0';
}

const SScanField* SScanLayout::Find(int kind) const {
  for (const SScanField& f : fields)
    if (f.kind == kind) return &f;
  return nullptr;
}

SScanLayout GetScanLayoutOf(const CCTD& configuration, bool withNmeaPosition) {
  SScanLayout layout;
  layout.withNmeaPosition = withNmeaPosition;
  int shift = 0;
  for (SScanField f : configuration.GetScanLayout()) {
    if (f.kind == FIELD_NMEA_POSITION && !withNmeaPosition) {
      shift = f.bytes;
      continue;
    }
    f.offset -= shift;
    layout.fields.push_back(f);
    layout.bytes += f.bytes;
  }
  return layout;
}

SNmeaPosition ReadNmeaPosition(const uint8_t* p) {
  SNmeaPosition position;
  position.latitude = ReadBigEndian(p, 3) / kNmeaDegreeScale;
  position.longitude = ReadBigEndian(p + 3, 3) / kNmeaDegreeScale;
  if (p[6] & 0x80) position.latitude = -position.latitude;
  if (p[6] & 0x40) position.longitude = -position.longitude;
  position.newFix = p[6] & 0x01;
  return position;
}

void WriteNmeaPosition(uint8_t* p, double latitude, double longitude, int newFix) {
  const auto scaled = [](double degrees) {
    return static_cast<uint32_t>(std::lround(std::fabs(degrees) * kNmeaDegreeScale)) & 0xFFFFFFu;
  };
  WriteBigEndian(p, 3, scaled(latitude));
  WriteBigEndian(p + 3, 3, scaled(longitude));
  p[6] = static_cast<uint8_t>((latitude < 0 ? 0x80 : 0) | (longitude < 0 ? 0x40 : 0) | (newFix ? 1 : 0));
}

}  // namespace CalcCTD
