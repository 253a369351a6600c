#pragma once
// The smart nodes that capture upload blocks out of an instrument's reply:
// the reply parser offers each the element that opens, and once a node has
// taken it, it receives every raw character of the element's content, counts
// and checks them itself (byte count and CRC) and tells the parser when the
// block is complete.
//   CXMLSmartNodeForUploadHex     <TWLDataUpload><Bytes>n</Bytes><Data>hex text
//   CXMLSmartNodeForUploadBinary  the same with n raw bytes in Data
//   CXMLCDataUpload72             <envelope><bytereq>n</bytereq><![CDATA[n bytes]]>
//   CXMLBinaryData                raw bytes up to the closing </Data>
#include <vector>

#include "terminal/conversion/CRC.h"
#include "terminal/link/XMLSmartNode.h"

namespace TWTerminal {

class CPortalkArchive;

// Node types of the capture nodes.
inline constexpr int XML_NODE_UPLOAD_BINARY = -2;
inline constexpr int XML_NODE_UPLOAD_HEX = -4;
inline constexpr int XML_NODE_UPLOAD_72 = -7;

class CXMLSmartNodeForUpload : public CXMLSmartNode {
 public:
  explicit CXMLSmartNodeForUpload(int type = -1) : CXMLSmartNode(type) {}
  CXMLSmartNodeForUpload(const CXMLSmartNodeForUpload&) = default;
  CXMLSmartNodeForUpload& operator=(const CXMLSmartNodeForUpload&) = default;

  int OnTargetFound(CReplyParserMachine* parser, CXMLElement* element, CCommandProcessorParams* params) override;
  int OnChar(char c) override { return SaveChar(c); }
  virtual int SaveChar(char c) = 0;

  unsigned long Get_crcCode() const { return m_crc.Get_crcCode(); }
  int GetCharsFound() const { return m_nCharsFound; }
  int GetExpectedBytes() const { return m_nExpectedBytes; }
  CXMLTextNode& GetTextNode() { return m_textNode; }

 protected:
  int m_nCharsFound = 0;
  CCRC m_crc;
  CXMLTextNode m_textNode;
  int m_nSpare = 0;
  int m_nExpectedBytes = 0;
};

class CXMLSmartNodeForUploadHex : public CXMLSmartNodeForUpload {
 public:
  CXMLSmartNodeForUploadHex() : CXMLSmartNodeForUpload(XML_NODE_UPLOAD_HEX) {}
  // The characters exactly as received.
  int WriteXML(CPortalkArchive& archive) override;
  int SaveChar(char c) override;

 private:
  int m_nHexDigits = 0;
};

class CXMLSmartNodeForUploadBinary : public CXMLSmartNodeForUpload {
 public:
  CXMLSmartNodeForUploadBinary() : CXMLSmartNodeForUpload(XML_NODE_UPLOAD_BINARY) {}
  // Each byte as two hexadecimal digits, 16 bytes to a line.
  int WriteXML(CPortalkArchive& archive) override;
  int SaveChar(char c) override;
};

class CXMLCDataUpload72 : public CXMLSmartNode {
 public:
  CXMLCDataUpload72() : CXMLSmartNode(XML_NODE_UPLOAD_72) {}
  int WriteXML(CPortalkArchive& archive) override;
  int OnTargetFound(CReplyParserMachine* parser, CXMLElement* element, CCommandProcessorParams* params) override;
  int OnChar(char c) override;
  // The received bytes from `start` (or `end` when smaller) up to `end` or
  // the number received; 1 when every write succeeded.
  virtual int WriteData(CPortalkArchive& archive, int end, int start);

  int GetExpectedBytes() const { return m_nExpectedBytes; }
  int GetCharsFound() const { return m_nCharsFound; }
  int GetActualBytes() const { return m_bytes.GetLength(); }
  unsigned long Get_crcCode() const { return m_crc.Get_crcCode(); }
  const CXMLTextNode& GetBytes() const { return m_bytes; }

 private:
  // Stores one byte of the content; 4 when more than expected arrived.
  int Store(char c);

  int m_nExpectedBytes = 0;
  int m_nCharsFound = 0;
  int m_nCDataEndState = 0;
  CCRC m_crc;
  CXMLTextNode m_bytes;
};

class CXMLBinaryData : public CXMLSmartNode {
 public:
  CXMLBinaryData() : CXMLSmartNode(XML_NODE_UPLOAD_BINARY) {}
  int WriteXML(CPortalkArchive& archive) override;
  int OnTargetFound(CReplyParserMachine* parser, CXMLElement* element, CCommandProcessorParams* params) override;
  int OnChar(char c) override;

  int GetCharsFound() const { return m_nCharsFound; }
  int GetNumberOfChars() const { return static_cast<int>(m_bytes.size()); }
  char GetAt(int index) const { return m_bytes[static_cast<std::size_t>(index)]; }
  void Initialize() {
    m_bytes.clear();
    m_nCharsFound = 0;
  }

 private:
  int SaveChar(char c);

  std::vector<char> m_bytes;
  int m_nCharsFound = 0;
  int m_nEndTextPosition = 0;
  int m_nExpectedBytes = 0;
};

}  // namespace TWTerminal
