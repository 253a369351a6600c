#include "castview/outputs/SerialOutput.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "platform/os/Clock.h"
#include "platform/serial/PortInfo.h"
#include "platform/serial/SuperCom.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

using TWUtility::CDiagnostics;

namespace {

// The library's pieces: at most 99 characters, ending at a line end at the
// latest.
constexpr int kSettingsPieceSize = 100;
constexpr DWORD kReopenPauseMs = 30;

bool SamePortSettings(const SSerialPortConfig& a, const SSerialPortConfig& b) {
  return a.m_nPort == b.m_nPort && a.m_nBaudRate == b.m_nBaudRate && a.m_nDataBits == b.m_nDataBits &&
         a.m_nStopBits == b.m_nStopBits && a.m_nParity == b.m_nParity;
}

}  // namespace

CTextexportSerialPort::CTextexportSerialPort() : CTextexport("CTextexportSerialPort") {}

CTextexportSerialPort::~CTextexportSerialPort() {
  StopThread();  // before this output's parts go: the thread calls OnProcessedData
  DoClosePort();
}

void CTextexportSerialPort::Abort() {
  m_writer.SetAbort(1);
  { std::lock_guard<std::mutex> hold(m_lock); }
  m_documentDone.notify_all();
}

void CTextexportSerialPort::StopThread() {
  Abort();
  CTextexport::StopThread();
}

void CTextexportSerialPort::JoinSender() {
  if (m_sender.joinable()) m_sender.join();
}

int CTextexportSerialPort::GetPortNumber() const {
  return m_pSerialSettings ? m_pSerialSettings->m_SerialPortConfig.m_nPort : m_lastPortSettings.m_nPort;
}

void CTextexportSerialPort::DoClosePort() {
  Abort();
  JoinSender();
  std::lock_guard<std::mutex> hold(m_lock);
  m_writer.ClosePort();
}

int CTextexportSerialPort::DoOpenPort() {
  if (!m_pSerialSettings) return 0;
  DoClosePort();
  Sleep(kReopenPauseMs);
  std::lock_guard<std::mutex> hold(m_lock);
  const SSerialPortConfig& port = m_pSerialSettings->m_SerialPortConfig;
  m_writer.m_nPort = port.m_nPort;
  m_writer.m_nBaudRate = port.m_nBaudRate;
  m_writer.m_nDataBits = port.m_nDataBits;
  m_writer.m_nStopBits = port.m_nStopBits;
  m_writer.m_cParity = static_cast<char>(port.m_nParity);
  m_bLineLost = false;
  return m_writer.OpenPort() == 0 ? 1 : 0;
}

void CTextexportSerialPort::ClearSkipCount() { m_nSkipCount = 0; }

int CTextexportSerialPort::OnChangeSettings(CCTD* configuration, CTextOutputClientsData* settings, BOOL reopen) {
  if (!settings) return 0;
  CSerialPortOutputData* serial = &settings->m_SerialOutputData;
  if (!reopen) {
    OnChangeSettings_Base(configuration, serial);
    return 1;
  }
  const int wasEnabled = IsEnabled();
  const bool wasOpen = IsPortOpen();
  EmptyQueue();
  // The next scan may still carry the variables of the old settings.
  if (wasEnabled) m_nSkipCount = 1;
  const bool portChanged = m_pSerialSettings && !SamePortSettings(m_lastPortSettings, serial->m_SerialPortConfig);
  OnChangeSettings_Base(configuration, serial);
  if (portChanged && IsPortOpen()) DoClosePort();
  m_pSerialSettings = serial;
  if (IsEnabled() && wasOpen && DoOpenPort() && m_bDocumentOwed && serial->m_bFormatXML)
    SendSettings();  // the reopen cut the cast's document short: it goes again, whole
  m_lastPortSettings = serial->m_SerialPortConfig;
  return 1;
}

int CTextexportSerialPort::BeginNewCast() {
  ResetForNewCast();
  m_nDroppedLines = 0;
  m_bHandedOver = false;
  if (!IsEnabled()) return 0;
  if (!DoOpenPort()) return kSerialOutputPortFailure;
  m_writer.SetAbort(0);
  m_bDocumentOwed = m_pSerialSettings && m_pSerialSettings->m_bFormatXML;
  if (m_bDocumentOwed) SendSettings();
  return 0;
}

void CTextexportSerialPort::EndOfCast() {
  EmptyQueue();
  DoClosePort();
  Disable();
  if (const long dropped = m_nDroppedLines.load()) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "Serial Port Output of processed data: %ld scan lines dropped in this cast, COM%d could not take them.",
                  dropped, m_writer.m_nPort + 1);
    CDiagnostics::Log(text, CDiagnostics::LOG_WARNINGS);
  }
}

int CTextexportSerialPort::SendSettings() {
  StartThreadToSendSettings();
  return 1;
}

int CTextexportSerialPort::StartThreadToSendSettings() {
  JoinSender();
  // Written here, on the thread that owns the settings record, so that the
  // sender reads a document that no settings change can touch.
  if (m_pSerialSettings) m_pSerialSettings->WriteSettingsXML(GetSettingsFilePath());
  m_bDocumentPending = true;
  try {
    m_sender = std::thread([this] { ThreadFunctionPublishSettings(); });
  } catch (const std::system_error&) {
    m_bDocumentPending = false;
    m_documentDone.notify_all();
    CDiagnostics::Log("CreateThread failed in CTextexportSerialPort::StartThreadToSendSettings.",
                      CDiagnostics::LOG_ERRORS);
    return 0;
  }
  return 1;
}

int CTextexportSerialPort::ThreadFunctionPublishSettings() {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(GetSettingsFilePath(), "rb"), &std::fclose);
  std::lock_guard<std::mutex> hold(m_lock);
  if (file && !m_bLineLost) {
    m_writer.ClearOutputBuffer();
    char piece[kSettingsPieceSize];
    while (std::fgets(piece, sizeof piece, file.get())) {
      const int32_t sent = m_writer.Send(piece, static_cast<int>(std::strlen(piece)));
      if (sent == CSuperComOut::kFailed) NoteFailure();
      if (sent != 0) break;
    }
    if (!std::ferror(file.get()) && std::feof(file.get())) m_bDocumentOwed = false;
  }
  m_bDocumentPending = false;
  m_documentDone.notify_all();
  return 0;
}

void CTextexportSerialPort::NoteFailure() {
  // A refused character costs only its line; a port whose device went away
  // is abandoned for the rest of the cast.
  if (!tw::serial::IsPortInErrorState(m_writer.m_nPort) && ComResult(m_writer.m_nPort) != COM_ERR_LINE_GONE) return;
  if (m_bLineLost.exchange(true)) return;
  char text[200];
  std::snprintf(text, sizeof text,
                "Serial Port Output of processed data: COM%d failed; nothing more is sent until the next cast.",
                m_writer.m_nPort + 1);
  CDiagnostics::Log(text, CDiagnostics::LOG_ERRORS);
}

void CTextexportSerialPort::SendLine(const std::string& line, bool mayWait) {
  if (m_bLineLost || !m_writer.IsOpen()) return;
  const int length = static_cast<int>(line.size());
  const int32_t sent = mayWait ? m_writer.Send(line.data(), length) : m_writer.TrySend(line.data(), length);
  if (sent == CSuperComOut::kFailed)
    NoteFailure();
  else if (sent == CSuperComOut::kNoRoom && !mayWait)
    ++m_nDroppedLines;
}

void CTextexportSerialPort::OnProcessedData(CProcessedData* data) {
  if (!data) return;
  if (!IsOnQueueThread()) {
    SendWithoutWaiting(data);
    return;
  }
  std::unique_ptr<CProcessedData> record(data);
  if (!record->GetValues()) return;
  std::unique_lock<std::mutex> hold(m_lock);
  // Lines follow the whole settings document, never cut into it.
  m_documentDone.wait(hold, [this] { return !m_bDocumentPending || m_writer.GetAbort(); });
  if (m_bDocumentPending) return;  // the cast ended before its document went out
  if (m_nSkipCount > 0) {
    --m_nSkipCount;
    return;
  }
  // Records the hub handed over directly went through the queue only to
  // keep their order: they do not wait for room either.
  SendLine(MakeOutputString(*record) + "\r\n", !m_bHandedOver);
}

void CTextexportSerialPort::SendWithoutWaiting(CProcessedData* data) {
  // While the document is still going out, or lines handed over earlier
  // still wait in the queue, this one joins them there: order is kept and
  // nothing here waits.
  m_bHandedOver = true;
  if (m_bDocumentPending || HasRecordsInHand()) {
    QueueProcessedData(data);
    return;
  }
  std::unique_lock<std::mutex> hold(m_lock, std::try_to_lock);
  if (!hold.owns_lock()) {
    QueueProcessedData(data);
    return;
  }
  std::unique_ptr<CProcessedData> record(data);
  if (!record->GetValues()) return;
  if (m_nSkipCount > 0) {
    --m_nSkipCount;
    return;
  }
  SendLine(MakeOutputString(*record) + "\r\n", false);
}

}  // namespace CV2004
