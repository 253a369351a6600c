#pragma once
// The writer behind CWriteDoc and COutputNode: every piece goes to the file
// at once; only the chain of elements still open is held in memory.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "libs/xml/OutputNode.h"
#include "libs/xml/WriteDoc.h"

namespace TWLXML {

// The document's file, written as 8-bit text: each line feed reaches the
// file as carriage return and line feed. Writes after Close do nothing.
class CRawOutputStream {
 public:
  CRawOutputStream() = default;
  CRawOutputStream(const CRawOutputStream&) = delete;
  CRawOutputStream& operator=(const CRawOutputStream&) = delete;
  ~CRawOutputStream();

  bool Open(const char* path);
  bool IsOpen() const { return file_ != nullptr; }
  // Open, and nothing failed to reach the file so far.
  bool IsGood() const { return file_ != nullptr && !failed_; }
  void Write(const char* text);
  void Write(const char* text, size_t length);
  void Indent(int level);
  // Sends what is buffered to the file; false when that fails.
  bool Flush();
  // Flushes and closes; false when something could not be written.
  bool Close();

 private:
  void Put(const char* bytes, size_t length);
  bool Drain();

  std::FILE* file_ = nullptr;
  bool failed_ = false;
  // Pieces are small and many: they gather here and reach the file in blocks.
  char buffer_[1 << 16];
  size_t used_ = 0;
};

class CRawOutputNode final : public COutputNode {
 public:
  // Writes the start of the element's start tag (level 1 is the root).
  CRawOutputNode(CRawOutputStream* stream, const char* name, int level);
  // Ends the current child, then this element.
  ~CRawOutputNode() override;
  CRawOutputNode(const CRawOutputNode&) = delete;
  CRawOutputNode& operator=(const CRawOutputNode&) = delete;

  bool IsChildOpen() override;
  LONG WriteChildObject(const char* name, IDocObj* record, int index, const char* indexAttribute) override;
  LONG PutStringAttribute(const char* name, const char* value) override;
  LONG PutIntAttribute(const char* name, int value) override;
  LONG PutDoubleAttribute(const char* name, double value) override;
  const char* GetName() override;
  LONG OpenChild(const char* name, int index, const char* indexAttribute) override;
  LONG CloseChild() override;
  LONG PutChild(const char* name, COutputNode** child, int index, const char* indexAttribute) override;
  int HasError() override;
  LONG PutChildWithStringAttribute(const char* childName, const char* value, const char* attributeName) override;
  LONG PutChildWithIntAttribute(const char* childName, int value, const char* attributeName) override;
  LONG PutChildWithDoubleAttribute(const char* childName, double value, const char* attributeName) override;
  LONG PutElementWithText(const char* name, const char* text, int index, const char* indexAttribute) override;
  LONG PutElementWithInt(const char* name, int value, int index, const char* indexAttribute) override;
  LONG PutElementWithDouble(const char* name, double value, const char* format, int index,
                            const char* indexAttribute) override;
  LONG PutComment(const char* text) override;

 private:
  // Puts the element in error: the first error writes the error comment and
  // closes the file. Returns XML_E_FAIL.
  LONG SetError(const char* message, const char* detail);
  // This element or its document is in error (the file was closed by an
  // error, never opened, or could not be written): nothing more reaches the
  // file, so every call reports the failure.
  bool Failed() const { return m_bError || !m_pStream->IsGood(); }
  // Ends the start tag with ">" once content follows.
  void BeginContent();
  // Ends the unfinished current child, so that what this element writes next
  // cannot land inside the child's start tag.
  void EndCurrentChild();
  LONG PutChildNode(const char* name, CRawOutputNode** child, int index, const char* indexAttribute);
  // An empty child that carries one attribute, put on it by `put`.
  template <class Value>
  LONG PutChildWithAttribute(const char* childName, Value value, const char* attributeName,
                             LONG (CRawOutputNode::*put)(const char*, Value));

  bool m_bChildOpen = false;
  bool m_bError = false;
  CRawOutputStream* m_pStream;
  std::unique_ptr<CRawOutputNode> m_pChild;
  std::string m_strName;
  bool m_bContent = false;
  int m_nLevel;
  // Names of the attributes in the open start tag: a second attribute of a
  // name would make the file ill-formed, so it is refused.
  std::vector<std::string> m_attributeNames;
};

class CRawOutputDoc final : public CWriteDoc {
 public:
  CRawOutputDoc() = default;
  ~CRawOutputDoc() override;
  CRawOutputDoc(const CRawOutputDoc&) = delete;
  CRawOutputDoc& operator=(const CRawOutputDoc&) = delete;

  LONG Open(const char* path) override;
  LONG Close() override;
  LONG AppendRootNode(const char* rootName, IDocObj* record) override;

 private:
  std::unique_ptr<CRawOutputNode> m_pRoot;
  CRawOutputStream m_file;
};

}  // namespace TWLXML
