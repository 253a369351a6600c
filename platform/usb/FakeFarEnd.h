#pragma once
// The far end of a fake device that a test holds itself, to script what the
// instrument sends and read what the program wrote: plugged into a root with
// a pseudo-terminal or a Unix socket as its node (accepting the program's
// connection on the first use), and unplugged (entry removed, node closed)
// when asked or when it goes.
#include <memory>
#include <string>

#include "platform/serial/PseudoTerminal.h"
#include "platform/usb/FakeRoot.h"

namespace tw::usb {

class CFakeUsbFarEnd {
 public:
  // Plugged in at once; Plugged() says whether that worked (the reason in Error()).
  CFakeUsbFarEnd(const std::string& root, const SFakeUsbDevice& device, bool socketNode);
  ~CFakeUsbFarEnd();
  CFakeUsbFarEnd(const CFakeUsbFarEnd&) = delete;
  CFakeUsbFarEnd& operator=(const CFakeUsbFarEnd&) = delete;

  bool Plugged() const { return m_plugged; }
  const std::string& Error() const { return m_error; }
  const std::string& Link() const { return m_entry.symbolicLink; }
  // Where the far end reads and writes: the master, or the accepted
  // connection (waiting up to five real seconds for the program); -1 when none came.
  int Descriptor();
  // Writes every byte (waiting while the node is full).
  void Send(const std::string& bytes);
  // What the program wrote until `tail` came, or `quietMs` passed without a byte.
  std::string ReceiveUntil(const std::string& tail, int quietMs = 1000);
  void Unplug();

 private:
  std::string m_root;
  std::unique_ptr<tw::serial::CPseudoTerminal> m_pty;
  SFakeUsbEntry m_entry;
  std::string m_error;
  bool m_plugged = false;
  int m_connection = -1;
};

}  // namespace tw::usb
