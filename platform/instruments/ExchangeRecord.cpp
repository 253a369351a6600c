/*
 * Writes the traffic of a simulated instrument to a text file as it happens, and reads such a file
 * back for a replay. Received gathers bytes in m_request until EndsRequest is true, while Sent and
 * Event pass theirs on at once; they all go through Write, which escapes the bytes so that a
 * record stays on one line. ReadExchangeRecord takes such a line apart and relies on UnescapeBytes
 * undoing what EscapeBytes did.
 */
#include "platform/instruments/ExchangeRecord.h"

#include <cstdlib>
#include <fstream>

namespace tw::instruments {

std::string EscapeBytes(const std::string& bytes) {
  std::string text;
  for (char c : bytes) {
    // As an unsigned char, a byte of 0x80 or more stays positive, so u >> 4 is an index from 0 to
    // 15. Byte 0x1B comes out as \x1B.
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '\r') text += "\\r";
    else if (c == '\n') text += "\\n";
    else if (c == '\\') text += "\\\\";
    else if (c == '"') text += "\\\"";
    else if (u >= 0x20 && u < 0x7F) text.push_back(c);
    else {
      static constexpr char kDigits[] = "0123456789ABCDEF";
      text += "\\x";
      text.push_back(kDigits[u >> 4]);
      text.push_back(kDigits[u & 0x0F]);
    }
  }
  return text;
}

bool UnescapeBytes(const std::string& text, std::string* bytes) {
  bytes->clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      bytes->push_back(text[i]);
      continue;
    }
    if (++i >= text.size()) return false;
    switch (text[i]) {
      case 'r': bytes->push_back('\r'); break;
      case 'n': bytes->push_back('\n'); break;
      case '\\': bytes->push_back('\\'); break;
      case '"': bytes->push_back('"'); break;
      case 'x': {
        // Both digits after the x must be there: in a text of size 4 with the x at 1, i + 2 is 3
        // and passes.
        if (i + 2 >= text.size()) return false;
        const std::string hex = text.substr(i + 1, 2);
        char* end = nullptr;
        const long value = std::strtol(hex.c_str(), &end, 16);
        if (hex.size() != 2 || *end) return false;
        bytes->push_back(static_cast<char>(value));
        i += 2;
        break;
      }
      default: return false;
    }
  }
  return true;
}

CExchangeRecorder::~CExchangeRecorder() { Close(); }

bool CExchangeRecorder::Open(const std::string& path, uint64_t startTicks) {
  // The old file is closed before m_start changes, since Close may still write a pending request
  // to it.
  Close();
  m_file = std::fopen(path.c_str(), "w");
  m_start = startTicks;
  return m_file != nullptr;
}

void CExchangeRecorder::Write(const char* direction, const std::string& bytes, uint64_t ticks) {
  if (!m_file) return;
  // ticks must not lie before m_start: the difference is unsigned and would wrap to a huge number.
  std::fprintf(m_file, "%llu %s \"%s\"\n", static_cast<unsigned long long>(ticks - m_start),
               direction, EscapeBytes(bytes).c_str());
  // Flushed as it goes, so a record survives a test or program that stops abruptly.
  std::fflush(m_file);
}

void CExchangeRecorder::Received(char byte, uint64_t ticks) {
  if (!m_file) return;
  m_request.push_back(byte);
  if (EndsRequest(byte)) {
    Write("RX", m_request, ticks);
    m_request.clear();
  }
}

void CExchangeRecorder::Sent(const std::string& bytes, uint64_t ticks) {
  if (!bytes.empty()) Write("TX", bytes, ticks);
}

void CExchangeRecorder::Event(const std::string& text, uint64_t ticks) { Write("EV", text, ticks); }

void CExchangeRecorder::Close() {
  if (!m_file) return;
  // A request still without its end byte is written while the file is open, or its bytes would be
  // lost.
  if (!m_request.empty()) Write("RX", m_request, m_start);
  m_request.clear();
  std::fclose(m_file);
  m_file = nullptr;
}

bool ReadExchangeRecord(const std::string& path, std::vector<SExchange>* exchanges,
                        std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  exchanges->clear();
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty()) continue;
    const std::size_t space = line.find(' ');
    const std::size_t quote = line.find('"');
    SExchange exchange;
    // In 12 RX "A" the space is at 2 and the quote at 6, which leaves room for two letters and a
    // space. The size test keeps a lone opening quote from passing as the closing one too.
    bool ok = space != std::string::npos && quote == space + 4 && line.size() >= quote + 2 &&
              line.back() == '"';
    if (ok) {
      char* end = nullptr;
      exchange.milliseconds = std::strtoull(line.c_str(), &end, 10);
      const std::string direction = line.substr(space + 1, 2);
      ok = end == line.c_str() + space &&
           (direction == "RX" || direction == "TX" || direction == "EV") &&
           UnescapeBytes(line.substr(quote + 1, line.size() - quote - 2), &exchange.bytes);
      exchange.received = direction == "RX";
      // Events are checked like the other lines before they are passed over, so a malformed one
      // still fails the read.
      if (ok && direction == "EV") continue;
    }
    if (!ok) {
      *error = path + ", line " + std::to_string(number) + ": not an exchange";
      return false;
    }
    exchanges->push_back(exchange);
  }
  return true;
}

}  // namespace tw::instruments
