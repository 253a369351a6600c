#pragma once
// A TWL 267plus deck unit sends the scans of a TWL 264plus averaged over the
// configured number of scans, at a finer resolution and in a layout of its
// own; the converter rewrites each such scan, in place, as the TWL 264plus
// scan (hexadecimal text) that the rest of the suite reads.
//
// The TWL 267plus scan (README.md, "TWL 267plus"), fields most significant
// byte first, in this order:
//   each frequency channel of the configuration: 4 bytes, Hz x 65536;
//   each voltage channel: 2 bytes, V = 5 N / 65535;
//   surface PAR when configured: 2 bytes, as a voltage;
//   NMEA position when configured and appended: 7 bytes as in the 264plus scan;
//   status: 5 bytes: the pressure sensor's temperature (16 bits, 16 times
//     the 264plus word), the status bits (pump, bottom contact, bottle fire
//     confirmed, modem carrier), and a 16-bit count of the 24 Hz scans the
//     instrument made (the 264plus modulo count is that count / the scans
//     averaged, modulo 256);
//   NMEA depth, NMEA time and scan time when configured, as in the 264plus scan.
#include <string>

#include "platform/calc/RawScan.h"

class C264PlusCTD;

namespace CalcCTD {

// The field kind of the TWL 267plus status.
inline constexpr int kField267Status = 100;

// The TWL 267plus layout of a configuration's scans.
SScanLayout Get267plusLayout(const CCTD& configuration, bool withNmeaPosition);

class CConvert267plusto264 {
 public:
  // The configuration (a TWL 264plus) and the scans averaged (1 when below 1).
  CConvert267plusto264(const CCTD* configuration, int scansAveraged);
  // Rewrites the scan text in `scan` (a buffer of `size` characters,
  // NUL-terminated) as the TWL 264plus scan. 1 on success; 0 when the text
  // is no TWL 267plus scan of this configuration or the result does not
  // fit: the buffer then holds an empty text.
  int DoConvert(char* scan, int size);
  int DoConvert(std::string& scan);
  int GetScansAveraged() const { return m_nScansAveraged; }

 private:
  bool m_bValid = false;
  int m_nScansAveraged = 1;
  SScanLayout m_in[2];   // with and without the NMEA position
  SScanLayout m_out[2];
};

}  // namespace CalcCTD
