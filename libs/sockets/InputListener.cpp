/*
 * Serves one command client at a time on the listener thread and passes its bytes through the data
 * source to the parser thread, whose handler can call back to drop the client. Start brings up the
 * parser before the listener; Stop closes the sockets, then ends the parser, then waits for the
 * listener. The client lock ties the receiving socket to the number of its stream, since both
 * threads may close that socket.
 */
#include "libs/sockets/InputListener.h"

#include <cerrno>
#include <cstdio>

#include "libs/sockets/DataFromAcquire.h"
#include "libs/sockets/SocketMessages.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWSockets {

using TWUtility::CDiagnostics;

namespace {

constexpr int kDebugLevel = CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES;

// What the commands need, with room to spare: "<FireBottle>12</FireBottle>"
// is the longest command a client sends. Past these the stream is no
// command stream, and its client is dropped.
TWUtility::CQDParserLimits CommandLimits() {
  TWUtility::CQDParserLimits limits;
  limits.m_nMaxNameLength = 64;
  limits.m_nMaxTagLength = 256;
  limits.m_nMaxTextLength = 256;
  limits.m_nMaxDepth = 8;
  return limits;
}

}  // namespace

// The handler is given a callback into this object that runs on the parser's thread, so that
// thread must have ended before the members go.
CInputListener::CInputListener(HWND window, int port, const SRemoteBottleFireSettings& settings)
    : CListeningThread(port, INADDR_ANY),
      m_hWnd(window),
      m_eventHandler(window, settings.m_nLargestBottle, &m_dataSource,
                     [this](unsigned stream) { DropClient(stream); }) {
  SetNickname("CInputListener");
  SetListenAddress(settings.m_strListenAddress.c_str());
  SetAllowedPeers(settings.m_allowedPeers);
}

CInputListener::~CInputListener() {
  // The listener thread must end here, while the members it uses still exist, and before the
  // parser, as it is the one that fills the source.
  StopListening();
  m_socketReceivingData.Bar();
  WaitForThread();
  if (m_pParserThread) {
    // The parser ends at the source's next end; only then may it go.
    m_pParserThread->StopThread();
    m_dataSource.ForceEndOfFile();
    m_pParserThread.reset();
  }
}

void CInputListener::Post(int event, LPARAM value) {
  PostMessage(m_hWnd, MSG_BOTTLE_FIRE_SERVER, static_cast<WPARAM>(event), value);
}

void CInputListener::PostDisconnected() {
  if (!PostMessage(m_hWnd, MSG_BOTTLE_FIRE_SERVER, BFE_COMMAND_CLIENT_DISCONNECTED, GetPort()))
    CDiagnostics::LogError("Remote bottle fire server disconnect - PostMessage() failed.", GetLastError(),
                           CDiagnostics::LOG_ERRORS);
}

// The parser may lag behind the connection, so a request for an earlier stream is ignored and
// cannot hit the next client. The flag tells Run that the socket was closed here: Run's own Close
// then finds nothing open, yet the disconnection must still be reported.
void CInputListener::DropClient(unsigned stream) {
  std::lock_guard<std::mutex> lock(m_clientLock);
  if (stream != m_nClientStream || !m_socketReceivingData.Close()) return;
  m_bClientDropped = true;
}

int CInputListener::Start() {
  if (!m_pParserThread) {
    m_pParserThread = std::make_unique<TWUtility::CQDParserThread>(&m_eventHandler, &m_dataSource);
    m_pParserThread->SetLimits(CommandLimits());
  }
  DWORD running = 0;
  // Nothing of an earlier run is parsed in this one; a parser still running
  // from it reads the source, so it is left alone.
  if (!m_pParserThread->GetExitCode(&running) || running != STILL_ACTIVE) m_dataSource.Cleanup();
  if (!m_pParserThread->StartThread()) {
    DWORD code = 0;
    // A parser that still runs from an earlier start is as good as a new one.
    if (!m_pParserThread->GetExitCode(&code) || code != STILL_ACTIVE) {
      Post(BFE_PARSER_NOT_STARTED, 0);
      return 0;
    }
  }
  // Undoes the Bar of an earlier Stop; while barred, the slot refuses each accepted client.
  m_socketReceivingData.Unbar();
  if (!StartListening()) {
    Post(BFE_COMMAND_LISTENER_ENDED, GetPort());
    return 0;
  }
  return 1;
}

int CInputListener::Stop() {
  CDiagnostics::Log("CInputListener::Stop() - called.", kDebugLevel);
  // A blocked accept or receive returns at once.
  const bool listening = m_listening.IsOpen();
  StopListening();
  if (listening) CDiagnostics::Log("m_socketListeningForConnections has been closed.", kDebugLevel);
  // Barring also keeps out a client accepted at this very moment: its Attach fails, and Run goes
  // round to see the stop flag.
  if (m_socketReceivingData.Bar()) CDiagnostics::Log("m_socketReceivingData has been closed.", kDebugLevel);
  CDiagnostics::Log("CInputListener::Stop() - about to stop the parser thread.", kDebugLevel);
  if (m_pParserThread) {
    m_pParserThread->StopThread();
    CDiagnostics::Log("CInputListener::Stop() - parser thread's exit flag has been set.", kDebugLevel);
    int tries = 0;
    // At most 100 rounds of up to 100 ms, about 10 seconds in all. The end is forced anew in each
    // round. A parser that outlasts them is left running, which Start allows for.
    while (tries < 100) {
      ++tries;
      CDiagnostics::Log("About to call ForceEndOfFile().", kDebugLevel);
      m_dataSource.ForceEndOfFile();
      // Up to 100 ms of the suite clock for the parser to see the end.
      const uint64_t deadline = tw::os::DeadlineAfter(100);
      DWORD code = 0;
      bool read = true;
      CDiagnostics::Log("About to call GetExitCodeThread().", kDebugLevel);
      while ((read = m_pParserThread->GetExitCode(&code)) && code == STILL_ACTIVE && tw::os::Ticks() < deadline)
        Sleep(0);
      if (!read) {
        CDiagnostics::LogError("GetExitCodeThread() failed - remote bottle fire parser.", GetLastError(),
                               CDiagnostics::LOG_ERRORS);
        break;
      }
      if (code != STILL_ACTIVE) break;
      const std::string line = "Parser thread is still running - " + std::to_string(tries) + " iterations.";
      CDiagnostics::Log(line.c_str(), kDebugLevel);
    }
    char line[128];
    // An estimate from the rounds begun, not a measured time: 3 rounds are logged as 0.3 seconds,
    // even if the last one ended early.
    std::snprintf(line, sizeof line, "Stopping parser thread for remote bottle fire took approximately %5.1lfseconds.",
                  tries * 0.1);
    CDiagnostics::Log(line, kDebugLevel);
  }
  m_bConnected = 0;
  PostDisconnected();
  WaitForThread();
  CDiagnostics::Log("CInputListener::Stop() - finished.", kDebugLevel);
  return 1;
}

// Turns an exception into exit code 1 and still tells the window that the listener has ended.
DWORD CInputListener::ThreadFunction() {
  try {
    return Run();
  } catch (...) {
    OutputDebugString("CInputListener::ThreadFunction caught something!!!!!\n");
    SetClientAddress("");
    Post(BFE_COMMAND_LISTENER_ENDED, GetPort());
    return 1;
  }
}

// Each pass of the loop announces the port, accepts one client and reads it to its end. The
// function returns only when the socket cannot be opened, accepting fails or a stop is seen.
DWORD CInputListener::Run() {
  m_bConnected = 0;
  const LPARAM port = GetPort();
  EListenStep failed;
  if (!OpenListeningSocket(&failed)) {
    ReportSocketFailure(FailureFormat(failed, "CInputListener").c_str(), WSAGetLastError());
    Post(BFE_COMMAND_LISTENER_ENDED, port);
    return 1;
  }
  for (;;) {
    if (m_bStop) {
      SetClientAddress("");
      Post(BFE_COMMAND_LISTENER_ENDED, port);
      return 0;
    }
    m_bConnected = 0;
    Post(BFE_COMMAND_PORT_LISTENS, port);
    sockaddr_in peer{};
    const SOCKET client = AcceptPeer(&peer);
    if (client == INVALID_SOCKET) {
      ReportSocketFailure(AcceptFailureFormat("CInputListener").c_str(), WSAGetLastError());
      m_listening.Close();
      Post(BFE_COMMAND_LISTENER_ENDED, port);
      // Closing the listening socket is how a stop interrupts the accept, so a failure with the
      // stop flag set counts as a normal end.
      return m_bStop ? 0 : 1;
    }
    {
      std::lock_guard<std::mutex> lock(m_clientLock);
      if (!m_socketReceivingData.Attach(client)) continue;  // stopping
      // Taken under the same lock as the attach, so DropClient never sees the new socket paired
      // with the old stream number.
      m_nClientStream = m_dataSource.StreamBeingPut();
      m_bClientDropped = false;
    }
    const std::string dotted = DottedAddress(peer);
    SetClientAddress(dotted);
    OutputDebugString(("Bottle fire: sainClientAddress.sin_addr = " + dotted + "\n").c_str());
    m_connectionLog.Log(
        "Remote bottle fire server: command client " + dotted + " connected to port " + std::to_string(port) + ".",
        CDiagnostics::LOG_INFORMATION);
    m_bConnected = 1;
    Post(BFE_COMMAND_CLIENT_CONNECTED, port);
    while (!m_bStop) {
      SDataFromAcquire chunk;
      const int received = m_socketReceivingData.Recv(chunk.m_Data, SDataFromAcquire::BUFFER_SIZE);
      // 0 means that the peer closed the connection, a negative result that the read failed or the
      // socket was closed by DropClient or a stop.
      if (received <= 0) break;
      chunk.m_nLength = received;
      // Chunk borders carry no meaning: a command split over two reads reaches the parser as one
      // run of bytes.
      m_dataSource.Put(chunk.m_Data, chunk.m_nLength);
    }
    bool disconnected;
    {
      // The stream ends here, so the next client's begins a document of its own.
      std::lock_guard<std::mutex> lock(m_clientLock);
      // True when the socket was still open or DropClient closed it. After Stop's Bar both are
      // false, and Stop itself posts the disconnection, so the window is not told twice.
      disconnected = m_socketReceivingData.Close() || m_bClientDropped;
      m_bClientDropped = false;
      m_dataSource.EndOfClient();
    }
    if (disconnected) {
      m_bConnected = 0;
      m_connectionLog.Log("Remote bottle fire server: command client " + dotted + " disconnected.",
                          CDiagnostics::LOG_INFORMATION);
      PostDisconnected();
    }
  }
}

}  // namespace TWSockets
