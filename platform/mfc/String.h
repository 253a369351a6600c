#pragma once
// CString: the window layer's text type. Bytes, not characters: the suite's
// texts are single-byte. Format writes numbers as the suite's C library does
// (three-digit exponents, platform/os/NumberFormat.h).
#include <cstdarg>
#include <string>
#include <string_view>

#include "platform/mfc/WinDef.h"

class CString {
 public:
  CString() = default;
  CString(const char* text) : s_(text ? text : "") {}  // NOLINT: converts like the original
  CString(const char* text, int length) : s_(text ? std::string(text, length > 0 ? length : 0) : "") {}
  CString(char ch, int repeat = 1) : s_(repeat > 0 ? repeat : 0, ch) {}
  CString(const std::string& text) : s_(text) {}  // NOLINT
  CString(std::string&& text) : s_(std::move(text)) {}  // NOLINT
  CString(std::string_view text) : s_(text) {}  // NOLINT

  int GetLength() const { return static_cast<int>(s_.size()); }
  bool IsEmpty() const { return s_.empty(); }
  void Empty() { s_.clear(); }
  char GetAt(int index) const;
  void SetAt(int index, char ch);
  char operator[](int index) const { return GetAt(index); }

  operator const char*() const { return s_.c_str(); }  // NOLINT: as the original
  const char* GetString() const { return s_.c_str(); }
  const std::string& str() const { return s_; }

  CString Left(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Right(int count) const;
  CString SpanIncluding(const char* set) const;
  CString SpanExcluding(const char* set) const;
  // The next token after `start` (moved past it); empty with start -1 at the end.
  CString Tokenize(const char* delimiters, int& start) const;

  // -1 when not found.
  int Find(char ch, int start = 0) const;
  int Find(const char* sub, int start = 0) const;
  int ReverseFind(char ch) const;
  int FindOneOf(const char* set) const;

  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();
  CString& Trim();
  CString& Trim(char ch);
  CString& Trim(const char* set);
  CString& TrimLeft();
  CString& TrimLeft(char ch);
  CString& TrimLeft(const char* set);
  CString& TrimRight();
  CString& TrimRight(char ch);
  CString& TrimRight(const char* set);

  int Replace(char from, char to);
  int Replace(const char* from, const char* to);
  int Remove(char ch);
  int Insert(int index, char ch);
  int Insert(int index, const char* text);
  int Delete(int index, int count = 1);

  void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(const char* format, va_list args);
  void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Loads a text of the string table; false (and empty) when there is none.
  BOOL LoadString(UINT id);

  int Compare(const char* other) const;
  int CompareNoCase(const char* other) const;
  int Collate(const char* other) const { return Compare(other); }

  // The writable buffer of at least `minLength` characters; ReleaseBuffer
  // ends the text at `newLength`, or at the first NUL when it is -1.
  char* GetBuffer(int minLength = 0);
  char* GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);

  CString& Append(const char* text) { s_ += text ? text : ""; return *this; }
  CString& AppendChar(char ch) { s_ += ch; return *this; }
  CString& operator=(const char* text) { s_ = text ? text : ""; return *this; }
  CString& operator=(char ch) { s_.assign(1, ch); return *this; }
  CString& operator+=(const CString& text) { s_ += text.s_; return *this; }
  CString& operator+=(const char* text) { return Append(text); }
  CString& operator+=(char ch) { return AppendChar(ch); }

  friend CString operator+(const CString& a, const CString& b) { return CString(a.s_ + b.s_); }
  friend CString operator+(const CString& a, const char* b) { return CString(a.s_ + (b ? b : "")); }
  friend CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.s_); }
  friend CString operator+(const CString& a, char b) { return CString(a.s_ + b); }
  friend CString operator+(char a, const CString& b) { return CString(a + b.s_); }
  friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
  friend bool operator==(const CString& a, const char* b) { return a.s_ == (b ? b : ""); }
  friend bool operator==(const char* a, const CString& b) { return b == a; }
  friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
  friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
  friend bool operator!=(const char* a, const CString& b) { return !(b == a); }
  friend bool operator<(const CString& a, const CString& b) { return a.s_ < b.s_; }
  friend bool operator>(const CString& a, const CString& b) { return a.s_ > b.s_; }

 private:
  std::string s_;
};
