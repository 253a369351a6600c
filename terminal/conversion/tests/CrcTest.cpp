// The CRC of upload blocks against the published check values and zlib's CRC-32.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "terminal/conversion/CRC.h"

namespace {

using TWTerminal::CCRC;

// Feeds text one character at a time to CCRC and compares the code with fixed values and with
// zlib. The register starts at 0xFFFFFFFF and is read without a final inversion, which is why
// empty input gives that value.
unsigned long CrcOf(const std::string& bytes) {
  CCRC crc;
  for (char c : bytes) crc.UpdateCRC(c);
  return crc.Get_crcCode();
}

TEST(UploadCrc, PublishedCheckValuesAndTheEmptyInput) {
  EXPECT_EQ(CrcOf("123456789"), 0x340BC6D9u);
  EXPECT_EQ(CrcOf(""), 0xFFFFFFFFu);
  // The hexadecimal block 0A0B0C0D as its characters.
  EXPECT_EQ(CrcOf("0A0B0C0D"), 0xF72579E0u);
}

TEST(UploadCrc, IsTheComplementOfTheOrdinaryCrc32) {
  // The fixed seed gives the same bytes in every run.
  std::mt19937 random(7);
  for (std::size_t size : {1u, 2u, 15u, 256u, 4097u}) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    const uLong ordinary = crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    // Where unsigned long has 64 bits, the complement also sets the upper 32; the mask removes
    // them.
    EXPECT_EQ(CrcOf(bytes), (~ordinary) & 0xFFFFFFFFu) << size;
  }
}

TEST(UploadCrc, InitializeStartsAnewAndCopiesKeepTheRegister) {
  CCRC crc;
  crc.UpdateCRC('x');
  CCRC copy(crc);
  EXPECT_EQ(copy.Get_crcCode(), crc.Get_crcCode());
  crc.Initialize();
  EXPECT_EQ(crc.Get_crcCode(), 0xFFFFFFFFu);
}

}  // namespace
