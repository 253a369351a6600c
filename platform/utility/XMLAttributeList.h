#pragma once
// The attributes of one start tag, in the order the tag gives them, as the
// quick XML parser hands them to its event handler.
#include <string>
#include <utility>
#include <vector>

namespace TWUtility {

class CXMLAttribute {
 public:
  CXMLAttribute(std::string name, std::string value) : m_strName(std::move(name)), m_strValue(std::move(value)) {}
  const std::string& GetName() const { return m_strName; }
  // The value without its quotes, references replaced.
  const std::string& GetValue() const { return m_strValue; }

 private:
  std::string m_strName;
  std::string m_strValue;
};

class CXMLAttributeList {
 public:
  int Size() const { return static_cast<int>(m_attributes.size()); }
  // Null beyond the end. Valid while the list lives (during the handler's call).
  CXMLAttribute* GetAt(int index) {
    return index >= 0 && index < Size() ? &m_attributes[static_cast<size_t>(index)] : nullptr;
  }
  const CXMLAttribute* GetAt(int index) const {
    return index >= 0 && index < Size() ? &m_attributes[static_cast<size_t>(index)] : nullptr;
  }
  void Add(std::string name, std::string value) { m_attributes.emplace_back(std::move(name), std::move(value)); }
  void RemoveAll() { m_attributes.clear(); }

 private:
  std::vector<CXMLAttribute> m_attributes;
};

}  // namespace TWUtility
