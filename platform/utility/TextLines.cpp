/*
 * Reads text lines without their line feed and writes bytes as hexadecimal digits.
 */
#include "platform/utility/TextLines.h"

#include <cstring>

char* TWLfgets(char* buffer, int size, FILE* file) {
  if (buffer == nullptr || size < 2 || file == nullptr) return nullptr;
  if (std::fgets(buffer, size, file) == nullptr) {
    buffer[0] = '\0';
    return nullptr;
  }
  const std::size_t length = std::strlen(buffer);
  if (length > 0 && buffer[length - 1] == '\n') buffer[length - 1] = '\0';
  return buffer;
}

namespace TWUtility {

void BinToHex(const unsigned char* bytes, int count, char* text) {
  static const char kDigits[] = "0123456789ABCDEF";
  for (int i = 0; i < count; ++i) {
    text[2 * i] = kDigits[bytes[i] >> 4];
    text[2 * i + 1] = kDigits[bytes[i] & 0x0F];
  }
  // A zero or negative count skips the loop and leaves an empty string; four bytes put the
  // terminator at text[8].
  text[count > 0 ? 2 * count : 0] = '\0';
}

}  // namespace TWUtility
