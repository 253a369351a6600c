/*
 * Builds an upload from the inside out: counts become the bytes of samples, samples fill a page
 * behind its header, and a block wraps the page's hexadecimal digits in XML. The caller joins the
 * blocks, which then go with the calibration into the whole document. Each step returns a plain
 * string and checks nothing, so a test can also cut or alter the data between two steps.
 */
#pragma once
// TWL 95 uploads the tests write: the calibration, and memory pages of a
// header and samples from counts the tests choose, in blocks of hexadecimal
// digits.
#include <cstdint>
#include <string>
#include <vector>

namespace convert95_test {

struct SCounts {
  uint16_t thermistor;
  uint32_t hfp;
  uint16_t lfp;
  uint32_t hfpt;
  uint16_t lfpt;
};

inline void Put(std::string& bytes, uint32_t value, int size) {
  // Least significant byte first: 0x0102 with size 2 gives 02 01. The size must not exceed 4, the
  // width of the value.
  for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i));
}

inline std::string SampleBytes(const SCounts& c) {
  // The fields are packed without padding, 2 + 4 + 2 + 4 + 2 = 14 bytes, whatever the layout of
  // the struct.
  std::string bytes;
  Put(bytes, c.thermistor, 2);
  Put(bytes, c.hfp, 4);
  Put(bytes, c.lfp, 2);
  Put(bytes, c.hfpt, 4);
  Put(bytes, c.lfpt, 2);
  return bytes;
}

// A page of 512 bytes (or `size` when shorter) with its header sample and
// the samples after it.
inline std::string Page(uint32_t number, uint32_t time, const SCounts& header, const std::vector<SCounts>& samples,
                        std::size_t size = 512) {
  std::string bytes;
  Put(bytes, number, 4);
  Put(bytes, time, 4);
  bytes += SampleBytes(header);
  bytes += std::string(16, '\0');
  for (const SCounts& s : samples) bytes += SampleBytes(s);
  // The header takes 4 + 4 + 14 + 16 = 38 bytes, so 33 whole samples fit (38 + 33 * 14 = 500) and
  // 12 zero bytes follow. Further samples are cut off here without notice.
  bytes.resize(512, '\0');
  return bytes.substr(0, size);
}

inline std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 32 == 0) text += "\r\n";
    // Without the cast a byte from 0x80 up could be negative where char is signed, and would index
    // before the table.
    text += kDigits[static_cast<unsigned char>(bytes[i]) >> 4];
    text += kDigits[static_cast<unsigned char>(bytes[i]) & 15];
  }
  return text + "\r\n";
}

inline std::string Block(long long address, const std::string& bytes) {
  return "<TWLDataUpload startAddr='" + std::to_string(address) + "'><Type>0</Type><Bytes>" +
         std::to_string(bytes.size()) + "</Bytes><Data>" + Hex(bytes) + "</Data><DataCRC>00000000</DataCRC>" +
         "</TWLDataUpload>\r\n";
}

// The calibration as ConfigurationData holds it; `skip` leaves one out.
inline std::string Coefficients(const std::string& skip = "") {
  const std::pair<const char*, const char*> values[] = {
      {"FRA0", "4000000"}, {"FRA1", "0.5"},  {"FRA2", "0"},           {"FRA3", "0"},       {"pu0", "5.8"},
      {"py1", "-3900"},    {"py2", "-10000"}, {"py3", "0"},           {"pc1", "-22000"},   {"pc2", "-1.5"},
      {"pc3", "40"},       {"pd1", "0.03"},   {"pd2", "0"},           {"pt1", "28"},       {"pt2", "0.8"},
      {"pt3", "21"},       {"pt4", "0"},      {"poffset", "-0.25"},   {"prange", "1000"}};
  std::string text = "<CalibrationCoefficients>\r\n";
  for (const auto& [name, value] : values)
    if (skip != name) text += std::string("<") + name + ">" + value + "</" + name + ">\r\n";
  return text + "</CalibrationCoefficients>\r\n";
}

inline std::string Upload(const std::string& blocks, const std::string& coefficients = Coefficients(),
                          bool closed = true) {
  std::string text =
      "<?xml version=\"1.0\"?>\r\n<TWLDataUploadFile>\r\n<ApplicationData>\r\n<Portalk232>\r\n"
      "<UserHeaderInsert><![CDATA[\r\n<not>a tag]]></UserHeaderInsert>\r\n</Portalk232>\r\n</ApplicationData>\r\n"
      "<InstrumentState>\r\n<HardwareData DeviceType='TWL95' SerialNumber='0042'></HardwareData>\r\n"
      "<ConfigurationData DeviceType='TWL95'>\r\n" + coefficients + "</ConfigurationData>\r\n</InstrumentState>\r\n"
      "<InstrumentRawData>\r\n" + blocks;
  // With `closed` false the text stops after the blocks, like an upload that was broken off.
  if (closed) text += "</InstrumentRawData>\r\n</TWLDataUploadFile>\r\n";
  return text;
}

}  // namespace convert95_test
