#pragma once
// The TWL 72plus: its real-time scans are fixed fields like every other
// type's; the XML file uploaded from its memory holds one sample per line,
// which the scan parser turns into the same scan text:
//
//   <S T="0A1B2C" C="1B2C3D" P="7FF0A0" PT="0C80" V0="1234" ... />
//
// Each attribute holds the bytes of one field of the configuration's scan as
// hexadecimal digits, named after the field (FieldAttributeName72Plus: the
// channel's key "T", "C", "P", "V0" to "V7", "SPAR"; "PT" for the pressure
// sensor's compensation). Attributes of fields the configuration does not
// send are ignored; the appended data (NMEA, scan time) are not in memory
// and become zero bytes. Every other line of the file is the file's frame:
// the parser accepts it with an empty scan text (data conversion and
// playback pass empty lines over), except the closing tag of the root,
// which ends the data.
#include <string>
#include <vector>

#include "platform/calc/ScanDecoder.h"

namespace CalcCTD {

// The attribute of a field in a memory sample ("" for appended data).
std::string FieldAttributeName72Plus(const CCTD& configuration, const SScanField& field);
// The sample line of a scan's bytes (every field of the layout that memory holds).
std::string Format72PlusSample(const CCTD& configuration, const uint8_t* bytes);

class CParse72PlusScan {
 public:
  // The layout the samples are turned into; without it every sample is refused.
  void SetConfiguration(const CCTD* configuration);
  // Reads one line of at most `length` characters into the scan text in
  // `scan` (`size` characters with its NUL). 1 when the line is accepted (a
  // sample, or a frame line, whose scan text is empty); 0 when it is
  // refused: a damaged sample, the end of the root, text that is no part of
  // such a file, or a scan that does not fit.
  BOOL ParseScan(const char* line, int length, char* scan, int size);
  // The same in place: the line's buffer (`size` characters) receives the scan text.
  BOOL ParseScan(char* line, int size);

 private:
  struct SField {
    std::string name;
    int offset = 0;
    int bytes = 0;
  };
  std::vector<SField> m_fields;
  int m_nBytes = 0;
};

class CSharedCalc72Plus : public CSharedCalcScan {
 public:
  // The parser of data conversion and playback; Setup gives it the configuration.
  static CParse72PlusScan m_parse72PlusScan;
  int Setup(const SCalcConfigInfo& info, const CCTD* configuration, int mode) override;
};

}  // namespace CalcCTD
