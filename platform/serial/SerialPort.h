#pragma once
// One port of the library: while open, its device, its receive buffer,
// filled in blocks from the device, its send queue with the thread that
// drains it, its line settings, modem lines and error state. There is one
// object per port number for the life of the process (SuperCom.cpp), opened
// and closed again and again, so that an operation needs no more than the
// port's own lock. Results are EComResult values.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/Win.h"
#include "platform/serial/LineEvents.h"
#include "platform/serial/LineSettings.h"
#include "platform/serial/PortInfo.h"

namespace tw::serial {

// COM_PORT_ABSENT, COM_PORT_FREE or COM_PORT_IN_USE for a device path.
int ProbeDevice(const std::string& device);

class CSerialPort {
 public:
  CSerialPort() = default;
  ~CSerialPort();
  // Opens, locks and sets up the device (raw, 9600 8N1, both directions
  // emptied, DTR and RTS on). Call it closed; one opening or closing at a time.
  int Open(const std::string& device);
  CSerialPort(const CSerialPort&) = delete;
  CSerialPort& operator=(const CSerialPort&) = delete;

  // Releases the device; until the next Open every call answers COM_ERR_NOT_OPEN.
  void Close();
  bool IsOpen() const;

  int SetLine(const SLineSettings& line);
  SLineSettings Line() const;

  int Write(char character, bool aheadOfQueue);
  int Read(char* character, bool take);
  LONG Count(int direction);
  int Clear(int direction);
  // Kept across openings.
  void SetSizes(LONG receiveSize, LONG sendSize);
  LONG Size(int direction) const;
  int SetLineSignal(ELineEvent event);
  bool Dtr() const;
  bool Rts() const;
  bool WaitForInput(DWORD milliseconds);

  bool InErrorState() const;
  SPortStatistics Statistics() const;
  std::string RealDevice() const;

 private:
  // All under m_lock.
  void FillLocked();
  void MarkGoneLocked();
  int UsableLocked() const;
  std::size_t BufferedLocked() const { return m_rx.size() - m_rxHead; }

  void DrainLoop();

  mutable std::mutex m_lock;
  std::condition_variable m_changed;  // queue filled, a wait ended, closing
  // Set by Open and left alone until Close has ended every wait and the drain
  // thread, so those read them without the lock.
  int m_fd = -1;
  bool m_pseudoTerminal = false;
  int m_wakeFd = -1;  // an eventfd: readable once the port closes, ending every wait on the device
  std::string m_realDevice;
  std::string m_channel;  // where line events go when no sink of this process takes them
  bool m_closed = true;
  bool m_gone = false;
  SLineSettings m_line;
  bool m_dtr = false;
  bool m_rts = false;
  bool m_break = false;
  std::size_t m_receiveSize = 32767;
  std::size_t m_sendSize = 8192;
  bool m_readSinceCount = false;  // a count asks the device again only when nothing was read since
  std::vector<char> m_rx;
  std::size_t m_rxHead = 0;
  std::vector<char> m_tx;
  std::size_t m_txInFlight = 0;  // bytes at the queue's front that the drain thread is writing
  int m_waiters = 0;
  SPortStatistics m_statistics;
  std::thread m_drain;
};

}  // namespace tw::serial
