/*
 * Holds one stdio handle from Open to Finish or Abandon; while it is null, Write, Finish and
 * Abandon return false. The rename comes last, after flush, sync and close have all succeeded.
 */
#include "terminals/autofire/UploadOutputFile.h"

#include <unistd.h>

#include <cerrno>

#include "terminal/conversion/UploadDataFile.h"

namespace ptaf {

CUploadOutputFile::~CUploadOutputFile() { Abandon(); }

std::string CUploadOutputFile::PartialPath() const { return TWTerminal::CUploadDataFile::PartialPathOf(m_strPath); }

bool CUploadOutputFile::Open(const std::string& path) {
  Abandon();
  m_strPath = path;
  m_file = std::fopen(PartialPath().c_str(), "wb");
  return m_file != nullptr;
}

bool CUploadOutputFile::Write(std::string_view bytes) {
  if (!m_file) return false;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size()) return false;
  return std::fflush(m_file) == 0;
}

bool CUploadOutputFile::Finish() {
  if (!m_file) return false;
  // The handle is given up first, so the destructor cannot close it a second time after a failure.
  FILE* file = m_file;
  m_file = nullptr;
  bool ok = std::fflush(file) == 0 && ::fsync(fileno(file)) == 0;
  // Kept aside because fclose may change errno.
  int error = ok ? 0 : errno;
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    errno = error;
    return false;
  }
  return std::rename(PartialPath().c_str(), m_strPath.c_str()) == 0;
}

bool CUploadOutputFile::Abandon() {
  if (!m_file) return false;
  std::fclose(m_file);
  m_file = nullptr;
  return true;
}

}  // namespace ptaf
