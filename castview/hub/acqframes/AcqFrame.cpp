/*
 * Builds and reads the text frames of the acquisition link. FormatFrame writes head, payload and
 * NUL; ParseFrame splits a received text without rejecting it, marking what does not read with
 * special values. Callers then test the result with HasConsistentLength and fetch numbers from the
 * payload with ReadHexField.
 */
#include "castview/hub/acqframes/AcqFrame.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "castview/hub/acqframes/AcqProtocol.h"

namespace CastviewAcq {

bool IsFatalStatus(int id) {
  switch (id) {
    case 14: case 15: case 16: case 18: case 19: case 20: case 21: case 22:
    case 37: case 40: case 42: case 43: case 44:
      return true;
    default:
      return false;
  }
}

std::string FormatFrame(unsigned id, std::string_view payload) {
  char head[kFrameHeadLength + 1];
  // The id is masked because a fifth digit would shift the payload away from character 14.
  std::snprintf(head, sizeof head, "%04X %08X ", id & 0xFFFFu,
                static_cast<unsigned>(payload.size() + kFrameHeadLength + 1));
  std::string frame(head, kFrameHeadLength);
  frame.append(payload);
  frame.push_back('\0');
  return frame;
}

SFrame ParseFrame(const char* text, std::size_t count) {
  std::size_t n = 0;
  while (n < count && text[n] != '\0') ++n;
  const std::string body(text, n);  // terminated, for strtoul
  SFrame frame;
  char* end = nullptr;
  const unsigned long id = std::strtoul(body.c_str(), &end, 16);
  // Larger ids all become 0x10000, which no 16-bit id can equal.
  frame.id = id > 0xFFFFu ? 0xFFFF + 1 : static_cast<int>(id);
  if (n > 5) {
    const std::string field = body.substr(5, 8);
    char* fieldEnd = nullptr;
    const unsigned long length = std::strtoul(field.c_str(), &fieldEnd, 16);
    // strtoul skips blanks, so the first character is checked apart: " 0000000" would otherwise
    // read as length 0.
    if (field.size() == 8 && fieldEnd == field.c_str() + 8 && std::isxdigit(static_cast<unsigned char>(field[0])))
      frame.length = static_cast<long long>(length);
  }
  if (n > kFrameHeadLength) frame.payload = body.substr(kFrameHeadLength);
  return frame;
}

bool HasConsistentLength(const SFrame& frame, std::size_t bytesWithNul) {
  return frame.length >= 0 && static_cast<std::size_t>(frame.length) == bytesWithNul &&
         bytesWithNul == frame.payload.size() + kFrameHeadLength + 1;
}

bool ReadHexField(const SFrame& frame, std::size_t at, unsigned long* value) {
  // Guards the unsigned subtraction below against wrapping.
  if (at < kFrameHeadLength) return false;
  const std::size_t offset = at - kFrameHeadLength;
  if (offset >= frame.payload.size()) return false;
  const std::string field = frame.payload.substr(offset, 8);
  if (field.size() != 8) return false;
  for (const char c : field)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  *value = std::strtoul(field.c_str(), nullptr, 16);
  return true;
}

}  // namespace CastviewAcq
