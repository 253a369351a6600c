/*
 * Wraps a staged file and remembers whether the output replaces its input; Open starts an output,
 * Commit or Abandon ends it.
 */
#include "processing/algorithms/frame/OutputFile.h"

COutputFile::~COutputFile() { Abandon(); }

bool COutputFile::Open(const std::string& path, const std::string& inputPath, const char* tempPrefix) {
  // An output still pending is dropped first.
  Abandon();
  m_inPlace = !inputPath.empty() && tw::os::IsSameFile(path, inputPath);
  return m_file.Open(path, tempPrefix != nullptr ? tempPrefix : "tw");
}

bool COutputFile::Commit() {
  m_inPlace = false;
  return m_file.Commit();
}

void COutputFile::Abandon() {
  m_file.Abandon();
  m_inPlace = false;
}

void COutputFile::Delete() { Abandon(); }
