/*
 * Supplies the parts of the lookup map that do not depend on the handler type.
 */
#include "platform/utility/XMLTagLookupMap.h"

#include "platform/os/DebugOutput.h"

namespace TWUtility {

void CXMLTagLookupMapBase::TraceInitialize() { OutputDebugStringA("Initializing the CXMLTagLookupMap.\n"); }

std::string CXMLTagLookupMapBase::Trim(const std::string& name) {
  const char* blanks = " \t\r\n\v\f";
  std::string::size_type first = name.find_first_not_of(blanks);
  // Nothing but blanks, or nothing at all: substr from npos would throw.
  if (first == std::string::npos) return std::string();
  return name.substr(first, name.find_last_not_of(blanks) - first + 1);
}

}  // namespace TWUtility
