/*
 * Turns one display's settings record into an XML file and back, and remembers in an ini file the
 * folder last used. The two file methods open a document and hand it this object, whose WriteXML
 * or ReadXML then handles the element inside the root. m_pSettings carries the record between
 * these two levels: borrowed for the length of a write, owned and passed on to the caller after a
 * read. It is null again whenever either file method returns.
 */
#include "castview/displays/DisplaySettingsFile.h"

#include <strings.h>

#include <cstring>
#include <memory>

#include "castview/displays/FixedViewData.h"
#include "castview/displays/ScrollViewData.h"
#include "castview/displays/XYPlotSetupData.h"
#include "castview/hub/ProgramSetupManager.h"
#include "libs/xml/TWLXML.h"
#include "platform/os/Files.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/Profile.h"
#include "platform/utility/Paths.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

namespace {

constexpr const char* kRootElement = "DisplaySetup";
constexpr const char* kDsaSection = "DisplaySettings";
constexpr const char* kDsaFolderKey = "dsafolder";
constexpr const char* kUntitledDsa = "<untitled DSA file>";

std::string CastviewIniPath() { return CProgramSetupHost().GetIniFilePath(); }

}  // namespace

// The caller must delete the record. ReadXML passes in a number taken from the file, so it relies
// on null for an unknown type.
CDisplaySettings* CreateDisplaySettings(int displayType) {
  switch (displayType) {
    case kDisplayTypeFixed: return new CFixedViewData;
    case kDisplayTypeScrolled: return new CScrollViewData;
    case kDisplayTypePlot: return new CXYPlotSetupData;
    default: return nullptr;
  }
}

// The class of the first record picks the comparison. A fixed record against a scrolled one gives
// FALSE without a log entry, because the second cast fails; the log line is reached only when the
// first record is none of the three classes.
BOOL DisplaySettingsAreEqual(CDisplaySettings* first, CDisplaySettings* second) {
  if (!first && !second) return TRUE;
  if (!first || !second) return FALSE;
  if (auto* fixed = dynamic_cast<CFixedViewData*>(first)) {
    auto* other = dynamic_cast<CFixedViewData*>(second);
    return other && fixed->IsEqual(*other);
  }
  if (auto* scrolled = dynamic_cast<CScrollViewData*>(first)) {
    auto* other = dynamic_cast<CScrollViewData*>(second);
    return other && scrolled->IsEqual(*other);
  }
  if (auto* plot = dynamic_cast<CXYPlotSetupData*>(first)) {
    auto* other = dynamic_cast<CXYPlotSetupData*>(second);
    return other && plot->IsEqual(*other);
  }
  TWUtility::CDiagnostics::Log("CV2004::DisplaySettingsAreEqual call is not valid - wrong classes.",
                               TWUtility::CDiagnostics::LOG_ERRORS);
  return FALSE;
}

LONG CDisplaySettingsImportExport::WriteXML(TWLXML::COutputNode* node) {
  if (!node || !m_pSettings) return TWLXML::XML_E_FAIL;
  LONG result = node->OpenChild("Display");
  if (result != 0) return result;
  m_nDisplayType = m_pSettings->GetDisplayType();
  result = node->PutIntAttribute("Type", m_nDisplayType);
  if (result == 0) result = static_cast<TWLXML::IDocObj*>(m_pSettings)->WriteXML(node);
  // The element is closed after a failed write too, and the earlier error wins over the result of
  // closing.
  const LONG closed = node->CloseChild();
  return result != 0 ? result : closed;
}

LONG CDisplaySettingsImportExport::ReadXML(TWLXML::CInputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  LONG result = node->OpenChild("Display");
  if (result != 0) return result;
  int type = -1;
  result = node->GetIntAttribute("Type", &type);
  if (result == 0) {
    m_nDisplayType = type;
    // Held here until it has been read, so a record whose ReadXML fails is deleted and m_pSettings
    // keeps its value.
    std::unique_ptr<CDisplaySettings> record(CreateDisplaySettings(type));
    if (!record) {
      result = TWLXML::XML_E_FAIL;
    } else {
      result = static_cast<TWLXML::IDocObj*>(record.get())->ReadXML(node);
      // A record that read partly (another status) is still used.
      if (result != TWLXML::XML_E_FAIL) m_pSettings = record.release();
    }
  }
  node->CloseChild();
  return result;
}

CDisplaySettings* CDisplaySettingsImportExport::ReadDsaFile(const char* path) {
  // Comes before the file is opened, so the folder is kept even when the read then fails.
  RememberDsaFolder(path);
  m_nDisplayType = -1;
  m_pSettings = nullptr;
  std::unique_ptr<TWLXML::CReadDoc> doc(TWLXML::CDocFactory::CreateReadDoc(1));
  if (!doc || !path || doc->Open(path) != 0) return nullptr;
  doc->GetRootNode(kRootElement, this);
  CDisplaySettings* read = m_pSettings;
  m_pSettings = nullptr;
  return read;
}

BOOL CDisplaySettingsImportExport::WriteDsaFile(CDisplaySettings* settings, const char* path) {
  RememberDsaFolder(path);
  m_pSettings = settings;
  BOOL written = FALSE;
  tw::os::StagedFile staged;
  std::unique_ptr<TWLXML::CWriteDoc> doc(TWLXML::CDocFactory::CreateWriteDoc(0));
  // The tests stop at the first failure, so a null path never reaches Open. The document goes to
  // the staged path, not to the target.
  if (settings && path && doc && staged.Open(path) && doc->Open(staged.WritePath().c_str()) == 0) {
    const LONG result = doc->AppendRootNode(kRootElement, this);
    // The document has to be closed before Commit, and an error from either step skips Commit.
    const LONG closed = doc->Close();
    written = result == 0 && closed == 0 && staged.Commit();
  }
  m_pSettings = nullptr;
  return written;
}

void RememberDsaFolder(const char* path) {
  std::string folder;
  if (!path || !ExtractDirectory(path, folder) || folder.empty()) return;
  const std::string ini = CastviewIniPath();
  if (!ini.empty()) WritePrivateProfileString(kDsaSection, kDsaFolderKey, folder.c_str(), ini.c_str());
}

std::string GetDsaFolder() {
  char folder[261] = {};
  const std::string ini = CastviewIniPath();
  if (!ini.empty()) GetPrivateProfileString(kDsaSection, kDsaFolderKey, kUntitledDsa, folder, sizeof folder, ini.c_str());
  // A missing key yields the placeholder set as the default above. Any value beginning with it, in
  // upper or lower case, counts as no folder, as does an empty one.
  if (folder[0] != '\0' && strncasecmp(folder, kUntitledDsa, std::strlen(kUntitledDsa)) != 0) return folder;
  return tw::os::UserProfileFolder();
}

}  // namespace CV2004
