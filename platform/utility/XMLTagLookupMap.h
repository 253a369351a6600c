#pragma once
// A handler's table from tag name to the operations that handle the start
// (given the attribute list) and the end of that element. Filled once from
// rows of (name, start, end); names are compared exactly, case included.
// Member pointers to virtual operations call the override of the handler
// object they are dispatched to.
#include <map>
#include <new>
#include <string>
#include <utility>

#include "platform/utility/XMLAttributeList.h"

namespace TWUtility {

class CXMLTagLookupMapBase {
 protected:
  // Tells the debugger output that a map is being filled.
  static void TraceInitialize();
  static std::string Trim(const std::string& name);
};

template <class T>
class CXMLTagLookupMap : private CXMLTagLookupMapBase {
 public:
  using StartOperation = void (T::*)(CXMLAttributeList& attributes);
  using EndOperation = void (T::*)();
  struct STagEntry {
    const char* m_szTag;
    StartOperation m_pfnStart;
    EndOperation m_pfnEnd;
  };

  // Adds the rows in order; the number added, or 0 when adding one failed
  // (the rows added before stay).
  int Initialize(const STagEntry* rows, int count) {
    TraceInitialize();
    int added = 0;
    try {
      for (int i = 0; i < count; ++i, ++added) m_map[rows[i].m_szTag] = {rows[i].m_pfnStart, rows[i].m_pfnEnd};
    } catch (const std::bad_alloc&) {
      return 0;
    }
    return added;
  }
  template <std::size_t N>
  int Initialize(const STagEntry (&rows)[N]) {
    return Initialize(rows, static_cast<int>(N));
  }

  // 1 when the name has a start operation, which was called; else 0.
  int DispatchStart(const std::string& name, CXMLAttributeList& attributes, T* handler) const {
    auto it = m_map.find(name);
    if (it == m_map.end() || !it->second.first || !handler) return 0;
    (handler->*(it->second.first))(attributes);
    return 1;
  }
  // The same for the end; the name is trimmed of white space first.
  int DispatchEnd(const std::string& name, T* handler) const {
    auto it = m_map.find(Trim(name));
    if (it == m_map.end() || !it->second.second || !handler) return 0;
    (handler->*(it->second.second))();
    return 1;
  }

  int GetCount() const { return static_cast<int>(m_map.size()); }
  void RemoveAll() { m_map.clear(); }

 private:
  std::map<std::string, std::pair<StartOperation, EndOperation>> m_map;
};

}  // namespace TWUtility
