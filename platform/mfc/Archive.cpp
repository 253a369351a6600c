/*
 * Reads and writes binary files through two layers: CFile wraps a C stream and reports failed
 * writes and seeks as exceptions, and CArchive adds a fixed direction and typed values on top. The
 * typed operators end in Put or Get, which pass through Write or Read to the file. The archive
 * keeps no buffer and does not own its CFile, which must stay open and outlive it; closing the
 * archive only flushes.
 */
#include "platform/mfc/Archive.h"

#include <bit>
#include <cerrno>
#include <cstring>

#include "platform/os/Files.h"

namespace {

// The layouts are little-endian, as the files were written.
static_assert(std::endian::native == std::endian::little, "archives are read and written little-endian");

int CauseOf(int error) {
  switch (error) {
    case ENOENT: return CFileException::fileNotFound;
    case ENOTDIR: return CFileException::badPath;
    case EACCES:
    case EPERM: return CFileException::accessDenied;
    case EMFILE: return CFileException::tooManyOpenFiles;
    case ENOSPC: return CFileException::diskFull;
    default: return CFileException::genericException;
  }
}

}  // namespace

CFile::CFile(LPCTSTR path, UINT flags) {
  CFileException error;
  if (!Open(path, flags, &error)) AfxThrowFileException(error.m_cause, error.m_lOsError, path);
}

CFile::~CFile() {
  // Calls fclose directly, since Close may throw and an exception leaving a destructor ends the
  // program.
  if (file_) std::fclose(file_);
}

BOOL CFile::Open(LPCTSTR path, UINT flags, CFileException* error) {
  Close();
  path_ = path;
  // The low two bits hold the access: modeCreate | modeWrite is 0x1001, which gives 1 and opens
  // with wb. The sharing bits are ignored.
  const UINT access = flags & 3;
  const char* mode = "rb";
  if (access == modeWrite || access == modeReadWrite) {
    const bool exists = tw::os::FileExists(path ? path : "");
    // Without modeCreate the mode is r+b, which keeps the contents and fails if the file is
    // missing; a w mode would empty it. With modeNoTruncate the w mode is taken only when there is
    // no file to empty.
    if ((flags & modeCreate) && !(flags & modeNoTruncate)) mode = access == modeWrite ? "wb" : "w+b";
    else if (flags & modeCreate) mode = exists ? "r+b" : "w+b";
    else mode = "r+b";
  }
  file_ = std::fopen(path ? path : "", mode);
  if (!file_) {
    if (error) {
      const std::string folder = tw::os::FolderOfPath(path ? path : "");
      // A missing folder is a bad path, as Windows tells it apart from a missing file.
      error->m_cause = errno == ENOENT && !folder.empty() && !tw::os::FolderExists(folder) ? CFileException::badPath
                                                                                            : CauseOf(errno);
      error->m_lOsError = errno;
      error->m_strFileName = path;
    }
    return FALSE;
  }
  return TRUE;
}

UINT CFile::Read(void* buffer, UINT count) {
  if (!file_) AfxThrowFileException(CFileException::invalidFile, -1, path_);
  // Returns fewer than count at the end of the file; CArchive::Get turns that into an exception.
  return static_cast<UINT>(std::fread(buffer, 1, count, file_));
}

void CFile::Write(const void* buffer, UINT count) {
  if (!file_) AfxThrowFileException(CFileException::invalidFile, -1, path_);
  if (std::fwrite(buffer, 1, count, file_) != count) AfxThrowFileException(CauseOf(errno), errno, path_);
}

uint64_t CFile::Seek(int64_t offset, UINT from) {
  if (!file_ || std::fseek(file_, offset, from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END) != 0)
    AfxThrowFileException(CFileException::badSeek, errno, path_);
  return static_cast<uint64_t>(std::ftell(file_));
}

uint64_t CFile::GetLength() const {
  if (!file_) return 0;
  const long here = std::ftell(file_);
  // The length is found by going to the end, so the position is saved and put back for the next
  // read or write.
  std::fseek(file_, 0, SEEK_END);
  const long length = std::ftell(file_);
  std::fseek(file_, here, SEEK_SET);
  return static_cast<uint64_t>(length);
}

uint64_t CFile::GetPosition() const { return file_ ? static_cast<uint64_t>(std::ftell(file_)) : 0; }

void CFile::Flush() {
  if (file_) std::fflush(file_);
}

void CFile::Close() {
  if (file_) {
    const int r = std::fclose(file_);
    // Cleared before the throw, because the stream is gone even when fclose fails and the
    // destructor must not close it again.
    file_ = nullptr;
    if (r != 0) AfxThrowFileException(CauseOf(errno), errno, path_);
  }
}

void CFile::Abort() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

CString CFile::GetFileName() const { return CString(tw::os::FileNameOfPath(path_.str())); }

CArchive::CArchive(CFile* file, UINT mode, int, void*) : file_(file), loading_((mode & load) != 0) {}

CArchive::~CArchive() = default;

CArchive& CArchive::Put(const void* data, UINT size) {
  Write(data, size);
  return *this;
}

CArchive& CArchive::Get(void* data, UINT size) {
  if (Read(data, size) != size) AfxThrowArchiveException(CArchiveException::endOfFile, file_ ? file_->GetFilePath() : nullptr);
  return *this;
}

UINT CArchive::Read(void* buffer, UINT count) {
  if (!loading_) AfxThrowArchiveException(CArchiveException::writeOnly, file_->GetFilePath());
  return file_->Read(buffer, count);
}

void CArchive::Write(const void* buffer, UINT count) {
  if (loading_) AfxThrowArchiveException(CArchiveException::readOnly, file_->GetFilePath());
  file_->Write(buffer, count);
}

void CArchive::Flush() {
  if (!loading_) file_->Flush();
}

void CArchive::Close() { Flush(); }
void CArchive::Abort() {}

BOOL CArchive::ReadString(CString& text) {
  text.Empty();
  char c = 0;
  bool any = false;
  while (Read(&c, 1) == 1) {
    any = true;
    if (c == '\n') break;
    // Each CR is dropped, wherever it stands. From a CR LF b the calls give a, then b although no
    // line end follows it, then FALSE; an empty line gives TRUE and an empty text.
    if (c != '\r') text.AppendChar(c);
  }
  return any ? TRUE : FALSE;
}

void CArchive::WriteString(LPCTSTR text) {
  if (text) Write(text, static_cast<UINT>(std::strlen(text)));
}

void CArchive::WriteCount(DWORD count) {
  // 0xFFFF marks the long form, so that count itself must use it: 65534 takes two bytes and 65535
  // takes six.
  if (count < 0xFFFF) {
    *this << static_cast<WORD>(count);
  } else {
    *this << static_cast<WORD>(0xFFFF) << count;
  }
}

DWORD CArchive::ReadCount() {
  WORD small = 0;
  *this >> small;
  if (small != 0xFFFF) return small;
  DWORD count = 0;
  *this >> count;
  return count;
}

// A counted string: one byte of length below 255, else 0xFF and a word
// below 0xFFFF, else 0xFF 0xFFFF and a double word.
CArchive& CArchive::operator<<(const CString& text) {
  const DWORD n = static_cast<DWORD>(text.GetLength());
  if (n < 0xFF) {
    *this << static_cast<BYTE>(n);
  } else if (n < 0xFFFF) {
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(n);
  } else {
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << n;
  }
  Write(text.GetString(), n);
  return *this;
}

CArchive& CArchive::operator>>(CString& text) {
  BYTE b = 0;
  *this >> b;
  // A text of 300 bytes starts FF 2C 01: 0xFF says a word follows, and 0x012C is 300.
  DWORD n = b;
  if (b == 0xFF) {
    WORD w = 0;
    *this >> w;
    n = w;
    if (w == 0xFFFE) AfxThrowArchiveException(CArchiveException::badSchema, file_->GetFilePath());  // wide text
    if (w == 0xFFFF) *this >> n;
  }
  // A length beyond the rest of the file is a broken file, not a buffer to make.
  if (n > file_->GetLength() - file_->GetPosition()) AfxThrowArchiveException(CArchiveException::endOfFile, file_->GetFilePath());
  std::string bytes(n, '\0');
  Get(bytes.data(), n);
  // Assigned last, so text keeps its old value when a read above throws.
  text = CString(std::move(bytes));
  return *this;
}

void SerializeElements(CArchive& archive, CStringArray& strings) {
  if (archive.IsStoring()) {
    archive.WriteCount(static_cast<DWORD>(strings.GetSize()));
    for (const CString& s : strings) archive << s;
    return;
  }
  // Read before RemoveAll, so an archive that ends here leaves the strings as they were; a later
  // failure leaves those read so far.
  const DWORD count = archive.ReadCount();
  strings.RemoveAll();
  // Grows one by one rather than by count up front: a count that is too large runs into the end of
  // the file and throws.
  for (DWORD i = 0; i < count; ++i) {
    CString s;
    archive >> s;
    strings.Add(s);
  }
}
