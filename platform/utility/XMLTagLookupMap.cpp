#include "platform/utility/XMLTagLookupMap.h"

namespace TWUtility {

namespace {
// The debugger output: nothing listens to it here.
void DebugTrace(const char*) {}
}  // namespace

void CXMLTagLookupMapBase::TraceInitialize() { DebugTrace("Initializing the CXMLTagLookupMap.\n"); }

std::string CXMLTagLookupMapBase::Trim(const std::string& name) {
  const char* blanks = " \t\r\n\v\f";
  std::string::size_type first = name.find_first_not_of(blanks);
  if (first == std::string::npos) return std::string();
  return name.substr(first, name.find_last_not_of(blanks) - first + 1);
}

}  // namespace TWUtility
