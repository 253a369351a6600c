#pragma once
// One converted scan for one consumer: a value per variable of the
// consumer's list, in the list's order. Whoever holds a record owns it.
#include <cstdint>

namespace CV2004 {

// Written where a value is missing (a plot leaves a gap there).
inline constexpr double kMissingValue = -33300000.0;

class CProcessedData {
 public:
  // Room for at least five values, whatever the count: the plots read the
  // first few places of every record.
  static constexpr int kMinimumCapacity = 5;

  explicit CProcessedData(int count);
  CProcessedData(const CProcessedData& other);
  ~CProcessedData();
  CProcessedData& operator=(const CProcessedData& other);

  // Flags and count equal, and the same array or the same values.
  bool operator==(const CProcessedData& other) const;
  bool operator!=(const CProcessedData& other) const { return !(*this == other); }

  // Sets the count; the array is replaced (its values lost) only when there
  // is none or it has too little room for the new count.
  double* SetCount(int count);
  // The missing value into every place the array has room for.
  void FillWithMissingValue();

  int GetCount() const { return m_nCount; }
  int GetCapacity() const { return Capacity(m_nCount); }
  double* GetValues() const { return m_pValues; }

  int32_t m_nCount = 0;
  // 0 as built by the hub; a plot sets 1 on a record that came after the upcast.
  uint32_t m_dwFlags = 0;
  double* m_pValues = nullptr;

 private:
  static int Capacity(int count) { return count > kMinimumCapacity ? count : kMinimumCapacity; }
  void Allocate(int count);
};

}  // namespace CV2004
