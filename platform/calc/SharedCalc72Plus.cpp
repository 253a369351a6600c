/*
 * Converts between the sample lines of an uploaded memory file and the hexadecimal scan text the
 * decoder reads. Setup hands the configuration to the static parser, whose SetConfiguration lists
 * each field's attribute name, offset and size; ParseScan then places every matching attribute's
 * bytes at its offset and writes the whole scan out. Format72PlusSample goes the other way with
 * the same names, so both directions must keep using FieldAttributeName72Plus. Until a layout is
 * set, samples are refused.
 */
#include "platform/calc/SharedCalc72Plus.h"

#include <cstring>

namespace CalcCTD {
namespace {

constexpr int kMaxLine = 2048;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// One parser serves every object of the class, so each Setup replaces the layout for all of them.
CParse72PlusScan CSharedCalc72Plus::m_parse72PlusScan;

std::string FieldAttributeName72Plus(const CCTD& configuration, const SScanField& field) {
  switch (field.kind) {
    case FIELD_PRESSURE_TEMPERATURE:
      return "PT";
    case FIELD_FREQUENCY:
    case FIELD_COUNT:
    case FIELD_VOLTAGE:
    case FIELD_SPAR: {
      const std::vector<SChannel> channels = configuration.GetChannels();
      if (field.channel >= 0 && field.channel < static_cast<int>(channels.size()))
        return channels[static_cast<std::size_t>(field.channel)].key;
      return "";
    }
    default:
      return "";
  }
}

std::string Format72PlusSample(const CCTD& configuration, const uint8_t* bytes) {
  std::string line = "<S";
  // Room for 8 bytes as 16 digits and the NUL; the size test in the loop keeps longer fields out
  // of it.
  char hex[2 * 8 + 1];
  for (const SScanField& f : configuration.GetScanLayout()) {
    const std::string name = FieldAttributeName72Plus(configuration, f);
    if (name.empty() || f.bytes > 8) continue;
    BytesToHex(bytes + f.offset, f.bytes, hex);
    line += " " + name + "=\"" + hex + "\"";
  }
  return line + " />";
}

void CParse72PlusScan::SetConfiguration(const CCTD* configuration) {
  m_fields.clear();
  m_nBytes = 0;
  if (configuration == nullptr) return;
  for (const SScanField& f : configuration->GetScanLayout()) {
    // Fields without a name are listed too, since their bytes count towards the scan's length.
    // That length is the sum of the sizes, so the layout's fields must follow one another without
    // gaps or overlaps.
    m_fields.push_back({FieldAttributeName72Plus(*configuration, f), f.offset, f.bytes});
    m_nBytes += f.bytes;
  }
  // ParseScan collects the bytes in an array of kMaxScanBytes. A larger layout is dropped whole,
  // and the length of 0 makes every sample refused.
  if (m_nBytes > kMaxScanBytes) {
    m_fields.clear();
    m_nBytes = 0;
  }
}

BOOL CParse72PlusScan::ParseScan(char* line, int size) {
  if (line == nullptr || size <= 0) return FALSE;
  // strnlen stops at size, so a buffer without a NUL is not read past its end.
  const std::string copy(line, strnlen(line, static_cast<std::size_t>(size)));
  return ParseScan(copy.c_str(), static_cast<int>(copy.size()), line, size);
}

BOOL CParse72PlusScan::ParseScan(const char* line, int length, char* scan, int size) {
  if (line == nullptr || scan == nullptr || size <= 0 || length < 0 || length > kMaxLine) return FALSE;
  std::string text(line, strnlen(line, static_cast<std::size_t>(length)));
  std::size_t first = 0;
  while (first < text.size() && IsSpace(text[first])) ++first;
  std::size_t last = text.size();
  while (last > first && IsSpace(text[last - 1])) --last;
  text = text.substr(first, last - first);
  // From here on a refused line leaves an empty scan text; the refusal above leaves the buffer
  // untouched.
  scan[0] = '\0';
  if (text.empty()) return TRUE;
  // The character after "<S" is tested so that a longer tag name starting with S is not taken for
  // a sample.
  if (text.rfind("<S ", 0) != 0 && text.rfind("<S/", 0) != 0) {
    // This must come before the test for '<' below, which would accept the closing tag as a frame
    // line.
    if (text.rfind("</TWLDataUploadFile", 0) == 0) return FALSE;
    // The frame of the file: tags, CDATA marks and the header lines in them.
    return text[0] == '<' || text.rfind("]]>", 0) == 0 || text[0] == '*' ? TRUE : FALSE;
  }
  // The text needs two digits a byte and a NUL: a 30-byte scan needs a size of at least 61.
  if (m_nBytes == 0 || 2 * m_nBytes + 1 > size || text.size() < 4 || text.compare(text.size() - 2, 2, "/>") != 0)
    return FALSE;
  // Attributes name="digits"; each field's must be there once, with its length.
  uint8_t bytes[kMaxScanBytes] = {};
  std::vector<int> seen(m_fields.size(), 0);
  std::size_t i = 2;
  const std::size_t end = text.size() - 2;
  while (i < end) {
    while (i < end && IsSpace(text[i])) ++i;
    if (i >= end) break;
    const std::size_t equals = text.find('=', i);
    if (equals == std::string::npos || equals >= end || equals + 1 >= end || text[equals + 1] != '"') return FALSE;
    const std::string name = text.substr(i, equals - i);
    const std::size_t close = text.find('"', equals + 2);
    if (close == std::string::npos || close >= end) return FALSE;
    const std::string value = text.substr(equals + 2, close - equals - 2);
    // There is no break, so fields that share a name all receive the value; an attribute that
    // matches none is passed over.
    for (std::size_t k = 0; k < m_fields.size(); ++k) {
      if (m_fields[k].name.empty() || m_fields[k].name != name) continue;
      // A repeated attribute refuses the sample, as does a wrong length: a 3-byte field takes
      // exactly six digits, such as "0A1B2C".
      if (seen[k] || value.size() != static_cast<std::size_t>(2 * m_fields[k].bytes) ||
          !HexToBytes(value.data(), static_cast<int>(value.size()), bytes + m_fields[k].offset))
        return FALSE;
      seen[k] = 1;
    }
    i = close + 1;
  }
  // A missing attribute refuses the sample; otherwise its zero bytes would pass for a reading.
  for (std::size_t k = 0; k < m_fields.size(); ++k)
    if (!m_fields[k].name.empty() && !seen[k]) return FALSE;
  BytesToHex(bytes, m_nBytes, scan);
  return TRUE;
}

int CSharedCalc72Plus::Setup(const SCalcConfigInfo& info, const CCTD* configuration, int mode) {
  m_parse72PlusScan.SetConfiguration(configuration);
  return CSharedCalcScan::Setup(info, configuration, mode);
}

}  // namespace CalcCTD
