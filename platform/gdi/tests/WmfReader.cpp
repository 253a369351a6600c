/*
 * Walks a metafile held in a byte string from front to back and stops at the first rule it breaks.
 * The two headers are checked first; then the records are stepped through by their own sizes while
 * a table of used object slots is kept. Some header totals can be judged only after that walk and
 * are tested last. What was read before a failure stays in the WmfFile, so use it only when the
 * result is true.
 */
#include "platform/gdi/tests/WmfReader.h"

#include <cstring>

namespace tw::gdi::testing {
namespace {

// Low byte first. The cast to unsigned char keeps a byte above 127 from spreading its sign into
// the high half.
uint16_t U16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}
uint32_t U32(const std::string& b, size_t at) { return U16(b, at) | (static_cast<uint32_t>(U16(b, at + 2)) << 16); }

bool Fail(std::string* problem, const std::string& text) {
  *problem = text;
  return false;
}

}  // namespace

int16_t WmfRecord::Param(size_t i) const { return static_cast<int16_t>(U16(params, 2 * i)); }

bool ReadWmf(const std::string& b, WmfFile* file, std::string* problem) {
  // 22 bytes of placeable header, 18 of metafile header and 6 of end record are the least a file
  // can have; past this test the fixed offsets of both headers are in range.
  if (b.size() < 22 + 18 + 6) return Fail(problem, "too short");
  if (U32(b, 0) != 0x9AC6CDD7u) return Fail(problem, "no placeable key");
  if (U16(b, 4) != 0) return Fail(problem, "placeable handle not 0");
  uint16_t sum = 0;
  // The checksum is the exclusive or of the ten words before it.
  for (size_t i = 0; i < 20; i += 2) sum ^= U16(b, i);
  if (sum != U16(b, 20)) return Fail(problem, "placeable checksum");
  file->bounds = RECT{static_cast<int16_t>(U16(b, 6)), static_cast<int16_t>(U16(b, 8)),
                      static_cast<int16_t>(U16(b, 10)), static_cast<int16_t>(U16(b, 12))};
  file->unitsPerInch = U16(b, 14);
  if (U32(b, 16) != 0) return Fail(problem, "placeable reserved not 0");

  const size_t h = 22;
  const uint16_t type = U16(b, h);
  if (type != 1 && type != 2) return Fail(problem, "header type");
  if (U16(b, h + 2) != 9) return Fail(problem, "header size");
  if (U16(b, h + 4) != 0x0300) return Fail(problem, "header version");
  // The size is counted in 16-bit words and without the 22 placeable bytes.
  if (static_cast<size_t>(U32(b, h + 6)) * 2 != b.size() - h) return Fail(problem, "file size in header");
  file->objects = U16(b, h + 10);
  const uint32_t maxRecord = U32(b, h + 12);
  if (U16(b, h + 16) != 0) return Fail(problem, "header members");

  std::vector<bool> slots(file->objects, false);
  uint32_t largest = 0;
  size_t at = h + 18;
  bool ended = false;
  while (at < b.size()) {
    if (at + 6 > b.size()) return Fail(problem, "truncated record");
    const uint32_t words = U32(b, at);
    const uint16_t function = U16(b, at + 4);
    // A size below 3 words would not cover the record's own 6 bytes, and a size of 0 would keep
    // the loop in place forever.
    if (words < 3 || at + static_cast<size_t>(words) * 2 > b.size()) return Fail(problem, "record size");
    largest = std::max(largest, words);
    // A record of 5 words is 10 bytes, 4 of them parameters.
    WmfRecord r{function, b.substr(at + 6, static_cast<size_t>(words) * 2 - 6)};
    at += static_cast<size_t>(words) * 2;
    if (function == 0) {
      if (words != 3) return Fail(problem, "end record size");
      ended = true;
      break;
    }
    switch (function) {
      case 0x02FA:  // pen
      case 0x02FB:  // font
      case 0x02FC: {  // brush
        // A new object takes the lowest free slot, as in a player, so a deleted object's number is
        // used again.
        size_t slot = 0;
        while (slot < slots.size() && slots[slot]) ++slot;
        if (slot == slots.size()) return Fail(problem, "object table overflows the header's size");
        slots[slot] = true;
        if (function == 0x02FB) {
          // The name follows 18 bytes of size, weight and style fields and is cut at its first
          // null, as padding may come after it.
          const std::string face = r.params.substr(18);
          file->faces.push_back(face.substr(0, std::strlen(face.c_str())));
        }
        break;
      }
      case 0x012D:  // select
      case 0x01F0: {  // delete
        const uint16_t index = U16(r.params, 0);
        if (index >= slots.size() || !slots[index]) return Fail(problem, "select or delete of a missing object");
        if (function == 0x01F0) slots[index] = false;
        break;
      }
      case 0x0A32: {  // text
        const int count = r.Param(2);
        const uint16_t options = U16(r.params, 6);
        // y, x, count and options take 8 bytes; the rectangle, present with either option, moves
        // the string to 16.
        const size_t text = 8 + ((options & (ETO_OPAQUE | ETO_CLIPPED)) ? 8 : 0);
        if (text + static_cast<size_t>(count) > r.params.size()) return Fail(problem, "text longer than its record");
        file->texts.push_back(r.params.substr(text, static_cast<size_t>(count)));
        break;
      }
      default: break;
    }
    file->records.push_back(std::move(r));
  }
  if (!ended) return Fail(problem, "no end record");
  if (at != b.size()) return Fail(problem, "bytes after the end record");
  if (largest != maxRecord) return Fail(problem, "largest record in header");
  for (bool used : slots)
    if (used) return Fail(problem, "objects left undeleted at the end");
  return true;
}

}  // namespace tw::gdi::testing
