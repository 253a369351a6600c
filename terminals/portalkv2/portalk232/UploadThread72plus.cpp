// The upload thread's road for the TWL 72plus, whose casts are files: the
// instrument's file list, the files chosen in the tree (message 0x614), and
// each chosen file copied block by block to its destination, the user's
// header put at the top of each XML file.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "platform/os/NumberFormat.h"
#include "terminal/conversion/UploadDataFile.h"
#include "terminal/link/CommandParserXML.h"
#include "terminal/link/ReplyLimits.h"
#include "terminal/link/XMLNode.h"
#include "terminal/link/XMLSmartNodeForUpload.h"
#include "terminals/autofire/upload72plus/Upload72plusCopy.h"
#include "terminals/portalkv2/portalk232/Algorithm.h"
#include "terminals/portalkv2/shell/ReplyReading.h"
#include "terminals/portalkv2/portalk232/Rs232Protocol.h"
#include "terminals/portalkv2/portalk232/UploadThread.h"
#include "terminals/portalkv2/shell/Portalk95MainFrm.h"
#include "terminals/portalkv2/shell/ShellApp.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace PT95 {

using TWUtility::CDiagnostics;

namespace {

// How often the wait for a block's reply looks at the line and at the user's cancel.
constexpr DWORD kPollMs = 100;
constexpr int kSetFileTries = 3;
// What an XML file of the instrument begins with: the header goes after it.
constexpr char kOpeningLine[] = "<TWLDataUploadFile>\r\n";
// sizeof counts the closing null character, so one is taken off: 19 characters of tag plus CR and
// LF make 21.
constexpr std::size_t kOpeningLength = sizeof kOpeningLine - 1;  // 21

void Log(const std::string& text, int level = CDiagnostics::LOG_ERRORS) { CDiagnostics::Log(text.c_str(), level); }

std::string FileNameOf(const std::string& path) {
  const std::size_t at = tw::os::LastPathSeparator(path);
  return at == std::string::npos ? path : path.substr(at + 1);
}

}  // namespace

// Gets the instrument's file list, lets the user choose on the controller's thread, then copies
// the checked files one after another. The first failure ends the road, and files already
// completed stay. The caller turns the result into the final text.
bool CUploadThread::UploadTwl72plusFiles() {
  m_pParameters->Initialize(nullptr);
  if (!Request("GetFiles\r\n", "<FileData", "FileData")) {
    Log("GetFiles - failed.");
    return false;
  }
  TWTerminal::CXMLElement* fileData = ReplyElement("FileData");
  if (!fileData) {
    Log("Failed to parse the GetFiles reply.");
    return false;
  }
  if (!ParseGetFilesReply(fileData)) {
    Log("Failed to process the GetFiles reply.");
    return false;
  }
  m_72plusOptions.folderOption = 2;
  // The options are passed by address and belong to this thread object, so they stay valid while
  // the dialog fills them. Any answer other than 1 ends the road before a file is touched.
  if (m_controller.SendMessage(WM_UPLOAD_72PLUS_DIALOG, 0, reinterpret_cast<LPARAM>(&m_72plusOptions)) != 1)
    return false;
  const std::size_t count = FileList().size();
  for (std::size_t i = 0; i < count; ++i) {
    if (Cancelled()) {
      Log("Upload canceled at user's request.");
      return false;
    }
    SFileData& file = *FileList()[i];
    if (!file.checked) continue;
    if (!Upload72File(file)) {
      // The escape goes to the instrument after a file that failed or was cancelled midway.
      if (m_controller.GetLink()) m_controller.GetLink()->SendChar(rs232::kEscape);
      return false;
    }
  }
  return true;
}

// The PT95 qualifier is needed to reach the free function, because the plain name would find this
// member instead.
int CUploadThread::CreateFolders(const std::string& path) { return PT95::CreateFolders(path, m_72plusOptions.folder); }

// Copies one file: header prompt for XML, partial file, selection on the instrument, blocks, then
// the final name. Returns 1 only when the file has its own name. The partial file is left on disk
// when a later step fails.
int CUploadThread::Upload72File(SFileData& file) {
  // Cleared for each file, so that one file's header text can't end up in the next.
  m_pHeader->Clear();
  if (file.kind == kFileXml) {
    m_controller.SendMessage(WM_UPLOAD_HEADER, 0, reinterpret_cast<LPARAM>(m_pHeader.get()));
    if (m_pHeader->m_bCancelled) {
      Log("Upload cancelled at user's request.", CDiagnostics::LOG_INFORMATION);
      m_strFinalText = "Upload cancelled at user's request.";
      return 0;
    }
    if (m_pHeader->m_bPrompted) m_controller.SendMessage(WM_UPLOAD_WAKE_UP, 0, 0);
  }
  const std::string& path = file.destinationPath;
  // The file grows under a partial name; it takes its own when it is whole.
  const std::string partial = TWTerminal::CUploadDataFile::PartialPathOf(path);
  // Must come before the archive is created, which needs its folder to exist.
  if (!CreateFolders(path)) return 0;
  TWTerminal::CPortalkArchive archive;
  DWORD error = 0;
  if (!archive.SetFullPath(partial.c_str(), static_cast<int>(partial.size() + 1)) || !archive.CreateInitial(&error)) {
    CDiagnostics::LogError("CUploadThread::Upload72File - failed to initialize the data file.", error,
                           CDiagnostics::LOG_ERRORS);
    return 0;
  }
  Log("Uploading data to '" + path + "'.", CDiagnostics::LOG_INFORMATION);
  m_nTransferTotal = file.size;
  m_nTransferStart = 0;
  m_strLineFault.clear();
  m_controller.SetEcho(1);
  bool selected = false;
  // The file counts as selected only when the reply's first attribute is an index equal to the one
  // sent: SetFile=7 must bring back index 7. Without this check the blocks could come from another
  // file and still pass their CRC.
  for (int tries = 0; tries < kSetFileTries && !selected; ++tries) {
    if (!Request("SetFile=" + std::to_string(file.index) + "\r\n", "<file", "file")) {
      Log("SendCommandEx failed for SetFile command. Retry.", CDiagnostics::LOG_WARNINGS);
      continue;
    }
    TWTerminal::CXMLElement* reply = ReplyElement("file");
    if (!reply) {
      Log("SetFile failed -- retry.", CDiagnostics::LOG_WARNINGS);
      continue;
    }
    if (reply->GetNumberOfAttributes() == 0) continue;
    const TWTerminal::CXMLAttribute* attribute = reply->GetAttribute(0);
    const std::string value = attribute->GetValue().str();
    if (value == "NONE") {
      Log("ERROR uploading: SetFile failed - retry.", CDiagnostics::LOG_WARNINGS);
      continue;
    }
    if (attribute->GetName() != "index" || value != std::to_string(file.index)) {
      Log("SetFile failed - retry.", CDiagnostics::LOG_WARNINGS);
      continue;
    }
    OutputDebugString("SetFile command succeeded.\n");
    selected = true;
  }
  // The common end for failures once the archive is open. It turns the echo back on, closes the
  // partial file and names it in the final text along with the bytes reached, and returns 0 for
  // the caller to pass on.
  const auto failed = [&](long long offset) {
    m_controller.SetEcho(1);
    archive.Close();
    m_strFinalText = tw::os::CrtFormat("Upload failed - %s: %lld of %d bytes, kept as '%s'.", file.name.c_str(), offset,
                                       file.size, partial.c_str());
    if (!m_strLineFault.empty()) m_strFinalText += " " + m_strLineFault;
    Log(m_strFinalText);
    return 0;
  };
  if (!selected) {
    Log("SetFile failed");
    return failed(0);
  }
  Status(2, "Uploading to " + FileNameOf(path));
  m_controller.SetEcho(0);
  long long offset = 0;
  const long long blockSize = m_72plusOptions.blockSize > 0 ? m_72plusOptions.blockSize : 100000;
  while (offset < file.size) {
    // A cancel leaves the final text alone, and ThreadFunction then sets the cancel text.
    if (Cancelled()) {
      Log("Upload canceled at user's request.");
      m_controller.SetEcho(1);
      archive.Close();
      return 0;
    }
    // The last block takes what is left: 250000 bytes in blocks of 100000 go as 100000, 100000 and
    // 50000.
    const int count = static_cast<int>(std::min<long long>(blockSize, file.size - offset));
    int sent = 0;
    // A block is not asked for again: any result but 2 ends the file at the offset reached so far.
    if (UploadData72Block(archive, offset, count, file.kind, sent) != 2) return failed(offset);
    // Counts bytes of the instrument's file. An inserted header makes the local file longer but
    // must not shift this offset.
    offset += count;
  }
  m_controller.SetEcho(1);
  if (!archive.Close()) {
    CDiagnostics::LogError(("Failed to close '" + partial + "'.").c_str(), GetLastError(), CDiagnostics::LOG_ERRORS);
    return failed(offset);
  }
  // Renamed only after a successful close, so a file under its final name is complete.
  if (!TWTerminal::CUploadDataFile::TakeFinalName(partial, path)) {
    CDiagnostics::LogError(("Failed to rename '" + partial + "'.").c_str(), GetLastError(), CDiagnostics::LOG_ERRORS);
    return failed(offset);
  }
  return 1;
}

// Requests one block, waits for its end, and writes it only after the CRC and the byte counts
// agree, so a bad block leaves nothing in the archive.
int CUploadThread::UploadData72Block(TWTerminal::CPortalkArchive& archive, long long offset, int count, int kind,
                                     int& bytesSent) {
  bytesSent = 0;
  // The receiver is ours until a finished reply holds it (the parser says which).
  auto block = std::make_unique<TWTerminal::CXMLCDataUpload72>();
  TWTerminal::CXMLCDataUpload72* node = block.get();
  const std::string command = tw::os::CrtFormat("UploadData=%lld,%d", offset, count);
  Log("Sending command " + command, CDiagnostics::LOG_INFORMATION);
  // The rate feeds the time limit for the reply. 9600 merely stands in when there is no link to
  // ask.
  const int baud = m_controller.GetLink() ? m_controller.GetLink()->GetBaud() : 9600;
  // Taken before the command is sent, so that the characters of this reply are counted from its
  // beginning.
  const uint64_t receivedBefore = m_controller.GetReceivedCount();
  if (!m_controller.SendCommandEx((command + "\r\n").c_str(), "<envelope", "envelope", kResultRequest, nullptr, nullptr,
                                  0, 0, 1, node, TWTerminal::BlockReplyLimitMs(count, baud))) {
    Log(command + " failed.");
    return 8;
  }
  // The reply ends by its element, the parser's gap limit, the request's own
  // limit for a block of this size, the user's Abort, or characters well
  // past what the block can bring.
  const TWTerminal::EBlockReplyEnd end = TWTerminal::WaitForBlockReply(
      m_controller, receivedBefore, count, kPollMs, [this] { return Cancelled(); }, [&](long long received) {
        // The file's bytes come one character each.
        if (m_nTransferTotal > 0)
          Status(0, BlockProgressText(offset, count, received, true, m_nTransferStart, m_nTransferTotal));
      });
  TWTerminal::CXMLElement* envelope = ReplyElement("envelope");
  TWTerminal::CCommandParserXML* parser = m_controller.GetParser();
  const bool owned = parser && parser->ReplyOwnsNode(node);
  // Ownership is settled before any of the returns below. If the parser's reply holds the node and
  // it were not released here, it would be deleted twice.
  if (owned) block.release();
  if (end == TWTerminal::EBlockReplyEnd::kCancelled) return 8;
  if (end == TWTerminal::EBlockReplyEnd::kGarbage) {
    m_strLineFault = TWTerminal::GarbageReplySentence(command, count);
    Log(m_strLineFault);
    return 8;
  }
  if (!envelope) {
    Log("Failed to parse the UploadData reply.");
    return 8;
  }
  const long long sent = ReadNodeNumber(envelope->GetChildByName("bytesent"), 10, 20);
  const long long crc = ReadNodeNumber(envelope->GetChildByName("crc"), 10, 20);
  // Negative means missing or unreadable, while 0 is a valid checksum and goes on to the
  // comparison.
  if (crc < 0) {
    Log("Failed to parse CRC.");
    return 0;
  }
  if (!owned) {
    Log("Failed to parse the cdata node.");
    return 4;
  }
  const unsigned long computed = node->Get_crcCode();
  const int crcError = static_cast<unsigned long>(crc) != computed ? 1 : 0;
  Log(tw::os::CrtFormat("CRC Computed:    %lu\r\n                    CRC Transmitted: %lld - CRC Error = %d", computed,
                        crc, crcError),
      CDiagnostics::LOG_INFORMATION);
  if (crcError) return 1;
  if (sent <= 0) {
    Log("Failed to parse bytesSent");
    return 4;
  }
  // Three counts must agree: bytes received, bytes the instrument says it sent, and bytes asked
  // for. The caller moves on by the full count, so accepting 49990 bytes for a request of 50000
  // would leave a gap of 10 in the file.
  if (node->GetActualBytes() != sent || sent != count) {
    Log(tw::os::CrtFormat("UploadData=%lld,%d: %d bytes came, %lld were sent.", offset, count, node->GetActualBytes(),
                          sent));
    return 4;
  }
  bytesSent = static_cast<int>(sent);
  int start = 0;
  // The header can only go into the first block of an XML file, and only when the user gave some
  // text.
  if (offset == 0 && kind == kFileXml && !m_pHeader->m_strText.empty()) {
    std::string first;
    // Also bounded by the bytes received, as a first block may be shorter than 21 bytes. It then
    // fails the comparison and is copied unchanged.
    for (std::size_t i = 0; i < kOpeningLength && static_cast<int>(i) < node->GetActualBytes(); ++i)
      first.push_back(node->GetBytes().GetAt(static_cast<int>(i)));
    if (first == kOpeningLine) {
      // The header right after the opening line, in a CDATA section that holds it whatever it says.
      const std::string header = std::string(kOpeningLine) +
                                 TWTerminal::CUploadDataFile::CDataSection("\r\n" + m_pHeader->m_strText) + "\r\n";
      DWORD written = 0;
      if (!archive.Write(header.data(), static_cast<DWORD>(header.size()), &written) || written != header.size()) {
        Log("Upload failed to write user header insert to the data archive.");
        return 0;
      }
      // The opening line has just been written together with the header, so the block's own 21
      // bytes of it are skipped.
      start = static_cast<int>(kOpeningLength);
    } else {
      Log("The file does not begin with <TWLDataUploadFile> and its line end: copied unchanged, without the header.",
          CDiagnostics::LOG_WARNINGS);
    }
  }
  return node->WriteData(archive, bytesSent, start) ? 2 : 0;
}

}  // namespace PT95
