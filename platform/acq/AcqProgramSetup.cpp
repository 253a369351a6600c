/*
 * Reads a program setup file into a plain struct. ReadAcqProgramSetup opens the document and hands
 * a reader object to the XML library, which passes it the root element; the reader copies the
 * attributes it finds under "Settings". Attributes that do not read keep the struct's defaults, so
 * only an unreadable file, a wrong root or missing settings make the read fail.
 */
#include "platform/acq/AcqProgramSetup.h"

#include <memory>

#include "libs/xml/DocFactory.h"
#include "libs/xml/InputNode.h"

namespace tw::acq {

namespace {

constexpr const char* kNoDataFile = "<none selected>";

// The "Settings" element of the setup's root.
class CSetupReader : public TWLXML::IDocObj {
 public:
  explicit CSetupReader(SAcqProgramSetup* setup) : m_setup(setup) {}
  LONG ReadXML(TWLXML::CInputNode* root) override {
    TWLXML::CInputNode* settings = nullptr;
    if (root->GetChild("Settings", &settings) != TWLXML::XML_OK || settings == nullptr) return TWLXML::XML_E_NO_ELEMENT;
    char path[261] = {};
    if (settings->GetChildStringAttribute("ConfigurationFilePath", path, sizeof path, "value") == TWLXML::XML_OK)
      m_setup->configurationPath = path;
    // The buffer is shared, so the configuration path is cleared out of it before the second read.
    path[0] = '\0';
    // The placeholder becomes an empty path, which OpenArchive refuses as a data file.
    if (settings->GetChildStringAttribute("DataFilePath", path, sizeof path, "value") == TWLXML::XML_OK)
      m_setup->dataPath = std::string(path) == kNoDataFile ? "" : path;
    ReadFlag(settings, "ArchiveData", &m_setup->archiveData);
    ReadFlag(settings, "DelayWrite", &m_setup->delayWrite);
    ReadFlag(settings, "EnablePumpControl", &m_setup->pumpControl);
    int value = 0;
    if (settings->GetChildIntAttribute("NMEAConfiguration", &value, "AppendToEveryScan") == TWLXML::XML_OK)
      m_setup->appendNmeaToEveryScan = value != 0;
    if (settings->GetChildIntAttribute("WaterSamplerConfiguration", &value, "Type") == TWLXML::XML_OK)
      m_setup->samplerType = value;
    if (settings->GetChildIntAttribute("WaterSamplerConfiguration", &value, "NumberOfWaterBottles") ==
        TWLXML::XML_OK)
      m_setup->bottles = value;
    // Zero or less keeps the default of 20. WaitOutStall casts this number to unsigned, where a
    // negative one would turn into an enormous time-out.
    if (settings->GetChildIntAttribute("TimeoutParameters", &value, "SecondsBetweenScans") == TWLXML::XML_OK &&
        value > 0)
      m_setup->secondsBetweenScans = value;
    return TWLXML::XML_OK;
  }
  // The interface asks for a writer, but this object only reads.
  LONG WriteXML(TWLXML::COutputNode*) override { return TWLXML::XML_E_FAIL; }

 private:
  static void ReadFlag(TWLXML::CInputNode* settings, const char* name, bool* flag) {
    int value = 0;
    if (settings->GetChildIntAttribute(name, &value, "value") == TWLXML::XML_OK) *flag = value != 0;
  }
  SAcqProgramSetup* m_setup;
};

}  // namespace

bool ReadAcqProgramSetup(const std::string& path, SAcqProgramSetup* setup, std::string* reason) {
  std::unique_ptr<TWLXML::CReadDoc> document(TWLXML::CDocFactory::CreateReadDoc(1));
  if (!document) {
    *reason = "no XML reader";
    return false;
  }
  if (document->Open(path.c_str()) != TWLXML::XML_OK) {
    const TWLXML::CReadError* error = document->GetError();
    *reason = "cannot read " + path + (error ? std::string(": ") + error->m_szReason : std::string());
    return false;
  }
  // Filled apart and copied at the end, so a failed read leaves the caller's setup as it was.
  SAcqProgramSetup read;
  CSetupReader reader(&read);
  const LONG result = document->GetRootNode("CastviewProgramSetup", &reader);
  if (result != TWLXML::XML_OK) {
    *reason = result == TWLXML::XML_E_WRONG_ROOT ? path + " is no program setup" : path + " has no settings";
    return false;
  }
  *setup = read;
  return true;
}

}  // namespace tw::acq
