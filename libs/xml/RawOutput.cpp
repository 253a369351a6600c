#include "libs/xml/RawOutput.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "libs/xml/DocFactory.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/NumberFormat.h"

namespace TWLXML {

namespace {

// Comment text cannot carry references, so it is kept well-formed another
// way: control bytes XML cannot hold are left out, a hyphen that would
// follow another gets a blank in between ("--" may not appear in a
// comment), and bytes above 127 are written in UTF-8 as the declaration says.
std::string CommentText(const char* text) {
  std::string out;
  if (!text) return out;
  for (const char* p = text; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') continue;
    if (c == '-' && !out.empty() && out.back() == '-') out += ' ';
    if (c > 127) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Whether every byte of `text` can stand in an XML file: the control bytes
// other than tab, line feed and carriage return cannot, even as references.
bool IsStorable(const char* text) {
  for (const char* p = text; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
  }
  return true;
}

// `text` escaped whole, into room sized from it: no replacement is longer
// than six characters ("&quot;", "&#xE9;"), and the escaping keeps a margin
// below the room it is given.
std::vector<char> EscapedWhole(const char* text, char* (*escape)(const char*, char*, unsigned)) {
  constexpr std::size_t kLongestReplacement = 6, kMargin = 8;
  std::vector<char> escaped(std::strlen(text) * kLongestReplacement + kMargin);
  escape(text, escaped.data(), static_cast<unsigned>(escaped.size()));
  return escaped;
}

}  // namespace

// ---- the file --------------------------------------------------------------

CRawOutputStream::~CRawOutputStream() { Close(); }

bool CRawOutputStream::Open(const char* path) {
  if (file_ || !path) return false;
  file_ = std::fopen(path, "wb");
  if (!file_) return false;
  failed_ = false;
  used_ = 0;
  return true;
}

void CRawOutputStream::Write(const char* text) {
  if (text) Write(text, std::strlen(text));
}

void CRawOutputStream::Put(const char* bytes, size_t length) {
  while (length > 0) {
    if (used_ == sizeof buffer_) Drain();
    size_t run = std::min(length, sizeof buffer_ - used_);
    std::memcpy(buffer_ + used_, bytes, run);
    used_ += run;
    bytes += run;
    length -= run;
  }
}

bool CRawOutputStream::Drain() {
  if (used_ && std::fwrite(buffer_, 1, used_, file_) != used_) failed_ = true;
  used_ = 0;
  return !failed_;
}

void CRawOutputStream::Write(const char* text, size_t length) {
  if (!file_) return;
  const char* end = text + length;
  while (text < end) {
    const char* lf = static_cast<const char*>(std::memchr(text, '\n', static_cast<size_t>(end - text)));
    Put(text, static_cast<size_t>((lf ? lf : end) - text));
    if (!lf) break;
    Put("\r\n", 2);
    text = lf + 1;
  }
}

void CRawOutputStream::Indent(int level) {
  if (!file_) return;
  static const char blanks[] = "                                                                ";
  for (int n = std::max(0, level - 1) * 2; n > 0;) {
    int run = std::min(n, static_cast<int>(sizeof blanks - 1));
    Put(blanks, static_cast<size_t>(run));
    n -= run;
  }
}

bool CRawOutputStream::Flush() { return file_ && Drain() && std::fflush(file_) == 0; }

bool CRawOutputStream::Close() {
  if (!file_) return false;
  bool ok = Flush() && !std::ferror(file_);
  if (std::fclose(file_) != 0) ok = false;
  file_ = nullptr;
  return ok;
}

// ---- elements --------------------------------------------------------------

CRawOutputNode::CRawOutputNode(CRawOutputStream* stream, const char* name, int level)
    : m_pStream(stream), m_nLevel(level) {
  try {
    m_strName = name ? name : "";
  } catch (const std::bad_alloc&) {
    SetError("CRawOutputNode::CRawOutputNode", name);
    return;
  }
  if (!IsValidElementName(name)) {
    SetError("CRawOutputNode::CRawOutputNode - bad name", name);
    return;
  }
  m_pStream->Indent(m_nLevel);
  m_pStream->Write("<");
  m_pStream->Write(m_strName.c_str());
  m_pStream->Write(" ");
}

CRawOutputNode::~CRawOutputNode() {
  m_pChild.reset();
  if (!m_bContent) {
    m_pStream->Write("/>\n");
  } else {
    m_pStream->Indent(m_nLevel);
    m_pStream->Write("</");
    m_pStream->Write(m_strName.c_str());
    m_pStream->Write(">\n");
  }
}

LONG CRawOutputNode::SetError(const char* message, const char* detail) {
  if (m_bError) return XML_E_FAIL;
  m_bError = true;
  if (m_pStream->IsOpen()) {
    std::string detailText = CommentText(detail);
    // The comment ends right after the detail: a hyphen there would run
    // into the closing "-->".
    if (!detailText.empty() && detailText.back() == '-') detailText += ' ';
    m_pStream->Write("<!-- ERROR: ");
    m_pStream->Write(message);
    m_pStream->Write(" - ");
    m_pStream->Write(detailText.c_str());
    m_pStream->Write("-->\n");
    m_pStream->Close();
  }
  char line[256];
  std::snprintf(line, sizeof line, "Error: %s - %s\n", message, detail ? detail : "");
  OutputDebugStringA(line);
  return XML_E_FAIL;
}

void CRawOutputNode::BeginContent() {
  if (m_bContent) return;
  m_pStream->Write(">\n");
  m_bContent = true;
  m_attributeNames.clear();
}

void CRawOutputNode::EndCurrentChild() { m_pChild.reset(); }

bool CRawOutputNode::IsChildOpen() { return m_bChildOpen; }

const char* CRawOutputNode::GetName() { return m_strName.c_str(); }

int CRawOutputNode::HasError() { return m_bError ? 1 : 0; }

LONG CRawOutputNode::PutStringAttribute(const char* name, const char* value) {
  if (m_bChildOpen) return m_pChild ? m_pChild->PutStringAttribute(name, value) : XML_E_FAIL;
  if (Failed()) return XML_E_FAIL;
  if (m_bContent || !IsValidAttributeName(name) || !IsValidAttributeValue(value) ||
      std::find(m_attributeNames.begin(), m_attributeNames.end(), name) != m_attributeNames.end())
    return SetError("CRawOutputNode::PutStringAttribute", name);
  // A byte XML cannot carry would be lost: the value is refused, not cut.
  if (!IsStorable(value)) return SetError("CRawOutputNode::PutStringAttribute", name);
  const std::vector<char> escaped = EscapedWhole(value, MakeAttributeString);
  m_attributeNames.emplace_back(name);
  m_pStream->Write(name);
  m_pStream->Write("=\"");
  m_pStream->Write(escaped.data());
  m_pStream->Write("\" ");
  return 0;
}

LONG CRawOutputNode::PutIntAttribute(const char* name, int value) {
  if (m_bChildOpen) return m_pChild ? m_pChild->PutIntAttribute(name, value) : XML_E_FAIL;
  char text[256];
  std::snprintf(text, sizeof text, "%d", value);
  return PutStringAttribute(name, text);
}

LONG CRawOutputNode::PutDoubleAttribute(const char* name, double value) {
  if (m_bChildOpen) return m_pChild ? m_pChild->PutDoubleAttribute(name, value) : XML_E_FAIL;
  char text[256];
  // A value too large for fixed notation in 255 characters is written with
  // an exponent: it still reads back with atof.
  if (tw::os::CrtSnprintf(text, sizeof text, "%f", value) >= static_cast<int>(sizeof text))
    tw::os::CrtSnprintf(text, sizeof text, "%e", value);
  return PutStringAttribute(name, text);
}

LONG CRawOutputNode::PutChildNode(const char* name, CRawOutputNode** child, int index,
                                  const char* indexAttribute) {
  BeginContent();
  EndCurrentChild();
  if (!Failed()) m_pChild.reset(new (std::nothrow) CRawOutputNode(m_pStream, name, m_nLevel + 1));
  if (m_pChild && !m_bError) {
    if (child) *child = m_pChild.get();
    if (index >= 0) m_pChild->PutIntAttribute(indexAttribute, index);
    return 0;
  }
  return SetError("CRawOutputNode::PutChild", name);
}

LONG CRawOutputNode::PutChild(const char* name, COutputNode** child, int index, const char* indexAttribute) {
  CRawOutputNode* made = nullptr;
  LONG result = PutChildNode(name, &made, index, indexAttribute);
  if (result == 0 && child) *child = made;
  return result;
}

LONG CRawOutputNode::WriteChildObject(const char* name, IDocObj* record, int index, const char* indexAttribute) {
  if (m_bChildOpen) return m_pChild ? m_pChild->WriteChildObject(name, record, index, indexAttribute) : XML_E_FAIL;
  CRawOutputNode* child = nullptr;
  if (PutChildNode(name, &child, index, indexAttribute) != 0 || !child || !record) return XML_E_FAIL;
  return record->WriteXML(child);
}

LONG CRawOutputNode::OpenChild(const char* name, int index, const char* indexAttribute) {
  if (m_bChildOpen) return m_pChild ? m_pChild->OpenChild(name, index, indexAttribute) : XML_E_FAIL;
  CRawOutputNode* child = nullptr;
  LONG result = PutChildNode(name, &child, index, indexAttribute);
  if (result != 0) return result;
  if (!child) return XML_E_FAIL;
  m_bChildOpen = true;
  return 0;
}

LONG CRawOutputNode::CloseChild() {
  if (m_bChildOpen) {
    if (!m_pChild) return XML_E_FAIL;
    if (m_pChild->m_bChildOpen) return m_pChild->CloseChild();
    m_bChildOpen = false;
  }
  EndCurrentChild();
  return Failed() ? XML_E_FAIL : 0;
}

template <class Value>
LONG CRawOutputNode::PutChildWithAttribute(const char* childName, Value value, const char* attributeName,
                                           LONG (CRawOutputNode::*put)(const char*, Value)) {
  if (m_bChildOpen)
    return m_pChild ? m_pChild->PutChildWithAttribute(childName, value, attributeName, put) : XML_E_FAIL;
  CRawOutputNode* child = nullptr;
  LONG result = PutChildNode(childName, &child, -1, "index");
  if (result != 0) return result;
  return child ? (child->*put)(attributeName, value) : XML_E_FAIL;
}

LONG CRawOutputNode::PutChildWithStringAttribute(const char* childName, const char* value,
                                                 const char* attributeName) {
  return PutChildWithAttribute(childName, value, attributeName, &CRawOutputNode::PutStringAttribute);
}

LONG CRawOutputNode::PutChildWithIntAttribute(const char* childName, int value, const char* attributeName) {
  return PutChildWithAttribute(childName, value, attributeName, &CRawOutputNode::PutIntAttribute);
}

LONG CRawOutputNode::PutChildWithDoubleAttribute(const char* childName, double value,
                                                 const char* attributeName) {
  return PutChildWithAttribute(childName, value, attributeName, &CRawOutputNode::PutDoubleAttribute);
}

LONG CRawOutputNode::PutElementWithText(const char* name, const char* text, int index,
                                        const char* indexAttribute) {
  if (m_bChildOpen)
    return m_pChild ? m_pChild->PutElementWithText(name, text, index, indexAttribute) : XML_E_FAIL;
  BeginContent();
  EndCurrentChild();
  if (!IsValidElementName(name)) return SetError("CRawOutputNode::PutElementWithText - bad name", name);
  // The index attribute's name goes into the tag as given, so it must be a
  // name too.
  if (index >= 0 && !IsValidAttributeName(indexAttribute))
    return SetError("CRawOutputNode::PutElementWithText - bad name", indexAttribute);
  if (!IsStorable(text ? text : "")) return SetError("CRawOutputNode::PutElementWithText - bad text", name);
  const std::vector<char> escaped = EscapedWhole(text ? text : "", MakeTextString);
  m_pStream->Indent(m_nLevel + 1);
  m_pStream->Write("<");
  m_pStream->Write(name);
  if (index >= 0) {
    char number[32];
    std::snprintf(number, sizeof number, "%d", index);
    m_pStream->Write(" ");
    m_pStream->Write(indexAttribute);
    m_pStream->Write("=\"");
    m_pStream->Write(number);
    m_pStream->Write("\"");
  }
  m_pStream->Write(">");
  m_pStream->Write(escaped.data());
  m_pStream->Write("</");
  m_pStream->Write(name);
  m_pStream->Write(">\n");
  return Failed() ? XML_E_FAIL : 0;
}

LONG CRawOutputNode::PutElementWithInt(const char* name, int value, int index, const char* indexAttribute) {
  if (m_bChildOpen)
    return m_pChild ? m_pChild->PutElementWithInt(name, value, index, indexAttribute) : XML_E_FAIL;
  char text[128];
  std::snprintf(text, sizeof text, "%d", value);
  return PutElementWithText(name, text, index, indexAttribute);
}

LONG CRawOutputNode::PutElementWithDouble(const char* name, double value, const char* format, int index,
                                          const char* indexAttribute) {
  if (m_bChildOpen)
    return m_pChild ? m_pChild->PutElementWithDouble(name, value, format, index, indexAttribute) : XML_E_FAIL;
  char text[128];
  // A text too long for its buffer (say "%f" of a huge value) is written in
  // the default format instead of being cut.
  if (!format || tw::os::CrtSnprintf(text, sizeof text, format, value) >= static_cast<int>(sizeof text))
    tw::os::CrtSnprintf(text, sizeof text, "%1.5e", value);
  return PutElementWithText(name, text, index, indexAttribute);
}

LONG CRawOutputNode::PutComment(const char* text) {
  if (m_bChildOpen) return m_pChild ? m_pChild->PutComment(text) : XML_E_FAIL;
  BeginContent();
  EndCurrentChild();
  m_pStream->Indent(m_nLevel + 1);
  m_pStream->Write("<!-- ");
  m_pStream->Write(CommentText(text).c_str());
  m_pStream->Write(" -->\n");
  return Failed() ? XML_E_FAIL : 0;
}

// ---- the document ----------------------------------------------------------

CRawOutputDoc::~CRawOutputDoc() { Close(); }

LONG CRawOutputDoc::Open(const char* path) {
  if (m_file.IsOpen()) return XML_E_FAIL;
  // A root left by a write that an error broke off would end itself into
  // the new file.
  m_pRoot.reset();
  if (!m_file.Open(path)) return XML_E_FAIL;
  m_file.Write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  if (!m_file.Flush()) {
    m_file.Close();
    return XML_E_FAIL;
  }
  return 0;
}

LONG CRawOutputDoc::Close() {
  bool wasOpen = m_file.IsOpen();
  m_pRoot.reset();
  bool written = m_file.Close();
  return wasOpen && written ? 0 : XML_E_FAIL;
}

LONG CRawOutputDoc::AppendRootNode(const char* rootName, IDocObj* record) {
  // Without a file nothing the record writes could be kept.
  if (m_pRoot || !m_file.IsGood()) return XML_E_FAIL;
  m_pRoot.reset(new (std::nothrow) CRawOutputNode(&m_file, rootName, 1));
  if (!m_pRoot) {
    m_file.Write("<!--CRawOutputDoc::AppendRootNode failed-->\n");
    m_file.Close();
    return XML_E_FAIL;
  }
  if (!record) return XML_E_FAIL;
  return record->WriteXML(m_pRoot.get());
}

}  // namespace TWLXML
