#pragma once
// The quick-parser handler that every reader of command-set files derives
// from: it keeps the stack of open elements and the text of the element being
// read, and dispatches the 25 tags of the format to their own start and end
// operations. Everything here does nothing; the readers override what they need.
#include <string>
#include <vector>

#include "platform/utility/QDParserEventHandler.h"
#include "platform/utility/XMLTagLookupMap.h"

namespace TWTerminal {

class CCommandFileEventHandler : public TWUtility::CQDParserEventHandler {
 public:
  using CXMLAttributeList = TWUtility::CXMLAttributeList;

  CCommandFileEventHandler();
  CCommandFileEventHandler(const CCommandFileEventHandler&) = default;
  CCommandFileEventHandler& operator=(const CCommandFileEventHandler&) = default;
  ~CCommandFileEventHandler() override;

  void startElement(const std::string& name, CXMLAttributeList& attributes) override;
  void endElement(const std::string& name) override;
  void startDocument() override {}
  void endDocument() override {}
  // Each notification replaces the current text.
  void text(const std::string& text) override;

  virtual void start_Alias(CXMLAttributeList&) {}
  virtual void start_Argument1(CXMLAttributeList&) {}
  virtual void start_Argument2(CXMLAttributeList&) {}
  virtual void start_CommandDescription(CXMLAttributeList&) {}
  virtual void start_CommandGroup(CXMLAttributeList&) {}
  virtual void start_CommandString(CXMLAttributeList&) {}
  virtual void start_FirmwareVersion(CXMLAttributeList&) {}
  virtual void start_HelpText(CXMLAttributeList&) {}
  virtual void start_InstrumentCommand(CXMLAttributeList&) {}
  virtual void start_InstrumentIdentifier(CXMLAttributeList&) {}
  virtual void start_Manufacturer(CXMLAttributeList&) {}
  virtual void start_MaxLength(CXMLAttributeList&) {}
  virtual void start_MinLength(CXMLAttributeList&) {}
  virtual void start_Option(CXMLAttributeList&) {}
  virtual void start_ReturnsText(CXMLAttributeList&) {}
  virtual void start_TWLInstrumentCommandFile(CXMLAttributeList&) {}
  virtual void start_TWLInstrumentCommandSet(CXMLAttributeList&) {}
  virtual void start_Type(CXMLAttributeList&) {}
  virtual void start_Value(CXMLAttributeList&) {}
  virtual void start_Version(CXMLAttributeList&) {}
  virtual void start_Error(CXMLAttributeList&) {}
  virtual void start_Modifies(CXMLAttributeList&) {}
  virtual void start_MinValue(CXMLAttributeList&) {}
  virtual void start_MaxValue(CXMLAttributeList&) {}
  virtual void start_SetUpCommand(CXMLAttributeList&) {}
  virtual void OnStartTagNotSupported(CXMLAttributeList&) {}
  virtual void end_Alias() {}
  virtual void end_Argument1() {}
  virtual void end_Argument2() {}
  virtual void end_CommandDescription() {}
  virtual void end_CommandGroup() {}
  virtual void end_CommandString() {}
  virtual void end_FirmwareVersion() {}
  virtual void end_HelpText() {}
  virtual void end_InstrumentCommand() {}
  virtual void end_InstrumentIdentifier() {}
  virtual void end_Manufacturer() {}
  virtual void end_MaxLength() {}
  virtual void end_MinLength() {}
  virtual void end_Option() {}
  virtual void end_ReturnsText() {}
  virtual void end_TWLInstrumentCommandFile() {}
  virtual void end_TWLInstrumentCommandSet() {}
  virtual void end_Type() {}
  virtual void end_Value() {}
  virtual void end_Version() {}
  virtual void end_Error() {}
  virtual void end_Modifies() {}
  virtual void end_MinValue() {}
  virtual void end_MaxValue() {}
  virtual void end_SetUpCommand() {}
  virtual void OnEndTagNotSupported() {}
  virtual void OnTagMisMatch(const std::string& /*found*/, const std::string& /*expected*/) {}
  virtual void OnStackEmptyError(const std::string& /*found*/) {}

 protected:
  // 1 when `level` is not 0, at least `level` elements are open and the one
  // at `level` counted from the innermost (1) is named `name` exactly.
  int VerifyStackEntry(const std::string& name, int level) const;
  // The number of elements open, the element being started or ended included.
  int Level() const { return static_cast<int>(m_tagStack.size()); }

  TWUtility::CXMLTagLookupMap<CCommandFileEventHandler> m_tagMap;
  std::vector<std::string> m_tagStack;
  std::string m_strText;
};

// White space removed at both ends, as the readers compare names and texts.
std::string TrimWhiteSpace(const std::string& text);

}  // namespace TWTerminal
