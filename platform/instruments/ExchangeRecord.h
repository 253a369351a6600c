#pragma once
// A record of every exchange of a simulated instrument, and its replay.
//
// The record is a text file, one line per request received (ended by a line
// feed or an escape), reply sent or change of the line (break, modem lines,
// settings), in order:
//   <milliseconds since the start> RX "<bytes>"
//   <milliseconds since the start> TX "<bytes>"
//   <milliseconds since the start> EV "break on"
// A replay takes the first two kinds; the third is for the reader.
// with bytes outside the printable ASCII range, the backslash and the quote
// written as \r, \n, \\, \" or \xHH.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace tw::instruments {

struct SExchange {
  uint64_t milliseconds = 0;
  bool received = false;  // RX: a request; else TX: a reply
  std::string bytes;
};

std::string EscapeBytes(const std::string& bytes);
bool UnescapeBytes(const std::string& text, std::string* bytes);

class CExchangeRecorder {
 public:
  ~CExchangeRecorder();
  // Creates (empties) the file. False when it cannot.
  bool Open(const std::string& path, uint64_t startTicks);
  bool IsOpen() const { return m_file != nullptr; }
  // Bytes received: written once a request is complete.
  void Received(char byte, uint64_t ticks);
  void Sent(const std::string& bytes, uint64_t ticks);
  void Event(const std::string& text, uint64_t ticks);
  void Close();

 private:
  void Write(const char* direction, const std::string& bytes, uint64_t ticks);
  std::FILE* m_file = nullptr;
  uint64_t m_start = 0;
  std::string m_request;
};

// False with the line's number when the file cannot be read or a line has no such form.
bool ReadExchangeRecord(const std::string& path, std::vector<SExchange>* exchanges,
                        std::string* error);

// True for the bytes that end a request.
inline bool EndsRequest(char byte) { return byte == '\n' || byte == '\x1b'; }

}  // namespace tw::instruments
