/*
 * Feeds the parser the bytes of one stdio file and counts lines and columns as they pass; a
 * missing file, a forced end and the real end all come out of Read as -1.
 */
#include "platform/utility/QDParserDataSource.h"

namespace TWUtility {

CQDParserDataSource::~CQDParserDataSource() = default;

CQDParserFileDataSource::CQDParserFileDataSource() = default;

CQDParserFileDataSource::~CQDParserFileDataSource() { Cleanup(); }

int CQDParserFileDataSource::Initialize(const std::string& path) {
  Cleanup();
  m_nLine = 1;
  m_nColumn = 0;
  // Without this, a forced end asked of an earlier file would end the new one at once.
  m_bForcedEnd = false;
  m_pFile = std::fopen(path.c_str(), "rb");
  return m_pFile ? 1 : 0;
}

void CQDParserFileDataSource::Cleanup() {
  if (m_pFile) std::fclose(m_pFile);
  m_pFile = nullptr;
}

void CQDParserFileDataSource::ForceEndOfFile() { m_bForcedEnd = true; }

int CQDParserFileDataSource::Read() {
  if (!m_pFile || m_bForcedEnd) return -1;
  int c = std::getc(m_pFile);
  if (c == EOF) return -1;
  if (c == '\n') {
    ++m_nLine;
    m_nColumn = 0;
  } else {
    ++m_nColumn;
  }
  return c;
}

}  // namespace TWUtility
