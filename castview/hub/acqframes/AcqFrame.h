#pragma once
// The frame both directions of Castview's link to CastviewAcq use: one
// NUL-terminated text, "%04X %08X %s" with the id, the frame's length (the
// payload plus the 14 head characters and the NUL) and the payload. The
// NUL is part of the frame and is sent.
#include <cstddef>
#include <string>
#include <string_view>

namespace CastviewAcq {

// Characters before the payload: the id, a blank, the length, a blank.
inline constexpr std::size_t kFrameHeadLength = 14;
// Where each 8-digit hexadecimal field of a payload starts, counted in the
// frame: fields are separated by single blanks.
constexpr std::size_t PayloadField(int n) { return kFrameHeadLength + 9 * static_cast<std::size_t>(n); }

// The bytes of the frame, its NUL included (payload length + 15 bytes).
std::string FormatFrame(unsigned id, std::string_view payload);

struct SFrame {
  int id = 0;             // the leading hexadecimal number; 0 when there is none
  std::string payload;    // the text from character 14, empty for a shorter frame
  long long length = -1;  // the length field, -1 when it does not read
};

// Reads a frame text of `count` bytes (a NUL ends it earlier). The id is the
// hexadecimal number at its start (as strtoul reads it, blanks first); the
// payload the text from character 14.
SFrame ParseFrame(const char* text, std::size_t count);
inline SFrame ParseFrame(std::string_view text) { return ParseFrame(text.data(), text.size()); }

// Whether the frame's length field matches the bytes it came in (the text
// and its NUL): Castview's commands always do.
bool HasConsistentLength(const SFrame& frame, std::size_t bytesWithNul);

// The 8-digit hexadecimal field that starts at frame character `at`; false
// when the frame is too short there or the field holds no hexadecimal number.
bool ReadHexField(const SFrame& frame, std::size_t at, unsigned long* value);

}  // namespace CastviewAcq
