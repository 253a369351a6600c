/*
 * Moves a settings object between memory and its setup file. The file methods open the document
 * and pass this object to it as the root's handler; ReadXML and WriteXML then deal with the root
 * attributes and leave the rest to the settings class. m_Settings links the two halves and is set
 * only for the length of one call, so one object serves one transfer at a time.
 */
#include "terminals/autofire/SettingsImportExport.h"

#include <cstring>

#include "libs/xml/TWLXML.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/NumberFormat.h"
#include "platform/os/Files.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace ptaf {

using TWLXML::XML_E_FAIL;
using TWUtility::CDiagnostics;

CSettings* CSettingsImportExport::ReadSettingsFile(const std::string& path) {
  m_ConfigurationType = -1;
  m_Settings = nullptr;
  std::unique_ptr<TWLXML::CReadDoc> document(TWLXML::CDocFactory::CreateReadDoc(1));
  if (!document || document->Open(path.c_str()) != 0) return nullptr;
  const LONG result = document->GetRootNode(kSetupRootElement, this);
  if (result == 0) {
    OutputDebugString("ReadRootNode returned S_OK.\n");
  } else {
    if (result == TWLXML::XML_E_WRONG_ROOT) OutputDebugString("ReadRootNode returned E_WRONGROOTELEMENTNAME.\n");
    else OutputDebugString(tw::os::CrtFormat("ReadRootNode returned %d\n", static_cast<int>(result)).c_str());
    // ReadXML has already deleted and nulled the object on XML_E_FAIL; this covers the other
    // nonzero results, and deleting null does nothing.
    delete m_Settings;
    m_Settings = nullptr;
  }
  // Ownership passes to the caller, so the member is cleared and keeps no second pointer to the
  // object.
  CSettings* settings = m_Settings;
  m_Settings = nullptr;
  return settings;
}

LONG CSettingsImportExport::ReadXML(TWLXML::CInputNode* node) {
  char version[64] = {};
  const LONG type = node->GetIntAttribute("ConfigurationType", &m_ConfigurationType);
  const LONG versionRead = node->GetStringAttribute("DisplayVersion", version, sizeof version);
  // Only the type is required, since it chooses the class to create; a missing DisplayVersion does
  // not fail the read.
  if (type != 0) return type;
  m_Settings = CSettings::Create(m_ConfigurationType);
  if (!m_Settings) {
    CDiagnostics::Log("Failed to read settings - wrong 'ConfigurationType' attribute", CDiagnostics::LOG_ERRORS);
    return XML_E_FAIL;
  }
  // The version has to be in place before the settings read themselves, because the header form is
  // read or skipped by it.
  if (versionRead == 0) m_Settings->m_DisplayVersion = std::string(version).substr(0, kDisplayVersionMax);
  const LONG result = m_Settings->ReadXML(node);
  if (result == XML_E_FAIL) {
    delete m_Settings;
    m_Settings = nullptr;
  }
  return result;
}

bool CSettingsImportExport::WriteSettingsFile(CSettings* settings, const std::string& path) {
  // Borrowed, not owned: WriteXML reaches the settings through this member, and it is cleared
  // before returning without a delete.
  m_Settings = settings;
  tw::os::StagedFile staged;
  std::unique_ptr<TWLXML::CWriteDoc> document(TWLXML::CDocFactory::CreateWriteDoc(0));
  bool written = false;
  if (settings && document && staged.Open(path) && document->Open(staged.WritePath().c_str()) == 0) {
    const LONG appended = document->AppendRootNode(kSetupRootElement, this);
    // Close runs even after a failed append, and Commit comes last in the && chain, so it is
    // reached only when both returned 0.
    const LONG closed = document->Close();
    written = appended == 0 && closed == 0 && staged.Commit();
  }
  m_Settings = nullptr;
  // An uncommitted file goes with `staged`: the earlier file stands.
  return written;
}

LONG CSettingsImportExport::WriteXML(TWLXML::COutputNode* node) {
  m_ConfigurationType = m_Settings->m_ConfigurationType;
  if (node->PutIntAttribute("ConfigurationType", m_ConfigurationType) != 0) return XML_E_FAIL;
  node->PutStringAttribute("DisplayVersion", kSetupDisplayVersion);
  if (node->PutStringAttribute("FileVersion", kSetupFileVersion) != 0) return XML_E_FAIL;
  return m_Settings->WriteXML(node);
}

std::unique_ptr<CSettings> ReadSettingsFile(const std::string& path) {
  CSettingsImportExport file;
  return std::unique_ptr<CSettings>(file.ReadSettingsFile(path));
}

bool WriteSettingsFile(CSettings& settings, const std::string& path) {
  CSettingsImportExport file;
  return file.WriteSettingsFile(&settings, path);
}

bool IsSettingsModified(const CSettings& settings) {
  const std::unique_ptr<CSettings> saved = ReadSettingsFile(settings.m_SetupFilePath);
  // No readable file counts as modified, and so does an old or unreadable version, whatever the
  // values: 2.1.2 gives -1 and unreadable text -9999, while 2.1.3 gives 0 and goes on to the
  // comparison.
  if (!saved || CSettings::CompareVersion(saved->m_DisplayVersion) < 0) return true;
  return !settings.IsEqualTo(*saved);
}

}  // namespace ptaf
