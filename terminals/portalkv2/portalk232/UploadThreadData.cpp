// The upload thread's data files: the frame with the state, the headers and
// the user's header, the block loop with its retries and halving, and the
// conversion of a finished file.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "platform/os/NumberFormat.h"
#include "terminal/conversion/Convert.h"
#include "terminal/conversion/Convert81.h"
#include "terminal/conversion/Convert83.h"
#include "terminal/conversion/ConvertOxbowPlus.h"
#include "terminal/conversion/ConvertPayloadCTD.h"
#include "terminal/link/ReplyLimits.h"
#include "terminal/link/Settings.h"
#include "terminal/link/TerminalUtilities.h"
#include "terminal/link/XMLNode.h"
#include "terminal/link/XMLSmartNodeForUpload.h"
#include "terminals/portalkv2/portalk232/Algorithm.h"
#include "terminals/portalkv2/portalk232/Portalk95App.h"
#include "terminals/portalkv2/shell/ReplyReading.h"
#include "terminals/portalkv2/portalk232/Rs232Protocol.h"
#include "terminals/portalkv2/portalk232/UploadThread.h"
#include "terminals/portalkv2/shell/Portalk95MainFrm.h"
#include "terminals/portalkv2/shell/ShellApp.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace PT95 {

using TWUtility::CDiagnostics;

namespace {

// Uploads a range of an instrument's memory into a data file and has that file converted.
// WriteInstrumentData runs the steps in a fixed order: instrument state, headers, the user's
// header, upload type, data blocks, finish, conversion. UploadBlocks moves through the address
// range and decides what to do with the result code UploadDataBlock gives for one request. Failure
// details gather in members such as m_strLineFault and m_strReason, from which ReportCut builds
// the final text. ConvertUploadedFile stands apart from the thread's state and picks a converter
// by device type.
constexpr char kWriter[] = "OBPlusV2_RS232";
constexpr char kBuildDate[] = "11-Sep-2013";
constexpr DWORD kPollMs = 100;
constexpr DWORD kHeaderPauseMs = 2000;

void Log(const std::string& text, int level = CDiagnostics::LOG_ERRORS) { CDiagnostics::Log(text.c_str(), level); }

// A path without a separator comes back whole; with one, "/data/cast1.xml" gives "cast1.xml".
std::string FileNameOf(const std::string& path) {
  const std::size_t at = tw::os::LastPathSeparator(path);
  return at == std::string::npos ? path : path.substr(at + 1);
}

}  // namespace

// Returns 0 on failure or cancel, otherwise the result of the conversion. A failure up to the
// copied state returns at once; later ones mostly go through cut, which abandons the file and
// reports how far the upload came.
int CUploadThread::WriteInstrumentData(long long start, long long count, const std::string& path, int profile) {
  OutputDebugString(tw::os::CrtFormat("WriteInstrumentData: StartingAddress = %lld NumberOfBytes = %lld, ProfileNumber %d.\n",
                                      start, count, profile)
                        .c_str());
  // UploadDataBlock's progress text reads these two, so they are set before the first block. The
  // line fault is cleared because ReportCut would otherwise repeat one from an earlier transfer.
  m_nTransferStart = start;
  m_nTransferTotal = count;
  m_strLineFault.clear();
  const std::string name = FileNameOf(path);
  Status(2, "Uploading to " + name);
  Log("Uploading to " + name, CDiagnostics::LOG_INFORMATION);
  TWTerminal::CUploadDataFile file;
  if (!file.Create(path, kWriter, kProgramName, kVersion, kBuildDate)) {
    Log("CUploadThread::ThreadFunction - failed to initialize the data file. " + file.GetFailure());
    NoteReason(file.GetFailure());
    return 0;
  }
  if (Cancelled()) return 0;
  // An unreadable state file becomes an empty string, so it ends the upload in the same way as an
  // empty one.
  const std::string state = tw::os::ReadWholeFile(m_strStatePath).value_or(std::string());
  if (state.empty() || !file.WriteText(state)) {
    Log("Failed to copy <InstrumentState> to the archive. " + file.GetFailure());
    NoteReason(file.GetFailure());
    return 0;
  }
  // From here a failure leaves the partial file and says how much came.
  const auto cut = [&] {
    file.Abandon();
    if (!Cancelled()) ReportCut(file, start, count);
    return 0;
  };
  if (!WriteHeaders(file, profile)) return cut();
  // This return does not go through cut, so ReportCut does not replace the final text that
  // AskForHeader sets when the user cancels.
  if (!AskForHeader(file)) return 0;
  // Only a TWL95 changes its rate here, and only when the upload rate differs from the starting
  // one.
  if (m_bTWL95 && m_pParameters->m_nUploadBaudRate != m_nStartingBaud && !SetInstrumentBaudRate(m_pParameters->m_nUploadBaudRate))
    return cut();
  // The type command is sent once, ahead of all blocks. It must carry the same m_nUploadType by
  // which UploadDataBlock chooses its hex or binary node, or the replies would be read in the
  // wrong form.
  if (!file.BeginRawData() || !Request(rs232::UploadTypeCommand(m_pParameters->m_nUploadType), rs232::kWakeUp,
                                       rs232::kExecutedElement))
    return cut();
  if (!UploadBlocks(file, start, count)) return cut();
  if (!file.Finish()) {
    Log("Upload failed - " + file.GetFailure());
    NoteReason(file.GetFailure());
    return 0;
  }
  OutputDebugString("Doing the conversion\n");
  return Convert(path);
}

// A closed port outranks a reason noted earlier.
std::string CUploadThread::ReasonOfFailure() const {
  const std::string gone = TWTerminal::ClosedPortReason(m_controller.GetLink());
  return gone.empty() ? m_strReason : gone;
}

// Builds the text for an upload that broke off. With start 5000, count 2000, no bytes written and
// a negative next address, it reads "0 of 2000 bytes, the first missing at address 5000", since a
// negative next address falls back to start.
void CUploadThread::ReportCut(const TWTerminal::CUploadDataFile& file, long long start, long long count) {
  const long long uploaded = file.GetBytesWritten();
  const long long missing = file.GetNextAddress() >= 0 ? file.GetNextAddress() : start;
  m_strFinalText = tw::os::CrtFormat("Upload failed - %lld of %lld bytes, the first missing at address %lld.", uploaded,
                                     count, missing);
  // A file that could not grow (a full disk) is told with the file and why.
  if (file.WriteFailed()) NoteReason(file.GetFailure());
  if (!m_strLineFault.empty()) NoteReason(m_strLineFault);
  m_strFinalText = TWTerminal::TextWithReason(m_strFinalText, ReasonOfFailure());
  Log(m_strFinalText + " '" + file.GetPartialPath() + "' holds what came.");
}

// A nonzero profile asks for that one cast's header, zero for the headers of the whole memory.
// Firmware with wrapped headers answers both through UploadAllHeaders. Device types outside the
// three named below have no headers written for profile 0, which counts as success.
int CUploadThread::WriteHeaders(TWTerminal::CUploadDataFile& file, int profile) {
  const bool wrapped =
      TWTerminal::FirmwareSupportsWrappedHeaders(m_strDeviceType.c_str(), m_strFirmwareVersion.c_str()) != 0;
  if (profile != 0) {
    if (wrapped) return UploadAllHeaders(file, profile);
    std::string header;
    // A header that can't be read is only a warning: the upload goes on and WriteCastHeader gets
    // whatever the string holds. Only a failed write ends it.
    if (!m_controller.ReadCastHeader_DH(profile, header))
      Log("WARNING - unable to obtain the cast header .", CDiagnostics::LOG_WARNINGS);
    if (!file.WriteCastHeader(header)) {
      Log("Upload failed - Write failed. " + file.GetFailure());
      return 0;
    }
    return 1;
  }
  if (m_strDeviceType != "TWL66plus" && m_strDeviceType != "TWL69plus" && m_strDeviceType != "TWL Glider Payload CTD")
    return 1;
  if (wrapped) return UploadAllHeaders(file, 0);
  if (!file.WriteText("<headers>\r\n") || !UploadTextHeaders(file) || !file.WriteText("</headers>\r\n")) {
    Log("Failed to write hdr's.");
    return 0;
  }
  return 1;
}

int CUploadThread::UploadAllHeaders(TWTerminal::CUploadDataFile& file, int profile) {
  Status(0, "GetHeaders:");
  const std::string command = rs232::WrappedHeadersCommand(profile);
  // The command is quoted up to its carriage return, which keeps the line end out of the sentence
  // shown to the user.
  const std::string said = "The instrument did not answer " + command.substr(0, command.find('\r')) + ".";
  if (!Request(command, "<Headers", "Headers")) {
    Log("UploadAllHeaders - failed to send the GetHeaders command.");
    NoteReason(said);
    return 0;
  }
  TWTerminal::CXMLElement* headers = ReplyElement("Headers");
  if (!headers) NoteReason(said);
  // The test of the pointer comes first, so a missing reply gives 0 without being dereferenced.
  return headers && file.WriteReply(*headers);
}

int CUploadThread::UploadTextHeaders(TWTerminal::CUploadDataFile& file) {
  Status(0, "dh:");
  // The result is not looked at, so a failure here does not by itself end the upload; the request
  // for the headers below decides that.
  Request(rs232::kOutputExecutedTag, rs232::kExecuted, rs232::kExecutedElement);
  Sleep(kHeaderPauseMs);
  // The text to wait for depends on what is stored: "hdr " when there are no profiles, "cast" when
  // there are some, and "cast" in either case for the glider.
  const char* target = m_pParameters->m_nProfiles == 0 && m_strDeviceType != "TWL Glider Payload CTD" ? "hdr " : "cast";
  if (!Request(rs232::TextHeadersCommand(m_strDeviceType), target, rs232::kExecutedElement)) {
    Log("UploadAllHeaders - failed to send the dh command.");
    return 0;
  }
  TWTerminal::CCommandParserXML* parser = m_controller.GetParser();
  TWTerminal::CXMLNode* first = parser && parser->GetTopLevelNodeCount() > 0 ? parser->GetTopLevelNode(0) : nullptr;
  auto* text = dynamic_cast<TWTerminal::CXMLTextNode*>(first);
  // A reply without a leading text node is no failure. Nothing is written, and the caller still
  // closes the headers element.
  if (!text) return 1;
  return file.WriteText(text->GetText().str());
}

int CUploadThread::AskForHeader(TWTerminal::CUploadDataFile& file) {
  TWTerminal::CTerminalProgressBar* progress = GetMainFrame() ? GetMainFrame()->GetProgressBar() : nullptr;
  if (progress) progress->EndTimedUpdates();
  m_pHeader->Clear();
  // SendMessage returns after the message is handled, so the lines below can read the answer from
  // m_pHeader. Posting it instead would let them read the cleared header. The timed progress
  // updates are stopped for as long as the user is being asked.
  m_controller.SendMessage(WM_UPLOAD_HEADER, 0, reinterpret_cast<LPARAM>(m_pHeader.get()));
  if (progress) progress->BeginTimedUpdates();
  if (m_pHeader->m_bCancelled) {
    Log("Upload cancelled at user's request.", CDiagnostics::LOG_INFORMATION);
    m_strFinalText = "Upload cancelled at user's request.";
    return 0;
  }
  if (!m_pHeader->m_strText.empty() && !file.WriteUserHeaderInsert(m_pHeader->m_strText)) {
    Log("Failed to write header information. " + file.GetFailure());
    NoteReason(file.GetFailure());
    return 0;
  }
  // The instrument may have fallen asleep while the user typed.
  if (m_pHeader->m_bPrompted) {
    // For a TWL95 the outcome of the stop decides whether the upload goes on; for the others the
    // wake-up message's result is not checked.
    if (m_bTWL95) return StopTwl95();
    m_controller.SendMessage(WM_UPLOAD_WAKE_UP, 0, 0);
  }
  return 1;
}

// Asks for the range block by block and returns 1 only when all of it is written. A count of 0
// succeeds without a request, while a block size of 0 with bytes still to fetch fails.
int CUploadThread::UploadBlocks(TWTerminal::CUploadDataFile& file, long long start, long long count) {
  long long blockSize = m_pParameters->m_nBlockSize;
  long long offset = 0;
  long long address = start;
  int retries = 0;
  while (blockSize != 0 && !Cancelled() && offset < count) {
    // The last block is cut to what is left: with count 2500 and blocks of 1000, offset 2000
    // leaves a request for 500.
    if (offset + blockSize > count) blockSize = count - offset;
    OutputDebugString(tw::os::CrtFormat("Uploading %lld to %lld.\n", address, address + blockSize - 1).c_str());
    const int result = UploadDataBlock(file, address, static_cast<int>(blockSize));
    if (result == kBlockDone) {
      offset += blockSize;
      address += blockSize;
      retries = 0;
      continue;
    }
    // Garbage asked again would be garbage again.
    if (result == kBlockWriteFailed || result == kBlockGarbage) return 0;
    // A size of 1000 is tried three times, then 500 once, then 250 once, as retries is not reset
    // by halving. A good block sets it back to 0 but keeps the smaller size, so the next address
    // again gets three tries, now at that size.
    if (retries++ < 2) {
      Log("uploadData failed - trying again, same block size.", CDiagnostics::LOG_INFORMATION);
      continue;
    }
    blockSize /= 2;
    if (blockSize < kMinimumBlockSize) {
      // Here retries equals the number of failed requests at this address, since only a good block
      // resets it.
      NoteReason(tw::os::CrtFormat("The instrument sent no good block at address %lld in %d tries.", address, retries));
      Log(tw::os::CrtFormat("Upload failed - too many retries - block size is less than minimum of %d.",
                            kMinimumBlockSize));
      return 0;
    }
    Sleep(kPollMs);
  }
  return !Cancelled() && offset >= count;
}

// Requests one block, waits for its reply and writes it only after the parse, checksum and length
// have passed. The result code steers UploadBlocks: kBlockWriteFailed and kBlockGarbage end the
// upload, the other failures lead to another try.
int CUploadThread::UploadDataBlock(TWTerminal::CUploadDataFile& file, long long address, int count) {
  const bool binary = m_pParameters->m_nUploadType != 0;
  // The node belongs to the request's look-for tag until the reply takes it.
  TWTerminal::CXMLSmartNodeForUpload* node =
      binary ? static_cast<TWTerminal::CXMLSmartNodeForUpload*>(new TWTerminal::CXMLSmartNodeForUploadBinary)
             : new TWTerminal::CXMLSmartNodeForUploadHex;
  const std::string command = rs232::BlockCommand(address, count);
  Log(command.substr(0, command.size() - 2), CDiagnostics::LOG_INFORMATION);
  // The rate goes into the reply's time limit; 9600 stands in when there is no link.
  const int baud = m_controller.GetLink() ? m_controller.GetLink()->GetBaud() : 9600;
  // Taken before the command goes out, so that characters arriving right after it count towards
  // this reply.
  const uint64_t receivedBefore = m_controller.GetReceivedCount();
  if (!m_controller.SendCommandEx(command.c_str(), rs232::kBlockTarget, rs232::kBlockElement, kResultRequest,
                                  rs232::kBlockData, node, 0, 0, 0, nullptr, TWTerminal::BlockReplyLimitMs(count, baud))) {
    Log("Upolad failed: can't send uploadData command.");
    Sleep(kPollMs);
    m_controller.SendEscape();
    // A command that could not be sent shares the code of a failed file write, so UploadBlocks
    // stops without a retry.
    return kBlockWriteFailed;
  }
  // The reply ends by its element, the parser's gap limit, the request's own
  // limit for a block of this size, the user's Abort, or characters well
  // past what the block can bring.
  const TWTerminal::EBlockReplyEnd end = TWTerminal::WaitForBlockReply(
      m_controller, receivedBefore, count, kPollMs, [this] { return Cancelled(); }, [&](long long received) {
        if (m_nTransferTotal > 0)
          Status(0, BlockProgressText(address, count, received, binary, m_nTransferStart, m_nTransferTotal));
      });
  // UploadBlocks treats this as a retry, but its loop condition sees the cancel and ends before
  // another request.
  if (end == TWTerminal::EBlockReplyEnd::kCancelled) return kBlockMissing;
  if (end == TWTerminal::EBlockReplyEnd::kGarbage) {
    // Kept in a member because the result code carries no text; ReportCut adds it to the reasons.
    m_strLineFault = TWTerminal::GarbageReplySentence(tw::os::CrtFormat("uploadData:%lld,%d", address, count), count);
    Log(m_strLineFault);
    SendEscape();
    return kBlockGarbage;
  }
  TWTerminal::CXMLElement* block = ReplyElement(rs232::kBlockElement);
  if (!block) {
    Log("Upload failed - did not receive <TWLDataUpload>.", CDiagnostics::LOG_INFORMATION);
    SendEscape();
    return kBlockMissing;
  }
  const long long bytes = ReadNodeNumber(block->GetChildByName("Bytes"), 10);
  const long long crc = ReadNodeNumber(block->GetChildByName("DataCRC"), 16);
  const TWTerminal::CXMLElement* data = block->GetChildByName(rs232::kBlockData);
  const TWTerminal::CXMLSmartNodeForUpload* captured = nullptr;
  // The node is looked for by address among the reply's children and read only through captured.
  // If the reply did not take it, node may no longer be valid and must not be dereferenced.
  for (int i = 0; data && i < data->GetNumberOfChildren(); ++i)
    if (data->GetChild(i) == node) captured = node;
  // A negative number marks a value that could not be read, so zero stays valid for all three.
  if (ReadNodeNumber(block->GetChildByName("Type"), 10) < 0 || bytes < 0 || crc < 0 || !captured) {
    Log("Parse failed - try again with smaller block size.", CDiagnostics::LOG_INFORMATION);
    return kBlockParse;
  }
  Log(tw::os::CrtFormat("Checksum:\r\n\t%08X - reported\r\n\t%08X - computed.", static_cast<unsigned>(crc),
                        static_cast<unsigned>(captured->Get_crcCode())),
      CDiagnostics::LOG_INFORMATION);
  if (static_cast<unsigned long>(crc) != captured->Get_crcCode()) {
    Log("Checksum failed.", CDiagnostics::LOG_INFORMATION);
    return kBlockCrc;
  }
  // Both the reported and the counted length must match the request. UploadBlocks advances by the
  // full block size, so accepting 900 of 1000 bytes would leave a gap of 100 in the file.
  if (captured->GetCharsFound() != count || bytes != count) {
    Log(tw::os::CrtFormat("Error: Requested %d bytes, result says <Bytes>%lld</Bytes>, actual count = %d", count, bytes,
                          captured->GetCharsFound()));
    return kBlockCount;
  }
  if (!file.WriteBlock(*block)) {
    Log("Write failed. " + file.GetFailure());
    return kBlockWriteFailed;
  }
  return kBlockDone;
}

int CUploadThread::SendEscape() {
  return Request(rs232::kEscapeCommand, rs232::kWakeUp, rs232::kExecutedElement);
}

int CUploadThread::Convert(const std::string& path) {
  return ConvertUploadedFile(path, m_strDeviceType, *m_pParameters, &m_controller);
}

// Returns the chosen converter's result. An unrecognized device type and a tsunameter return 1
// without converting, so the upload still counts as done.
int ConvertUploadedFile(const std::string& path, const std::string& deviceType,
                        const TWTerminal::CUploadParameters& p, CAlgorithm* controller) {
  // Every family's converter shows its texts on this frame's bars (never on
  // those of a frame that went before it).
  CPortalk95MainFrm* frame = GetMainFrame();
  TWTerminal::CConvert::SetGUI(frame ? frame->GetProgressBar() : nullptr, frame ? frame->GetStatusBar() : nullptr,
                               controller);
  // Sets the paths and converts at once, so any settings of a converter must be made before it is
  // passed in.
  const auto run = [&](TWTerminal::CConvert& converter) {
    converter.SetInputPath(path.c_str());
    converter.SetOutputPath(p.GetOutputPath(path.c_str(), 0).GetString());
    return converter.ParseAndConvert();
  };
  switch (TWTerminal::CConvert::GetConvertType(deviceType.c_str(), 0)) {
    case TWTerminal::CONVERT_UNKNOWN:
      Log("WARNING: XML data file not converted - device type '" + deviceType + "' not recognized.",
          CDiagnostics::LOG_WARNINGS);
      return 1;
    case TWTerminal::CONVERT_OXBOW_PLUS: {
      if (TWTerminal::GetOption_BriefHeaderForOxbows()) {
        TWTerminal::CConvertOxbowPlusSuccinctHeader brief;
        return run(brief);
      }
      TWTerminal::CConvertOxbowPlus full;
      return run(full);
    }
    case TWTerminal::CONVERT_MINNOW: return TWTerminal::CConvert81::MakeHexAndXMLCON(path.c_str(), 0);
    case TWTerminal::CONVERT_TSUNAMETER: return 1;
    case TWTerminal::CONVERT_PAYLOAD: {
      TWTerminal::CConvertPayloadCTD payload;
      // These settings and the configuration path come before run. Index 1 of GetOutputPath names
      // the configuration file, index 0 the converted output used in run.
      payload.SetOverrideOxygenSensor(p.GetOxygenSensor());
      payload.SetDoHysteresisCorrection(p.m_bApplyHysteresisCorrection);
      const std::string configuration = p.GetOutputPath(path.c_str(), 1).str();
      payload.SetCON_Path(configuration.c_str());
      return run(payload);
    }
    case TWTerminal::CONVERT_TWL83PLUS: return TWTerminal::CConvert83::ConvertToASC(path.c_str());
    // A convert type without a case gives 0, unlike CONVERT_UNKNOWN, so the caller sees a failure.
    default:
      Log("Failed to allocate memory for converting the files.");
      return 0;
  }
}

}  // namespace PT95
