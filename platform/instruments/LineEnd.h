#pragma once
// The instrument's end of a line, where it reads what a program sends and
// writes what it answers: the master of a pseudo-terminal whose slave the
// program opens (a serial adapter, or a USB device's tty), or a connection a
// program makes to a Unix socket (a USB device's node; UsbInstrument.h).
// Used on the line's thread only.
#include <sys/types.h>

#include <memory>
#include <string>

#include "platform/serial/LineSettings.h"

namespace tw::instruments {

class CLineEnd {
 public:
  virtual ~CLineEnd() = default;
  // Where bytes are read and written; -1 while no program is at the far end.
  virtual int Descriptor() const = 0;
  // What the line waits on for input: the descriptor, or what a program's
  // coming shows on (a listening socket).
  virtual int WaitDescriptor() const { return Descriptor(); }
  // After a wait: takes in a program that came meanwhile.
  virtual void Service() {}
  // The program's end went (a read found the stream's end).
  virtual void ProgramGone() {}
  virtual ssize_t Write(const char* bytes, std::size_t count);
  // What a program opens: the slave's name, the node's path.
  virtual std::string Name() const = 0;
  // Bytes written that the program has not read yet.
  virtual int UnreadByProgram() const = 0;
  // Whether the rate a program set shows at this end (a pseudo-terminal).
  virtual bool ShowsLineSettings() const = 0;
  // Pulls the plug: whoever has the far end open sees the line hang up.
  virtual void HangUp() = 0;
};

// A fresh pseudo-terminal whose slave starts at the instrument's own line;
// null with the reason.
std::unique_ptr<CLineEnd> MakePseudoTerminalEnd(const tw::serial::SLineSettings& own, std::string* error);

}  // namespace tw::instruments
