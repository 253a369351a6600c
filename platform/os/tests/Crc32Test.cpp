#include <gtest/gtest.h>

#include "platform/os/Crc32.h"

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

}  // namespace
