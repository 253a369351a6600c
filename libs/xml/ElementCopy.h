#pragma once
// An element kept as it was read (its attributes and child elements with
// theirs, and the text of childless children), to be written back the same
// way: a record whose content belongs to another component keeps it whole
// this way, so that a file passing through loses nothing.
#include <string>
#include <utility>
#include <vector>

#include "libs/xml/DocObj.h"

namespace TWLXML {

class CElementCopy {
 public:
  struct SElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text;  // kept for an element without children
    std::vector<SElement> children;
    bool operator==(const SElement& other) const = default;
  };

  // Takes the element the reader's node stands for (any earlier content is
  // dropped); XML_E_FAIL when the reader cannot give it.
  LONG Read(CInputNode* node);
  // Puts the kept attributes and children into the writer's element.
  LONG Write(COutputNode* node) const;
  bool IsEmpty() const { return !m_bRead; }
  void Clear();
  const SElement& Element() const { return m_element; }
  SElement& Element() { return m_element; }
  bool operator==(const CElementCopy& other) const = default;

 private:
  SElement m_element;
  bool m_bRead = false;
};

}  // namespace TWLXML
