#pragma once
// PortalkUSB's reader of its instrument-state files: the quick XML parser's
// events become one virtual handler pair per known element name, start_<Tag>
// and end_<Tag>, for the 54 names of StateTags.inc, matched exactly. The
// reader keeps the stack of open elements and the current element's text
// (the last text delivered); every handler of the base does nothing.
#include <string>
#include <vector>

#include "platform/utility/QDParserEventHandler.h"
#include "platform/utility/XMLTagLookupMap.h"

namespace usbDevices {

class CDataFileEventHandler : public TWUtility::CQDParserEventHandler {
 public:
  CDataFileEventHandler();
  ~CDataFileEventHandler() override;
  CDataFileEventHandler(const CDataFileEventHandler&) = delete;
  CDataFileEventHandler& operator=(const CDataFileEventHandler&) = delete;

  void startElement(const std::string& name, TWUtility::CXMLAttributeList& attributes) override;
  void endElement(const std::string& name) override;
  void startDocument() override {}
  void endDocument() override {}
  void text(const std::string& text) override { m_strText = text; }

#define STATE_TAG(tag) \
  virtual void start_##tag(TWUtility::CXMLAttributeList& /*attributes*/) {}
#include "terminals/usbdevices/StateTags.inc"
#undef STATE_TAG
  virtual void OnStartTagNotSupported(TWUtility::CXMLAttributeList& /*attributes*/) {}
#define STATE_TAG(tag) \
  virtual void end_##tag() {}
#include "terminals/usbdevices/StateTags.inc"
#undef STATE_TAG
  virtual void OnEndTagNotSupported() {}
  virtual void OnTagMisMatch(const std::string& /*closingTag*/, const std::string& /*openTag*/) {}
  virtual void OnStackEmptyError(const std::string& /*closingTag*/) {}

  static int GetNumberOfKnownTags();

 protected:
  const std::string& GetText() const { return m_strText; }

 private:
  TWUtility::CXMLTagLookupMap<CDataFileEventHandler> m_tagLookupMap;
  std::vector<std::string> m_tagStack;
  std::string m_strText;
};

}  // namespace usbDevices
