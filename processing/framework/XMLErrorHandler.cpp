/*
 * Gathers the names and the worst severity of rejected elements in one process-wide collector, and
 * turns that severity into a result code.
 */
#include "processing/framework/XMLErrorHandler.h"

#include "libs/xml/DocObj.h"

namespace {
// A reference, so that Get and Delete change the pointer itself.
std::unique_ptr<CXMLErrorHandler>& Instance() {
  static std::unique_ptr<CXMLErrorHandler> instance;
  return instance;
}
}  // namespace

CXMLErrorHandler& CXMLErrorHandler::Get() {
  if (!Instance()) Instance() = std::make_unique<CXMLErrorHandler>();
  return *Instance();
}

void CXMLErrorHandler::Delete() { Instance().reset(); }

void CXMLErrorHandler::Clear() {
  m_strText.clear();
  m_nCount = 0;
  m_nSeverity = 0;
}

void CXMLErrorHandler::Report(LONG result, int severity, const char* name) {
  if (result == 0 || severity == 0) return;
  if (!m_strText.empty()) m_strText += ", ";
  // A null name adds no text, but still counts and can raise the severity.
  m_strText += name != nullptr ? name : "";
  ++m_nCount;
  if (severity > m_nSeverity) m_nSeverity = severity;
}

LONG CXMLErrorHandler::GetSummary() const {
  switch (m_nSeverity) {
    case 0: return 0;
    case 1: return 1;
    case 2: return TWLXML::XML_E_FAIL;
    default: return XML_E_SEVERE;
  }
}
