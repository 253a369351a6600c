#include "processing/algorithms/frame/OutputFile.h"

#include <sys/stat.h>

#include "platform/os/Files.h"
#include "platform/os/SystemError.h"

COutputFile::~COutputFile() { Abandon(); }

bool COutputFile::Open(const std::string& path, const std::string& inputPath, const char* tempPrefix) {
  Abandon();
  m_path = path;
  m_inPlace = !inputPath.empty() && tw::os::IsSameFile(path, inputPath);
  if (!m_inPlace) {
    m_file = std::fopen(path.c_str(), "wb");
    if (m_file == nullptr) tw::os::SetPathError(path);
    return m_file != nullptr;
  }
  const std::string folder = tw::os::FolderOfPath(path);
  const auto temp = tw::os::CreateTempFile(folder.empty() ? std::string("./") : folder,
                                           tempPrefix ? tempPrefix : "tw");
  if (!temp) return false;
  m_tempPath = *temp;
  m_file = std::fopen(m_tempPath.c_str(), "wb");
  if (m_file == nullptr) {
    tw::os::SetPathError(m_tempPath);
    std::remove(m_tempPath.c_str());
    m_tempPath.clear();
    return false;
  }
  // The replacement keeps the permissions the input had.
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) ::chmod(m_tempPath.c_str(), info.st_mode & 07777);
  return true;
}

void COutputFile::Close() {
  if (m_file != nullptr) std::fclose(m_file);
  m_file = nullptr;
}

bool COutputFile::Commit() {
  if (m_file == nullptr) return false;
  const bool written = std::ferror(m_file) == 0 && std::fflush(m_file) == 0;
  const bool closed = std::fclose(m_file) == 0;
  m_file = nullptr;
  if (!m_inPlace) return written && closed;
  bool ok = written && closed;
  if (ok && std::rename(m_tempPath.c_str(), m_path.c_str()) != 0) {
    tw::os::SetPathError(m_path);
    ok = false;
  }
  if (!ok) std::remove(m_tempPath.c_str());
  m_tempPath.clear();
  m_inPlace = false;
  return ok;
}

void COutputFile::Abandon() {
  Close();
  if (m_inPlace && !m_tempPath.empty()) std::remove(m_tempPath.c_str());
  m_tempPath.clear();
  m_inPlace = false;
}

void COutputFile::Delete() {
  Close();
  std::remove(WritePath().c_str());
  m_tempPath.clear();
  m_inPlace = false;
}
