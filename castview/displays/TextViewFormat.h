#pragma once
// The value formatters of the text displays: each turns one value of a
// variable into the text of its cell, chosen by the calculation identifier.
#include "platform/mfc/Afx.h"

class CCalc;

namespace CV2004 {

// A non-negative angle in whole degrees (truncated) and minutes, minutes
// that would print as 60.000 carried into the degrees.
void SplitDegreesAndMinutes(double value, int& degrees, double& minutes);

class CTextViewFormat {
 public:
  virtual ~CTextViewFormat() = default;
  virtual void Format(double value, CString& text) = 0;
};

// A printf format with one double conversion.
class CTextViewFormatTypical : public CTextViewFormat {
 public:
  explicit CTextViewFormatTypical(const char* format);
  void Format(double value, CString& text) override;
  const char* GetFormat() const { return m_szFormat; }

 private:
  char m_szFormat[32];
};

// The modulo word's three bytes.
class CTextViewFormatModuloWord : public CTextViewFormat {
 public:
  void Format(double value, CString& text) override;
};

class CTextViewFormatYesNo : public CTextViewFormat {
 public:
  void Format(double value, CString& text) override;
};

class CTextViewFormatOnOff : public CTextViewFormat {
 public:
  void Format(double value, CString& text) override;
};

// Degrees and minutes with the hemisphere's letter.
class CTextViewFormatLatLong : public CTextViewFormat {
 public:
  CTextViewFormatLatLong(char negative, char positive, double limit)
      : m_cNegative(negative), m_cPositive(positive), m_dLimit(limit) {}
  void Format(double value, CString& text) override;

 private:
  char m_cNegative;
  char m_cPositive;
  double m_dLimit;
};

class CTextViewFormatLatitude : public CTextViewFormatLatLong {
 public:
  CTextViewFormatLatitude() : CTextViewFormatLatLong('S', 'N', 90.0) {}
};

class CTextViewFormatLongitude : public CTextViewFormatLatLong {
 public:
  CTextViewFormatLongitude() : CTextViewFormatLatLong('W', 'E', 180.0) {}
};

// Seconds since 2000 as the instruments' clock gives them.
class CTextViewFormatNMEA_Y2K_Time : public CTextViewFormat {
 public:
  void Format(double value, CString& text) override;
};

// Seconds since 1970.
class CTextViewFormatSystemTime : public CTextViewFormat {
 public:
  void Format(double value, CString& text) override;
};

// A variable the configuration cannot calculate.
class CTextViewFormatNotSupported : public CTextViewFormat {
 public:
  void Format(double value, CString& text) override;
};

// The formatter of the variable with that many digits (the caller owns it).
CTextViewFormat* CreateTextViewFormat(CCalc* calc, int digits);

}  // namespace CV2004
