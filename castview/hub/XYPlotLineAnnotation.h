#pragma once
// A line drawn across a plot: a bottle fired or a mark made. The hub makes
// one with the current pressure and the bottle position or mark number; the
// plot places it at the value of its axis 0 at that moment.
#include <cstdio>
#include <string>

namespace CV2004 {

class CXYPlotLineAnnotation {
 public:
  CXYPlotLineAnnotation() = default;
  // Placed at the pressure until the plot knows its axis-0 value.
  CXYPlotLineAnnotation(float pressure, int number) : m_fPosition(pressure), m_fPressure(pressure), m_nNumber(number) {}
  CXYPlotLineAnnotation(float position, float pressure, int number)
      : m_fPosition(position), m_fPressure(pressure), m_nNumber(number) {}
  virtual ~CXYPlotLineAnnotation() = default;

  // 0 the number, 1 the pressure, 2 both; any other type an empty text.
  std::string Label(int labelType) const {
    char text[64] = {};
    if (labelType == 0) std::snprintf(text, sizeof text, "%d", m_nNumber);
    if (labelType == 1) return PressureText();
    if (labelType == 2) std::snprintf(text, sizeof text, "%d, %s", m_nNumber, PressureText().c_str());
    return text;
  }
  // "*" when no pressure was known (a program that receives its values
  // may be sent none).
  std::string PressureText() const {
    if (!m_bHasPressure) return "*";
    char text[48] = {};
    std::snprintf(text, sizeof text, "%0.1f", static_cast<double>(m_fPressure));
    return text;
  }

  float m_fPosition = 0.0f;
  float m_fPressure = 0.0f;
  int m_nNumber = 0;
  bool m_bHasPressure = true;
};

}  // namespace CV2004
