#pragma once
// A bounded integer setting: the value with its low bound, high bound and
// initial value, in that order. The setter refuses a value outside the
// bounds and keeps the old one; a reset goes back to the initial value.
template <class T>
class CRange {
 public:
  CRange() = default;
  // Built from the initial value and the bounds; the value starts at the initial value.
  CRange(T initialValue, T low, T high)
      : m_value(initialValue), m_low(low), m_high(high), m_initialValue(initialValue) {}

  T GetValue() const { return m_value; }
  T GetLow() const { return m_low; }
  T GetHigh() const { return m_high; }
  T GetInitialValue() const { return m_initialValue; }
  bool IsValid(T value) const { return !(value < m_low) && !(m_high < value); }
  // 1 when the value was taken, 0 when it lies outside the bounds.
  int SetValue(T value) {
    if (!IsValid(value)) return 0;
    m_value = value;
    return 1;
  }
  void Reset() { m_value = m_initialValue; }
  // Callers compare and index with the value itself.
  operator T() const { return m_value; }

  bool operator==(const CRange& other) const {
    return m_value == other.m_value && m_low == other.m_low && m_high == other.m_high &&
           m_initialValue == other.m_initialValue;
  }
  bool operator!=(const CRange& other) const { return !(*this == other); }

  T m_value{};
  T m_low{};
  T m_high{};
  T m_initialValue{};
};
