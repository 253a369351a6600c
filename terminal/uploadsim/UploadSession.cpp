/*
 * Carries out an upload as a chain of blocking requests. The worker in Run sends a command and
 * sleeps on a semaphore, while the received characters pass from the link into m_input and on
 * through the queue thread to the parser, until an end of task reaches Release and wakes the
 * worker. While a prompt is awaited, the characters bypass that queue and are searched directly.
 * m_lock guards the result, the waiting flag and the prompt text. Open has to succeed before Run,
 * and the window's thread has to handle messages meanwhile.
 */
#include "terminal/uploadsim/UploadSession.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/os/Clock.h"
#include "platform/os/Messages.h"
#include "platform/os/Sync.h"
#include "terminal/conversion/UploadDataFile.h"
#include "terminal/link/ReplyLimits.h"
#include "terminal/link/XMLSmartNodeForUpload.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWTerminal {

namespace {

using TWUtility::CDiagnostics;

// Request gives this code to the tag that ends a reply, so getting it back means the closing
// element was seen. Other results are replies that ended some other way.
constexpr int kReplyFound = 205;

// The command as it is read: without its line end.
std::string Shown(const std::string& command) { return command.substr(0, command.find_first_of("\r\n")); }

// A missing element, one without children and one whose first child is not text all give an empty
// string, which the callers' number conversions turn into 0. The cast depends on the type check
// before it.
std::string TextAt(CXMLElementInterface* tree, const char* path) {
  CXMLElement* element = tree->GetChildByXmlPath(path);
  if (!element || element->GetNumberOfChildren() == 0 || element->GetChild(0)->GetType() != XML_NODE_TEXT) return {};
  return static_cast<CXMLTextNode*>(element->GetChild(0))->GetText().GetString();
}

}  // namespace

CUploadSession::CUploadSession() = default;

// Also runs after an explicit Close. The queue thread, parser and semaphore are null by then, so
// their branches are skipped.
CUploadSession::~CUploadSession() { Close(); }

// Each step uses the one before: the parser needs the window, the queue thread needs the parser,
// and the port opens last so that characters find a queue. A failed step returns 0 and leaves what
// was built to Close.
int CUploadSession::Open(const SUploadSessionOptions& options) {
  m_options = options;
  if (!CreateEx(0, nullptr, "Upload", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr)) return 0;
  m_pParser = new CCommandParserXML;
  if (!m_pParser->CreateParserWindow(this)) return 0;
  m_queueThread = std::make_unique<CCharQueueThread>(m_input, m_output, *m_pParser, m_params, this, this);
  if (!m_queueThread->Start()) return 0;
  // Starts at 0, so the first wait blocks until Release signals it.
  m_hReply = CreateSemaphore(nullptr, 0, 1, nullptr);
  m_link.SetAlgorithm(this);
  if (!m_link.StartThread()) return 0;
  return m_link.RS232init(options.port, options.baud) == 1 ? 1 : 0;
}

// The link goes first, because its callbacks use m_queueThread. The queue thread stops before the
// parser is destroyed, because it was given a reference to it.
void CUploadSession::Close() {
  m_link.CleanupThread();
  if (m_queueThread) {
    m_queueThread->StopThread();
    m_queueThread.reset();
  }
  if (m_pParser) {
    m_pParser->DestroyWindow();  // deletes the parser
    m_pParser = nullptr;
  }
  if (m_hWnd) DestroyWindow();
  if (m_hReply) {
    CloseHandle(m_hReply);
    m_hReply = nullptr;
  }
}

void CUploadSession::OnRxChar(char c) {
  if (m_bWaking) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_strPrompt += c;
    // The last two characters stay, so an "S>" just completed, or an 'S' still waiting for its
    // '>', survives the trim. At 65 characters, 63 are erased.
    if (m_strPrompt.size() > 64) m_strPrompt.erase(0, m_strPrompt.size() - 2);
    return;
  }
  ++m_nReceived;
  m_input.Put(c);
  m_queueThread->Signal();
}

void CUploadSession::OnRxChars(std::span<const char> chars) {
  if (m_bWaking) {
    CAlgorithm::OnRxChars(chars);
    return;
  }
  m_nReceived += static_cast<long long>(chars.size());
  m_input.Put(chars);
  m_queueThread->Signal();
}

void CUploadSession::EndTaskSendCommand(int code) { m_queueThread->EndTaskSendCommand(static_cast<unsigned>(code)); }

// The queue thread's task ends before Release, because the woken worker may begin the next request
// at once.
void CUploadSession::EndTaskSendCommandEx(int result) {
  m_queueThread->EndTaskSendCommandEx();
  Release(result);
}

void CUploadSession::OnTimer(UINT_PTR id) { m_queueThread->OnTimer(static_cast<unsigned>(id)); }

LRESULT CUploadSession::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Request names this window as the one to report to. A reply that ends this way wakes the worker
  // only if the window's thread is dispatching messages.
  if (message == WM_PARSER_REPORT) {
    m_pParser->StopTimers();
    m_queueThread->EndTaskSendCommandEx();
    Release(static_cast<int>(wParam));
    return 0;
  }
  return CAlgorithm::WindowProc(message, wParam, lParam);
}

// The first end of a request wins. A second one finds m_bWaiting false and is dropped, so no spare
// count is left in the semaphore to end the next wait early.
void CUploadSession::Release(int result) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (!m_bWaiting) return;
  m_bWaiting = false;
  m_nResult = result;
  ReleaseSemaphore(m_hReply, 1, nullptr);
}

int CUploadSession::Fail(const std::string& why) {
  m_strFailure = why;
  CDiagnostics::Log(("Upload failed: " + why).c_str(), CDiagnostics::LOG_ERRORS);
  return 0;
}

// Every exit clears m_bWaking, or later replies would land in m_strPrompt and not reach the queue.
// Ten waits of 100 ms make an attempt, so Wake's 20 attempts give up after about 20 s. Abort is
// noticed between attempts.
int CUploadSession::CommandToPrompt(const char* text, int attempts) {
  m_bWaking = true;
  for (int attempt = 0; attempt < attempts && !m_bAbort; ++attempt) {
    {
      std::lock_guard<std::mutex> hold(m_lock);
      // A prompt left from an earlier attempt must not answer for this one.
      m_strPrompt.clear();
    }
    m_link.SendString(text, 0);
    for (int wait = 0; wait < 10; ++wait) {
      // Sleeps without the lock, so OnRxChar can append in the meantime.
      Sleep(100);
      std::lock_guard<std::mutex> hold(m_lock);
      if (m_strPrompt.find("S>") != std::string::npos) {
        m_bWaking = false;
        return 1;
      }
    }
  }
  m_bWaking = false;
  return 0;
}

int CUploadSession::Request(const std::string& command, const char* target, const char* element,
                            CXMLSmartNode* node, DWORD limitMs, bool fileBlock) {
  m_params.Cleanup();
  m_params.m_hWndReport = m_hWnd;
  m_params.m_nMaxSecondsBetweenChars = m_options.maxSecondsBetweenChars;
  std::snprintf(m_params.m_szCommand, sizeof m_params.m_szCommand, "%s", command.c_str());
  if (node && fileBlock) {
    m_params.m_bUpload72Block = 1;
    m_params.m_pUpload72Node = node;
  } else if (node) {
    auto* push = new CCommandProcessorLookForTags;
    std::snprintf(push->m_szTag, sizeof push->m_szTag, "Data");
    push->m_pSmartNode = node;
    m_params.AddTagToLookForOnPush(push);
  }
  auto* pop = new CCommandProcessorLookForTags;
  std::snprintf(pop->m_szTag, sizeof pop->m_szTag, "%s", element);
  pop->m_nResultCode = kReplyFound;
  m_params.AddTagToLookForOnPop(pop);
  {
    // Set before the task begins: a Release that found the flag still false would return without
    // signalling, and the wait below has no timeout.
    std::lock_guard<std::mutex> hold(m_lock);
    m_bWaiting = true;
  }
  m_strLimitReached.clear();
  const uint64_t started = GetTickCount64();
  if (!m_queueThread->BeginTaskSendCommandEx(target, limitMs)) return -1;
  m_link.SendString(command.c_str(), 0);
  // The limit is kept by the queue thread, which was given limitMs. Abort does not cut this wait
  // short.
  WaitForSingleObject(m_hReply, INFINITE);
  std::lock_guard<std::mutex> hold(m_lock);
  // Ended by the queue thread's overall limit, not by a gap in the characters.
  if (m_nResult != kReplyFound && GetTickCount64() - started >= limitMs)
    m_strLimitReached = "the reply to " + Shown(command) + " did not end within " + std::to_string(limitMs / 1000) +
                        " s, the instrument sending on without its end or prompt";
  return m_nResult;
}

// Run returns 0 or 1, so -1 marks an upload still going. Parser reports are dispatched in this
// loop, and without it the worker could wait for them in vain.
int CUploadSession::RunWithMessageLoop() {
  std::atomic<int> result{-1};
  std::thread worker([&] { result = Run(); });
  while (result < 0) {
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
    Sleep(1);
  }
  worker.join();
  return result;
}

// A short or damaged block returns 0 but still leaves the bytes that came in `bytes`. If 499 of
// 500 arrive, the count alone refuses them, whatever the CRC.
int CUploadSession::UploadFileBlock(long long address, int count, std::string& bytes) {
  auto block = std::make_unique<CXMLCDataUpload72>();
  CXMLCDataUpload72* node = block.get();
  char command[64];
  std::snprintf(command, sizeof command, "UploadData=%lld,%d\r\n", address, count);
  const int result = Request(command, "<envelope", "envelope", node, BlockReplyLimitMs(count, m_options.baud), true);
  CXMLElement* envelope = m_pParser->GetChildByName("envelope");
  // Held by the finished reply, the node goes with it; else it is still ours.
  const bool taken = m_pParser->ReplyOwnsNode(node);
  if (taken) block.release();
  if (result != kReplyFound || !taken || !envelope) return 0;
  bytes.clear();
  for (int i = 0; i < node->GetActualBytes(); ++i) bytes.push_back(node->GetBytes().GetAt(i));
  const unsigned long reported = std::strtoul(TextAt(envelope, "crc").c_str(), nullptr, 10);
  return node->GetActualBytes() == count && reported == node->Get_crcCode() ? 1 : 0;
}

int CUploadSession::Run() {
  if (!Wake()) return Fail("the instrument does not answer");
  CUploadDataFile file;
  if (!file.Create(m_options.outputPath, "OBPlusV2_RS232", "Portalk232", "2.3.0", "11-Sep-2013"))
    return Fail(file.GetFailure());
  if (!file.BeginInstrumentState()) return Fail(file.GetFailure());
  static const char* const kStateCommands[][2] = {{"GetHD", "HardwareData"},
                                                  {"GetSD", "StatusData"},
                                                  {"GetCD", "ConfigurationData"},
                                                  {"GetCC", "CalibrationCoefficients"},
                                                  {"GetEC", "EventCounters"}};
  for (const auto& [command, name] : kStateCommands) {
    // A state reply is asked for once: unlike a block, a missing one ends the upload.
    if (Request(std::string(command) + "\r\n", (std::string("<") + name).c_str(), name, nullptr, kStateReplyLimitMs) !=
        kReplyFound)
      return Fail(std::string("no reply to ") + command + (m_strLimitReached.empty() ? "" : ": " + m_strLimitReached));
    CXMLElement* reply = m_pParser->GetChildByName(name);
    if (!reply || !file.WriteReply(*reply)) return Fail(std::string("the reply to ") + command + " cannot be copied");
    if (std::strcmp(name, "StatusData") == 0)
      m_nMemoryBytes = std::atoll(TextAt(reply, "MemorySummary/Bytes").c_str());
  }
  if (!file.EndInstrumentState() || !file.BeginRawData()) return Fail(file.GetFailure());
  // Only the prompt answers this command, so it goes past the queue, with one attempt of about a
  // second.
  if (!CommandToPrompt(m_options.binary ? "SetUploadType=1\r\n" : "SetUploadType=0\r\n", 1))
    return Fail("the upload type cannot be set");
  long long address = 0;
  int tries = 0;
  const long long receivedBefore = m_nReceived;
  m_tFirstRequest = GetTickCount64();
  while (address < m_nMemoryBytes) {
    if (m_bAbort) break;
    if (!m_link.IsSerialPortConnected()) break;
    // The last block is cut to what remains: with 4400 bytes and blocks of 1000, the fifth request
    // is for 400 bytes at address 4000.
    const long long count = std::min<long long>(m_options.blockSize, m_nMemoryBytes - address);
    CXMLSmartNodeForUpload* node = m_options.binary ? static_cast<CXMLSmartNodeForUpload*>(new CXMLSmartNodeForUploadBinary)
                                                    : new CXMLSmartNodeForUploadHex;
    char command[64];
    std::snprintf(command, sizeof command, "uploadData:%lld,%lld\r\n", address, count);
    const int result =
        Request(command, "<TWLDataUpload", "TWLDataUpload", node, BlockReplyLimitMs(count, m_options.baud));
    CXMLElement* block = m_pParser->GetChildByName("TWLDataUpload");
    // The address moves on only after the file has accepted the block, so a refused one is asked
    // for again from the same place.
    if (result == kReplyFound && block && file.WriteBlock(*block, count)) {
      address += count;
      tries = 0;
      continue;
    }
    CDiagnostics::Log(("Block at " + std::to_string(address) + " asked again: " +
                       (result == kReplyFound ? file.GetFailure() : "reply ended with " + std::to_string(result)))
                          .c_str(),
                      CDiagnostics::LOG_INFORMATION);
    // A reply that never ended would not end if asked again.
    if (!m_strLimitReached.empty()) break;
    ++m_nRetries;
    // Counts failures in a row at one address, as a written block resets it, while m_nRetries adds
    // up over the whole upload.
    if (++tries >= m_options.maxTries) break;
  }
  m_tLastBlockEnd = GetTickCount64();
  m_nBlockCharacters = m_nReceived - receivedBefore;
  m_nUploaded = file.GetBytesWritten();
  // An abort, a lost port, a reached limit and used-up tries all leave the loop for this one
  // check.
  if (m_nUploaded < m_nMemoryBytes) {
    file.Abandon();
    return Fail(std::to_string(m_nUploaded) + " of " + std::to_string(m_nMemoryBytes) + " bytes were uploaded; '" +
                file.GetPartialPath() + "' holds them" + (m_strLimitReached.empty() ? "" : "; " + m_strLimitReached));
  }
  if (!file.Finish()) return Fail(file.GetFailure());
  return 1;
}

}  // namespace TWTerminal
