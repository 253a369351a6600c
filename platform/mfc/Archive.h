#pragma once
// Binary files and archives as the older setup files are written: CFile over
// a file of the platform, CArchive with the original's little-endian
// layouts (32-bit integers, 64-bit doubles, counted strings and counts).
// A short file raises CArchiveException::endOfFile, a write into a loading
// archive readOnly, a read from a storing one writeOnly.
#include <cstdio>
#include <string>

#include "platform/mfc/Collections.h"

class CFile : public CObject {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
  };
  enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

  CFile() = default;
  CFile(LPCTSTR path, UINT flags);
  ~CFile() override;
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  virtual BOOL Open(LPCTSTR path, UINT flags, CFileException* error = nullptr);
  virtual UINT Read(void* buffer, UINT count);
  // Throws CFileException when the bytes cannot all be written.
  virtual void Write(const void* buffer, UINT count);
  virtual uint64_t Seek(int64_t offset, UINT from);
  uint64_t SeekToEnd() { return Seek(0, end); }
  void SeekToBegin() { Seek(0, begin); }
  virtual uint64_t GetLength() const;
  virtual uint64_t GetPosition() const;
  virtual void Flush();
  virtual void Close();
  virtual void Abort();
  CString GetFilePath() const { return path_; }
  CString GetFileName() const;
  bool IsOpen() const { return file_ != nullptr; }

 private:
  std::FILE* file_ = nullptr;
  CString path_;
};

class CArchive {
 public:
  enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };
  CArchive(CFile* file, UINT mode, int bufferSize = 4096, void* buffer = nullptr);
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  BOOL IsLoading() const { return loading_; }
  BOOL IsStoring() const { return !loading_; }
  CFile* GetFile() const { return file_; }
  UINT Read(void* buffer, UINT count);
  void Write(const void* buffer, UINT count);
  void Flush();
  void Close();
  void Abort();
  // Lines of text, ended by CR LF (the CR LF is not part of the text read).
  BOOL ReadString(CString& text);
  void WriteString(LPCTSTR text);
  // Element counts as the collections write them.
  void WriteCount(DWORD count);
  DWORD ReadCount();

  CArchive& operator<<(BYTE v) { return Put(&v, 1); }
  CArchive& operator<<(char v) { return Put(&v, 1); }
  CArchive& operator<<(int16_t v) { return Put(&v, 2); }
  CArchive& operator<<(WORD v) { return Put(&v, 2); }
  CArchive& operator<<(int32_t v) { return Put(&v, 4); }
  CArchive& operator<<(DWORD v) { return Put(&v, 4); }
  CArchive& operator<<(int64_t v) { return Put(&v, 8); }
  CArchive& operator<<(uint64_t v) { return Put(&v, 8); }
  CArchive& operator<<(float v) { return Put(&v, 4); }
  CArchive& operator<<(double v) { return Put(&v, 8); }
  CArchive& operator<<(const CString& text);
  CArchive& operator<<(LPCTSTR text) { return *this << CString(text); }
  CArchive& operator>>(BYTE& v) { return Get(&v, 1); }
  CArchive& operator>>(char& v) { return Get(&v, 1); }
  CArchive& operator>>(int16_t& v) { return Get(&v, 2); }
  CArchive& operator>>(WORD& v) { return Get(&v, 2); }
  CArchive& operator>>(int32_t& v) { return Get(&v, 4); }
  CArchive& operator>>(DWORD& v) { return Get(&v, 4); }
  CArchive& operator>>(int64_t& v) { return Get(&v, 8); }
  CArchive& operator>>(uint64_t& v) { return Get(&v, 8); }
  CArchive& operator>>(float& v) { return Get(&v, 4); }
  CArchive& operator>>(double& v) { return Get(&v, 8); }
  CArchive& operator>>(CString& text);

 private:
  CArchive& Put(const void* data, UINT size);
  CArchive& Get(void* data, UINT size);
  CFile* file_;
  bool loading_;
};

// The collections' binary form: the count, then each element.
void SerializeElements(CArchive& archive, CStringArray& strings);
