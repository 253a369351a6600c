/*
 * Implements the CString text operations over the std::string `s_`. Positions and counts outside
 * the text are mostly clamped or ignored, so a bad index leads to an empty or unchanged text.
 * Searches give -1 when nothing is found. The changing methods work in place, and the trimming and
 * case methods return the object so that calls can be chained. Formatting goes through
 * tw::os::CrtFormatV, and LoadString reads the string table of Resources.h.
 */
#include "platform/mfc/String.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/mfc/Resources.h"
#include "platform/os/NumberFormat.h"

namespace {

// strchr also finds the terminating NUL, so without the first test a NUL byte in the text would
// belong to every set. A null set counts as empty.
bool InSet(const char* set, char ch) { return ch != '\0' && set && std::strchr(set, ch) != nullptr; }
const char* const kBlanks = " \t\r\n\v\f";

}  // namespace

char CString::GetAt(int index) const {
  return index >= 0 && index < GetLength() ? s_[static_cast<std::size_t>(index)] : '\0';
}

// An index equal to the length is ignored as well, so this cannot lengthen the text.
void CString::SetAt(int index, char ch) {
  if (index >= 0 && index < GetLength()) s_[static_cast<std::size_t>(index)] = ch;
}

CString CString::Left(int count) const { return CString(s_.substr(0, std::clamp(count, 0, GetLength()))); }

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  // `first` must be clamped before `count`, whose upper limit depends on it. Mid(4, 10) of
  // "abcdef" becomes 4 and 2, giving "ef"; Mid(9, 1) becomes 6 and 0, giving an empty text.
  first = std::clamp(first, 0, GetLength());
  count = std::clamp(count, 0, GetLength() - first);
  return CString(s_.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

CString CString::Right(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(s_.substr(s_.size() - static_cast<std::size_t>(count)));
}

CString CString::SpanIncluding(const char* set) const {
  std::size_t n = 0;
  while (n < s_.size() && InSet(set, s_[n])) ++n;
  return CString(s_.substr(0, n));
}

CString CString::SpanExcluding(const char* set) const {
  std::size_t n = 0;
  while (n < s_.size() && !InSet(set, s_[n])) ++n;
  return CString(s_.substr(0, n));
}

// Runs of delimiters count as one, so no empty token is returned. With "a,,b" and ",", start 0
// gives "a" and moves to 2, then "b" and 4, and the next call gives an empty text and -1. Callers
// should loop until start is -1.
CString CString::Tokenize(const char* delimiters, int& start) const {
  if (start < 0) return CString();
  std::size_t i = static_cast<std::size_t>(start);
  while (i < s_.size() && InSet(delimiters, s_[i])) ++i;
  if (i >= s_.size()) {
    start = -1;
    return CString();
  }
  std::size_t end = i;
  while (end < s_.size() && !InSet(delimiters, s_[end])) ++end;
  // Steps over the delimiter that ended the token, but not past the end of the text when the token
  // was the last one.
  start = static_cast<int>(std::min(end + 1, s_.size()));
  return CString(s_.substr(i, end - i));
}

int CString::Find(char ch, int start) const {
  if (start < 0 || start >= GetLength()) return -1;
  const auto at = s_.find(ch, static_cast<std::size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const char* sub, int start) const {
  // Unlike the search for a character, a start equal to the length is allowed, so an empty `sub`
  // is found there.
  if (!sub || start < 0 || start > GetLength()) return -1;
  const auto at = s_.find(sub, static_cast<std::size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const {
  const auto at = s_.rfind(ch);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(const char* set) const {
  for (std::size_t i = 0; i < s_.size(); ++i)
    if (InSet(set, s_[i])) return static_cast<int>(i);
  return -1;
}

CString& CString::MakeUpper() {
  // The cast matters for bytes above 127: a negative char is not a valid argument to toupper.
  for (char& c : s_) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return *this;
}

CString& CString::MakeLower() {
  for (char& c : s_) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(s_.begin(), s_.end());
  return *this;
}

CString& CString::TrimLeft(const char* set) {
  std::size_t n = 0;
  while (n < s_.size() && InSet(set, s_[n])) ++n;
  s_.erase(0, n);
  return *this;
}

CString& CString::TrimRight(const char* set) {
  while (!s_.empty() && InSet(set, s_.back())) s_.pop_back();
  return *this;
}

CString& CString::Trim(const char* set) { return TrimLeft(set).TrimRight(set); }
CString& CString::Trim() { return Trim(kBlanks); }
CString& CString::Trim(char ch) {
  // A NUL `ch` makes an empty set, so nothing is trimmed.
  const char set[2] = {ch, '\0'};
  return Trim(set);
}
CString& CString::TrimLeft() { return TrimLeft(kBlanks); }
CString& CString::TrimLeft(char ch) {
  const char set[2] = {ch, '\0'};
  return TrimLeft(set);
}
CString& CString::TrimRight() { return TrimRight(kBlanks); }
CString& CString::TrimRight(char ch) {
  const char set[2] = {ch, '\0'};
  return TrimRight(set);
}

int CString::Replace(char from, char to) {
  int count = 0;
  for (char& c : s_)
    if (c == from) {
      c = to;
      ++count;
    }
  return count;
}

// Works from left to right and does not search the inserted text again: "aa" to "a" in "aaa" gives
// "aa" and a count of 1. A null `to` deletes the matches, and an empty `from` changes nothing, as
// it would match everywhere without advancing.
int CString::Replace(const char* from, const char* to) {
  if (!from || !*from) return 0;
  const std::string f(from), t(to ? to : "");
  int count = 0;
  std::string out;
  std::size_t pos = 0;
  for (;;) {
    const auto at = s_.find(f, pos);
    if (at == std::string::npos) break;
    out.append(s_, pos, at - pos).append(t);
    pos = at + f.size();
    ++count;
  }
  if (count) s_ = out.append(s_, pos, std::string::npos);
  return count;
}

int CString::Remove(char ch) {
  const auto before = s_.size();
  std::erase(s_, ch);
  return static_cast<int>(before - s_.size());
}

int CString::Insert(int index, char ch) {
  const char text[2] = {ch, '\0'};
  return Insert(index, text);
}

int CString::Insert(int index, const char* text) {
  // A negative index inserts at the front, one past the end appends.
  index = std::clamp(index, 0, GetLength());
  s_.insert(static_cast<std::size_t>(index), text ? text : "");
  return GetLength();
}

int CString::Delete(int index, int count) {
  // A count reaching beyond the end is cut by erase; an index outside the text leaves it
  // unchanged.
  if (index >= 0 && index < GetLength() && count > 0)
    s_.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
  return GetLength();
}

void CString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

// The result is complete before `s_` is replaced, so an argument may point into this same text.
void CString::FormatV(const char* format, va_list args) { s_ = tw::os::CrtFormatV(format, args); }

void CString::AppendFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  s_ += tw::os::CrtFormatV(format, args);
  va_end(args);
}

BOOL CString::LoadString(UINT id) {
  const std::string* text = tw::mfc::FindStringResource(id);
  s_ = text ? *text : std::string();
  return text != nullptr;
}

// Reduces the result to -1, 0 or 1. It stops at the first NUL byte, while operator== compares the
// whole stored length.
int CString::Compare(const char* other) const {
  const int r = std::strcmp(s_.c_str(), other ? other : "");
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* other) const {
  const int r = strcasecmp(s_.c_str(), other ? other : "");
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

char* CString::GetBuffer(int minLength) {
  // The text is padded with NULs and its length counts them until ReleaseBuffer: "ab" after
  // GetBuffer(10) has length 10, and ReleaseBuffer() takes it back to 2.
  if (minLength > GetLength()) s_.resize(static_cast<std::size_t>(minLength));
  return s_.data();
}

char* CString::GetBufferSetLength(int length) {
  s_.resize(static_cast<std::size_t>(std::max(length, 0)));
  return s_.data();
}

// Can only shorten the text; a `newLength` beyond the current length is cut to it.
void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0)
    s_.resize(std::strlen(s_.c_str()));
  else
    s_.resize(static_cast<std::size_t>(std::min(newLength, GetLength())));
}
