/*
 * Wraps std::vector in arrays with signed indexes. Plain element access goes through Checked,
 * which throws for an index outside the array; SetAtGrow and InsertAt instead enlarge the array
 * when the index lies beyond the end and refuse only negative values. The named classes at the end
 * only fix the element and argument types.
 */
#pragma once
// The growable arrays of the window layer. An index outside the array throws
// CInvalidArgException, which the suite's code relies on.
#include <utility>
#include <vector>

#include "platform/mfc/Exception.h"
#include "platform/mfc/String.h"

using INT_PTR_INDEX = INT_PTR;

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
 public:
  INT_PTR GetSize() const { return static_cast<INT_PTR>(items_.size()); }
  INT_PTR GetCount() const { return GetSize(); }
  // Gives -1 for an empty array, so a loop from 0 up to and including it does not run.
  INT_PTR GetUpperBound() const { return GetSize() - 1; }
  BOOL IsEmpty() const { return items_.empty(); }
  void SetSize(INT_PTR size, INT_PTR /*growBy*/ = -1) {
    if (size < 0) AfxThrowInvalidArgException();
    items_.resize(static_cast<std::size_t>(size));
  }
  void RemoveAll() { items_.clear(); }
  void FreeExtra() { items_.shrink_to_fit(); }

  const TYPE& GetAt(INT_PTR i) const { return items_[Checked(i)]; }
  TYPE& GetAt(INT_PTR i) { return items_[Checked(i)]; }
  void SetAt(INT_PTR i, ARG_TYPE value) { items_[Checked(i)] = value; }
  TYPE& ElementAt(INT_PTR i) { return items_[Checked(i)]; }
  const TYPE& operator[](INT_PTR i) const { return GetAt(i); }
  TYPE& operator[](INT_PTR i) { return GetAt(i); }
  const TYPE* GetData() const { return items_.data(); }
  TYPE* GetData() { return items_.data(); }

  void SetAtGrow(INT_PTR i, ARG_TYPE value) {
    if (i < 0) AfxThrowInvalidArgException();
    // The gap is filled with default values: with 2 elements, index 5 makes 6, of which 2 to 4 are
    // zero or null for numbers and pointers.
    if (i >= GetSize()) items_.resize(static_cast<std::size_t>(i) + 1);
    items_[static_cast<std::size_t>(i)] = value;
  }
  INT_PTR Add(ARG_TYPE value) {
    items_.push_back(value);
    return GetSize() - 1;
  }
  INT_PTR Append(const CArray& other) {
    const INT_PTR first = GetSize();
    items_.insert(items_.end(), other.items_.begin(), other.items_.end());
    return first;
  }
  void Copy(const CArray& other) { items_ = other.items_; }
  void InsertAt(INT_PTR i, ARG_TYPE value, INT_PTR count = 1) {
    if (i < 0 || count < 0) AfxThrowInvalidArgException();
    // An index equal to the size appends. Beyond it the array is padded first: 2 elements, index 5
    // and count 2 give 7.
    if (i > GetSize()) items_.resize(static_cast<std::size_t>(i));
    items_.insert(items_.begin() + i, static_cast<std::size_t>(count), value);
  }
  void RemoveAt(INT_PTR i, INT_PTR count = 1) {
    // i + count may equal the size, which removes the tail; a count of 0 removes nothing.
    if (i < 0 || count < 0 || i + count > GetSize()) AfxThrowInvalidArgException();
    items_.erase(items_.begin() + i, items_.begin() + i + count);
  }

  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::size_t Checked(INT_PTR i) const {
    // Negative is tested before the cast, which would turn it into a huge unsigned index.
    if (i < 0 || i >= GetSize()) AfxThrowInvalidArgException();
    return static_cast<std::size_t>(i);
  }
  std::vector<TYPE> items_;
};

class CStringArray : public CArray<CString, const char*> {};
// Holds bare pointers: removing one or destroying the array does not delete what it points to.
class CPtrArray : public CArray<void*, void*> {};
class CObArray : public CArray<CObject*, CObject*> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CUIntArray : public CArray<UINT, UINT> {};
class CWordArray : public CArray<WORD, WORD> {};
class CByteArray : public CArray<BYTE, BYTE> {};
