/*
 * Turns one scan at a time into TWL 264plus text, decoding every input field to the coarser units
 * before any output is written. The constructor prepares input and output layouts in pairs, index
 * 0 with the NMEA position and index 1 without, and DoConvert picks the pair from the length of
 * the text. Values pass between the layouts by channel number, so the order of the fields may
 * differ.
 */
#include "platform/calc/Convert267plusto264.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/config/264PlusCTD.h"

namespace CalcCTD {
namespace {

// Rounds half up and limits the result to 0..max; the negated test also sends NaN to 0.
uint32_t Rounded(double v, uint32_t max) {
  if (!(v > 0.0)) return 0;
  return static_cast<uint32_t>(std::min<double>(std::floor(v + 0.5), max));
}

}  // namespace

SScanLayout Get267plusLayout(const CCTD& configuration, bool withNmeaPosition) {
  SScanLayout layout;
  layout.withNmeaPosition = withNmeaPosition;
  const std::vector<SChannel> channels = configuration.GetChannels();
  // The offset is the byte total so far, so the order of the add calls is the order of the fields
  // in the scan.
  const auto add = [&layout](int kind, int channel, int bytes) {
    layout.fields.push_back({kind, channel, layout.bytes, bytes});
    layout.bytes += bytes;
  };
  int spar = -1;
  for (int i = 0; i < static_cast<int>(channels.size()); ++i) {
    if (channels[i].kind == CHANNEL_FREQUENCY) add(FIELD_FREQUENCY, i, 4);
    if (channels[i].kind == CHANNEL_SPAR) spar = i;
  }
  for (int i = 0; i < static_cast<int>(channels.size()); ++i)
    if (channels[i].kind == CHANNEL_VOLTAGE) add(FIELD_VOLTAGE, i, 2);
  if (spar >= 0) add(FIELD_SPAR, spar, 2);
  if (configuration.GetbNMEA_Added() && withNmeaPosition) add(FIELD_NMEA_POSITION, -1, 7);
  // Three frequencies, two voltages and this status make 12 + 4 + 5 = 21 bytes, or 42 hexadecimal
  // digits; a position makes it 28 and 56.
  add(kField267Status, 2, 5);
  if (configuration.GetbDepthAdded()) add(FIELD_NMEA_DEPTH, -1, 3);
  if (configuration.GetbNMEA_TimeAdded()) add(FIELD_NMEA_TIME, -1, 4);
  if (configuration.GetbScanTimeAdded()) add(FIELD_SCAN_TIME, -1, 4);
  return layout;
}

CConvert267plusto264::CConvert267plusto264(const CCTD* configuration, int scansAveraged)
    : m_nScansAveraged(std::max(scansAveraged, 1)) {
  // The cast also yields null for a null configuration; m_bValid then stays false and DoConvert
  // empties each scan it is given.
  if (dynamic_cast<const C264PlusCTD*>(configuration) == nullptr) return;
  for (int k = 0; k < 2; ++k) {
    m_in[k] = Get267plusLayout(*configuration, k == 0);
    m_out[k] = GetScanLayoutOf(*configuration, k == 0);
  }
  m_bValid = m_in[0].bytes <= kMaxScanBytes && m_out[0].bytes <= kMaxScanBytes;
}

int CConvert267plusto264::DoConvert(std::string& scan) {
  std::vector<char> buffer(scan.size() + 2 * kMaxScanBytes + 1, '\0');
  std::memcpy(buffer.data(), scan.data(), scan.size());
  const int result = DoConvert(buffer.data(), static_cast<int>(buffer.size()));
  scan = buffer.data();
  return result;
}

int CConvert267plusto264::DoConvert(char* scan, int size) {
  if (scan == nullptr || size <= 0) return 0;
  const int length = TrimmedScanLength(scan, static_cast<int>(strnlen(scan, static_cast<std::size_t>(size))));
  int k = -1;
  if (m_bValid) {
    if (length == 2 * m_in[0].bytes) k = 0;
    else if (m_in[1].bytes != m_in[0].bytes && length == 2 * m_in[1].bytes) k = 1;
  }
  uint8_t in[kMaxScanBytes];
  // k is tested first because it indexes m_out; the size test counts two digits per byte and the
  // NUL.
  if (k < 0 || 2 * m_out[k].bytes + 1 > size || !HexToBytes(scan, length, in)) {
    scan[0] = '\0';
    return 0;
  }
  // The frequencies and voltages of each channel, then the 264plus fields.
  std::vector<uint32_t> frequency(64, 0), volts12(64, 0);
  uint32_t spar12 = 0, temperature12 = 0, bits = 0, modulo = 0;
  const uint8_t* position = nullptr;
  const uint8_t* depth = nullptr;
  const uint8_t* nmeaTime = nullptr;
  const uint8_t* scanTime = nullptr;
  for (const SScanField& f : m_in[k].fields) {
    const uint8_t* p = in + f.offset;
    const std::size_t ch = f.channel >= 0 && f.channel < 64 ? static_cast<std::size_t>(f.channel) : 0;
    switch (f.kind) {
      case FIELD_FREQUENCY:
        // Hz x 65536 becomes Hz x 256: 1000 Hz goes from 65536000 to 256000. The cap matters at
        // the top, where 0xFFFFFFFF would round up to 0x1000000 and no longer fit three bytes.
        frequency[ch] = Rounded(ReadBigEndian(p, 4) / 256.0, 0xFFFFFF);
        break;
      case FIELD_VOLTAGE:
        volts12[ch] = Rounded(ReadBigEndian(p, 2) * 4095.0 / 65535.0, 4095);
        break;
      case FIELD_SPAR:
        spar12 = Rounded(ReadBigEndian(p, 2) * 4095.0 / 65535.0, 4095);
        break;
      case FIELD_NMEA_POSITION:
        position = p;
        break;
      case kField267Status:
        temperature12 = Rounded(ReadBigEndian(p, 2) / 16.0, 4095);
        bits = p[2] & 0x0F;
        // With 4 scans averaged a count of 2000 gives 500, which wraps to 244.
        modulo = (ReadBigEndian(p + 3, 2) / static_cast<uint32_t>(m_nScansAveraged)) & 0xFF;
        break;
      case FIELD_NMEA_DEPTH:
        depth = p;
        break;
      case FIELD_NMEA_TIME:
        nmeaTime = p;
        break;
      case FIELD_SCAN_TIME:
        scanTime = p;
        break;
      default:
        break;
    }
  }
  uint8_t out[kMaxScanBytes] = {};
  for (const SScanField& f : m_out[k].fields) {
    uint8_t* p = out + f.offset;
    // The limit is 63, not 64, because a voltage pair also reads ch + 1.
    const std::size_t ch = f.channel >= 0 && f.channel < 63 ? static_cast<std::size_t>(f.channel) : 0;
    switch (f.kind) {
      case FIELD_FREQUENCY:
        WriteBigEndian(p, 3, frequency[ch]);
        break;
      case FIELD_VOLTAGE_PAIR: {
        const uint32_t first = volts12[ch], second = volts12[ch + 1];
        // Packs two 12-bit values in three bytes: 0xABC and 0x123 become AB C1 23.
        p[0] = static_cast<uint8_t>(first >> 4);
        p[1] = static_cast<uint8_t>(((first & 0x0F) << 4) | (second >> 8));
        p[2] = static_cast<uint8_t>(second & 0xFF);
        break;
      }
      case FIELD_SPAR:
        p[0] = static_cast<uint8_t>(spar12 >> 4);
        p[1] = static_cast<uint8_t>((spar12 & 0x0F) << 4);
        break;
      case FIELD_NMEA_POSITION:
        if (position) std::memcpy(p, position, 7);
        break;
      case FIELD_STATUS_264:
        p[0] = static_cast<uint8_t>(temperature12 >> 4);
        p[1] = static_cast<uint8_t>(((temperature12 & 0x0F) << 4) | bits);
        p[2] = static_cast<uint8_t>(modulo);
        break;
      case FIELD_NMEA_DEPTH:
        if (depth) std::memcpy(p, depth, 3);
        break;
      case FIELD_NMEA_TIME:
        if (nmeaTime) std::memcpy(p, nmeaTime, 4);
        break;
      case FIELD_SCAN_TIME:
        if (scanTime) std::memcpy(p, scanTime, 4);
        break;
      default:
        break;
    }
  }
  // The input text can be overwritten here because all that is needed from it was decoded into
  // `in` before.
  BytesToHex(out, m_out[k].bytes, scan);
  return 1;
}

}  // namespace CalcCTD
