/*
 * Hands out lines and byte runs from one buffer, in which m_pos to m_end are the unread bytes and
 * m_offset is the file position of the first byte. When a request runs short, Fill moves the
 * unread tail to the front and reads behind it. The end of the file and a failed read both stick
 * until Seek, Close or Open clears them.
 */
#include "processing/algorithms/frame/ScanLineReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

CScanLineReader::CScanLineReader(std::size_t block) : m_buffer(std::max<std::size_t>(block, 1)) {}

CScanLineReader::~CScanLineReader() { Close(); }

bool CScanLineReader::Open(const std::string& path) {
  Close();
  int fd;
  do fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  m_fd = fd;
  return true;
}

void CScanLineReader::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_pos = m_end = 0;
  m_offset = 0;
  m_eof = m_failed = false;
  m_errno = 0;
}

const char* CScanLineReader::FindLineEndCalling(const char* bytes, std::size_t count) {
  const void* feed = std::memchr(bytes, '\n', count);
  // Only the bytes before the line feed are searched for a NUL: in "ab\ncd\0" the feed at 2 is
  // returned and the NUL at 5 is left to a later line.
  const std::size_t before = feed != nullptr ? static_cast<std::size_t>(static_cast<const char*>(feed) - bytes) : count;
  const void* nul = std::memchr(bytes, '\0', before);
  return static_cast<const char*>(nul != nullptr ? nul : feed);
}

bool CScanLineReader::Fill() {
  if (m_fd < 0 || m_eof || m_failed) return false;
  const std::size_t kept = m_end - m_pos;
  if (m_pos > 0) {
    std::memmove(m_buffer.data(), m_buffer.data() + m_pos, kept);
    m_offset += static_cast<long long>(m_pos);
    m_pos = 0;
    m_end = kept;
  }
  // There must be room behind m_end: a read of zero bytes returns 0, which would be taken for the
  // end of the file.
  ssize_t got;
  do got = ::read(m_fd, m_buffer.data() + m_end, m_buffer.size() - m_end);
  while (got < 0 && errno == EINTR);
  if (got < 0) {
    m_failed = true;
    m_errno = errno;
  } else if (got == 0) {
    m_eof = true;
  } else {
    m_end += static_cast<std::size_t>(got);
  }
  return got > 0;
}

bool CScanLineReader::GetLineAcrossBlocks(char* buffer, std::size_t size, std::size_t& length) {
  if (size == 0) return false;
  const std::size_t most = size - 1;
  std::size_t take;
  for (;;) {
    const std::size_t available = m_end - m_pos;
    const char* start = m_buffer.data() + m_pos;
    // The search stops at the piece's limit: with size 8, a line of 10 bytes comes as 7 and then
    // 3.
    const void* feed = std::memchr(start, '\n', std::min(available, most));
    if (feed != nullptr) {
      take = static_cast<std::size_t>(static_cast<const char*>(feed) - start) + 1;
      break;
    }
    if (available >= most) {
      take = most;
      break;
    }
    // The line goes on past the bytes read so far: make room for a whole
    // piece and read on.
    if (m_buffer.size() < size) m_buffer.resize(size);
    if (!Fill()) {
      // A failed read gives nothing, as fgets does; the end of the file gives the last bytes.
      if (m_failed || available == 0) return false;
      // Fill added nothing, so the count still holds, but it may have moved the bytes; Hand
      // therefore copies from m_pos, not from start.
      take = available;
      break;
    }
  }
  // The text as a C string ends at a NUL byte in it, though the whole line is used up.
  Hand(buffer, take);
  const void* nul = std::memchr(buffer, '\0', take);
  length = nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - buffer) : take;
  return true;
}

std::size_t CScanLineReader::Read(void* bytes, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    if (m_pos == m_end && !Fill()) break;
    const std::size_t n = std::min(count - done, m_end - m_pos);
    std::memcpy(static_cast<char*>(bytes) + done, m_buffer.data() + m_pos, n);
    m_pos += n;
    done += n;
  }
  return done;
}

bool CScanLineReader::Seek(long long position) {
  if (m_fd < 0) {
    errno = EBADF;
    return false;
  }
  // The upper bound is included: with m_offset 1000 and m_end 500, position 1500 leaves nothing
  // unread, and the next Fill goes on from there.
  if (position >= m_offset && position <= m_offset + static_cast<long long>(m_end)) {
    // Still in the buffer: no need to read it again.
    m_pos = static_cast<std::size_t>(position - m_offset);
  } else {
    // A failed lseek returns before any member changes, so the reader stays where it was.
    if (::lseek(m_fd, static_cast<off_t>(position), SEEK_SET) < 0) return false;
    m_offset = position;
    m_pos = m_end = 0;
  }
  m_eof = m_failed = false;
  m_errno = 0;
  return true;
}

void CScanLineReader::Swap(CScanLineReader& other) noexcept {
  // The descriptors change owners along with their buffers and positions, so each is still closed
  // by one reader.
  std::swap(m_fd, other.m_fd);
  m_buffer.swap(other.m_buffer);
  std::swap(m_pos, other.m_pos);
  std::swap(m_end, other.m_end);
  std::swap(m_offset, other.m_offset);
  std::swap(m_eof, other.m_eof);
  std::swap(m_failed, other.m_failed);
  std::swap(m_errno, other.m_errno);
}
