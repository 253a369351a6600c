/*
 * Builds the text of small data files from raw bytes and feeds text to the parser one character at
 * a time. Block turns bytes into hex lines and adds their checksum, and DataFile puts such blocks
 * behind the text from Head and closes the root. Head alone leaves the root element open, so a
 * caller that needs a complete document has to add the end tag itself.
 */
#pragma once
// Small uploaded data files the conversion tests write themselves, and a
// parser source over a text.
#include <cstdio>
#include <string>

#include "platform/utility/QDParserDataSource.h"
#include "terminal/conversion/CRC.h"

namespace conversion_test {

class CTextSource : public TWUtility::CQDParserDataSource {
 public:
  explicit CTextSource(std::string text) : m_text(std::move(text)) {}
  // The cast keeps a 0xFF byte at 255; as a negative char it could be taken for the -1 that marks
  // the end.
  int Read() override { return m_at < m_text.size() ? static_cast<unsigned char>(m_text[m_at++]) : -1; }

 private:
  std::string m_text;
  std::size_t m_at = 0;
};

inline std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The break comes before each group of 16 bytes, so the text starts with one; empty input
    // gives a single line break.
    if (i % 16 == 0) text += "\r\n";
    text += kDigits[static_cast<unsigned char>(bytes[i]) >> 4];
    text += kDigits[static_cast<unsigned char>(bytes[i]) & 15];
  }
  return text + "\r\n";
}

inline std::string CrcText(const std::string& input) {
  TWTerminal::CCRC crc;
  crc.UpdateCRC(input.data(), input.size());
  char text[16];
  std::snprintf(text, sizeof text, "%08lX", crc.Get_crcCode());
  return text;
}

// One block as the instrument sends it; `binary` makes its DataCRC the CRC of
// the bytes, else of the digits.
inline std::string Block(long long address, const std::string& bytes, bool binary = false) {
  const std::string data = Hex(bytes);
  std::string digits;
  // The line breaks are left out of the digits' CRC, so it does not depend on how Hex wraps its
  // lines. The Bytes element counts bytes and not digits: 4 bytes make 8 digits.
  for (char c : data)
    if (c != '\r' && c != '\n') digits += c;
  return "<TWLDataUpload startAddr='" + std::to_string(address) + "'><Type>" + (binary ? "1" : "0") +
         "</Type><Bytes>" + std::to_string(bytes.size()) + "</Bytes><Data>" + data + "</Data><DataCRC>" +
         CrcText(binary ? bytes : digits) + "</DataCRC></TWLDataUpload>\r\n";
}

inline std::string Head(const std::string& deviceType, const std::string& sensors = "",
                        const std::string& more = "") {
  return "<?xml version=\"1.0\"?>\r\n<!-- OBPlusV2_RS232 -->\r\n<TWLDataUploadFile>\r\n<ApplicationData>\r\n"
         "<Portalk232>\r\n<SoftwareVersion>2.3.0</SoftwareVersion>\r\n<BuildDate>11-Sep-2013</BuildDate>\r\n"
         "</Portalk232>\r\n</ApplicationData>\r\n<InstrumentState>\r\n<HardwareData DeviceType='" +
         deviceType + "' SerialNumber='0001'><InternalSensors>" + sensors +
         "</InternalSensors></HardwareData>\r\n" + more + "</InstrumentState>\r\n";
}

inline std::string DataFile(const std::string& deviceType, const std::string& blocks) {
  return Head(deviceType) + "<InstrumentRawData>\r\n" + blocks + "</InstrumentRawData>\r\n</TWLDataUploadFile>\r\n";
}

}  // namespace conversion_test
