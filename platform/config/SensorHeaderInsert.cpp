/*
 * Writes the sensors of a configuration, or a single sensor, to an XML file. WriteDocument opens
 * the document and passes it a record object, whose WriteXML fills the node. CSensorsRecord writes
 * one child per channel that has a sensor and leaves the sensor's own values to a CSensorRecord.
 * The records hold references, so the configuration or sensor must outlive the write.
 */
#include "platform/config/SensorHeaderInsert.h"

#include <map>

#include "libs/xml/TWLXML.h"

namespace Config2004 {

namespace {

// One sensor: its type and name as attributes, each field as an element.
class CSensorRecord : public TWLXML::IDocObj {
 public:
  explicit CSensorRecord(const CSensor& sensor) : m_sensor(sensor) {}
  // These records are for writing only, so reading is refused.
  LONG ReadXML(TWLXML::CInputNode*) override { return TWLXML::XML_E_FAIL; }
  LONG WriteXML(TWLXML::COutputNode* node) override {
    node->PutIntAttribute("SensorType", m_sensor.GetSensorID());
    node->PutStringAttribute("Name", m_sensor.GetSensorName());
    for (const SFieldValue& f : m_sensor.CollectFields())
      node->PutElementWithText(f.key.c_str(), f.text.c_str());
    return node->HasError() ? TWLXML::XML_E_FAIL : TWLXML::XML_OK;
  }

 private:
  const CSensor& m_sensor;
};

class CSensorsRecord : public TWLXML::IDocObj {
 public:
  CSensorsRecord(const CCTD& configuration, const CCommandLineIniOptions* options)
      : m_configuration(configuration), m_options(options) {}
  LONG ReadXML(TWLXML::CInputNode*) override { return TWLXML::XML_E_FAIL; }
  LONG WriteXML(TWLXML::COutputNode* node) override {
    std::vector<SChannel> channels = m_configuration.GetChannels();
    // Counted in a pass of its own, as the number goes on the node before the children. Four
    // channels with one free give a count of 3, though Channel can still reach 4.
    int count = 0;
    for (int i = 0; i < m_configuration.GetSensorCount(); ++i)
      count += m_configuration.GetSensor(i)->GetSensorID() != SENSOR_FREE ? 1 : 0;
    node->PutIntAttribute("count", count);
    std::string options = OptionsText();
    if (!options.empty()) node->PutComment(options.c_str());
    std::map<std::string, int> seen;
    for (int i = 0; i < m_configuration.GetSensorCount(); ++i) {
      const CSensor* sensor = m_configuration.GetSensor(i);
      // Counted before free channels are skipped, so the number tells the place among channels of
      // the same name: if the first of two is free, the second is still 1.
      int kindIndex = seen[channels[i].name]++;
      if (sensor->GetSensorID() == SENSOR_FREE) continue;
      if (node->OpenChild("sensor") != 0) return TWLXML::XML_E_FAIL;
      node->PutIntAttribute("Channel", i + 1);
      std::string comment = std::string(channels[i].name) + " " + std::to_string(kindIndex) + ", " +
                            m_configuration.SensorNameOrdinal(i);
      node->PutComment(comment.c_str());
      CSensorRecord record(*sensor);
      node->WriteChildObject("Sensor", &record);
      node->CloseChild();
    }
    return node->HasError() ? TWLXML::XML_E_FAIL : TWLXML::XML_OK;
  }

 private:
  // Gives the options that differ from zero or off, or an empty text, for which no comment is
  // written. With m_t0pcor at 0.5 and the pump on it is "sensor options: t0pcor = 5e-001, pump =
  // yes".
  std::string OptionsText() const {
    if (!m_options) return "";
    std::string text;
    auto add = [&text](const std::string& item) { text += (text.empty() ? "" : ", ") + item; };
    if (m_options->m_t0pcor != 0) add("t0pcor = " + FormatReal(m_options->m_t0pcor));
    if (m_options->m_t1pcor != 0) add("t1pcor = " + FormatReal(m_options->m_t1pcor));
    if (m_options->m_wrap71cond != 0) add("wrap71cond = " + FormatReal(m_options->m_wrap71cond));
    if (m_options->m_bPump) add("pump = yes");
    return text.empty() ? "" : "sensor options: " + text;
  }

  const CCTD& m_configuration;
  const CCommandLineIniOptions* m_options;
};

int WriteDocument(const char* path, const char* root, TWLXML::IDocObj* record) {
  TWLXML::CWriteDoc* doc = TWLXML::CDocFactory::CreateWriteDoc(0);
  if (!doc) return 0;
  // The chain stops at the first step that fails, and the document is deleted either way. A
  // failing Close also counts as not written.
  bool written =
      doc->Open(path) == 0 && doc->AppendRootNode(root, record) == 0 && doc->Close() == 0;
  delete doc;
  return written ? 1 : 0;
}

}  // namespace

int CSensorHeaderInsert::WriteSensorsXML(const CCTD* configuration, const char* path,
                                         const CCommandLineIniOptions* options) {
  if (!configuration || !path) return 0;
  CSensorsRecord record(*configuration, options);
  return WriteDocument(path, "Sensors", &record);
}

int CSensorImportExport::ExportSensor(const CSensor* sensor, const char* path) {
  if (!sensor || !path) return 0;
  CSensorRecord record(*sensor);
  return WriteDocument(path, "Sensor", &record);
}

}  // namespace Config2004
