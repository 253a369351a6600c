#pragma once
// An input file of an algorithm library, read in large blocks into a buffer
// of the reader's own and handed out a line (or a run of bytes) at a time.
// Lines come exactly as the C library's fgets would give them into a buffer
// of the same size, so every count and position the library keeps stays the
// same; the difference is that a line costs one search for its line feed and
// one copy, with no stream lock and no second pass to measure it.
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

class CScanLineReader {
 public:
  static constexpr std::size_t kDefaultBlock = 1 << 20;

  explicit CScanLineReader(std::size_t block = kDefaultBlock);
  ~CScanLineReader();
  CScanLineReader(const CScanLineReader&) = delete;
  CScanLineReader& operator=(const CScanLineReader&) = delete;

  // Opens the file for reading (closing any file open before); false with
  // errno set when it cannot be opened.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return m_fd >= 0; }

  // The next line into `buffer` as fgets puts it there: at most size - 1
  // bytes, up to and including the line feed, then a terminator; a longer
  // line comes in pieces, a last line without its line feed as it stands.
  // `length` is the length of the text as a C string, so it stops at an
  // embedded NUL byte although the whole line is used up. False at the end
  // of the file or when the read fails (see Failed).
  bool GetLine(char* buffer, std::size_t size, std::size_t& length) {
    // The common case, a whole line among the bytes read and no NUL byte in
    // it, without a call of its own.
    if (size > 1) {
      const std::size_t available = m_end - m_pos;
      const char* start = m_buffer.data() + m_pos;
      const char* end = FindLineEnd(start, available < size - 1 ? available : size - 1);
      if (end != nullptr && *end == '\n') {
        length = Hand(buffer, static_cast<std::size_t>(end - start) + 1);
        return true;
      }
    }
    return GetLineAcrossBlocks(buffer, size, length);
  }

  // The next line where it stands among the bytes read, when GetLine would
  // give it whole into a buffer of `size` (its line feed among the first
  // size - 1 bytes, no NUL byte in it): its text and length, valid until
  // the next call. False leaves the line to GetLine.
  bool PeekLine(std::size_t size, const char*& text, std::size_t& length) {
    if (size <= 1) return false;
    const std::size_t available = m_end - m_pos;
    const char* start = m_buffer.data() + m_pos;
    const char* end = FindLineEnd(start, available < size - 1 ? available : size - 1);
    if (end == nullptr || *end != '\n') return false;
    const std::size_t take = static_cast<std::size_t>(end - start) + 1;
    text = start;
    length = take;
    m_pos += take;
    return true;
  }

  // Up to `count` bytes into `bytes`, as fread: fewer only at the end of the
  // file or when the read fails.
  std::size_t Read(void* bytes, std::size_t count);

  // The position in the file of the next byte to be handed out.
  long long Tell() const { return m_offset + static_cast<long long>(m_pos); }
  // Goes to a position that Tell gave, clearing the end and a failed read;
  // false (errno set) when the file cannot be positioned there.
  bool Seek(long long position);

  // Whether a read failed (as against the file having ended).
  bool Failed() const { return m_failed; }
  // The errno of the failed read.
  int Error() const { return m_errno; }

  void Swap(CScanLineReader& other) noexcept;

 private:
  // Keeps the unread bytes and reads the next block after them; false when
  // nothing more came.
  bool Fill();
  bool GetLineAcrossBlocks(char* buffer, std::size_t size, std::size_t& length);
  // The first line feed or NUL byte among `count` bytes, or null: a line
  // that holds no NUL byte ends at the first. A scan's line is a few tens
  // of bytes, and a call of the library's search costs more than the
  // search: its first bytes are looked at in line, thirty-two a step.
  static const char* FindLineEnd(const char* bytes, std::size_t count) {
#if defined(__SSE2__)
    const __m128i feed = _mm_set1_epi8('\n');
    const __m128i nul = _mm_setzero_si128();
    const auto endsIn = [&feed, &nul](const char* at) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
      return static_cast<unsigned>(
          _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, feed), _mm_cmpeq_epi8(chunk, nul))));
    };
    for (int k = 0; k < 4 && count >= 32; ++k, bytes += 32, count -= 32) {
      const unsigned ends = endsIn(bytes) | endsIn(bytes + 16) << 16;
      if (ends != 0) return bytes + __builtin_ctz(ends);
    }
    if (count >= 16) {
      if (const unsigned ends = endsIn(bytes); ends != 0) return bytes + __builtin_ctz(ends);
      bytes += 16;
      count -= 16;
    }
#endif
    return FindLineEndCalling(bytes, count);
  }
  // The same through the library's searches, for the rest of a long line.
  static const char* FindLineEndCalling(const char* bytes, std::size_t count);
  // Copies the next `take` bytes out as a C string and moves past them; `take`.
  std::size_t Hand(char* buffer, std::size_t take) {
    std::memcpy(buffer, m_buffer.data() + m_pos, take);
    buffer[take] = '\0';
    m_pos += take;
    return take;
  }

  int m_fd = -1;
  std::vector<char> m_buffer;
  std::size_t m_pos = 0;  // next byte handed out
  std::size_t m_end = 0;  // end of the bytes read
  long long m_offset = 0;  // file position of m_buffer[0]
  bool m_eof = false;
  bool m_failed = false;
  int m_errno = 0;
};
