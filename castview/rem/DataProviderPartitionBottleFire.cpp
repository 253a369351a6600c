/*
 * Runs the bottle-fire link to Castview over two connections: commands go out on one, and status
 * documents and replies come in on the other. The partition's thread connects, asks for a status
 * and waits for the first complete one; from then on the receiver's thread fills the queue and the
 * quick-parser thread turns it into element events. Those events collect a new status, which
 * replaces the current one under m_statusLock when the document is complete. Fire commands are
 * built from that status and the setup, and the replies to them reach the host or the status line.
 */
#include "castview/rem/DataProviderPartitionBottleFire.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "castview/rem/DataPartition.h"
#include "castview/rem/DataProviderPartitionRemoteData.h"
#include "libs/sockets/Diagnostics.h"
#include "libs/sockets/SocketSlot.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CVRem {

using TWUtility::CDiagnostics;

namespace {

constexpr std::size_t kMaxElementText = 1023;
constexpr std::size_t kMaxSequenceText = 511;

// The status's elements, in the order of the received flags.
const char* const kStatusElements[] = {"NumberOfBottles", "NumberOfBottlesFired", "WaterSamplerType", "FiringEnabled",
                                       "BottleFireSequence"};

// Compares at most 31 characters, the terminator included, so a shorter name has to match in full:
// "NumberOfBottles" is not taken for "NumberOfBottlesFired".
bool NameIs(const std::string& name, const char* element) { return std::strncmp(name.c_str(), element, 31) == 0; }

}  // namespace

// ---- the two connections

CBottleFireStatusReceiverThread::CBottleFireStatusReceiverThread(CDataProviderPartitionBottleFire* partition,
                                                                 CSocketDataSource* queue)
    : CReceiverThread("CBottleFireStatusReceiverThread", partition, queue),
      m_pBottleFire(partition),
      m_pCommand(std::make_unique<TWSockets::CSocketSlot>()) {}

// Closes the sockets through CleanupBase and not Cleanup, so the host and the status line are not
// called during destruction.
CBottleFireStatusReceiverThread::~CBottleFireStatusReceiverThread() {
  m_pCommand->Close();
  CleanupBase();
}

// Bit 2 stands for the command connection and bit 1 for the status connection, so 3 means both.
// MakeStatusText picks its wording and ports by this number.
int CBottleFireStatusReceiverThread::GetConnectionState() {
  return (m_pCommand->IsOpen() ? 2 : 0) + (IsConnected() ? 1 : 0);
}

std::string CBottleFireStatusReceiverThread::MakeStatusText() {
  const char* prefix = "Bottle Fire: ";
  const std::string address = FormatIPAddress(m_nAddress);
  char text[160];
  switch (GetConnectionState()) {
    case 1:
      std::snprintf(text, sizeof text, "%s Connected to %s on port %d.", prefix, address.c_str(), m_nPort);
      break;
    case 2:
      std::snprintf(text, sizeof text, "%s Connected to %s on port %d.", prefix, address.c_str(), m_nCommandPort);
      break;
    case 3:
      std::snprintf(text, sizeof text, "%s Connected to %s on ports %d and %d.", prefix, address.c_str(), m_nCommandPort,
                    m_nPort);
      break;
    default:
      std::snprintf(text, sizeof text, "%s not connected.", prefix);
  }
  return text;
}

void CBottleFireStatusReceiverThread::UpdateStatusText() {
  const std::string text = MakeStatusText();
  OutputDebugString((text + "\n").c_str());
  if (m_pPartition) m_pPartition->SetStatusText(text);
}

// Opens the command connection first, then the status connection with its receiving thread, and
// asks for a status last, so that the thread is already there to read the answer. A failure at any
// step closes both connections and returns FALSE. The host is told after each step that may have
// changed the connection state.
BOOL CBottleFireStatusReceiverThread::Connect(int statusPort, int commandPort) {
  if (m_pPartition) m_pPartition->SetStatusText("Bottle Fire: connecting...");
  m_nCommandPort = commandPort;
  m_bSendFailureLogged = false;
  CBottleFireHost* host = m_pBottleFire->GetHost();
  const SOCKET command = ConnectSocket(commandPort, "CSocketOutput::Initialize failed.",
                                       "Connect failed in CSocketOutput::Initialize");
  if (command != INVALID_SOCKET) m_pCommand->Attach(command);
  if (host) host->OnConnectionChanged();
  if (command != INVALID_SOCKET) {
    UpdateStatusText();
    if (InitializeBase(statusPort) && StartStoppableThread()) {
      if (host) host->OnConnectionChanged();
      UpdateStatusText();
      static const char kSendStatus[] = "<SendStatus/>\r\n";
      // The length leaves out the string's terminating zero, which is not part of the message.
      if (Send(kSendStatus, static_cast<int>(sizeof kSendStatus - 1)) > 0) return TRUE;
    }
  }
  Cleanup();
  UpdateStatusText();
  return FALSE;
}

void CBottleFireStatusReceiverThread::Cleanup() {
  m_pCommand->Close();
  CleanupBase();
  if (CBottleFireHost* host = m_pBottleFire->GetHost()) host->OnConnectionChanged();
  UpdateStatusText();
}

// Returns the length, or 0 after a failure, which also closes the command connection. The exchange
// lets the first failure since Connect into the log and keeps later ones out.
int CBottleFireStatusReceiverThread::Send(const char* bytes, int length) {
  if (m_pCommand->SendAll(bytes, length) == SOCKET_ERROR) {
    if (!m_bSendFailureLogged.exchange(true))
      TWSockets::CDiagnostics::LogWSAError("CSocketOutput::Send() failed.", WSAGetLastError(),
                                           CDiagnostics::LOG_ERRORS);
    m_pCommand->Close();
    return 0;
  }
  return length;
}

DWORD CBottleFireStatusReceiverThread::ThreadFunction() {
  if (m_pPartition) {
    // Receiving is set before connecting is cleared, so the state goes 2, 6, 4 and never passes
    // through 0, which IsIdle would report as idle.
    m_pPartition->SetStateBits(kStateReceiving);
    m_pPartition->ClearStateBits(kStateConnecting);
  }
  ReceiveLoop("recv failed in CBottleFireStatusReceiverThread::ThreadFunction()");
  // The connections are closed before the state becomes 0, so whoever sees the partition idle
  // finds the link already down.
  Cleanup();
  if (m_pPartition) m_pPartition->SetState(0);
  return 0;
}

// ---- the partition

CDataProviderPartitionBottleFire::CDataProviderPartitionBottleFire(CBottleFireHost* host)
    : m_pHost(host), m_receiver(this, &m_queue) {}

// Stops the connecting thread and the receiver before the parser thread, whose destructor ends the
// parse and joins. Cleanup still calls the host, which therefore has to outlive the partition.
CDataProviderPartitionBottleFire::~CDataProviderPartitionBottleFire() {
  RequestPartitionStop();
  m_receiver.Cleanup();
  WaitForThread();
  m_pParserThread.reset();
}

BOOL CDataProviderPartitionBottleFire::CreateThreads() {
  if (!m_pParserThread) m_pParserThread = StartQuickParser(this, &m_queue);
  return m_pParserThread ? TRUE : FALSE;
}

// Takes effect at the next start, when the partition's thread reads these values.
void CDataProviderPartitionBottleFire::SetSource(int32_t address, int statusPort, int commandPort) {
  m_nAddress = address;
  m_nStatusPort = statusPort;
  m_nCommandPort = commandPort;
}

BOOL CDataProviderPartitionBottleFire::OnStart() {
  m_bFiredReplyPending = 0;
  // A previous run of the thread has to be over before the base class starts it again.
  WaitForThread();
  m_receiver.AllowConnect();
  return CDataProviderPartition::OnStart();
}

void CDataProviderPartitionBottleFire::OnStop() {
  // The stop request cuts the wait for the first status short, and the cleanup closes the
  // connections. The thread is waited for after both.
  RequestPartitionStop();
  m_receiver.Cleanup();
  WaitForThread();
  m_bFiredReplyPending = 0;
}

DWORD CDataProviderPartitionBottleFire::ThreadFunction() {
  // Cleared before Connect, because the answer to its request may be parsed before Connect has
  // returned.
  m_bStatusReceived = false;
  m_receiver.SetCastviewAddress(m_nAddress);
  if (m_receiver.Connect(m_nStatusPort, m_nCommandPort)) {
    // Waits up to kSettingsPolls times kSettingsPollMs for the first complete status. Once it is
    // there this thread ends and leaves the state alone, as the receiver's thread goes on with the
    // link and sets the state to 0 at its own end. If that thread has already ended, no status can
    // come and the wait is given up.
    for (int poll = 0; poll < kSettingsPolls && !m_bStop; ++poll) {
      if (!WaitUnlessStopped(kSettingsPollMs)) break;
      if (m_bStatusReceived) return 0;
      if (!m_receiver.IsThreadRunning()) break;
    }
    CDiagnostics::Log("Failed to receive the bottle fire status message via TCP/IP.  Disconnecting.",
                      CDiagnostics::LOG_ERRORS);
    m_receiver.Cleanup();
  }
  SetState(0);
  return 0;
}

int CDataProviderPartitionBottleFire::GetNextTableDrivenPosition(const SWaterSamplerData& setup) {
  // One copy serves both arguments below, so the fired count and the sampler type belong to the
  // same status.
  const CBottleFireStatus status = GetStatus();
  return TableDrivenPosition(status, setup, LargestBottlePosition(status.m_nWaterSamplerType));
}

// With 12 of 12 bottles fired the answer is FALSE, unless the setup's sequence is kUserInput,
// where the count does not matter. Before any status the answer rests on the initial m_status.
BOOL CDataProviderPartitionBottleFire::CanFireBottle(const SWaterSamplerData& setup) {
  const CBottleFireStatus status = GetStatus();
  return m_receiver.GetConnectionState() != 0 && status.m_bFiringEnabled &&
                 (status.m_nBottlesFired < status.m_nNumberOfBottles || setup.m_nFiringSequence == kUserInput)
             ? TRUE
             : FALSE;
}

// Mode 0 asks for the next bottle, mode 1 for the given one and mode 2 for the next position in
// the setup's table, which replaces `bottle`. Mode 1 with bottle 7 sends
// "<FireBottle>7</FireBottle>". Position 0 means there is none to fire, and nothing is sent.
void CDataProviderPartitionBottleFire::SendFireCommand(int mode, int bottle, const SWaterSamplerData& setup) {
  char text[64];
  if (mode == 0) {
    std::snprintf(text, sizeof text, "<FireNextBottle/>\r\n");
  } else if (mode == 1 || mode == 2) {
    if (mode == 2) bottle = GetNextTableDrivenPosition(setup);
    if (bottle == 0) return;
    std::snprintf(text, sizeof text, "<FireBottle>%d</FireBottle>\r\n", bottle);
  } else {
    return;
  }
  {
    // Noted before the command is sent, since a refusal arrives on the parser thread and
    // ReportRefusal names the bottle from this field.
    std::lock_guard<std::mutex> lock(m_statusLock);
    m_nLastBottleAsked = mode == 0 ? 0 : bottle;
  }
  m_receiver.Send(text, static_cast<int>(std::strlen(text)));
}

CBottleFireStatus CDataProviderPartitionBottleFire::GetStatus() {
  std::lock_guard<std::mutex> lock(m_statusLock);
  return m_status;
}

void CDataProviderPartitionBottleFire::startElement(const std::string& name, TWUtility::CXMLAttributeList&) {
  OutputDebugString(("startElement " + name + "\n").c_str());
  m_strElementText.clear();
  // Capture begins at the first element other than Status, so within a status document it is the
  // first child that clears the flags. A reply that stands alone, such as BottleFired, starts
  // capture as well.
  if (!m_bCapturing && name != "Status") {
    m_bCapturing = 1;
    for (int& flag : m_received) flag = 0;
  }
}

// Replaces the text held so far and cuts it to kMaxElementText characters.
void CDataProviderPartitionBottleFire::text(const std::string& text) { m_strElementText.assign(text, 0, kMaxElementText); }

void CDataProviderPartitionBottleFire::resetDocument() {
  m_bCapturing = 0;
  m_strElementText.clear();
}

// Values are taken at the closing tag, when the element's text is there. atoi gives 0 for text
// that is not a number. m_newStatus is used on the parser thread alone and so needs no lock until
// ApplyStatus copies it.
void CDataProviderPartitionBottleFire::endElement(const std::string& name) {
  OutputDebugString(("endElement " + name + "\n").c_str());
  if (!m_bCapturing) return;
  const int value = std::atoi(m_strElementText.c_str());
  if (NameIs(name, "Status")) {
    m_bCapturing = 0;
    // A status counts when all five elements have come. m_newStatus keeps values from earlier
    // documents, so without the flags a partial status would mix old numbers with new ones.
    bool complete = true;
    for (int flag : m_received) complete = complete && flag;
    if (complete) ApplyStatus();
  } else if (NameIs(name, kStatusElements[0])) {
    m_newStatus.m_nNumberOfBottles = value;
    m_received[0] = 1;
  } else if (NameIs(name, kStatusElements[1])) {
    m_newStatus.m_nBottlesFired = value;
    m_received[1] = 1;
  } else if (NameIs(name, kStatusElements[2])) {
    m_newStatus.m_nWaterSamplerType = value;
    m_received[2] = 1;
  } else if (NameIs(name, kStatusElements[3])) {
    m_newStatus.m_bFiringEnabled = value;
    m_received[3] = 1;
  } else if (NameIs(name, kStatusElements[4])) {
    m_newStatus.m_strSequence.assign(m_strElementText, 0, kMaxSequenceText);
    m_received[4] = 1;
  } else if (NameIs(name, "NextBottleFired") || NameIs(name, "BottleFired")) {
    const bool next = NameIs(name, "NextBottleFired");
    // The reply to a "next bottle" command is stored as 0, and ApplyStatus then takes the number
    // from the following status. "<BottleFired>7</BottleFired>" stores 7 at once.
    m_nFiredBottle = next ? 0 : value;
    m_bFiredReplyPending = 1;
    if (m_pHost) m_pHost->OnBottleFiredReply(next ? 0 : 1, m_nFiredBottle);
  } else if (NameIs(name, "Error") || NameIs(name, "ParseError")) {
    ReportRefusal(NameIs(name, "Error") ? "Error " + m_strElementText : std::string("ParseError"));
  } else {
    OutputDebugString("---------------------Unexpected XML tag-----------------------\n");
  }
}

// The wording follows the last command: above 0 it names the bottle, 0 means the next bottle, and
// a negative value means that no bottle is on record. Bottle 7 with the reply "Error 3" gives
// "Castview refused to fire bottle 7 (Error 3)." The reply is cut to 60 characters so that the
// line fits the buffer.
void CDataProviderPartitionBottleFire::ReportRefusal(const std::string& reply) {
  int bottle = 0;
  {
    std::lock_guard<std::mutex> lock(m_statusLock);
    bottle = m_nLastBottleAsked;
  }
  // Nothing was fired: the operator sees why on the status line.
  char text[160];
  if (bottle > 0)
    std::snprintf(text, sizeof text, "Castview refused to fire bottle %d (%.60s).", bottle, reply.c_str());
  else if (bottle == 0)
    std::snprintf(text, sizeof text, "Castview refused to fire the next bottle (%.60s).", reply.c_str());
  else
    std::snprintf(text, sizeof text, "Castview refused a bottle fire command (%.60s).", reply.c_str());
  CDiagnostics::Log(text, CDiagnostics::LOG_ERRORS);
  SetStatusText(std::string("Bottle Fire: ") + text);
}

void CDataProviderPartitionBottleFire::ApplyStatus() {
  m_bCapturing = 0;
  bool sequenceChanged;
  CBottleFireStatus applied;
  {
    std::lock_guard<std::mutex> lock(m_statusLock);
    // Compared before the assignment below, which would make the two equal.
    sequenceChanged = m_newStatus.m_strSequence != m_status.m_strSequence;
    m_status = m_newStatus;
    applied = m_status;
  }
  // Set after m_status is stored, so when the connecting thread sees the flag, GetStatus already
  // returns the new status.
  m_bStatusReceived = true;
  // -1 tells the host that this status follows no fire reply. After NextBottleFired a status with
  // 5 bottles fired gives 5; after BottleFired with 7 it gives 7, whatever the count. The pending
  // flag is cleared, so a reply is matched with one status.
  int firedBottle = -1;
  if (m_bFiredReplyPending) {
    m_bFiredReplyPending = 0;
    firedBottle = m_nFiredBottle != 0 ? m_nFiredBottle : applied.m_nBottlesFired;
  }
  // Called with the lock released and with a copy, so the host may call GetStatus from here
  // without blocking on m_statusLock.
  if (m_pHost) m_pHost->OnStatusApplied(applied, sequenceChanged, firedBottle);
}

}  // namespace CVRem
