#pragma once
// The collector of the elements that a setup read could not take: one per
// process, cleared before each read, summarised into the read's result.
#include <memory>
#include <string>

#include "platform/os/Win.h"

class CXMLErrorHandler {
 public:
  // The process's collector, made on first use.
  static CXMLErrorHandler& Get();
  // Forgets the collector; the next Get makes a fresh one.
  static void Delete();

  void Clear();
  // Notes `name` when both the result and the severity are non-zero.
  void Report(LONG result, int severity, const char* name);
  // The names separated by ", ".
  const std::string& GetText() const { return m_strText; }
  int GetCount() const { return m_nCount; }
  int GetSeverity() const { return m_nSeverity; }
  // 0, 1, 0x80004005 or 0x9000000F for worst severity 0, 1, 2, 3 and more.
  LONG GetSummary() const;

 private:
  std::string m_strText;
  int m_nCount = 0;
  int m_nSeverity = 0;
};

// The summary of a severe read: the setup could not be taken at all.
inline constexpr LONG XML_E_SEVERE = static_cast<LONG>(0x9000000Fu);
