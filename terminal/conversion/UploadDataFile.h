#pragma once
// The one writer of the uploaded data file's frame, shared by the upload
// threads: the declaration, the writer's comment, the root with the
// program's ApplicationData, the instrument's state replies, the headers,
// the user's header, and InstrumentRawData with its blocks, each tag on a
// line of its own. The file grows under a partial name ("<name>.partial"),
// flushed block by block so that an upload cut off keeps everything before
// the cut; it takes its own name only when the closing tags are written, so
// a file of the chosen name is always a whole upload. A piece written in
// several writes (a reply, a block) that fails part way (a full disk) is cut
// off again: the partial file ends with the last whole piece.
#include <cerrno>
#include <functional>
#include <string>

#include "platform/mfc/String.h"
#include "terminal/link/PortalkArchive.h"

namespace TWTerminal {

class CXMLElement;

// How a writer spells the frame. The serial and modem terminals: a comment
// with blanks ("<!-- PortalkIM -->"), a line end after every element, the
// user's header in a UserHeaderInsert element. PortalkUSB: a comment without
// blanks ("<!--PortalkUSB-->"), its header comments as a bare CDATA section
// (WriteComments), a line end before <InstrumentRawData>, the blocks one
// after another, and no line end after the root's end tag.
struct SUploadFrameStyle {
  bool blanksInComment = true;
  bool lineEndBeforeRawData = false;
  bool lineEndAfterBlock = true;
  bool finalLineEnd = true;
};
SUploadFrameStyle PortalkUSBFrameStyle();

// What a person is told when an upload's file fails: the file and the
// system's reason, "'<path>' cannot be <what>: <reason>" ("created",
// "written", "completed", "closed", "renamed").
std::string FileFailureText(const std::string& path, const char* what, int error = errno);

class CUploadDataFile {
 public:
  CUploadDataFile() = default;
  // A file not finished stays under its partial name.
  ~CUploadDataFile();
  CUploadDataFile(const CUploadDataFile&) = delete;
  CUploadDataFile& operator=(const CUploadDataFile&) = delete;

  static std::string PartialPathOf(const std::string& path) { return path + ".partial"; }
  // The whole file written under `partial` takes the name `path` in one
  // rename, over an earlier file of that name: until then that file stays as
  // it was, so an upload that fails or is cancelled never touches it. False,
  // with the last error, when the rename fails (both files then stay).
  static bool TakeFinalName(const std::string& partial, const std::string& path);
  // The head Create writes: the declaration, the writer's comment, the root
  // and ApplicationData.
  static std::string HeadText(const char* writer, const char* program, const char* softwareVersion,
                              const char* buildDate, const SUploadFrameStyle& style = SUploadFrameStyle());

  // Creates the partial file anew and writes the head: the declaration, the
  // comment naming the writer ("OBPlusV2_RS232", "PortalkIM"), the root and
  // ApplicationData with the program's element, version and build date.
  int Create(const std::string& path, const char* writer, const char* program, const char* softwareVersion,
             const char* buildDate, const SUploadFrameStyle& style = SUploadFrameStyle());
  int BeginInstrumentState() { return WriteLine("<InstrumentState>"); }
  // One reply element exactly as received, then CR LF.
  int WriteReply(CXMLElement& reply);
  // Text the instrument sent that is not XML (a configuration captured as
  // plain text), as it stands.
  int WriteText(const std::string& text) { return Write(text); }
  int EndInstrumentState() { return WriteLine("</InstrumentState>"); }
  int WriteCastHeader(const std::string& text);
  int WriteUserHeaderInsert(const std::string& text);
  // The header comments the user typed, as one CDATA section (split where
  // the text holds "]]>"), after the buffer was flushed.
  int WriteComments(const std::string& text);
  int BeginRawData() { return Write(std::string(m_style.lineEndBeforeRawData ? "\r\n" : "") + "<InstrumentRawData>\r\n"); }
  // One block reply (a TWLDataUpload element whose Data holds a capture
  // node), written only when its node holds exactly Bytes bytes, its CRC is
  // the block's DataCRC, it starts where the block before ended and (when
  // `asked` is not negative) Bytes is the count asked; else 0 with
  // GetFailure telling why, and nothing written.
  int WriteBlock(CXMLElement& block, long long asked = -1);
  // The closing tags, flushed and closed, and the file renamed to its name.
  int Finish();
  // Ends the file where it stands, under its partial name.
  void Abandon();
  // Closes the file and removes it: for one that holds no data yet. False
  // when it could not be removed (GetLastError tells why).
  bool Discard();

  const std::string& GetFailure() const { return m_strFailure; }
  // The last failure was the file's own (a write refused), not a block's.
  bool WriteFailed() const { return m_bWriteFailed; }
  const std::string& GetPath() const { return m_strPath; }
  std::string GetPartialPath() const { return PartialPathOf(m_strPath); }
  long long GetBytesWritten() const { return m_nBlockBytes; }
  long long GetNextAddress() const { return m_nNextAddress; }
  // The file being written, for writers that put reply elements into it
  // themselves (PortalkUSB's instrument state).
  CPortalkArchive& GetArchive() { return m_archive; }

  // "<![CDATA[" text "]]>", a "]]>" inside the text split over two sections.
  static std::string CDataSection(const std::string& text);

 private:
  int Write(const std::string& bytes);
  int WriteLine(const std::string& line) { return Write(line + "\r\n"); }
  // Runs `write`, the writes of one piece; when it fails, the file is cut
  // back to the length it had before.
  int WriteWhole(const std::function<int()>& write);
  int Fail(const std::string& why);

  CPortalkArchive m_archive;
  std::string m_strPath;
  std::string m_strFailure;
  long long m_nBlockBytes = 0;
  long long m_nNextAddress = -1;
  bool m_bOpen = false;
  bool m_bWriteFailed = false;
  SUploadFrameStyle m_style;
  // The partial file, named by a stop signal's line while it grows.
  int m_nKeptSlot = -1;
};

}  // namespace TWTerminal
