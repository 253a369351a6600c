/*
 * Loads, holds and writes the configuration a program works with, together with its path and a
 * remembered path per instrument type. Loading and writing first do the work and change the held
 * configuration or paths only on success; on failure they set the last error and return 0.
 */
#include "platform/config/ConfigCTD.h"

#include <cstdio>

#include "platform/config/72PlusCTD.h"
#include "platform/config/CTDImportExport.h"

int CConfigCTD::s_bErrorToConsole = 0;

CConfigCTD::CConfigCTD() = default;

CConfigCTD::CConfigCTD(const CConfigCTD& other) { *this = other; }

CConfigCTD& CConfigCTD::operator=(const CConfigCTD& other) {
  if (this == &other) return *this;
  m_nSetting = other.m_nSetting;
  m_nMode = other.m_nMode;
  m_selCTD_ID = other.m_selCTD_ID;
  // Cloned, so that the copy and the original never share an object that both would delete.
  m_configuration.reset(other.m_configuration ? other.m_configuration->Clone() : nullptr);
  m_path = other.m_path;
  for (int i = 0; i < kInstrumentTypeCount; ++i) m_typePaths[i] = other.m_typePaths[i];
  m_bNewConfiguration = other.m_bNewConfiguration;
  m_bModify = other.m_bModify;
  m_lastError = other.m_lastError;
  return *this;
}

CConfigCTD::~CConfigCTD() = default;

int CConfigCTD::SelectConFile(const char* path) {
  std::string why;
  std::unique_ptr<CCTD> loaded = Config2004::CCTDImportExport::ReadConFile(path, why);
  if (!loaded) {
    m_lastError = why;
    if (s_bErrorToConsole) std::fprintf(stderr, "%s: %s\n", path ? path : "", why.c_str());
    return 0;
  }
  m_lastError.clear();
  m_path = path;
  m_selCTD_ID = loaded->GetCTD_ID();
  m_typePaths[m_selCTD_ID] = m_path;
  m_configuration = std::move(loaded);
  return 1;
}

void CConfigCTD::SetCTD(CCTD* configuration) {
  m_configuration.reset(configuration);
  m_selCTD_ID = configuration ? configuration->GetCTD_ID() : CTD_NONE;
}

const char* CConfigCTD::GetTypeFilePath(int type) const {
  return type >= 0 && type < kInstrumentTypeCount ? m_typePaths[type].c_str() : "";
}

void CConfigCTD::SetTypeFilePath(int type, const char* path) {
  if (type >= 0 && type < kInstrumentTypeCount) m_typePaths[type] = path ? path : "";
}

int CConfigCTD::IsSelected72XML() const {
  // An empty holder also gives 0, because the dynamic_cast of a null pointer is null.
  const auto* plus = dynamic_cast<const C72PlusCTD*>(m_configuration.get());
  return plus && plus->GetMode() == 0 ? 1 : 0;
}

int CConfigCTD::WriteConFile(const char* path) {
  std::string target = path && *path ? path : m_path;
  // The leading :: picks the free function, which chooses the format by the path's extension;
  // without it the name would mean this method.
  if (!::WriteConFile(m_configuration.get(), target.c_str())) {
    m_lastError = Config2004::CCTDImportExport::GetLastError();
    return 0;
  }
  m_lastError.clear();
  m_path = target;
  m_typePaths[m_configuration->GetCTD_ID()] = target;
  return 1;
}
