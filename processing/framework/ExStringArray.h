#pragma once
// The small values that setups keep in their files: a string array, a
// bounded integer and a list of integers, each readable and writable as XML
// and (for the older binary setup files) from an archive.
#include <string>
#include <vector>

#include "libs/xml/TWLXML.h"
#include "platform/config/Range.h"

class CArchive;

// A string array that is its own XML element: the integer attributes "size"
// and "GrowBy", then one "ArrayItem" per string with "index" and "value".
class CExStringArray : public std::vector<std::string>, public TWLXML::IDocObj {
 public:
  CExStringArray() = default;
  CExStringArray(const CExStringArray& other) : std::vector<std::string>(other), TWLXML::IDocObj(other) {}
  // Copies the strings; the target keeps its own grow-by.
  CExStringArray& operator=(const CExStringArray& other);
  CExStringArray& operator=(const std::vector<std::string>& strings);
  bool operator==(const CExStringArray& other) const {
    return static_cast<const std::vector<std::string>&>(*this) == other;
  }
  bool operator==(const std::vector<std::string>& other) const {
    return static_cast<const std::vector<std::string>&>(*this) == other;
  }

  // Items are taken in index order until the first one missing, which
  // fails the read: "size" comes from the file and never sizes the array.
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;
  // The binary form: a count, then each string.
  void ReadArchive(CArchive& archive);

  int m_nGrowBy = -1;
};

// A bounded integer as one element with "value", "high", "low" and
// "initialValue". Reading builds the range from the initial value and the
// bounds, then sets the value, which is refused when out of bounds.
class CRangeXML final : public TWLXML::IDocObj {
 public:
  explicit CRangeXML(CRange<int>& range) : m_range(range) {}
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;

 private:
  CRange<int>& m_range;
};
// The binary form: value, low, high, initial as 32-bit integers.
void ReadRangeArchive(CArchive& archive, CRange<int>& range);
void StoreRangeArchive(CArchive& archive, const CRange<int>& range);
// Whether bounds read from a file lie within the setting's own, with the
// initial value between them: wider bounds would let a damaged file choose
// a value that does not exist.
bool RangeWithin(const CRange<int>& read, const CRange<int>& own);
// A range of a setup file (the child element `key` with its four
// attributes): the file's bounds and initial value, then its value; a
// missing element leaves the range as it was, bounds wider than its own are
// reported as a bad key and not taken.
void ReadSetupRange(TWLXML::CInputNode* node, const char* key, CRange<int>& range);

// A list of `count` integers as children "ArrayItem" with "index" and
// "value"; nothing at all for an empty list.
class CIntListXML final : public TWLXML::IDocObj {
 public:
  CIntListXML(int* values, int count) : m_values(values), m_count(count) {}
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;

 private:
  int* m_values;
  int m_count;
};

// Strings and counts of the older binary setup files. Every length and count
// is checked against the bytes left in the file before it sizes anything; a
// broken file raises the archive's end-of-file exception.
std::string ReadSetupString(CArchive& archive);
// A count of items each at least `minItemBytes` long.
DWORD ReadSetupCount(CArchive& archive, DWORD minItemBytes);
