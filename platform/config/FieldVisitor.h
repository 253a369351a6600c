#pragma once
// Every setting of an instrument configuration and every field of a sensor
// is visited through one interface, so that the files, the report, the copy
// and the comparison all see the same list of fields in the same order.
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/config/Range.h"

// The longest text a configuration keeps in one field (serial numbers,
// calibration dates, names). Longer texts are cut, control characters dropped.
inline constexpr std::size_t kMaxFieldText = 40;

class CFieldVisitor {
 public:
  virtual ~CFieldVisitor();
  // `key` names the field in the files, `label` in the report.
  virtual void Int(const char* key, const char* label, int& value, int low, int high) = 0;
  virtual void Real(const char* key, const char* label, double& value, double low, double high) = 0;
  virtual void Text(const char* key, const char* label, std::string& value) = 0;

  // A yes/no setting: an Int of 0 or 1 that reports show as "Yes" or "No".
  virtual void Flag(const char* key, const char* label, int& value) {
    Int(key, label, value, 0, 1);
  }
  // A setting of numbered choices that reports show by name (`names` from
  // `low` on; a value without a name is shown as its number).
  virtual void Named(const char* key, const char* label, int& value, int low, int high,
                     const std::vector<const char*>& names) {
    (void)names;
    Int(key, label, value, low, high);
  }
  void Choice(const char* key, const char* label, CRange<int>& range) {
    Int(key, label, range.m_value, range.m_low, range.m_high);
  }
  void Choice(const char* key, const char* label, CRange<int>& range, const std::vector<const char*>& names) {
    Named(key, label, range.m_value, range.m_low, range.m_high, names);
  }
  void Real(const char* key, const char* label, double& value) {
    Real(key, label, value, -HUGE_VAL, HUGE_VAL);
  }
};

// One field as text, as the files hold it.
struct SFieldValue {
  std::string key;
  std::string label;
  std::string text;
  bool flag = false;  // a yes/no setting
  std::string shown = {};  // the name of a named choice, for reports (empty: the text)
  bool operator==(const SFieldValue& other) const { return key == other.key && text == other.text; }
};
using CFieldValues = std::vector<SFieldValue>;

// Gathers the fields as text, in visiting order.
class CFieldCollector : public CFieldVisitor {
 public:
  void Int(const char* key, const char* label, int& value, int low, int high) override;
  void Real(const char* key, const char* label, double& value, double low, double high) override;
  void Text(const char* key, const char* label, std::string& value) override;
  void Flag(const char* key, const char* label, int& value) override;
  void Named(const char* key, const char* label, int& value, int low, int high,
             const std::vector<const char*>& names) override;
  CFieldValues m_values;
};

// Sets the fields from text. Every field must be given once, be well formed
// and lie within its bounds, and no other key may be given; the first
// problem is kept (and nothing more is changed after it).
class CFieldApplier : public CFieldVisitor {
 public:
  // `where` starts every message ("setting", "sensor 2").
  CFieldApplier(const CFieldValues& values, std::string where);
  void Int(const char* key, const char* label, int& value, int low, int high) override;
  void Real(const char* key, const char* label, double& value, double low, double high) override;
  void Text(const char* key, const char* label, std::string& value) override;
  // Call after the visit: reports a key that no field took.
  void Finish();
  bool Failed() const { return !m_error.empty(); }
  std::string m_error;

 private:
  const SFieldValue* Take(const char* key);
  CFieldValues m_values;
  std::vector<bool> m_used;
  std::string m_where;
};

// A number as the files write it: the shortest "%.Ne" text (three-digit
// exponent) that reads back as exactly the same double.
std::string FormatReal(double value);
std::string FormatInt(int value);
// The whole text must be the number (no blanks, nothing after it).
bool ParseInt(const std::string& text, int& value);
bool ParseReal(const std::string& text, double& value);
// Drops control characters and cuts to kMaxFieldText.
std::string CleanFieldText(const std::string& text);
