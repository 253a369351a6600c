/*
 * Captures the upload blocks of an instrument's reply and writes them back as element content.
 * OnTargetFound accepts or refuses an element and reads the announced byte count from a child
 * element that must already be in the tree. Accepting makes the node a child of that element,
 * whose destructor then deletes it. From there each character passes through OnChar, which stores
 * it, counts it and answers with the parser's return codes. The hexadecimal, binary and 72 nodes
 * also run a CRC over what they count, while CXMLBinaryData keeps none.
 */
#include "terminal/link/XMLSmartNodeForUpload.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/os/DebugOutput.h"
#include "terminal/link/PortalkArchive.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWTerminal {

namespace {

using TWUtility::CDiagnostics;

// The cast matters because isxdigit is undefined for negative values, which a plain char above
// 0x7F can have.
bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The byte count an element's child announces, read as a decimal number from
// its first 32 characters; 0 with a log line (under `prefix`) when the child
// is missing, holds no text or announces nothing.
int ReadExpectedBytes(CXMLElement* holder, const char* childName, const std::string& prefix) {
  CXMLElement* child = holder->GetChildByName(childName);
  const char* fault = nullptr;
  if (!child)
    fault = "<Bytes> node missing.";
  else if (child->GetNumberOfChildren() == 0)
    fault = "<Bytes> node has no children.";
  else if (child->GetChild(0)->GetType() != XML_NODE_TEXT)
    fault = "<Bytes> failed to get child node of Bytes.";
  if (fault) {
    CDiagnostics::Log((prefix + fault).c_str(), CDiagnostics::LOG_INFORMATION);
    return 0;
  }
  // strtol skips leading white space and stops at the first character that is no digit, so "
  // 128\n" gives 128 and "abc" gives 0, which is refused below.
  const std::string digits = static_cast<CXMLTextNode*>(child->GetChild(0))->ToCString(32).GetString();
  const long expected = std::strtol(digits.c_str(), nullptr, 10);
  // The upper bound keeps the cast to int exact where long has 64 bits.
  if (expected <= 0 || expected > 0x7FFFFFFF) {
    CDiagnostics::Log((prefix + "expecting 0 bytes.").c_str(), CDiagnostics::LOG_INFORMATION);
    return 0;
  }
  return static_cast<int>(expected);
}

// The offer of a Data element of a TWLDataUpload reply, shared by the nodes
// that capture it.
int AcceptDataElement(CXMLNode* node, bool holdsData, CXMLElement* element, const std::string& prefix,
                      int& expectedBytes) {
  // A node captures one block: once it holds data it turns further offers down, without a log
  // line.
  if (holdsData) return 0;
  if (!element) {
    CDiagnostics::Log((prefix + "bad pParser parameter").c_str(), CDiagnostics::LOG_INFORMATION);
    return 0;
  }
  if (element->GetName() != "Data") {
    CDiagnostics::Log((prefix + "wrong node name").c_str(), CDiagnostics::LOG_INFORMATION);
    return 0;
  }
  CXMLElement* parent = element->GetParentElement();
  // Without a parent the name and count checks are skipped and expectedBytes keeps the value it
  // had.
  if (parent) {
    if (parent->GetName() != "TWLDataUpload") {
      CDiagnostics::Log((prefix + "wrong parent node name").c_str(), CDiagnostics::LOG_INFORMATION);
      return 0;
    }
    // The Bytes element has to come before Data in the reply, because Data is offered as it opens
    // and the count is read at that moment.
    expectedBytes = ReadExpectedBytes(parent, "Bytes", prefix);
    if (!expectedBytes) return 0;
  }
  element->AddChild(node);
  return 1;
}

// Bytes as upper-case hexadecimal digits, a CR LF before the first byte and
// before every 16th after it, through the archive's buffer.
int WriteBytesAsHexLines(CPortalkArchive& archive, const char* bytes, std::size_t count) {
  static const char kDigits[] = "0123456789ABCDEF";
  if (!archive.AllocateBuffer()) return 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (i % 16 == 0 && (!archive.PutChar('\r') || !archive.PutChar('\n'))) return 0;
    // As unsigned char the shift gives 0 to 15 for each byte value: 0xA5 becomes "A" and "5",
    // where a negative char would give an index below the table.
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (!archive.PutChar(kDigits[byte >> 4]) || !archive.PutChar(kDigits[byte & 0x0F])) return 0;
  }
  return archive.FlushBuffer() ? 1 : 0;
}

int WriteRaw(CPortalkArchive& archive, const char* text, std::size_t size) {
  DWORD written = 0;
  return archive.Write(text, static_cast<DWORD>(size), &written) ? 1 : 0;
}

const char kUploadPrefix[] = "CXMLSmartNodeForUpload::OnTargetFound - ";

}  // namespace

int CXMLSmartNodeForUpload::OnTargetFound(CReplyParserMachine* /*parser*/, CXMLElement* element,
                                          CCommandProcessorParams* /*params*/) {
  return AcceptDataElement(this, m_textNode.GetLength() > 0, element, kUploadPrefix, m_nExpectedBytes);
}

// Two digits make one byte. With 2 bytes expected, "0A 1F" counts 1 after "A", stays at 1 through
// the blank and the "1", and returns 1 (done) at "F". White space is kept in the text for WriteXML
// but enters neither the CRC nor the count; any other character is a failure.
int CXMLSmartNodeForUploadHex::SaveChar(char c) {
  m_textNode.Append(c);
  if (IsHexDigit(c)) {
    m_crc.UpdateCRC(c);
    ++m_nHexDigits;
    m_nCharsFound = m_nHexDigits / 2;
    return m_nCharsFound == m_nExpectedBytes ? 1 : 0;
  }
  return IsWhiteSpace(c) ? 0 : 4;
}

int CXMLSmartNodeForUploadHex::WriteXML(CPortalkArchive& archive) { return m_textNode.WriteXML(archive); }

// Here white space is data like any other byte: each character enters the CRC and the count.
int CXMLSmartNodeForUploadBinary::SaveChar(char c) {
  m_crc.UpdateCRC(c);
  m_textNode.Append(c);
  m_nCharsFound = m_textNode.GetLength();
  return m_nCharsFound == m_nExpectedBytes ? 1 : 0;
}

int CXMLSmartNodeForUploadBinary::WriteXML(CPortalkArchive& archive) {
  // The text node gives its characters out one at a time, so they are copied into one block for
  // the hexadecimal writer.
  std::vector<char> bytes(static_cast<std::size_t>(m_textNode.GetLength()));
  for (int i = 0; i < m_textNode.GetLength(); ++i) bytes[static_cast<std::size_t>(i)] = m_textNode.GetAt(i);
  return WriteBytesAsHexLines(archive, bytes.data(), bytes.size());
}

int CXMLCDataUpload72::OnTargetFound(CReplyParserMachine* /*parser*/, CXMLElement* element,
                                     CCommandProcessorParams* /*params*/) {
  if (m_bytes.GetLength() > 0) {
    OutputDebugString("Error - CXMLCDataUpload72 not initialized correctly.\n");
    return 0;
  }
  if (!element) {
    OutputDebugString("Error - CXMLCDataUpload72::OnTargetFound() - bad pointer.\n");
    return 0;
  }
  if (element->GetName() != "envelope") {
    CDiagnostics::Log((std::string(kUploadPrefix) + "wrong node name").c_str(), CDiagnostics::LOG_INFORMATION);
    return 0;
  }
  // The count is a child of the envelope itself, so it must have been parsed before the CDATA
  // section is offered.
  m_nExpectedBytes = ReadExpectedBytes(element, "bytereq", kUploadPrefix);
  if (!m_nExpectedBytes) return 0;
  element->AddChild(this);
  return 1;
}

int CXMLCDataUpload72::Store(char c) {
  m_crc.UpdateCRC(c);
  m_bytes.Append(c);
  m_nCharsFound = m_bytes.GetLength();
  // With 4 bytes expected the fifth one fails here, after it has been stored and counted.
  return m_nCharsFound > m_nExpectedBytes ? 4 : 0;
}

// Looks for the closing "]]>" while holding back brackets that may belong to it; the state is the
// number of "]" held, and 3 once the section has ended. For "a]b" the bracket is held at "]" and
// stored before "b".
int CXMLCDataUpload72::OnChar(char c) {
  switch (m_nCDataEndState) {
    case 0:
      if (c == ']') {
        m_nCDataEndState = 1;
        return 0;
      }
      return Store(c);
    case 1:
      if (c == ']') {
        m_nCDataEndState = 2;
        return 0;
      }
      m_nCDataEndState = 0;
      if (Store(']')) return 4;
      return Store(c);
    case 2:
      if (c == '>') {
        m_nCDataEndState = 3;
        // Too many bytes have already failed in Store, so 1 here means exactly the announced
        // number arrived.
        return m_bytes.GetLength() < m_nExpectedBytes ? 4 : 1;
      }
      // A third bracket in a row releases the oldest and keeps two held: "]]]>" stores one "]" and
      // then ends the section.
      if (c == ']') return Store(']');
      m_nCDataEndState = 0;
      if (Store(']') || Store(']')) return 4;
      return Store(c);
    default:
      CDiagnostics::Log("Software error in CXMLCDataUpload72::OnChar().", CDiagnostics::LOG_ERRORS);
      return 4;
  }
}

int CXMLCDataUpload72::WriteXML(CPortalkArchive& archive) {
  if (!WriteRaw(archive, "<![CDATA[", 9)) return 0;
  if (!WriteData(archive, m_bytes.GetLength(), 0)) return 0;
  return WriteRaw(archive, "]]>", 3);
}

int CXMLCDataUpload72::WriteData(CPortalkArchive& archive, int end, int start) {
  const int stop = std::min(end, m_bytes.GetLength());
  for (int i = std::min(start, end); i < stop; ++i) {
    const char c = m_bytes.GetAt(i);
    if (!WriteRaw(archive, &c, 1)) return 0;
  }
  return 1;
}

int CXMLBinaryData::OnTargetFound(CReplyParserMachine* /*parser*/, CXMLElement* element,
                                  CCommandProcessorParams* /*params*/) {
  return AcceptDataElement(this, !m_bytes.empty(), element, "CXMLBinaryData::OnTargetFound - ", m_nExpectedBytes);
}

int CXMLBinaryData::SaveChar(char c) {
  m_bytes.push_back(c);
  m_nCharsFound = static_cast<int>(m_bytes.size());
  return m_nCharsFound == m_nExpectedBytes ? 1 : 0;
}

// Matches the closing tag as it arrives and holds the matched part back. When the match breaks,
// the held characters were data and are stored first: for "<Dx" that is "<", "D" and then "x". The
// block ends with 1 when the count is reached, or with 2 when the whole tag has been consumed.
int CXMLBinaryData::OnChar(char c) {
  static const char kEndText[] = "</Data>";
  if (c == kEndText[m_nEndTextPosition]) {
    if (++m_nEndTextPosition == static_cast<int>(sizeof kEndText - 1)) return 2;
    return 0;
  }
  for (int i = 0; i < m_nEndTextPosition; ++i) SaveChar(kEndText[i]);
  m_nEndTextPosition = 0;
  // The character that breaks a match can start a new one. Only "<" can, since it occurs in
  // "</Data>" at the front alone.
  if (c == '<') {
    m_nEndTextPosition = 1;
    return 0;
  }
  return SaveChar(c);
}

int CXMLBinaryData::WriteXML(CPortalkArchive& archive) { return WriteBytesAsHexLines(archive, m_bytes.data(), m_bytes.size()); }

}  // namespace TWTerminal
