/*
 * Reads and writes instrument configurations in two file forms, XML and plain text. WriteConFile
 * picks the writer by extension; both writers first pass through ReadyToWrite, which tries the
 * values on a new object and reads back any non-empty file already at the path through
 * ReadConFile. ReadConFile picks the reader by extension or, failing that, by content. On the XML
 * side the document classes call back into CReadRecord or CWriteRecord with the root node, and
 * both walk the field lists the objects collect, so the element names agree. Readers return their
 * reason in `why`, while writers leave theirs in a per-thread message.
 */
#include "platform/config/CTDImportExport.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>

#include "libs/xml/TWLXML.h"
#include "platform/config/ConFile.h"
#include "platform/config/ConfigCTD.h"
#include "platform/os/Files.h"

namespace Config2004 {

namespace {

// Set only by Fail. A successful write leaves the old text in place, so it means something only
// right after a writer returned 0 on the same thread.
thread_local std::string t_lastError;

void Fail(const std::string& path, const std::string& why) {
  t_lastError = why;
  if (CConfigCTD::s_bErrorToConsole) std::fprintf(stderr, "%s: %s\n", path.c_str(), why.c_str());
}

}  // namespace

std::string LowerExtension(const std::string& path) {
  std::string name = tw::os::FileNameOfPath(path);
  std::size_t dot = name.rfind('.');
  std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  // The cast to unsigned char matters: tolower is undefined for the negative values a plain char
  // can hold. "Cast.01.XmlCon" gives "xmlcon".
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

namespace {

// The file as it stands on disk, whatever the case of its name.
std::string OnDisk(const std::string& path) {
  // An exact match wins over a match in another case. With no match the caller's spelling comes
  // back, so a new file gets the name asked for.
  if (tw::os::FileExists(path)) return path;
  std::optional<std::string> found = tw::os::FindFileNoCase(path);
  return found && tw::os::FileExists(*found) ? *found : path;
}

bool SizeOf(const std::string& path, long long& size) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  size = st.st_size;
  return true;
}

// Reads the configuration's fields back from the XML elements.
class CReadRecord : public TWLXML::IDocObj {
 public:
  LONG WriteXML(TWLXML::COutputNode*) override { return TWLXML::XML_E_FAIL; }
  LONG ReadXML(TWLXML::CInputNode* node) override {
    // One buffer serves every attribute, so each value must be used or copied before the next
    // read.
    char text[256];
    if (node->GetStringAttribute("FormatVersion", text, sizeof text) != 0)
      return Refuse("the root element has no FormatVersion");
    if (std::strcmp(text, "1") != 0)
      return Refuse("unknown format version '" + std::string(text) + "'");
    int type = CTD_NONE;
    if (node->GetStringAttribute("InstrumentType", text, sizeof text) != 0 || !ParseInt(text, type))
      return Refuse("the root element has no instrument type");
    // The type has to be known first: the default object made here supplies the setting keys to
    // look for and later takes the values.
    m_configuration.reset(CreateCTDObject(type));
    if (!m_configuration) return Refuse("unknown instrument type " + std::string(text));

    SConfigValues values;
    values.type = type;
    TWLXML::CInputNode* settings = nullptr;
    if (node->GetChild("Settings", &settings) != 0)
      return Refuse("the <Settings> element is missing");
    // Every setting of the type must be present, and a missing one refuses the whole file. Values
    // stay text here; judging them is left to Assign.
    for (const SFieldValue& f : m_configuration->Collect().settings) {
      if (settings->GetChildStringAttribute(f.key.c_str(), text, sizeof text, "value") != 0)
        return Refuse("setting '" + f.key + "' is missing");
      values.settings.push_back({f.key, "", text});
    }
    TWLXML::CInputNode* sensors = nullptr;
    int count = 0;
    if (node->GetChild("Sensors", &sensors) != 0) return Refuse("the <Sensors> element is missing");
    // The count is bounded before it drives the loop; 0 is accepted, 65 is refused.
    if (sensors->GetStringAttribute("count", text, sizeof text) != 0 || !ParseInt(text, count) ||
        count < 0 || count > 64)
      return Refuse("the <Sensors> element has no valid count");
    for (int i = 0; i < count; ++i) {
      std::string where = "sensor " + std::to_string(i);
      TWLXML::CInputNode* s = nullptr;
      int sensorType = SENSOR_FREE;
      // Sensors are found by their index attribute, so a count of 3 needs indexes 0, 1 and 2.
      if (sensors->GetChild("Sensor", &s, i, "index") != 0) return Refuse(where + " is missing");
      if (s->GetStringAttribute("SensorType", text, sizeof text) != 0 ||
          !ParseInt(text, sensorType) || !IsKnownSensorType(sensorType))
        return Refuse(where + ": no known sensor type");
      // A default sensor of this type exists only to list the field keys its element must hold.
      std::unique_ptr<CSensor> fresh(CreateSensorObject(sensorType));
      SSensorValues sensor{sensorType, {}};
      for (const SFieldValue& f : fresh->CollectFields()) {
        if (s->GetChildStringAttribute(f.key.c_str(), text, sizeof text, "value") != 0)
          return Refuse(where + " '" + f.key + "' is missing");
        sensor.fields.push_back({f.key, "", text});
      }
      values.sensors.push_back(sensor);
    }
    // Assign runs last, once everything has been read, and on an object used for nothing else,
    // because a refusal may leave it half filled. The caller takes the object only on XML_OK.
    m_why = m_configuration->Assign(values);
    return m_why.empty() ? TWLXML::XML_OK : TWLXML::XML_E_FAIL;
  }
  // The callback can return only a code, so the reason waits in m_why for ReadConFileXML to
  // collect.
  LONG Refuse(const std::string& why) {
    m_why = why;
    return TWLXML::XML_E_FAIL;
  }
  std::unique_ptr<CCTD> m_configuration;
  std::string m_why;
};

// Writes the configuration's fields as XML elements.
class CWriteRecord : public TWLXML::IDocObj {
 public:
  explicit CWriteRecord(const CCTD& configuration) : m_configuration(configuration) {}
  LONG ReadXML(TWLXML::CInputNode*) override { return TWLXML::XML_E_FAIL; }
  LONG WriteXML(TWLXML::COutputNode* node) override {
    SConfigValues values = m_configuration.Collect();
    node->PutStringAttribute("FormatVersion", "1");
    node->PutIntAttribute("InstrumentType", values.type);
    // This name and the sensor names below are for people reading the file; ReadXML goes by the
    // type numbers alone.
    node->PutStringAttribute("Name", m_configuration.GetCTD_Name());
    TWLXML::COutputNode* settings = nullptr;
    if (node->PutChild("Settings", &settings) != 0) return TWLXML::XML_E_FAIL;
    for (const SFieldValue& f : values.settings)
      settings->PutChildWithStringAttribute(f.key.c_str(), f.text.c_str(), "value");
    TWLXML::COutputNode* sensors = nullptr;
    if (node->PutChild("Sensors", &sensors) != 0) return TWLXML::XML_E_FAIL;
    // Must equal the number of Sensor elements written below, since the reader asks for each index
    // below it.
    sensors->PutIntAttribute("count", static_cast<int>(values.sensors.size()));
    for (std::size_t i = 0; i < values.sensors.size(); ++i) {
      TWLXML::COutputNode* s = nullptr;
      if (sensors->PutChild("Sensor", &s, static_cast<int>(i), "index") != 0)
        return TWLXML::XML_E_FAIL;
      s->PutIntAttribute("SensorType", values.sensors[i].type);
      s->PutStringAttribute("Name", GetSensorTypeName(values.sensors[i].type));
      for (const SFieldValue& f : values.sensors[i].fields)
        s->PutChildWithStringAttribute(f.key.c_str(), f.text.c_str(), "value");
    }
    return node->HasError() ? TWLXML::XML_E_FAIL : TWLXML::XML_OK;
  }

 private:
  // Held by reference, so the configuration must outlive the record.
  const CCTD& m_configuration;
};

// The checks before any write: a configuration the files can hold, and no
// file in the way that could not be read back.
bool ReadyToWrite(const CCTD* configuration, std::string& path, std::string& why) {
  if (!configuration) {
    why = "there is no configuration to write";
    return false;
  }
  // Assigning the collected values to a trial object applies the same test that reading the file
  // will, so a value that could not be loaded again is refused before the disk is touched.
  std::unique_ptr<CCTD> trial(CreateCTDObject(configuration->GetCTD_ID()));
  why = trial ? trial->Assign(configuration->Collect()) : "unknown instrument type";
  if (!why.empty()) {
    why = "the configuration holds a value its files cannot hold: " + why;
    return false;
  }
  // The caller's path changes here, so the write replaces an existing file whose name differs only
  // in case instead of adding a second one.
  path = OnDisk(path);
  if (tw::os::FolderExists(path)) {
    why = "the path names a folder";
    return false;
  }
  long long size = 0;
  // A missing or zero-length file holds nothing to lose, so it needs no reading back.
  if (!SizeOf(path, size) || size == 0) return true;
  std::string unreadable;
  if (!CCTDImportExport::ReadConFile(path.c_str(), unreadable)) {
    why = "the file there is not a configuration this library can read (" + unreadable +
          "), so it is left as it is";
    return false;
  }
  return true;
}

}  // namespace

// The pointer is into this thread's message, so copy the text if it must outlast the next failure.
const char* CCTDImportExport::GetLastError() { return t_lastError.c_str(); }

int CCTDImportExport::WriteConFileXML(const CCTD* configuration, const char* pathIn) {
  std::string path = pathIn ? pathIn : "";
  std::string why;
  if (!ReadyToWrite(configuration, path, why)) {
    Fail(path, why);
    return 0;
  }
  // The writer streams to a file of its own; its bytes then replace the
  // target in one step, keeping the target's permissions.
  std::string folder = tw::os::FolderOfPath(path);
  // A bare file name has no folder part, so "." stands for the current one.
  std::optional<std::string> temp = tw::os::CreateTempFile(folder.empty() ? "." : folder, "~con");
  if (!temp) {
    Fail(path, "no temporary file could be made beside it");
    return 0;
  }
  bool written = false;
  if (TWLXML::CWriteDoc* doc = TWLXML::CDocFactory::CreateWriteDoc(0)) {
    CWriteRecord record(*configuration);
    // The order matters: the file counts as written only once Close has succeeded too.
    written = doc->Open(temp->c_str()) == 0 && doc->AppendRootNode(kRootName, &record) == 0 &&
              doc->Close() == 0;
    delete doc;
  }
  std::optional<std::string> bytes = written ? tw::os::ReadWholeFile(*temp) : std::nullopt;
  // Runs whether or not writing succeeded, so neither outcome leaves the temporary file behind.
  DeleteFile(temp->c_str());
  if (!bytes || !tw::os::ReplaceFileContents(path, *bytes)) {
    Fail(path, "the file could not be written");
    return 0;
  }
  return 1;
}

int CCTDImportExport::WriteConFileText(const CCTD* configuration, const char* pathIn) {
  std::string path = pathIn ? pathIn : "";
  std::string why;
  if (!ReadyToWrite(configuration, path, why)) {
    Fail(path, why);
    return 0;
  }
  // The text is formatted whole in memory first, so this form needs no temporary file.
  if (!tw::os::ReplaceFileContents(path, CConFileText::Format(*configuration))) {
    Fail(path, "the file could not be written");
    return 0;
  }
  return 1;
}

std::unique_ptr<CCTD> CCTDImportExport::ReadConFileXML(const char* path, std::string& why) {
  std::unique_ptr<TWLXML::CReadDoc> doc(TWLXML::CDocFactory::CreateReadDoc(1));
  if (!doc) {
    why = "no XML reader";
    return nullptr;
  }
  if (doc->Open(path) != 0) {
    TWLXML::CReadError* error = doc->GetError();
    why = "the file is not well-formed XML";
    if (error && error->m_nLine > 0)
      why += " (line " + std::to_string(error->m_nLine) + ", position " +
             std::to_string(error->m_nLinePosition) + "): " + error->m_szReason;
    return nullptr;
  }
  CReadRecord record;
  LONG result = doc->GetRootNode(kRootName, &record);
  // Tested apart from other failures so that the message can name the root element found.
  if (result == TWLXML::XML_E_WRONG_ROOT) {
    char name[128] = "";
    doc->GetRootName(name, sizeof name);
    why = "the root element is <" + std::string(name) + ">, not <" + kRootName +
          ">: this is not an instrument configuration file";
    return nullptr;
  }
  if (result != TWLXML::XML_OK) {
    // An empty m_why means ReadXML never refused anything, so the root element itself was not
    // there.
    why = record.m_why.empty() ? "the document has no root element" : record.m_why;
    return nullptr;
  }
  return std::move(record.m_configuration);
}

std::unique_ptr<CCTD> CCTDImportExport::ReadConFile(const char* pathIn, std::string& why) {
  std::string path = OnDisk(pathIn ? pathIn : "");
  long long size = 0;
  if (!tw::os::FileExists(path) || !SizeOf(path, size)) {
    why = "the file does not exist";
    return nullptr;
  }
  // Checked before any content is loaded, so an oversized file is never read into memory.
  if (size > kMaxFileSize) {
    why = "the file is larger than any configuration (" + std::to_string(size) + " bytes)";
    return nullptr;
  }
  std::string ext = LowerExtension(path);
  bool xml = ext == "xmlcon";
  // The two known extensions decide alone, without a look at the content. For others the first
  // character that is not white space decides: "\r\n <" means XML, while an empty or blank file
  // goes to the text parser.
  if (ext != "xmlcon" && ext != "con") {
    std::optional<std::string> bytes = tw::os::ReadWholeFile(path);
    if (!bytes) {
      why = "the file cannot be read";
      return nullptr;
    }
    std::size_t first = bytes->find_first_not_of(" \t\r\n");
    xml = first != std::string::npos && (*bytes)[first] == '<';
  }
  if (xml) return ReadConFileXML(path.c_str(), why);
  std::optional<std::string> bytes = tw::os::ReadWholeFile(path);
  if (!bytes) {
    why = "the file cannot be read";
    return nullptr;
  }
  return CConFileText::Parse(*bytes, why);
}

}  // namespace Config2004

int WriteConFile(const CCTD* configuration, const char* path) {
  // Only "xmlcon", in any case, selects XML. Every other name, including one without an extension,
  // gets the text form.
  return Config2004::LowerExtension(path ? path : "") == "xmlcon"
             ? Config2004::CCTDImportExport::WriteConFileXML(configuration, path)
             : Config2004::CCTDImportExport::WriteConFileText(configuration, path);
}
