/*
 * Reads, writes and compares the program setup. The two key lists pair each integer's XML name
 * with its field, so the three operations run over the same keys. CRemoteSetupFile puts the
 * settings and the display windows together under the file's root, and the two functions at the
 * end run it through a setup file. Reading goes into a copy that replaces the caller's setup only
 * on success.
 */
#include "castview/rem/RemoteProgramSetupData.h"

#include "castview/hub/ModelessDialogPosition.h"

#include <memory>
#include <utility>
#include <vector>

namespace CVRem {

namespace {

// Leaves room for the terminating null in the 260-character buffer that ReadXML uses.
constexpr std::size_t kMaxPath = 259;

// The integer keys in the order they are written, before and after the shared file's path.
template <class Setup>
auto IntegerKeys(Setup& s) {
  using Field = decltype(&s.m_bStatusWindowIsVisible);
  // Field is a pointer to const when Setup is const, so one list serves reading, writing and
  // comparing. The pointers lead into s, which must outlive the vector. An integer key added here
  // is handled by all three.
  return std::vector<std::pair<const char*, Field>>{
      {"StatusWindowIsVisible", &s.m_bStatusWindowIsVisible},
      {"MaximizedPlotMayCoverCastview", &s.m_bMaximizedPlotMayCoverCastview},
      {"ConfirmProgramSetupChange", &s.m_nConfirmProgramSetupChange},
      {"ConfirmDisplaySetupChange", &s.m_bConfirmDisplaySetupChange},
      {"RemoteBottleFireCommandPort", &s.m_nRemoteBottleFireCommandPort},
      {"RemoteBottleFireStatusPort", &s.m_nRemoteBottleFireStatusPort},
      {"RemoteProcessedDataPort", &s.m_nRemoteProcessedDataPort}};
}

// A list of its own because the shared file's path is written between the two groups.
template <class Setup>
auto LaterIntegerKeys(Setup& s) {
  using Field = decltype(&s.m_bStatusWindowIsVisible);
  return std::vector<std::pair<const char*, Field>>{
      {"UseSharedFileAsDataSource", &s.m_bUseSharedFileAsDataSource},
      {"UpdateDisplaysWhileCatchingUp", &s.m_bUpdateDisplaysWhileCatchingUp},
      {"DoNotErasePlotsOnConnect", &s.m_bDoNotErasePlotsOnConnect},
      {"IP_AddressCastview", &s.m_nIPAddressCastview}};
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The settings, as the child "Settings" of the root, and the display
// windows as "Clients" after them.
class CRemoteSetupFile : public TWLXML::IDocObj {
 public:
  // Keeps a reference and two pointers, so setup, version and clients must outlive this object.
  // The version is used only for writing, and clients may be null.
  CRemoteSetupFile(CRemoteProgramSetupData& setup, const char* version, TWLXML::IDocObj* clients)
      : m_setup(setup), m_pszVersion(version), m_pClients(clients) {}
  LONG ReadXML(TWLXML::CInputNode* node) override {
    const LONG result = node->ReadChildObject("Settings", &m_setup);
    // A setup without displays is still a setup.
    if (result == 0 && m_pClients) node->ReadChildObject("Clients", m_pClients);
    return result;
  }
  LONG WriteXML(TWLXML::COutputNode* node) override {
    // Each step runs only if the one before succeeded, so a failure ends the writing at this
    // level.
    LONG result = node->PutChildWithStringAttribute("SoftwareVersion", m_pszVersion ? m_pszVersion : "", "value");
    if (result == 0) result = node->WriteChildObject("Settings", &m_setup);
    if (result == 0 && m_pClients) result = node->WriteChildObject("Clients", m_pClients);
    return result;
  }

 private:
  CRemoteProgramSetupData& m_setup;
  const char* m_pszVersion;
  TWLXML::IDocObj* m_pClients;
};

}  // namespace

bool CRemoteProgramSetupData::operator==(const CRemoteProgramSetupData& o) const {
  // Both sides' lists come from the same function, so the same index means the same key.
  const auto ka = IntegerKeys(*this), kb = IntegerKeys(o), la = LaterIntegerKeys(*this), lb = LaterIntegerKeys(o);
  for (std::size_t i = 0; i < ka.size(); ++i)
    if (*ka[i].second != *kb[i].second) return false;
  for (std::size_t i = 0; i < la.size(); ++i)
    if (*la[i].second != *lb[i].second) return false;
  return m_strSharedFileOutputPath == o.m_strSharedFileOutputPath && m_calcData == o.m_calcData &&
         m_waterSampler == o.m_waterSampler && SameRect(m_mainWindowPosition, o.m_mainWindowPosition) &&
         m_strSetupFilePath == o.m_strSetupFilePath;
}

// A longer path is cut: of 300 characters the first 259 are kept.
void CRemoteProgramSetupData::SetSharedFileOutputPath(const std::string& path) {
  m_strSharedFileOutputPath = path.substr(0, kMaxPath);
}

// A key that is absent or unreadable leaves its field as it was, and the result is still 0. A node
// holding only RemoteProcessedDataPort changes that port and leaves the other integers alone.
LONG CRemoteProgramSetupData::ReadXML(TWLXML::CInputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  auto readInts = [node](const auto& keys) {
    for (const auto& [name, field] : keys) {
      int value = 0;
      if (node->GetChildIntAttribute(name, &value, "value") == 0) *field = value;
    }
  };
  readInts(IntegerKeys(*this));
  char path[kMaxPath + 1];
  if (node->GetChildStringAttribute("SharedFileOutputPath", path, sizeof path, "value") == 0)
    m_strSharedFileOutputPath = path;
  readInts(LaterIntegerKeys(*this));
  // Reset first, so that values the file does not give come from the defaults and not from the
  // setup held before, unlike the integer keys.
  m_calcData.SetDefault();
  node->ReadChildObject("MiscellaneousCalcData", &m_calcData);
  node->ReadChildObject("WaterSamplerConfiguration", &m_waterSampler);
  CV2004::ReadRectXML(node, "MainWindowPosition", m_mainWindowPosition);
  return 0;
}

LONG CRemoteProgramSetupData::WriteXML(TWLXML::COutputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  LONG result = 0;
  // Keeps the first failure as the result; the later items are still written.
  auto put = [&result](LONG status) {
    if (result == 0) result = status;
  };
  for (const auto& [name, field] : IntegerKeys(*this)) put(node->PutChildWithIntAttribute(name, *field, "value"));
  put(node->PutChildWithStringAttribute("SharedFileOutputPath", m_strSharedFileOutputPath.c_str(), "value"));
  for (const auto& [name, field] : LaterIntegerKeys(*this)) put(node->PutChildWithIntAttribute(name, *field, "value"));
  put(node->WriteChildObject("MiscellaneousCalcData", &m_calcData));
  put(node->WriteChildObject("WaterSamplerConfiguration", &m_waterSampler));
  put(CV2004::WriteRectXML(node, "MainWindowPosition", m_mainWindowPosition));
  put(node->PutChildWithStringAttribute("SetupFilePath", m_strSetupFilePath.c_str(), "value"));
  return result;
}

LONG WriteRemoteProgramSetupFile(const std::string& path, CRemoteProgramSetupData& setup, const char* version,
                                 TWLXML::IDocObj* clients) {
  CRemoteSetupFile file(setup, version, clients);
  // WriteSetupFile reports success as true, which becomes this function's 0.
  return CV2004::WriteSetupFile(kRemoteSetupFileKind, path, &file) ? 0 : TWLXML::XML_E_FAIL;
}

LONG ReadRemoteProgramSetupFile(const std::string& path, CRemoteProgramSetupData& setup, TWLXML::IDocObj* clients,
                                bool showErrors) {
  // Read into a copy, so that a file that is no CastviewRem setup changes nothing.
  CRemoteProgramSetupData read = setup;
  // Only the settings go into the copy. The clients object is filled directly, and only once the
  // settings were read.
  CRemoteSetupFile file(read, nullptr, clients);
  LONG result = TWLXML::XML_E_FAIL;
  if (showErrors) {
    result = CV2004::ReadSetupFile(kRemoteSetupFileKind, path, &file);
  } else {
    // Without error display the document is opened here, and a failure only reaches the caller as
    // the returned status.
    std::unique_ptr<TWLXML::CReadDoc> doc(TWLXML::CDocFactory::CreateReadDoc(1));
    if (!doc) return TWLXML::XML_E_FAIL;
    result = doc->Open(path.c_str());
    if (result != 0) return result;
    result = doc->GetRootNode(kRemoteSetupRoot, &file);
  }
  if (result == 0) setup = read;
  return result;
}

}  // namespace CVRem
