/*
 * Loads and saves a module's program setup and turns its file fields into input and output paths.
 * ReadXML and WriteXML handle the keyed record, Serialize the older binary layout; each does the
 * shared file fields first and then calls the derived class for the module's own. ReadSetupValue
 * and ReadXML report to the one collector behind CXMLErrorHandler::Get(), so ReadXML's summary
 * also covers the keys a derived class reads that way.
 */
#include "processing/framework/StepdeckPsu.h"

#include <filesystem>
#include <system_error>
#include <type_traits>

#include "platform/mfc/Archive.h"
#include "processing/framework/ModuleKinds.h"
#include "processing/framework/XMLErrorHandler.h"

using TWLXML::CInputNode;
using TWLXML::COutputNode;

namespace {

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  const char last = folder.back();
  return last == '/' || last == '\\' ? folder + name : folder + "/" + name;
}

// The name without the text from its last "." on (a "." of a folder does not count).
std::string WithoutExtension(const std::string& name) {
  // In "run.1/cast" the dot is at 3 and the separator at 5, so the name comes back whole;
  // "cast.01.hex" loses just ".hex".
  const std::size_t dot = name.find_last_of('.');
  const std::size_t sep = name.find_last_of("/\\");
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return name;
  return name.substr(0, dot);
}

}  // namespace

namespace {
constexpr unsigned kValueSize = 260;  // 259 characters and the NUL
}  // namespace

// The attribute goes into a local buffer first, so whatever a failed read leaves there never
// reaches `value`. The overloads for numbers work the same way.
void ReadSetupValue(CInputNode* node, const char* key, std::string& value) {
  char text[kValueSize] = {};
  const LONG result = node->GetChildStringAttribute(key, text, kValueSize, "value");
  CXMLErrorHandler::Get().Report(result, 1, key);
  if (result == 0) value = text;
}

void ReadSetupValue(CInputNode* node, const char* key, int& value) {
  int read = 0;
  const LONG result = node->GetChildIntAttribute(key, &read, "value");
  CXMLErrorHandler::Get().Report(result, 1, key);
  if (result == 0) value = read;
}

void ReadSetupValue(CInputNode* node, const char* key, double& value) {
  double read = 0.0;
  const LONG result = node->GetChildDoubleAttribute(key, &read, "value");
  CXMLErrorHandler::Get().Report(result, 1, key);
  if (result == 0) value = read;
}

namespace {

// The local starts as the current value, because ReadSetupValue leaves it alone when the key
// cannot be read. Such a key has been reported already, and is not reported a second time as long
// as the current value keeps the rule.
template <class T>
void ReadRuledValue(CInputNode* node, const char* key, T& value, const TWUtility::SValueRule& rule) {
  T read = value;
  ReadSetupValue(node, key, read);
  if (rule.Accepts(static_cast<double>(read))) {
    value = read;
  } else {
    CXMLErrorHandler::Get().Report(TWLXML::XML_E_FAIL, 1, key);
  }
}

// Fills a local vector that replaces `values` once all items are in: with `count` 3 and item 1
// missing, the caller gets item 1's result and keeps the old contents. A `count` of zero or less
// looks up no child and empties `values`.
template <class T>
LONG ReadIndexed(CInputNode* node, const char* item, int count, std::vector<T>& values) {
  if (node == nullptr) return XML_E_SEVERE;  // a reader given no node
  std::vector<T> read(static_cast<std::size_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) {
    CInputNode* child = nullptr;
    LONG result = node->GetChild(item, &child, i, "index");
    // A lookup that succeeds without giving a child becomes an error here, as `child` is
    // dereferenced next.
    if (result == 0 && child == nullptr) result = TWLXML::XML_E_NO_ELEMENT;
    if (result == 0) {
      if constexpr (std::is_same_v<T, int>) {
        result = child->GetIntAttribute("value", &read[static_cast<std::size_t>(i)]);
      } else {
        result = child->GetDoubleAttribute("value", &read[static_cast<std::size_t>(i)]);
      }
    }
    if (result != 0) return result;
  }
  values = std::move(read);
  return 0;
}

}  // namespace

LONG ReadIndexedValues(CInputNode* node, const char* item, int count, std::vector<int>& values) {
  return ReadIndexed(node, item, count, values);
}

LONG ReadIndexedValues(CInputNode* node, const char* item, int count, std::vector<double>& values) {
  return ReadIndexed(node, item, count, values);
}

void ReadSelectedCalcArrayXML(CInputNode* node, CCalcArray& target, std::vector<int>& targetSelect) {
  CCalcArray list;
  const LONG listResult = ReadCalcArrayXML(node, "CalcArray", list);
  CXMLErrorHandler::Get().Report(listResult, 3, "CalcArray");
  if (listResult != 0) return;
  // ReadIndexedValues changes the flags only when every item was read, so one bad ArrayItem leaves
  // all variables at 1 rather than a mix.
  std::vector<int> select(static_cast<std::size_t>(list.GetSize()), 1);
  if (list.GetSize() > 0) {
    CInputNode* array = nullptr;
    LONG result = node->GetChild("SelectArray", &array);
    if (result == 0) result = ReadIndexedValues(array, "ArrayItem", list.GetSize(), select);
    CXMLErrorHandler::Get().Report(result, 1, "SelectArray");
  }
  target = list;
  targetSelect = select;
}

// The file holds no count for the flags: the size of the list says how many follow, so the list
// has to be read first.
void ReadSelectedCalcArrayArchive(CArchive& archive, CCalcArray& list, std::vector<int>& select) {
  list.Serialize(archive);
  select.clear();
  for (int i = 0; i < list.GetSize(); ++i) {
    int32_t flag = 0;
    archive >> flag;
    select.push_back(flag);
  }
}

LONG WriteSelectedCalcArrayXML(TWLXML::COutputNode* node, const CCalcArray& list, const std::vector<int>& select) {
  LONG result = WriteCalcArrayXML(node, "CalcArray", list);
  if (result != 0 || list.GetSize() == 0) return result;
  TWLXML::COutputNode* array = nullptr;
  result = node->PutChild("SelectArray", &array);
  for (int i = 0; result == 0 && i < list.GetSize(); ++i) {
    TWLXML::COutputNode* item = nullptr;
    result = array->PutChild("ArrayItem", &item, i, "index");
    // A `select` shorter than the list gives 0 for the variables past its end, so there is still
    // one ArrayItem per variable, as the reader needs.
    const std::size_t k = static_cast<std::size_t>(i);
    if (result == 0) result = item->PutIntAttribute("value", k < select.size() ? select[k] : 0);
  }
  return result;
}

void ReadSetupValue(CInputNode* node, const char* key, int& value, const TWUtility::SValueRule& rule) {
  ReadRuledValue(node, key, value, rule);
}

void ReadSetupValue(CInputNode* node, const char* key, double& value, const TWUtility::SValueRule& rule) {
  ReadRuledValue(node, key, value, rule);
}

CStepdeckPsu::~CStepdeckPsu() { CXMLErrorHandler::Delete(); }

// The layout has no keys, so the reads must keep exactly this order; one read more or less shifts
// everything after it.
void CStepdeckPsu::Serialize(CArchive& archive) {
  if (archive.IsStoring()) AfxThrowNotSupportedException();  // only ever read: the .psa replaced it
  int32_t version = 0;
  archive >> version;
  if (version != 1) AfxThrowArchiveException(CArchiveException::badSchema, archive.GetFile()->GetFilePath());
  ReadSetupString(archive);  // the display name, checked before the read
  // Read into a copy first, so that a damaged file leaves the file setup as it was.
  std::string instrumentPath = m_InstrumentPath;
  int32_t match = m_InstrumentMatch;
  // Only kinds that take a configuration have these two fields in the file. For the others the
  // locals still hold the current members, which are assigned back unchanged.
  if (Stepdeck::ModuleTakesConfiguration(GetModuleKind())) {
    instrumentPath = ReadSetupString(archive);
    archive >> match;
  }
  std::string inputDir = ReadSetupString(archive);
  CExStringArray inputFiles;
  inputFiles.ReadArchive(archive);
  std::string outputDir = ReadSetupString(archive);
  std::string nameAppend = ReadSetupString(archive);
  std::string outputFile = ReadSetupString(archive);
  int32_t last = 0;
  archive >> last;
  // Called before the members are assigned, so that an exception from the module's part leaves the
  // file setup untouched too.
  SerializeData(archive);
  m_InstrumentPath = instrumentPath;
  m_InstrumentMatch = match;
  m_InputDir = inputDir;
  m_InputFileArray = inputFiles;
  m_OutputDir = outputDir;
  m_NameAppend = nameAppend;
  m_OutputFile = outputFile;
  m_LastProcessed = last;
}

// A bad key does not stop the read: its member keeps the previous value and the later keys are
// still taken. A caller that wants defaults for absent keys has to set them before the call.
LONG CStepdeckPsu::ReadXML(CInputNode* node) {
  CXMLErrorHandler& errors = CXMLErrorHandler::Get();
  if (node == nullptr || node->HasError()) {
    errors.Report(TWLXML::XML_E_FAIL, 3, GetRootElementName().c_str());
    return errors.GetSummary();
  }
  if (Stepdeck::ModuleTakesConfiguration(GetModuleKind())) {
    ReadSetupValue(node, "InstrumentPath", m_InstrumentPath);
    ReadSetupValue(node, "InstrumentMatch", m_InstrumentMatch);
  }
  ReadSetupValue(node, "InputDir", m_InputDir);
  CExStringArray files;
  const LONG result = node->ReadChildObject("InputFileArray", &files);
  errors.Report(result, 1, "InputFileArray");
  if (result == 0) m_InputFileArray = files;
  ReadSetupValue(node, "OutputDir", m_OutputDir);
  ReadSetupValue(node, "NameAppend", m_NameAppend);
  ReadSetupValue(node, "OutputFile", m_OutputFile);
  ReadSetupValue(node, "LastProcessed", m_LastProcessed);
  ReadDataXML(node);
  return errors.GetSummary();
}

// Each step runs only while `result` is 0, so the first failure ends the writing and is what the
// caller gets. ReadXML does not look at the Version and ServerName keys.
LONG CStepdeckPsu::WriteXML(COutputNode* node) {
  LONG result = node->PutChildWithStringAttribute("Version", Stepdeck::kStepdeckVersion, "value");
  if (result == 0) result = node->PutChildWithStringAttribute("ServerName", Stepdeck::GetModuleDisplayName(GetModuleKind()), "value");
  if (result == 0 && Stepdeck::ModuleTakesConfiguration(GetModuleKind())) {
    result = node->PutChildWithStringAttribute("InstrumentPath", m_InstrumentPath.c_str(), "value");
    if (result == 0) result = node->PutChildWithIntAttribute("InstrumentMatch", m_InstrumentMatch, "value");
  }
  if (result == 0) result = node->PutChildWithStringAttribute("InputDir", m_InputDir.c_str(), "value");
  if (result == 0) result = node->WriteChildObject("InputFileArray", &m_InputFileArray);
  if (result == 0) result = node->PutChildWithStringAttribute("OutputDir", m_OutputDir.c_str(), "value");
  if (result == 0) result = node->PutChildWithStringAttribute("NameAppend", m_NameAppend.c_str(), "value");
  if (result == 0) result = node->PutChildWithStringAttribute("OutputFile", m_OutputFile.c_str(), "value");
  if (result == 0) result = node->PutChildWithIntAttribute("LastProcessed", m_LastProcessed, "value");
  if (result == 0) result = WriteDataXML(node);
  return result;
}

void CStepdeckPsu::SetDefaults() {
  ResetFileSetup();
  SetDefaultData();
}

bool CStepdeckPsu::FileSetupEquals(const CStepdeckPsu& o) const {
  return m_InstrumentPath == o.m_InstrumentPath && m_InstrumentMatch == o.m_InstrumentMatch &&
         m_InputDir == o.m_InputDir && m_InputFileArray == o.m_InputFileArray && m_OutputDir == o.m_OutputDir &&
         m_NameAppend == o.m_NameAppend && m_OutputFile == o.m_OutputFile;
}

// The output file goes too because GetOutputFilePath prefers it to the input names: left set, it
// would also name the output of the next list.
void CStepdeckPsu::ClearInputFiles() {
  m_InputFileArray.clear();
  m_OutputFile.clear();
  m_LastProcessed = 0;
}

void CStepdeckPsu::SetDefaultFileSetup(const std::string& folder) {
  std::error_code ec;
  std::string use = folder;
  // With the error_code overload a folder that cannot be examined counts as no directory instead
  // of throwing, and the current directory is used.
  if (use.empty() || !std::filesystem::is_directory(use, ec)) use = std::filesystem::current_path(ec).string();
  m_InstrumentPath = use;
  m_InputDir = use;
  m_OutputDir = use;
  m_InstrumentMatch = 0;
  m_InputFileArray.clear();
  m_NameAppend.clear();
  m_OutputFile.clear();
  m_LastProcessed = 0;
}

std::string CStepdeckPsu::GetInputFilePath(int i) const {
  if (i < 0 || i >= GetInputFileCount()) return {};
  return JoinPath(m_InputDir, m_InputFileArray[static_cast<std::size_t>(i)]);
}

// With output directory "out", input "cast.01.hex" and append "_a" the path is "out/cast.01_a". A
// set m_OutputFile wins over the index, so every `i` then gives the same path.
std::string CStepdeckPsu::GetOutputFilePath(int i) const {
  std::string name;
  if (!m_OutputFile.empty()) {
    name = m_OutputFile;
  } else if (i >= 0 && i < GetInputFileCount()) {
    name = m_InputFileArray[static_cast<std::size_t>(i)];
  }
  return JoinPath(m_OutputDir, WithoutExtension(name) + m_NameAppend);
}

std::string CStepdeckPsu::GetRootElementName() const { return Stepdeck::GetRootElementName(GetModuleKind()); }

void ReadCalcArrayAndSettings(TWLXML::CInputNode* node, const char* name, CCalcArray& list,
                              CalcCTD::SCalcStaticData& settings) {
  // The library's settings are shared state, so the order matters: defaults go in, the variables
  // are read, and `scratch` picks up what they left before `settings` is put there.
  CalcCTD::SCalcStaticData scratch;
  scratch.SetCalcLibraryStaticData();
  CCalcArray read;
  const LONG listResult = ReadCalcArrayXML(node, name, read);
  CXMLErrorHandler::Get().Report(listResult, 3, name);
  if (listResult == 0) list = read;
  scratch.GetCalcLibraryStaticData();
  // The element is read into a copy, so one that fails part way is dropped as a whole in favour of
  // `scratch`.
  CalcCTD::SCalcStaticData stored = settings;
  settings = node->ReadChildObject("MiscellaneousDataForCalculations", &stored) == 0 ? stored : scratch;
  settings.SetCalcLibraryStaticData();
}
