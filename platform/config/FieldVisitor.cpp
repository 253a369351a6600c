/*
 * Carries an object's fields to text and back. The collector lists the visited fields with their
 * values formatted; the applier looks up each visited field by key, checks the text and stores the
 * value. An applier is used in a fixed order: construct it with the values, let the object visit
 * it, then call Finish. The first error sticks and turns every later step into a no-op. The parse,
 * format and cleaning functions at the end are also what the dialog controls use.
 */
#include "platform/config/FieldVisitor.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/os/NumberFormat.h"

CFieldVisitor::~CFieldVisitor() = default;

void CFieldCollector::Int(const char* key, const char* label, int& value, int, int) {
  m_values.push_back({key, label, FormatInt(value)});
}

void CFieldCollector::Flag(const char* key, const char* label, int& value) {
  m_values.push_back({key, label, FormatInt(value), true});
}

// The entry is first added as a plain number, then given its name. Names count from the lower
// bound: with low 1, a value of 3 shows names[2]. A value outside the list, or a null name, leaves
// the entry as Int made it.
void CFieldCollector::Named(const char* key, const char* label, int& value, int low, int high,
                            const std::vector<const char*>& names) {
  Int(key, label, value, low, high);
  const long index = static_cast<long>(value) - low;
  if (index >= 0 && index < static_cast<long>(names.size()) && names[static_cast<std::size_t>(index)])
    m_values.back().shown = names[static_cast<std::size_t>(index)];
}

void CFieldCollector::Real(const char* key, const char* label, double& value, double, double) {
  m_values.push_back({key, label, FormatReal(value)});
}

void CFieldCollector::Text(const char* key, const char* label, std::string& value) {
  m_values.push_back({key, label, value});
}

// Refuses duplicate keys up front, because Take stops at the first match and would never reach the
// second one.
CFieldApplier::CFieldApplier(const CFieldValues& values, std::string where)
    : m_values(values), m_used(values.size(), false), m_where(std::move(where)) {
  for (std::size_t i = 0; i < m_values.size() && m_error.empty(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (m_values[i].key == m_values[j].key) {
        m_error = m_where + " '" + m_values[i].key + "' is given twice";
        break;
      }
}

// Gives the entry for a key and marks it used for Finish. Null means an error is set, either now
// for a missing key or earlier, and the caller then leaves its field unchanged.
const SFieldValue* CFieldApplier::Take(const char* key) {
  if (!m_error.empty()) return nullptr;
  for (std::size_t i = 0; i < m_values.size(); ++i)
    if (m_values[i].key == key) {
      m_used[i] = true;
      return &m_values[i];
    }
  m_error = m_where + " '" + key + "' is missing";
  return nullptr;
}

void CFieldApplier::Int(const char* key, const char* /*label*/, int& value, int low, int high) {
  const SFieldValue* v = Take(key);
  if (!v) return;
  int read = 0;
  if (!ParseInt(v->text, read)) {
    m_error = m_where + " '" + key + "' is not a whole number: '" + v->text + "'";
  } else if (read < low || read > high) {
    m_error = m_where + " '" + key + "' = " + v->text + " lies outside " + FormatInt(low) + " to " +
              FormatInt(high);
  } else {
    value = read;
  }
}

void CFieldApplier::Real(const char* key, const char* /*label*/, double& value, double low,
                         double high) {
  const SFieldValue* v = Take(key);
  if (!v) return;
  double read = 0;
  if (!ParseReal(v->text, read)) {
    m_error = m_where + " '" + key + "' is not a number: '" + v->text + "'";
  } else if (read < low || read > high) {
    m_error = m_where + " '" + key + "' = " + v->text + " lies outside " + FormatReal(low) +
              " to " + FormatReal(high);
  } else {
    value = read;
  }
}

void CFieldApplier::Text(const char* key, const char* /*label*/, std::string& value) {
  const SFieldValue* v = Take(key);
  if (!v) return;
  // Unclean text is refused as a whole; it is not stored in shortened form.
  if (CleanFieldText(v->text) != v->text) {
    m_error = m_where + " '" + key + "' holds control characters or more than " +
              FormatInt(static_cast<int>(kMaxFieldText)) + " characters";
  } else {
    value = v->text;
  }
}

// Call after the visit, when each entry that matched a field is marked. An entry still unmarked
// has a key the object did not ask for. An earlier error is kept.
void CFieldApplier::Finish() {
  for (std::size_t i = 0; i < m_values.size() && m_error.empty(); ++i)
    if (!m_used[i]) m_error = m_where + " '" + m_values[i].key + "' is not known";
}

std::string FormatReal(double value) {
  // NaN is unequal even to itself, so the round-trip test below could not accept it.
  if (!std::isfinite(value)) return tw::os::CrtFormat("%e", value);
  // Tries ever more decimals until the text reads back as exactly the same double, which gives the
  // shortest such form. 0.25 fails with none, as 2 or 3 tenths, and succeeds with one, as 2.5
  // hundredths times ten. Seventeen significant digits suffice for any double.
  for (int digits = 0; digits < 17; ++digits) {
    std::string text = tw::os::CrtFormat("%.*e", digits, value);
    if (std::strtod(text.c_str(), nullptr) == value) return text;
  }
  return tw::os::CrtFormat("%.16e", value);
}

std::string FormatInt(int value) { return std::to_string(value); }

bool ParseInt(const std::string& text, int& value) {
  if (text.empty() || text.size() > 12) return false;
  char* end = nullptr;
  errno = 0;
  long read = std::strtol(text.c_str(), &end, 10);
  // Where long has 32 bits, strtol reports overflow through errno; where it is wider, the INT
  // bounds catch it. Text without digits, such as "-", leaves end at the start and fails the
  // terminator test.
  if (errno != 0 || *end != '\0' || read < INT_MIN || read > INT_MAX) return false;
  // strtol itself would skip leading blanks and accept a plus sign.
  if (text[0] == ' ' || text[0] == '\t' || text[0] == '+') return false;
  value = static_cast<int>(read);
  return true;
}

// The whole text must be consumed, so "1.5x" fails. The value is left untouched on failure.
bool ParseReal(const std::string& text, double& value) {
  if (text.empty() || text.size() > 64) return false;
  if (text[0] == ' ' || text[0] == '\t') return false;
  char* end = nullptr;
  double read = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0') return false;
  value = read;
  return true;
}

// Text that meets the rules comes back unchanged, which lets callers use it as a test by
// comparing. The limit counts kept characters only.
std::string CleanFieldText(const std::string& text) {
  std::string clean;
  for (char c : text) {
    // Without the unsigned value, bytes from 0x80 up could be negative where char is signed and be
    // dropped as control characters.
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) continue;
    if (clean.size() == kMaxFieldText) break;
    clean.push_back(c);
  }
  return clean;
}
