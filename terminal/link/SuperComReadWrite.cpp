#include "terminal/link/SuperComReadWrite.h"

#include <algorithm>
#include <span>

#include "platform/os/Clock.h"
#include "platform/os/NumberFormat.h"
#include "platform/serial/PortInfo.h"
#include "platform/serial/SuperComOrdinals.h"
#include "terminal/link/Application.h"
#include "terminal/link/TerminalUtilities.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWTerminal {

namespace {

using TWUtility::CDiagnostics;
namespace ord = tw::serial::ord;

// How long the reader waits for input while nothing comes, so that a stop is
// seen within that time.
constexpr DWORD kIdleWaitMs = 15;
// At most this many waiting characters are read in one hold of the lock (a
// writer waits no longer than that) and then handed on outside it.
constexpr int kReadBatch = 64;
constexpr int kInUseRetries = 10;
constexpr DWORD kInUseRetryMs = 100;
constexpr DWORD kSettleMs = 100;
constexpr DWORD kBreakMs = 5000;
// Values of the stop flag: set while no reader runs, and set (differently)
// when a stop is asked, so that a reader that starts only after the request
// does not clear it.
constexpr int kReaderRunning = 0;
constexpr int kNoReader = 1;
constexpr int kStopAsked = 2;

void Log(int level, const std::string& text) { CDiagnostics::Log(text.c_str(), level); }

}  // namespace

CSuperComReadWrite::CSuperComReadWrite() {
  InitializeCriticalSection(&m_lock);
  SetNickname("CSuperComReadWrite");
}

CSuperComReadWrite::~CSuperComReadWrite() {
  CleanupThread();
  DeleteCriticalSection(&m_lock);
}

void CSuperComReadWrite::EnterCriticalSection() { ::EnterCriticalSection(&m_lock); }
void CSuperComReadWrite::LeaveCriticalSection() { ::LeaveCriticalSection(&m_lock); }

bool CSuperComReadWrite::CloseLocked() {
  if (!m_bConnected) return false;
  ord::Ord5(m_nPort);
  m_bConnected = 0;
  return true;
}

std::string LineGoneText(int port) {
  return tw::os::CrtFormat("The line of COM%d is gone; the port was closed.", port + 1);
}

std::string PortNotOpenText(int port) {
  return tw::os::CrtFormat("COM%d is not open - nothing was sent.", port + 1);
}

void CSuperComReadWrite::NotifyPortState(int opened, WPARAM why) {
  if (!opened && m_bShuttingDown) return;
  CLinkReceiver* receiver = m_pReceiver.load();
  if (receiver == nullptr) return;
  const HWND window = receiver->GetLinkWindow();
  if (window != nullptr) ::SendMessage(window, WM_PORT_OPENED_OR_CLOSED, why, opened);
}

void CSuperComReadWrite::SendFailureText(const std::string& text) {
  CLinkReceiver* receiver = m_pReceiver.load();
  const HWND window = receiver ? receiver->GetLinkWindow() : nullptr;
  // The text lives until the window's thread has handled the message.
  if (window != nullptr) ::SendMessage(window, WM_PORT_FAILURE_TEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

int CSuperComReadWrite::WaitUntilFreeLocked(int port) {
  int state = ord::Ord128(port);
  if (state == COM_PORT_ABSENT) {
    m_strPortFailure = tw::os::CrtFormat("COM%d is not present.", port + 1);
    Log(CDiagnostics::LOG_ERRORS, "RS232 initialization failed: " + m_strPortFailure);
    return state;
  }
  for (int tries = 0; state == COM_PORT_IN_USE && tries < kInUseRetries; ++tries) {
    Sleep(kInUseRetryMs);
    state = ord::Ord128(port);
  }
  if (state == COM_PORT_IN_USE) {
    m_strPortFailure = tw::os::CrtFormat("COM%d is in use by another application.", port + 1);
    Log(CDiagnostics::LOG_ERRORS, "RS232 initialization failed: " + m_strPortFailure);
  }
  return state;
}

int CSuperComReadWrite::OpenLocked(int port, int baud, std::string& failureText) {
  m_nProgressMarker = 2;
  if (WaitUntilFreeLocked(port) != COM_PORT_FREE) return 0;
  Log(CDiagnostics::LOG_INFORMATION,
      tw::os::CrtFormat("RS232init - Initializing COM%d, Baud rate = %d.", port + 1, baud));
  m_nProgressMarker = 100;
  ord::Ord1(port);
  m_nProgressMarker = 3;
  const int openError = ord::Ord6(port);
  m_nProgressMarker = 5;
  if (openError != 0) {
    m_nProgressMarker = 6;
    failureText = tw::os::CrtFormat("Failed to open COM%d", port + 1);
    m_strPortFailure = failureText + ".";
    return 0;
  }
  Sleep(kSettleMs);
  m_nProgressMarker = 7;
  ord::Ord4(port, baud, m_nDataBits, m_nStopBits, m_cParity.load(), 0);
  m_nProgressMarker = 9;
  if (ord::Ord6(port) != 0) {
    m_nProgressMarker = 13;
    ord::Ord5(port);
    failureText = "RS232init failed";
    m_strPortFailure = tw::os::CrtFormat("COM%d could not be set to %d baud.", port + 1, baud);
    return 0;
  }
  m_nProgressMarker = 11;
  m_bConnected = 1;
  m_nProgressMarker = 14;
  return 1;
}

int CSuperComReadWrite::RS232init(int port, int baud) {
  bool closed = false;
  int opened = 0;
  std::string failureText;
  {
    tw::os::CriticalSectionLock hold(m_lock);
    try {
      m_nProgressMarker = 0;
      closed = CloseLocked();
      m_strPortFailure.clear();
      m_bLineGone = false;
      m_nPort = port;
      m_nBaud = baud;
      m_nDataBits = 8;
      m_nStopBits = 1;
      m_cParity = 'N';
      m_flow = 0;
      opened = OpenLocked(port, baud, failureText);
    } catch (...) {
      Log(CDiagnostics::LOG_ERRORS,
          tw::os::CrtFormat("CSuperComReadWrite::RS232init() caught an ... exception at line %d - port = %d.",
                            m_nProgressMarker.load(), port + 1));
      CLinkReceiver* receiver = m_pReceiver.load();
      if (receiver != nullptr && receiver->GetLinkWindow() != nullptr)
        ::PostMessage(receiver->GetLinkWindow(), WM_PORT_OPEN_EXCEPTION, 0, 0);
      opened = 0;
      failureText.clear();
      m_strPortFailure = tw::os::CrtFormat("COM%d could not be opened: an unexpected error.", port + 1);
    }
  }
  // Told and shown only now that the lock is free: the window's thread may
  // be waiting for it.
  if (closed) NotifyPortState(0);
  if (!failureText.empty()) PortalkMessageBox(failureText.c_str(), MB_OK);
  if (opened) NotifyPortState(1);
  return opened;
}

int CSuperComReadWrite::OpenFullLocked(std::string& failureText, bool& inUse) {
  const int port = m_nPort;
  const int state = WaitUntilFreeLocked(port);
  inUse = state == COM_PORT_IN_USE;
  if (state != COM_PORT_FREE) return 0;
  ord::Ord1(port);
  if (ord::Ord6(port) != 0) {
    failureText = tw::os::CrtFormat("Failed to open COM%d", port + 1);
    m_strPortFailure = failureText + ".";
    return 0;
  }
  Sleep(kSettleMs);
  ord::Ord4(port, m_nBaud, m_nDataBits, m_nStopBits, m_cParity.load(), m_flow);
  if (ord::Ord6(port) != 0) {
    ord::Ord5(port);
    failureText = tw::os::CrtFormat("Failed to initialize COM%d", port + 1);
    m_strPortFailure = tw::os::CrtFormat("COM%d could not be set to %d baud.", port + 1, m_nBaud.load());
    return 0;
  }
  ComSetBufSize(port, kLinkReceiveBufferSize, kLinkSendBufferSize);
  ComEnableFIFO(port, kLinkFifoDepth);
  ComSetRIQuard(port, kLinkRiGuard);
  if (m_bDtr) ComDTROn(port);
  else ComDTROff(port);
  const int dtrResult = ord::Ord6(port);
  Log(CDiagnostics::LOG_INFORMATION,
      tw::os::CrtFormat("RS232init - Initializing COM %d, Baud rate = %d, Data bits = %d, stop bits = %d, parity = "
                        "'%c', flow = 0x%02X, DTR = %s.",
                        port + 1, m_nBaud.load(), m_nDataBits.load(), m_nStopBits.load(), m_cParity.load(),
                        static_cast<unsigned>(m_flow.load()), m_bDtr ? "ON" : "OFF"));
  if (dtrResult != 0) Log(CDiagnostics::LOG_ERRORS, m_bDtr ? "ComDTROn failed." : "ComDTROff failed.");
  m_bConnected = 1;
  return 1;
}

int CSuperComReadWrite::RS232init(int port, int baud, int dataBits, char parity, BYTE flow, int dtr, int quiet) {
  bool closed = false;
  bool inUse = false;
  int opened = 0;
  std::string failureText;
  {
    tw::os::CriticalSectionLock hold(m_lock);
    try {
      closed = CloseLocked();
      m_strPortFailure.clear();
      m_bLineGone = false;
      m_nPort = port;
      m_nBaud = baud;
      m_nDataBits = dataBits;
      m_nStopBits = 1;
      m_cParity = parity;
      m_flow = flow;
      m_bDtr = dtr ? 1 : 0;
      opened = OpenFullLocked(failureText, inUse);
    } catch (...) {
      Log(CDiagnostics::LOG_ERRORS,
          tw::os::CrtFormat("CSuperComReadWrite::RS232init() caught an ... exception  - port = %d.", port + 1));
      m_bConnected = 0;
      opened = 0;
      inUse = false;
      failureText.clear();
      m_strPortFailure = tw::os::CrtFormat("COM%d could not be opened: an unexpected error.", port + 1);
    }
  }
  // Told only now that the lock is free: the window's thread may be waiting for it.
  if (closed && !quiet) NotifyPortState(0);
  if (inUse) NotifyPortState(0);
  if (!failureText.empty()) SendFailureText(failureText);
  if (opened) NotifyPortState(1);
  return opened;
}

std::string CSuperComReadWrite::GetPortFailure() {
  tw::os::CriticalSectionLock hold(m_lock);
  return m_strPortFailure;
}

std::string OpenPortFailedText(CSuperComReadWrite* link) {
  const std::string reason = link ? link->GetPortFailure() : std::string();
  return TextWithReason("Failed to open serial port - see error log.", reason);
}

std::string ClosedPortReason(CSuperComReadWrite* link) {
  return link && !link->IsSerialPortConnected() ? link->GetPortFailure() : std::string();
}

int CSuperComReadWrite::RS232cleanup() { return ClosePort(0); }

int CSuperComReadWrite::ClosePort(int quiet) {
  bool closed;
  {
    tw::os::CriticalSectionLock hold(m_lock);
    closed = CloseLocked();
  }
  if (closed && !quiet) NotifyPortState(0);
  return 0;
}

int CSuperComReadWrite::CleanupThread() {
  Log(CDiagnostics::LOG_INFORMATION,
      tw::os::CrtFormat("CleanupThread - about to close serial port %d.", m_nPort.load() + 1));
  m_bStop = kStopAsked;
  // The reader ends within one idle wait or after the character in hand; the
  // port and the lock stay until it has.
  WaitForThread();
  RS232cleanup();
  m_bConnected = 0;
  m_bStop = kNoReader;  // a later start runs again
  return 0;
}

void CSuperComReadWrite::SendChar(int ch) {
  tw::os::CriticalSectionLock hold(m_lock);
  if (m_bConnected) ord::Ord18(m_nPort, ch);
}

int CSuperComReadWrite::SendString(const char* text, int pauseMs) {
  tw::os::CriticalSectionLock hold(m_lock);
  if (!m_bConnected) return 0;
  for (const char* c = text ? text : ""; *c != '\0'; ++c) {
    ord::Ord18(m_nPort, static_cast<unsigned char>(*c));
    if (ord::Ord6(m_nPort) != 0) return 0;
    if (pauseMs != 0) Sleep(static_cast<DWORD>(pauseMs));
  }
  return 1;
}

void CSuperComReadWrite::SendFiveSecondBreak() {
  tw::os::CriticalSectionLock hold(m_lock);
  if (!m_bConnected) return;
  ord::Ord35(m_nPort);
  ord::Ord64(kBreakMs);
  ord::Ord36(m_nPort);
}

void CSuperComReadWrite::FlushComReceiveBuffer() {
  tw::os::CriticalSectionLock hold(m_lock);
  DiscardWaitingLocked([this] { return m_bStop != kReaderRunning; });
}

void CSuperComReadWrite::DiscardWaitingNow() {
  tw::os::CriticalSectionLock hold(m_lock);
  if (!m_bConnected) return;
  char discarded = 0;
  for (LONG waiting = ord::Ord21(m_nPort, DIR_IN); waiting > 0 && m_bStop == kReaderRunning; --waiting)
    if (!ord::Ord17(m_nPort, &discarded)) break;
}

template <class StopTest>
void CSuperComReadWrite::DiscardWaitingLocked(StopTest stop) {
  if (!m_bConnected) return;
  char discarded = 0;
  while (ord::Ord21(m_nPort, DIR_IN) > 0 && !stop()) ord::Ord17(m_nPort, &discarded);
}

int CSuperComReadWrite::StartThread() {
  {
    tw::os::CriticalSectionLock hold(m_lock);
    // No reader runs yet, so the stop flag says nothing: a stop asked meanwhile still ends it.
    DiscardWaitingLocked([this] { return m_bStop == kStopAsked; });
  }
  return CThreadBase::StartThread();
}

int CSuperComReadWrite::CheckComBuffer() {
  tw::os::CriticalSectionLock hold(m_lock);
  return m_bConnected ? static_cast<int>(ord::Ord21(m_nPort, DIR_IN)) : 0;
}

int CSuperComReadWrite::DoComRead(char* out) {
  tw::os::CriticalSectionLock hold(m_lock);
  // A character counted a moment ago may have been flushed by another thread
  // since: only a character actually read is handed on.
  return m_bConnected && ord::Ord17(m_nPort, out) ? 1 : 0;
}

int CSuperComReadWrite::ReadWaiting(char* out, int max) {
  tw::os::CriticalSectionLock hold(m_lock);
  if (!m_bConnected) return 0;
  const int waiting = std::min(static_cast<int>(ord::Ord21(m_nPort, DIR_IN)), max);
  int count = 0;
  while (count < waiting && ord::Ord17(m_nPort, &out[count])) ++count;
  return count;
}

void CSuperComReadWrite::CloseIfLineGone() {
  bool closed = false;
  {
    tw::os::CriticalSectionLock hold(m_lock);
    if (m_bConnected && tw::serial::IsPortInErrorState(m_nPort)) closed = CloseLocked();
    if (closed) {
      m_strPortFailure = LineGoneText(m_nPort);
      m_bLineGone = true;
    }
  }
  if (!closed) return;
  Log(CDiagnostics::LOG_WARNINGS,
      tw::os::CrtFormat("CSuperComReadWrite - the line of COM%d is gone; the port was closed.", m_nPort.load() + 1));
  NotifyPortState(0, kPortLineGone);
}

DWORD CSuperComReadWrite::ThreadFunction() {
  // A stop asked between the start and this line holds: the reader then ends at once.
  int noReader = kNoReader;
  if (!m_bStop.compare_exchange_strong(noReader, kReaderRunning)) return 0;
  while (!m_bStop) {
    char received[kReadBatch];
    const int count = ReadWaiting(received, kReadBatch);
    if (count > 0) {
      if (!m_bShuttingDown)
        if (CLinkReceiver* receiver = m_pReceiver.load())
          receiver->OnRxChars(std::span<const char>(received, static_cast<std::size_t>(count)));
      continue;
    }
    CloseIfLineGone();
    // Sleeps until input comes (or the time is out) without the lock, so the
    // other threads may write meanwhile. Without a port of ours it only
    // waits: what another opening of the port number holds is not ours.
    if (m_bConnected) ComWaitForInput(m_nPort, kIdleWaitMs);
    else Sleep(kIdleWaitMs);
  }
  return 0;
}

}  // namespace TWTerminal
