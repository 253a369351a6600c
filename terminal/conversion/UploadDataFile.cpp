/*
 * Builds an upload's XML file piece by piece through one archive and checks each data block before
 * letting it in. A caller goes from Create through the state, header and raw data writers to
 * Finish; no method checks that the earlier parts were written, so the order of the calls is the
 * order of the document. Pieces made of several writes run inside WriteWhole, which undoes them on
 * failure. A writer that fails returns 0 and leaves its reason in m_strFailure.
 */
#include "terminal/conversion/UploadDataFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/os/Files.h"
#include "platform/os/StagedNames.h"
#include "platform/os/SystemError.h"
#include "terminal/link/XMLNode.h"
#include "terminal/link/XMLSmartNodeForUpload.h"

namespace TWTerminal {

namespace {

// A null element gives an empty string, which ParseWhole refuses, so a missing Bytes or DataCRC
// fails the block without a test of its own.
std::string TextOf(CXMLElement* element) {
  if (!element || element->GetNumberOfChildren() == 0 || element->GetChild(0)->GetType() != XML_NODE_TEXT) return {};
  return static_cast<CXMLTextNode*>(element->GetChild(0))->GetText().GetString();
}

// The number must fill the whole text apart from white space around it: "120 " gives 120, "120x"
// fails at the x, and a minus sign is refused. On failure value may already be overwritten, so a
// caller must not use it.
bool ParseWhole(const std::string& text, int base, long long& value) {
  const char* begin = text.c_str();
  while (*begin == ' ' || *begin == '\r' || *begin == '\n' || *begin == '\t') ++begin;
  if (*begin == '\0' || *begin == '-') return false;
  char* end = nullptr;
  // strtoll reports overflow through errno but never clears it; an old error left there would make
  // a good number fail.
  errno = 0;
  value = std::strtoll(begin, &end, base);
  while (*end == ' ' || *end == '\r' || *end == '\n' || *end == '\t') ++end;
  return errno == 0 && *end == '\0';
}

}  // namespace

std::string FileFailureText(const std::string& path, const char* what, int error) {
  return "'" + path + "' cannot be " + what + ": " + std::strerror(error);
}

SUploadFrameStyle PortalkUSBFrameStyle() {
  SUploadFrameStyle style;
  style.blanksInComment = false;
  style.lineEndBeforeRawData = true;
  style.lineEndAfterBlock = false;
  style.finalLineEnd = false;
  return style;
}

CUploadDataFile::~CUploadDataFile() { Abandon(); }

// For "a]]>b" the first section holds "a]]" and the second ">b", so neither contains the end mark
// and a reader that joins them gets the text back.
std::string CUploadDataFile::CDataSection(const std::string& text) {
  std::string section = "<![CDATA[";
  std::size_t from = 0;
  for (std::size_t at = text.find("]]>"); at != std::string::npos; at = text.find("]]>", from)) {
    // "]]" ends one section, ">" begins the next.
    section.append(text, from, at + 2 - from);
    section += "]]><![CDATA[";
    from = at + 2;
  }
  section.append(text, from, std::string::npos);
  return section + "]]>";
}

int CUploadDataFile::Fail(const std::string& why) {
  m_strFailure = why;
  return 0;
}

int CUploadDataFile::Write(const std::string& bytes) {
  if (!m_bOpen) return Fail("the file is not open");
  DWORD written = 0;
  if (!m_archive.Write(bytes.data(), static_cast<DWORD>(bytes.size()), &written)) {
    // Set only when the archive refuses bytes; the block checks and a call on a file that is not
    // open leave it alone.
    m_bWriteFailed = true;
    return Fail(FileFailureText(GetPartialPath(), "written"));
  }
  return 1;
}

std::string CUploadDataFile::HeadText(const char* writer, const char* program, const char* softwareVersion,
                                      const char* buildDate, const SUploadFrameStyle& style) {
  const char* blank = style.blanksInComment ? " " : "";
  return std::string("<?xml version=\"1.0\"?>\r\n<!--") + blank + writer + blank + "-->\r\n<TWLDataUploadFile>\r\n" +
         "<ApplicationData>\r\n<" + program + ">\r\n<SoftwareVersion>" + softwareVersion +
         "</SoftwareVersion>\r\n<BuildDate>" + buildDate + "</BuildDate>\r\n</" + program + ">\r\n</ApplicationData>\r\n";
}

int CUploadDataFile::Create(const std::string& path, const char* writer, const char* program,
                            const char* softwareVersion, const char* buildDate, const SUploadFrameStyle& style) {
  // A file still open from an earlier Create is closed before m_strPath changes.
  Abandon();
  m_style = style;
  m_strPath = path;
  m_strFailure.clear();
  m_bWriteFailed = false;
  m_nBlockBytes = 0;
  // -1 means that no block was written yet, so WriteBlock takes the first one at any address from
  // 0 up.
  m_nNextAddress = -1;
  const std::string partial = GetPartialPath();
  DWORD error = 0;
  if (!m_archive.SetFullPath(partial.c_str(), static_cast<int>(partial.size() + 1)) || !m_archive.CreateInitial(&error))
    return Fail(FileFailureText(partial, "created"));
  m_bOpen = true;
  m_nKeptSlot = tw::os::RememberKeptName(partial);
  const std::string head = HeadText(writer, program, softwareVersion, buildDate, m_style);
  // When the head is refused the file stays open, so Abandon or Discard still has to end it.
  return Write(head);
}

// The length is taken before the piece is written: if it was 5000 and a block breaks off at 5300,
// the file is cut back to 5000.
int CUploadDataFile::WriteWhole(const std::function<int()>& write) {
  if (!m_bOpen) return Fail("the file is not open");
  std::error_code error;
  const std::filesystem::path partial = GetPartialPath();
  const std::uintmax_t before = std::filesystem::file_size(partial, error);
  if (write()) return 1;
  // Nothing is cut when the length could not be read; error is then still set, and its message is
  // added behind the write's own reason.
  if (!error) std::filesystem::resize_file(partial, before, error);
  if (error) m_strFailure += "; the partial file cannot be cut back to its last whole part: " + error.message();
  return 0;
}

int CUploadDataFile::WriteReply(CXMLElement& reply) {
  return WriteWhole([&] {
    if (!reply.WriteXML(m_archive)) {
      m_bWriteFailed = true;
      return Fail(FileFailureText(GetPartialPath(), "written"));
    }
    return Write("\r\n");
  });
}

int CUploadDataFile::WriteComments(const std::string& text) {
  if (!m_bOpen) return Fail("the file is not open");
  m_archive.FlushBuffer();
  return Write(CDataSection(text));
}

int CUploadDataFile::WriteCastHeader(const std::string& text) {
  return WriteWhole([&] {
    // The chain stops at the first write that fails, and WriteWhole then removes the lines already
    // written.
    return WriteLine("<CastHeader>") && Write(CDataSection("\r\n" + text + "\r\n") + "\r\n") &&
           WriteLine("</CastHeader>");
  });
}

int CUploadDataFile::WriteUserHeaderInsert(const std::string& text) {
  return WriteWhole([&] {
    return WriteLine("<UserHeaderInsert>") && Write(CDataSection("\r\n" + text) + "\r\n") &&
           WriteLine("</UserHeaderInsert>");
  });
}

// All checks run before the first write, and the next address and byte total move on only after it
// succeeded, so a refused block can be fetched and tried again.
int CUploadDataFile::WriteBlock(CXMLElement& block, long long asked) {
  if (block.GetName() != "TWLDataUpload") return Fail("the reply is no TWLDataUpload block");
  long long address = -1;
  // A startAddr that does not parse may have left a partial or clamped number in address, so it is
  // put back to -1.
  for (int i = 0; i < block.GetNumberOfAttributes(); ++i)
    if (block.GetAttribute(i)->GetName() == "startAddr" && !ParseWhole(block.GetAttribute(i)->GetValue().GetString(), 10, address))
      address = -1;
  if (address < 0) return Fail("the block has no startAddr");
  char where[64];
  std::snprintf(where, sizeof where, "the block at address %lld ", address);
  // A block at 1000 with 500 bytes makes 1500 the next address; one at 1400 or 1600 is then
  // refused.
  if (m_nNextAddress >= 0 && address != m_nNextAddress) {
    char text[96];
    std::snprintf(text, sizeof text, "does not start where the one before ended (%lld)", m_nNextAddress);
    return Fail(where + std::string(text));
  }
  CXMLElement* data = block.GetChildByName("Data");
  CXMLSmartNodeForUpload* node = nullptr;
  if (data)
    for (int i = 0; i < data->GetNumberOfChildren(); ++i) {
      // The type is tested first because static_cast checks nothing. With several capture nodes
      // the last one counts.
      const int type = data->GetChild(i)->GetType();
      if (type == XML_NODE_UPLOAD_HEX || type == XML_NODE_UPLOAD_BINARY)
        node = static_cast<CXMLSmartNodeForUpload*>(data->GetChild(i));
    }
  if (!node) return Fail(where + std::string("holds no captured data"));
  long long bytes = 0;
  if (!ParseWhole(TextOf(block.GetChildByName("Bytes")), 10, bytes) || bytes <= 0)
    return Fail(where + std::string("has no byte count"));
  if (asked >= 0 && bytes != asked) {
    char text[96];
    std::snprintf(text, sizeof text, "brings %lld of the %lld bytes asked", bytes, asked);
    return Fail(where + std::string(text));
  }
  if (node->GetCharsFound() != bytes) {
    char text[96];
    std::snprintf(text, sizeof text, "holds %d of its %lld bytes", node->GetCharsFound(), bytes);
    return Fail(where + std::string(text));
  }
  long long reported = 0;
  // DataCRC is read as hexadecimal and compared as a number, so leading zeros and letter case do
  // not matter.
  if (!ParseWhole(TextOf(block.GetChildByName("DataCRC")), 16, reported) ||
      static_cast<unsigned long>(reported) != node->Get_crcCode()) {
    char text[96];
    std::snprintf(text, sizeof text, "has a DataCRC that is not its CRC %08lX", node->Get_crcCode());
    return Fail(where + std::string(text));
  }
  const int written = WriteWhole([&] {
    if (!block.WriteXML(m_archive)) {
      m_bWriteFailed = true;
      return Fail(FileFailureText(GetPartialPath(), "written"));
    }
    // The CR LF belongs to the piece: if it cannot be written, the block before it is removed too.
    return !m_style.lineEndAfterBlock || Write("\r\n") ? 1 : 0;
  });
  if (!written) return 0;
  m_nBlockBytes += bytes;
  m_nNextAddress = address + bytes;
  return 1;
}

bool CUploadDataFile::TakeFinalName(const std::string& partial, const std::string& path) {
  return MoveFileEx(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

// If the closing tags are refused, m_bOpen stays true and Abandon or the destructor still closes
// the archive. After that point a failed close or rename leaves the file under its partial name.
int CUploadDataFile::Finish() {
  if (!WriteWhole([&] {
        return WriteLine("</InstrumentRawData>") &&
               Write(std::string("</TWLDataUploadFile>") + (m_style.finalLineEnd ? "\r\n" : ""));
      }))
    return 0;
  m_bOpen = false;
  tw::os::ForgetStagedName(m_nKeptSlot);
  m_nKeptSlot = -1;
  if (!m_archive.Close()) return Fail(FileFailureText(GetPartialPath(), "closed"));
  if (!TakeFinalName(GetPartialPath(), m_strPath)) return Fail(FileFailureText(GetPartialPath(), "renamed"));
  return 1;
}

void CUploadDataFile::Abandon() {
  if (!m_bOpen) return;
  m_bOpen = false;
  tw::os::ForgetStagedName(m_nKeptSlot);
  m_nKeptSlot = -1;
  m_archive.Close();
}

bool CUploadDataFile::Discard() {
  // Read before Abandon clears it: with no file open, as after Finish, nothing is deleted and the
  // answer is true.
  const bool open = m_bOpen;
  Abandon();
  return !open || DeleteFile(GetPartialPath().c_str());
}

}  // namespace TWTerminal
