#include <gtest/gtest.h>

#include "platform/os/Crc32.h"

#include <random>
#include <vector>

namespace {

// The published check values of "123456789": CRC-32 0xCBF43926, and its
// register without the final inversion (CRC-32/JAMCRC) 0x340BC6D9; a run
// fed in two pieces gives the same register.
TEST(Crc32Test, CheckValuesAndPieces) {
  const char text[] = "123456789";
  const uint32_t whole = tw::os::UpdateCrc32Register(tw::os::kCrc32Start, text, 9);
  EXPECT_EQ(whole, 0x340BC6D9u);
  EXPECT_EQ(~whole, 0xCBF43926u);
  const uint32_t first = tw::os::UpdateCrc32Register(tw::os::kCrc32Start, text, 4);
  EXPECT_EQ(tw::os::UpdateCrc32Register(first, text + 4, 5), whole);
  EXPECT_EQ(tw::os::UpdateCrc32Register(tw::os::kCrc32Start, text, 0), tw::os::kCrc32Start);
}

// Bytes taken eight at a time give the register of one byte at a time, for
// every length and every starting alignment.
TEST(Crc32Test, LongRunsGiveTheRegisterOfOneByteAtATime) {
  std::vector<uint8_t> bytes(4096 + 16);
  std::mt19937 random(7);
  for (auto& b : bytes) b = static_cast<uint8_t>(random());
  auto oneByOne = [](uint32_t crc, const uint8_t* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) crc = tw::os::UpdateCrc32Register(crc, p + i, 1);
    return crc;
  };
  for (std::size_t start = 0; start < 8; ++start)
    for (std::size_t length : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 63u, 64u, 1000u, 4096u})
      EXPECT_EQ(tw::os::UpdateCrc32Register(tw::os::kCrc32Start, bytes.data() + start, length),
                oneByOne(tw::os::kCrc32Start, bytes.data() + start, length))
          << start << " " << length;
}

}  // namespace
