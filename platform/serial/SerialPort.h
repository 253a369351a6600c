#pragma once
// One open serial device: its receive buffer, filled in blocks from the
// device, its send queue with the thread that drains it, its line settings,
// modem lines and error state. The library's operations (SuperCom.cpp) find
// the open port of a number and call it; results are EComResult values.
#include <chrono>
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
  // Opens, locks and sets up the device (raw, 9600 8N1, both directions
  // emptied, DTR and RTS on). Null with the reason in *result when it cannot.
  static std::shared_ptr<CSerialPort> Open(const std::string& device, LONG receiveSize,
                                           LONG sendSize, int* result);
  ~CSerialPort();
  CSerialPort(const CSerialPort&) = delete;
  CSerialPort& operator=(const CSerialPort&) = delete;

  // Releases the device; every later call answers COM_ERR_NOT_OPEN.
  void Close();

  int SetLine(const SLineSettings& line);
  SLineSettings Line() const;

  int Write(char character, bool aheadOfQueue);
  int Read(char* character, bool take);
  LONG Count(int direction);
  int Clear(int direction);
  void SetSizes(LONG receiveSize, LONG sendSize);
  int SetLineSignal(ELineEvent event);
  bool Dtr() const;
  bool Rts() const;
  bool WaitForInput(DWORD milliseconds);

  bool InErrorState() const;
  SPortStatistics Statistics() const;
  const std::string& RealDevice() const { return m_realDevice; }

 private:
  CSerialPort(int fd, const std::string& realDevice, bool pseudoTerminal, LONG receiveSize,
              LONG sendSize);

  // All under m_lock.
  void FillLocked();
  void MarkGoneLocked();
  int UsableLocked() const;
  std::size_t BufferedLocked() const { return m_rx.size() - m_rxHead; }

  void DrainLoop();

  const int m_fd;
  const bool m_pseudoTerminal;
  const int m_wakeFd;  // an eventfd: readable once the port closes, ending every wait on the device
  const std::string m_realDevice;

  mutable std::mutex m_lock;
  std::condition_variable m_changed;  // queue filled, a wait ended, closing
  bool m_closed = false;
  bool m_gone = false;
  SLineSettings m_line;
  bool m_dtr = false;
  bool m_rts = false;
  bool m_break = false;
  std::size_t m_receiveSize;
  std::size_t m_sendSize;
  std::vector<char> m_rx;
  std::size_t m_rxHead = 0;
  std::chrono::steady_clock::time_point m_lastFill;
  std::vector<char> m_tx;
  std::size_t m_txInFlight = 0;  // bytes at the queue's front that the drain thread is writing
  int m_waiters = 0;
  SPortStatistics m_statistics;
  std::thread m_drain;
};

}  // namespace tw::serial
