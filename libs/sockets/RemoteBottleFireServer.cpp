/*
 * Runs a command input and a status output behind static operations that forward to one
 * implementation object, s_pServer. Initialize builds both halves, StartServer starts the input
 * and then the output, StopServer stops them but keeps the objects, and Cleanup stops and destroys
 * them. A failed start also destroys both halves, so Initialize has to run again before the next
 * attempt.
 */
#include "libs/sockets/RemoteBottleFireServer.h"

#include <exception>
#include <new>

#include "libs/sockets/SocketMessages.h"
#include "platform/os/DebugOutput.h"

namespace TWSockets {

namespace {

// Where long has 32 bits, as on Windows, these values are negative; where it is wider they are
// positive. Compare results with 0 and do not test the sign.
constexpr long kFailed = static_cast<long>(0x80004005);
constexpr long kOutOfMemory = static_cast<long>(0x8007000E);
constexpr long kNotInitialized = static_cast<long>(0xA0000001);

}  // namespace

std::unique_ptr<CRemoteBottleFireServerImplementation> CRemoteBottleFireServer::s_pServer;

CRemoteBottleFireServerImplementation::CRemoteBottleFireServerImplementation() = default;

CRemoteBottleFireServerImplementation::~CRemoteBottleFireServerImplementation() { Cleanup(); }

long CRemoteBottleFireServerImplementation::Initialize(HWND window, int commandPort, int statusPort,
                                                       const SRemoteBottleFireSettings& settings) {
  // Ends the halves of an earlier Initialize before the ports and the window are overwritten; on a
  // new object it finds nothing to stop.
  Cleanup();
  m_nCommandPort = commandPort;
  m_nStatusPort = statusPort;
  m_hWnd = window;
  try {
    m_pInput = std::make_unique<CInputListener>(window, commandPort, settings);
    m_pOutput = std::make_unique<COutputManager>(window, statusPort, settings);
  } catch (const std::bad_alloc&) {
    // The input may exist already when the output runs out of memory; removing it keeps half a
    // server from staying behind.
    Cleanup();
    return kOutOfMemory;
  }
  return 0;
}

long CRemoteBottleFireServerImplementation::StartServer() {
  if (!m_pInput || !m_pOutput) return kNotInitialized;
  if (!m_pInput->Start()) {
    Cleanup();
    return kFailed;
  }
  if (!m_pOutput->Start()) {
    // The input is already running at this point. The owner is told which status port failed, then
    // both halves are taken down.
    PostMessage(m_hWnd, MSG_BOTTLE_FIRE_SERVER, BFE_STATUS_THREAD_ENDED, m_nStatusPort);
    Cleanup();
    return kFailed;
  }
  return 0;
}

long CRemoteBottleFireServerImplementation::StopServer() {
  bool failed = false;
  try {
    if (m_pInput && !m_pInput->Stop()) failed = true;
  } catch (...) {
    OutputDebugString("CRemoteBottleFireServerImplementation::StopServer() caught something!!!.\n");
  }
  // A try block of its own, so an exception from stopping the input does not keep the output from
  // being stopped.
  try {
    if (m_pOutput && !m_pOutput->Stop()) failed = true;
  } catch (...) {
    OutputDebugString("CRemoteBottleFireServerImplementation::StopServer() caught something!!!.\n");
  }
  if (failed) return kFailed;
  // Checked last, so a half that does exist has been stopped before the missing one is reported; a
  // failed stop takes precedence over this result.
  if (!m_pInput || !m_pOutput) return kNotInitialized;
  return 0;
}

long CRemoteBottleFireServerImplementation::Cleanup() {
  OutputDebugString("CRemoteBottleFireServerImplementation::Cleanup() called.\n");
  long result = 0;
  try {
    // Each half is stopped before its object is destroyed, and the output gets its turn even when
    // the input throws a standard exception.
    if (m_pInput) m_pInput->Stop();
    m_pInput.reset();
  } catch (const std::exception&) {
    OutputDebugString("CRemoteBottleFireServerImplementation::Cleanup() caught an exception!\n");
    result = kFailed;
  }
  try {
    if (m_pOutput) m_pOutput->Stop();
    m_pOutput.reset();
    OutputDebugString("CRemoteBottleFireServerImplementation::Cleanup() succeeded.\n");
  } catch (const std::exception&) {
    OutputDebugString("CRemoteBottleFireServerImplementation::Cleanup() caught an exception!\n");
    result = kFailed;
  }
  return result;
}

long CRemoteBottleFireServerImplementation::SendString(const char* text) {
  // This is also the answer after a failed start, which destroys the output while the server
  // object itself remains.
  if (!m_pOutput) return kNotInitialized;
  return m_pOutput->Send(text);
}

std::string CRemoteBottleFireServerImplementation::GetClientAddressInput() {
  return m_pInput ? m_pInput->GetClientAddress() : std::string();
}

std::string CRemoteBottleFireServerImplementation::GetClientAddressOutput() {
  return m_pOutput ? m_pOutput->GetClientAddress() : std::string();
}

int CRemoteBottleFireServerImplementation::IsInputConnected() const { return m_pInput && m_pInput->IsConnected(); }

int CRemoteBottleFireServerImplementation::IsOutputConnected() const {
  return m_pOutput && m_pOutput->IsConnected();
}

void CRemoteBottleFireServerImplementation::ForceDisconnectOutput() {
  if (m_pOutput) m_pOutput->ForceDisconnect();
}

long CRemoteBottleFireServer::Initialize(HWND window, int commandPort, int statusPort,
                                         const SRemoteBottleFireSettings* settings) {
  // The old server is gone before the new one is made, so the two never exist side by side, even
  // when they are given the same ports.
  if (s_pServer) {
    s_pServer->StopServer();
    s_pServer->Cleanup();
    s_pServer.reset();
  }
  try {
    s_pServer = std::make_unique<CRemoteBottleFireServerImplementation>();
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
  const long result =
      s_pServer->Initialize(window, commandPort, statusPort, settings ? *settings : SRemoteBottleFireSettings());
  // A server that could not be set up is removed, so later calls find none instead of an object
  // without its halves.
  if (result != 0) Cleanup();
  return result;
}

long CRemoteBottleFireServer::StartServer() { return s_pServer ? s_pServer->StartServer() : kNotInitialized; }

long CRemoteBottleFireServer::StopServer() { return s_pServer ? s_pServer->StopServer() : kNotInitialized; }

long CRemoteBottleFireServer::Cleanup() {
  // No server counts as success here, unlike in StopServer, so Cleanup can be called repeatedly.
  if (!s_pServer) return 0;
  // The result is kept first because reset destroys the object, whose destructor runs the
  // implementation's Cleanup once more.
  const long result = s_pServer->Cleanup();
  s_pServer.reset();
  return result;
}

long CRemoteBottleFireServer::SendString(const char* text) {
  return s_pServer ? s_pServer->SendString(text) : kNotInitialized;
}

std::string CRemoteBottleFireServer::GetClientAddressInput() {
  return s_pServer ? s_pServer->GetClientAddressInput() : std::string();
}

std::string CRemoteBottleFireServer::GetClientAddressOutput() {
  return s_pServer ? s_pServer->GetClientAddressOutput() : std::string();
}

int CRemoteBottleFireServer::IsInputConnected() { return s_pServer ? s_pServer->IsInputConnected() : 0; }

int CRemoteBottleFireServer::IsOutputConnected() { return s_pServer ? s_pServer->IsOutputConnected() : 0; }

// The number is the configured port, not a sign that the server runs: it survives StopServer and a
// failed start, and 0 is returned when there is no server object.
int CRemoteBottleFireServer::GetInputPort() { return s_pServer ? s_pServer->GetInputPort() : 0; }

int CRemoteBottleFireServer::GetOutputPort() { return s_pServer ? s_pServer->GetOutputPort() : 0; }

void CRemoteBottleFireServer::ForceDisconnectOutput() {
  if (s_pServer) s_pServer->ForceDisconnectOutput();
}

}  // namespace TWSockets
