/*
 * Copies files chosen by the user out of the instrument through an XML command dialogue. RunUpload
 * wakes the instrument and calls GetFilesAndUpload, which lists the files, shows the dialog and
 * hands each checked record to Upload72File. That selects the file and fetches it through
 * UploadDataBlock, and WriteBlock appends each accepted block to dataFile. Replies are parsed into
 * m_parser, and each step reads its reply there before the next command goes out. The first file
 * that fails ends the upload, so those after it are not copied.
 */
#include "terminals/autofire/Upload72plus.h"

#include <algorithm>
#include <cerrno>

#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/SystemError.h"
#include "terminals/autofire/Algorithm.h"
#include "terminals/autofire/Messages.h"
#include "terminals/autofire/ReplyValues.h"
#include "terminals/autofire/upload72plus/Upload72plusCopy.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace ptaf {

using TWUtility::CDiagnostics;
using tw::os::CrtFormat;

namespace {

constexpr int kSetFileTries = 3;
constexpr char kEscape = 27;

void Log(const std::string& text, int level) { CDiagnostics::Log(text.c_str(), level); }

}  // namespace

CUpload72plus::CUpload72plus(const CSettings* settings) : CUploadCTD(settings) {}

CUpload72plus::~CUpload72plus() {
  // The upload thread uses the processor, the parser and the file list, so it has to end before
  // they are torn down.
  WaitForThread();
  // The processor goes before the parser and its parameters it works on.
  replyProcessor.reset();
  PT95::ClearFileList();
}

// The wait shrinks as the rate grows: 170000 / 9600 + 20 gives 37 ms, and 38400 baud gives 24 ms.
// std::max keeps a rate of zero from dividing by zero.
DWORD CUpload72plus::CommandPauseMs(int baud) { return static_cast<DWORD>(170000 / std::max(baud, 1) + 20); }

void CUpload72plus::Pause() const { Sleep(CommandPauseMs(m_pController ? m_pController->BaudRate() : 9600)); }

int CUpload72plus::InitializeUpload() {
  replyProcessor = CreateUploadReplyProcessor(m_pController, &m_parser, &m_params);
  return replyProcessor ? 1 : 0;
}

void CUpload72plus::OnRxChar(char c) {
  CUploadCTD::OnRxChar(c);
  ++m_nBlockChars;
}

int CUpload72plus::GetProgress() {
  std::lock_guard<std::mutex> hold(progressLock);
  // Every received character is counted, the XML around the data too, so the count is capped at
  // the block's size. With 20000 bytes done and a block of 1000, 1040 characters received still
  // show 21000.
  return m_nBytesDone + (m_bBlockPending ? static_cast<int>(std::min<long long>(m_nBlockChars.load(), m_nBlockCount)) : 0);
}

EUploadOutcome CUpload72plus::RunUpload() {
  // The result is not tested: SignalSampler logs a missing answer and the upload goes on.
  SignalSampler(true);
  Sleep(1000);
  m_pController->WakeUpInstrument(false);
  Sleep(1000);
  m_pController->WakeUpInstrument(false);
  const int done = GetFilesAndUpload();
  if (!done && m_pController->Port()) {
    // Whatever the instrument still sends is cut short.
    m_pController->SendString(std::string(1, kEscape).c_str(), 0);
    Sleep(200);
  }
  m_pController->SetShowReceivedCharacters(true);
  EndSamplerSignal();
  // A cancel returns kUploadFailed as well; m_bCancelled is what tells it from a fault.
  return done ? kUploadSucceeded : kUploadFailed;
}

int CUpload72plus::GetFilesAndUpload() {
  Pause();
  if (!replyProcessor->SendCommandEx(nullptr, "GetFiles\r\n", "<FileData", "FileData", false)) {
    Log("GetFiles - failed.", CDiagnostics::LOG_ERRORS);
    return 0;
  }
  TWTerminal::CXMLElement* fileData = m_parser.GetChildByName("FileData");
  if (!fileData) {
    Log("Failed to parse the GetFiles reply.", CDiagnostics::LOG_ERRORS);
    return 0;
  }
  if (!PT95::ParseGetFilesReply(fileData)) {
    Log("Failed to process the GetFiles reply.", CDiagnostics::LOG_ERRORS);
    return 0;
  }
  m_dialog.folderOption = 2;
  if (m_pSettings) m_dialog.blockSize = m_pSettings->m_UploadBlockSize > 0 ? m_pSettings->m_UploadBlockSize : 100000;
  // The dialog works on m_dialog in place, and its result, folder and block size are read once the
  // call returns.
  SendToController(WM_PTAF_UPLOAD72PLUS_DIALOG, 0, reinterpret_cast<LPARAM>(&m_dialog));
  if (m_dialog.result != IDOK) {
    // Closing the dialog without Upload is the user's choice, told as a cancel.
    m_bCancelled = true;
    return 0;
  }
  if (!m_bCancelled) {
    // The user may have spent any length of time in the dialog, so the instrument is woken again
    // before the first SetFile.
    m_pController->WakeUpInstrument(false);
    Sleep(1000);
    m_pController->WakeUpInstrument(false);
    Sleep(100);
  }
  for (const std::unique_ptr<PT95::SFileData>& record : PT95::FileList()) {
    if (m_bCancelled) {
      Log("Upload canceled at user's request.", CDiagnostics::LOG_ERRORS);
      return 0;
    }
    // If no record is checked, the loop runs through and the upload counts as done.
    if (!record || !record->checked) continue;
    {
      // Reset before the new file is announced, so that its progress does not start from the bytes
      // of the previous one.
      std::lock_guard<std::mutex> hold(progressLock);
      m_nBytesDone = 0;
      m_bBlockPending = false;
    }
    AnnounceFile(record->size, UploadFileNameOf(record->destinationPath));
    const int copied = Upload72File(*record);
    // Called before the result is tested, so that the progress display also goes away after a
    // failure.
    HideProgress();
    if (!copied) return 0;
  }
  return 1;
}

int CUpload72plus::Upload72File(PT95::SFileData& file) {
  m_strUserHeader.clear();
  // Asked before the output is opened, so backing out leaves no file behind. Backing out cancels
  // the whole upload, not just this file.
  if (file.kind == PT95::kFileXml && !GetUserHeader(m_pSettings ? m_pSettings->m_HeaderOptionCTD : 2, m_strUserHeader)) {
    m_bCancelled = true;
    return 0;
  }
  const std::string& path = file.destinationPath;
  if (!PT95::CreateFolders(path, m_dialog.folder)) return 0;
  if (!OpenOutput(dataFile, path)) return 0;
  Log(CrtFormat("Uploading data to '%s'.", path.c_str()), CDiagnostics::LOG_INFORMATION);
  AddRecentUpload(path);
  m_nTotalBytes = file.size;
  // A block size of zero would never advance the loop below, so the default is applied again to
  // what the dialog returned.
  const int blockSize = m_dialog.blockSize > 0 ? m_dialog.blockSize : 100000;
  m_pController->SetShowReceivedCharacters(true);
  if (!SelectFile(file.index)) {
    Log("SetFile failed", CDiagnostics::LOG_ERRORS);
    return 0;
  }
  // Hidden while the blocks stream. RunUpload shows received characters again at its end, which
  // covers the exits below that do not.
  m_pController->SetShowReceivedCharacters(false);
  int done = 0;
  while (done < m_nTotalBytes) {
    if (m_bCancelled) {
      Log("Upload canceled at user's request.", CDiagnostics::LOG_ERRORS);
      return 0;
    }
    // The last block is cut to what remains: 250000 bytes in blocks of 100000 are asked as
    // 0,100000 then 100000,100000 then 200000,50000.
    const int count = std::min(blockSize, m_nTotalBytes - done);
    int sent = 0;
    const int status = UploadDataBlock(done, count, file.kind, sent);
    if (status != kBlockWritten) {
      m_pController->SetShowReceivedCharacters(true);
      Log(CrtFormat("Upload of '%s' failed at byte %d of %d.", file.name.c_str(), done, m_nTotalBytes),
          CDiagnostics::LOG_ERRORS);
      return 0;
    }
    done += count;
  }
  m_pController->SetShowReceivedCharacters(true);
  return FinishOutput(dataFile) ? 1 : 0;
}

// UploadData names no file, so a wrong selection would put another file's bytes under this name.
// The reply's first attribute must therefore be "index" with the number sent: after SetFile=3 only
// a value of 3 is accepted. "NONE", another number, no attribute or no reply each use up one of
// the three tries.
bool CUpload72plus::SelectFile(int index) {
  const std::string command = CrtFormat("SetFile=%d\r\n", index);
  const std::string wanted = std::to_string(index);
  for (int tries = 0; tries < kSetFileTries; ++tries) {
    Pause();
    if (!replyProcessor->SendCommandEx(nullptr, command.c_str(), "<file", "file", false)) {
      Log("SendCommandEx failed for SetFile command. Retry.", CDiagnostics::LOG_WARNINGS);
      continue;
    }
    TWTerminal::CXMLElement* reply = m_parser.GetChildByName("file");
    if (!reply) {
      Log("SetFile failed -- retry.", CDiagnostics::LOG_WARNINGS);
      continue;
    }
    if (reply->GetNumberOfAttributes() == 0) continue;
    const TWTerminal::CXMLAttribute* attribute = reply->GetAttribute(0);
    const std::string value = attribute->GetValue().GetString();
    if (value == "NONE") {
      Log("ERROR uploading: SetFile failed - retry.", CDiagnostics::LOG_WARNINGS);
      continue;
    }
    if (std::string(attribute->GetName().GetString()) != "index" || value != wanted) {
      Log("SetFile failed - retry.", CDiagnostics::LOG_WARNINGS);
      continue;
    }
    OutputDebugString("SetFile command succeeded.\n");
    return true;
  }
  return false;
}

void CUpload72plus::ForgetBlock(bool written) {
  // Both fields change under one lock, so GetProgress cannot see a written block counted twice or
  // dropped in between.
  std::lock_guard<std::mutex> hold(progressLock);
  if (written) m_nBytesDone += m_nBlockCount;
  m_bBlockPending = false;
}

int CUpload72plus::UploadDataBlock(int offset, int count, int kind, int& bytesSent) {
  bytesSent = 0;
  // The receiver is the reply tree's once a finished reply holds it (the parser says), else ours.
  auto block = std::make_unique<CXMLCDataUpload72plus>();
  {
    std::lock_guard<std::mutex> hold(progressLock);
    m_nBlockCount = count;
    m_nBlockChars = 0;
    m_bBlockPending = true;
  }
  const std::string command = CrtFormat("UploadData=%d,%d", offset, count);
  Log("Sending command " + command, CDiagnostics::LOG_INFORMATION);
  Pause();
  const bool replied =
      replyProcessor->SendCommandEx(block.get(), (command + "\r\n").c_str(), "<envelope", "envelope", true);
  // Ownership is settled before any return. A receiver the reply tree holds is released here, or
  // it would be deleted twice; otherwise the unique_ptr frees it on return. No further command is
  // sent in this method, so node stays usable either way.
  const bool hasNode = m_parser.ReplyOwnsNode(block.get());
  CXMLCDataUpload72plus* node = hasNode ? block.release() : block.get();
  // Each return from here on goes through this, so that no block stays pending in the progress.
  const auto end = [&](int status) {
    ForgetBlock(status == kBlockWritten);
    return status;
  };
  if (!replied) {
    Log(command + " failed.", CDiagnostics::LOG_ERRORS);
    return end(m_bCancelled ? kBlockCancelled : kBlockNoReply);
  }
  TWTerminal::CXMLElement* envelope = m_parser.GetChildByName("envelope");
  if (!envelope) {
    Log("Failed to parse the UploadData reply.", CDiagnostics::LOG_ERRORS);
    return end(kBlockNoReply);
  }
  // Without a data node the computed CRC is 0. A nonzero transmitted CRC then ends as a mismatch,
  // while a transmitted 0 gets as far as the hasNode test below.
  const unsigned long computed = hasNode ? node->Get_crcCode() : 0;
  const std::optional<std::string> sentText = ChildText(envelope, "bytesent", 20);
  // A missing byte count becomes 0, which is refused below once the CRC has been compared.
  const long long sent = sentText ? static_cast<long long>(NumberOf(*sentText, 10)) : 0;
  const std::optional<std::string> crcText = ChildText(envelope, "crc", 20);
  if (!crcText) {
    Log("Failed to parse CRC.", CDiagnostics::LOG_ERRORS);
    return end(kBlockWriteFailed);
  }
  const unsigned long transmitted = static_cast<unsigned long>(NumberOf(*crcText, 10));
  const int crcError = computed != transmitted ? 1 : 0;
  Log(CrtFormat("CRC Computed:    %lu\r\n                    CRC Transmitted: %lu - CRC Error = %d", computed,
                transmitted, crcError),
      CDiagnostics::LOG_INFORMATION);
  if (crcError) {
    ++m_nCrcErrors;
    return end(kBlockCrcMismatch);
  }
  if (!hasNode) {
    Log("Failed to parse the cdata node.", CDiagnostics::LOG_ERRORS);
    return end(kBlockIncomplete);
  }
  if (sent <= 0) {
    Log("Failed to parse bytesSent", CDiagnostics::LOG_ERRORS);
    return end(kBlockIncomplete);
  }
  // Only the bytes asked, each of them there.
  if (sent != count || node->GetActualBytes() != count) {
    Log(CrtFormat("%s: %d bytes came, %lld were sent.", command.c_str(), node->GetActualBytes(), sent),
        CDiagnostics::LOG_ERRORS);
    return end(kBlockIncomplete);
  }
  // The value equals count by now, so the narrowing to int loses nothing.
  bytesSent = static_cast<int>(sent);
  return end(WriteBlock(*node, offset, bytesSent, kind));
}

int CUpload72plus::WriteBlock(const CXMLCDataUpload72plus& block, int offset, int bytesSent, int kind) {
  const TWTerminal::CXMLTextNode& bytes = block.GetBytes();
  std::string data(static_cast<std::size_t>(bytesSent), '\0');
  for (int i = 0; i < bytesSent; ++i) data[static_cast<std::size_t>(i)] = bytes.GetAt(i);
  // Only the block at offset 0 is searched, so the root start tag has to lie within the first
  // block; if it does not, the file is copied without the header and the user gets a note.
  if (offset == 0 && kind == PT95::kFileXml && !m_strUserHeader.empty()) {
    std::string lineEnd;
    const std::size_t at = PT95::HeaderInsertOffset(data, &lineEnd);
    if (at == std::string::npos) {
      const std::string warning = "'" + dataFile.Path() +
                                  "' has no root element at its start: it was copied without the header.";
      Log(warning, CDiagnostics::LOG_WARNINGS);
      AddEndNote(warning);
    } else {
      // The file grows by the inserted text, but offsets and progress go on counting the
      // instrument's own bytes.
      data.insert(at, PT95::HeaderInsertText(m_strUserHeader, lineEnd));
    }
  }
  if (!dataFile.Write(data)) {
    CDiagnostics::LogError(("Failed to write to '" + dataFile.PartialPath() + "'.").c_str(), tw::os::ErrorFromErrno(errno),
                           CDiagnostics::LOG_ERRORS);
    return kBlockWriteFailed;
  }
  return kBlockWritten;
}

}  // namespace ptaf
