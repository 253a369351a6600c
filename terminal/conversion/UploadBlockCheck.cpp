/*
 * Verifies the raw data blocks of an upload in one pass, without holding a block's data in memory.
 * Check resets the object and runs Scan; the handlers follow the nesting from root to raw data to
 * block to child element. A block's start tag clears the per-block state, its text feeds the digit
 * count and two running CRCs, and EndOfBlock compares these with what the block declares. Each
 * handler returns 1 to go on, or 0 through Fail, which records the reason.
 */
#include "terminal/conversion/UploadBlockCheck.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "terminal/conversion/HexDigits.h"

namespace TWTerminal {

namespace {

// A whole text of digits in `base` (blanks around it allowed) as a number.
bool ParseNumber(const std::string& text, int base, long long& value) {
  // Signs are refused here because strtoll would accept them. " 12 " gives 12, while "12a", "-12"
  // and a blank text fail, as does a number too large for long long, which shows in errno; errno
  // is therefore cleared before the call.
  const char* begin = text.c_str();
  while (*begin == ' ' || *begin == '\t' || *begin == '\r' || *begin == '\n') ++begin;
  if (*begin == '\0' || *begin == '-' || *begin == '+') return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtoll(begin, &end, base);
  if (errno != 0) return false;
  while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') ++end;
  return *end == '\0';
}

// The format may use up to two long long values; a second one that the format does not name is
// ignored. Longer texts are cut at 159 characters.
std::string Format(const char* format, long long a, long long b = 0) {
  char text[160];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

}  // namespace

int CUploadBlockCheck::Check(const std::string& path) {
  *this = CUploadBlockCheck();
  const int scanned = Scan(path);
  // errno must be read before any other call can change it.
  if (scanned < 0) return Fail(std::string("it cannot be read: ") + std::strerror(errno));
  // Success needs both a good scan and an empty failure text.
  return scanned > 0 && m_strFailure.empty() ? 1 : 0;
}

int CUploadBlockCheck::Fail(const std::string& what) {
  m_strFailure = what;
  return 0;
}

int CUploadBlockCheck::FailBlock(const std::string& what) {
  return Fail(Format("the upload block at address %lld ", m_nBlockAddress) + what);
}

int CUploadBlockCheck::OnStartTag(const std::string& name, const std::string& attributes) {
  // Inside a block each start tag selects where the following text goes; Bytes and DataCRC also
  // start their text afresh.
  if (m_bInBlock) {
    if (name == "Bytes") {
      m_child = CHILD_BYTES;
      m_bHasBytes = true;
      m_strBytes.clear();
    } else if (name == "Data") {
      m_child = CHILD_DATA;
    } else if (name == "DataCRC") {
      m_child = CHILD_DATACRC;
      m_bHasDataCRC = true;
      m_strDataCRC.clear();
    } else if (name == "TWLDataUpload") {
      // Blocks do not nest, so a second opening tag means that the first block was never closed.
      return FailBlock("has no closing tag before the next block");
    } else {
      m_child = CHILD_OTHER;
    }
    return 1;
  }
  if (name == "TWLDataUploadFile") {
    m_bInRoot = true;
  } else if (name == "InstrumentRawData" && m_bInRoot) {
    m_bInRawData = true;
  } else if (name == "TWLDataUpload" && m_bInRawData) {
    m_bInBlock = true;
    m_child = NO_CHILD;
    m_bHasBytes = m_bHasDataCRC = false;
    m_nDigits = 0;
    // -1 means that no first half of a byte is waiting; 0 could not serve, as it is a valid digit.
    m_nPendingNibble = -1;
    m_digitCRC.Initialize();
    m_byteCRC.Initialize();
    std::string address;
    m_bHasAddress = FindAttribute(attributes, "startAddr", address) && ParseNumber(address, 10, m_nBlockAddress);
    if (!m_bHasAddress) {
      // With no address of its own, the block is reported under the address where the block before
      // it ended.
      m_nBlockAddress = m_nNextAddress;
      return FailBlock("(following the block before) has no decimal startAddr");
    }
  }
  return 1;
}

int CUploadBlockCheck::OnText(const char* text, std::size_t size) {
  if (!m_bInBlock) return 1;
  switch (m_child) {
    case CHILD_BYTES:
      // One element's text may come in several calls, so it is appended, and the limit applies to
      // the sum: 60 characters held and 5 more fail.
      if (m_strBytes.size() + size > 64) return FailBlock("has a Bytes text that is no count");
      m_strBytes.append(text, size);
      break;
    case CHILD_DATACRC:
      if (m_strDataCRC.size() + size > 64) return FailBlock("has a DataCRC text that is no CRC");
      m_strDataCRC.append(text, size);
      break;
    case CHILD_DATA: {
      // The digits and the bytes they make are gathered a piece at a time, so
      // each CRC takes whole runs rather than a call per character.
      constexpr std::size_t kPiece = 4096;
      char digits[kPiece];
      // A digit left over from an earlier piece can complete a byte here, hence the spare place
      // beyond half the digits.
      char bytes[kPiece / 2 + 1];
      std::size_t i = 0;
      while (i < size) {
        std::size_t nDigits = 0;
        std::size_t nBytes = 0;
        for (; i < size && nDigits < kPiece; ++i) {
          const int value = HexDigitValue(text[i]);
          // Characters that are no hexadecimal digits, such as line breaks, are skipped and enter
          // neither the count nor the CRCs.
          if (value < 0) continue;
          digits[nDigits++] = text[i];
          // Two digits make a byte, high half first: "A3" gives 10 * 16 + 3 = 163. The waiting
          // half is a member, so a pair may be split between two calls.
          if (m_nPendingNibble < 0) {
            m_nPendingNibble = value;
          } else {
            bytes[nBytes++] = static_cast<char>(m_nPendingNibble * 16 + value);
            m_nPendingNibble = -1;
          }
        }
        m_digitCRC.UpdateCRC(digits, nDigits);
        m_byteCRC.UpdateCRC(bytes, nBytes);
        m_nDigits += static_cast<long long>(nDigits);
      }
      break;
    }
    default:
      break;
  }
  return 1;
}

// Leaves the block state first, then tests the count, address, length and CRC in that order; the
// first failure is the one reported.
int CUploadBlockCheck::EndOfBlock() {
  m_bInBlock = false;
  long long bytes = 0;
  if (!m_bHasBytes || !ParseNumber(m_strBytes, 10, bytes) || bytes <= 0)
    return FailBlock("has no byte count (Bytes)");
  // The first block may start anywhere; each later one must continue without gap or overlap. A
  // block at 1000 with 200 bytes requires the next at 1200.
  if (m_nBlocks > 0 && m_nBlockAddress != m_nNextAddress)
    return FailBlock(Format("does not start where the block before ended (%lld)", m_nNextAddress));
  // For 100 declared bytes exactly 200 digits are needed; 150 are reported as 75 of 100 bytes.
  if (m_nDigits != 2 * bytes)
    return FailBlock(m_nDigits < 2 * bytes ? Format("holds %lld of its %lld bytes", m_nDigits / 2, bytes)
                                           : Format("holds %lld digits for its %lld bytes", m_nDigits, bytes));
  long long reported = 0;
  if (!m_bHasDataCRC || !ParseNumber(m_strDataCRC, 16, reported) || reported < 0 || reported > 0xFFFFFFFFLL)
    return FailBlock("has no DataCRC");
  // The reported CRC may cover either the hexadecimal characters as written or the bytes they
  // stand for; a match with one is enough.
  if (static_cast<unsigned long>(reported) != m_digitCRC.Get_crcCode() &&
      static_cast<unsigned long>(reported) != m_byteCRC.Get_crcCode()) {
    char text[160];
    std::snprintf(text, sizeof text, "has the DataCRC %08llX, but its data give %08lX (hexadecimal) or %08lX (binary)",
                  reported, m_digitCRC.Get_crcCode(), m_byteCRC.Get_crcCode());
    return FailBlock(text);
  }
  // The totals move only after every test has passed, so they describe accepted blocks alone.
  if (m_nBlocks == 0) m_nFirstAddress = m_nBlockAddress;
  ++m_nBlocks;
  m_nTotalBytes += bytes;
  m_nNextAddress = m_nBlockAddress + bytes;
  return 1;
}

int CUploadBlockCheck::OnEndTag(const std::string& name) {
  if (m_bInBlock) {
    if (name == "TWLDataUpload") return EndOfBlock();
    // With no child open, the blanks between elements are not taken for data.
    m_child = NO_CHILD;
    return 1;
  }
  if (name == "InstrumentRawData" && m_bInRawData) {
    m_bInRawData = false;
    m_bRawDataClosed = true;
  } else if (name == "TWLDataUploadFile" && m_bInRoot) {
    if (m_bInRawData) return Fail("the file closes before its </InstrumentRawData>");
    m_bInRoot = false;
    m_bRootClosed = true;
  }
  return 1;
}

int CUploadBlockCheck::OnEndOfFile(bool /*inTag*/) {
  // Tested from the innermost element outwards, so the message names the place where the file
  // broke off. The last test catches a file that is closed properly but holds no block.
  if (m_bInBlock) return FailBlock("is cut short: the file ends inside it");
  if (!m_bRawDataClosed && m_nBlocks == 0) return Fail("the file ends before its first upload block");
  if (!m_bRawDataClosed) return Fail(Format("the file ends before </InstrumentRawData>, after the block ending at address %lld", m_nNextAddress));
  if (!m_bRootClosed) return Fail("the file ends before </TWLDataUploadFile>");
  if (m_nBlocks == 0) return Fail("the file holds no upload block");
  return 1;
}

}  // namespace TWTerminal
