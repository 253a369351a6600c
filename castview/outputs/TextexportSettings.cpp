/*
 * Turns the output settings records into program-setup XML and back, compares and copies them, and
 * builds the document and report made from them. Exchange hands the parent node to the four
 * records in turn. Each output record then handles its own elements, the shared ones through
 * ReadOwnFields or WriteOwnFields, and its variable list through the base class. The assignment
 * operators compare before they copy, because replacing a variable list costs it its calculation
 * objects. MakeSettingsXML is a separate path: it describes the variables that currently have a
 * calculation object, not the stored setup.
 */
#include "castview/outputs/TextexportSettings.h"

#include <cstdio>
#include <sstream>

#include "castview/hub/CastviewCalculator.h"
#include "castview/hub/ShellHelpers.h"
#include "libs/xml/DocFactory.h"
#include "libs/xml/InputNode.h"
#include "libs/xml/OutputNode.h"
#include "platform/calc/Calc.h"
#include "platform/calc/VariableTable.h"
#include "platform/config/CTD.h"

namespace CV2004 {

namespace {

// The selection kinds the variable lists hand to the selection dialog.
constexpr int kSerialListType = 6, kSharedFileListType = 7, kSocketListType = 8, kMarkListType = 9;

// Names an element in two formats: in the program setup the number sits in a "value" attribute, in
// the settings document it is the element's text. Renaming it changes both.
constexpr const char* kSecondsElement = "SecondsBetweenUpdates";
constexpr const char* kDocumentRoot = "TWL_ConvertedDataSettings";

// A child's "value" attribute into the field; a missing one leaves it.
template <class Field>
void ReadValue(TWLXML::CInputNode* node, const char* name, Field* field) {
  // Each read goes into a local first, so a failed read cannot disturb the field. Any field type
  // other than double takes the integer path.
  if constexpr (std::is_same_v<Field, double>) {
    double value = 0.0;
    if (node->GetChildDoubleAttribute(name, &value, "value") == 0) *field = value;
  } else {
    int value = 0;
    if (node->GetChildIntAttribute(name, &value, "value") == 0) *field = value;
  }
}

// A missing variable list leaves the list as it was.
LONG ReadVariables(CTextexportData& list, TWLXML::CInputNode* node) {
  // Opening the child only tests that it exists. It is closed again at once so that the base
  // reader starts from the same node. The base's ReadXML is named explicitly because a virtual
  // call would land in the derived ReadXML, which calls this function, and would never end.
  if (node->OpenChild("ArrayOfVariables") != 0) return 0;
  node->CloseChild();
  return list.CTextexportData::ReadXML(node);
}

// A null text becomes an empty one. The result is a string of its own, so it stays valid after the
// local buffer is gone.
std::string Escaped(const char* text) {
  char buffer[260];
  return TWLXML::MakeTextString(text ? text : "", buffer, sizeof buffer);
}

// The list reports to a C++ stream while the settings report is a FILE, so the text is built in
// memory first. It is written with fputs, so a percent sign in a variable name is not taken as a
// format.
void WriteVariableReport(FILE* stream, const CTextexportData& list, int indent) {
  std::ostringstream text;
  list.WriteReport(text, indent);
  std::fputs(text.str().c_str(), stream);
}

}  // namespace

// ---- CTextexportDataEx

bool CTextexportDataEx::operator==(const CTextexportDataEx& other) const {
  // The times are compared exactly, so the smallest change makes the records differ. The name of
  // the enable element is not compared.
  return CTextexportData::operator==(other) && m_dSecondsBetweenUpdates == other.m_dSecondsBetweenUpdates &&
         m_bEnabled == other.m_bEnabled && m_bFormatXML == other.m_bFormatXML;
}

// The derived operators call this once their whole records differ, which may be due to their own
// fields alone. A serial record with only another port finds the shared part equal here and
// returns, leaving the variable list untouched. The enable element's name is not copied: it
// belongs to the kind of record.
void CTextexportDataEx::AssignFrom(const CTextexportDataEx& other) {
  if (this == &other || *this == other) return;
  CTextexportData::operator=(other);
  m_dSecondsBetweenUpdates = other.m_dSecondsBetweenUpdates;
  m_bEnabled = other.m_bEnabled;
  m_bFormatXML = other.m_bFormatXML;
}

// The enable element's name was given by the derived constructor, for instance
// "EnableSerialPortOutput", so each record is switched on by its own element. Elements that are
// missing keep the current values.
void CTextexportDataEx::ReadOwnFields(TWLXML::CInputNode* node) {
  ReadValue(node, m_pszEnableElement, &m_bEnabled);
  ReadValue(node, "FormatXML", &m_bFormatXML);
  ReadValue(node, kSecondsElement, &m_dSecondsBetweenUpdates);
}

// Stops at the first write that fails and returns its code, so the elements after it are not
// written.
LONG CTextexportDataEx::WriteOwnFields(TWLXML::COutputNode* node) const {
  LONG result = node->PutChildWithIntAttribute(m_pszEnableElement, m_bEnabled, "value");
  if (result == 0) result = node->PutChildWithIntAttribute("FormatXML", m_bFormatXML, "value");
  if (result == 0) result = node->PutChildWithDoubleAttribute(kSecondsElement, m_dSecondsBetweenUpdates, "value");
  return result;
}

// Builds the document in memory, one formatted line at a time. Lines go through a fixed buffer
// with snprintf, which cuts an overlong line instead of overrunning it.
std::string CTextexportDataEx::MakeSettingsXML() const {
  double seconds = m_dSecondsBetweenUpdates;
  CCTD* configuration = CCastviewCalculator::GetCTD();
  // An interval below 0.0009 counts as "every scan" and is replaced by the configuration's scan
  // interval. With 0.0 set and an interval of 0.25 the document says 0.250000, while a setting of
  // 0.001 is kept. Without a configuration the small value is written as it is.
  if (seconds < 0.0009 && configuration) seconds = configuration->GetScanIntervalCalc();
  std::string document;
  char line[1024];
  std::snprintf(line, sizeof line, "<%s>\n", kDocumentRoot);
  document += line;
  std::snprintf(line, sizeof line, "<%s>%lf</%s>\r\n", kSecondsElement, seconds, kSecondsElement);
  document += line;
  for (INT_PTR i = 0; i < m_variables.GetSize(); ++i) {
    const CTextexportVariable* variable = m_variables[i];
    // A variable without a calculation object is skipped, but the tag still uses its list index.
    // If the second of three has none, the tags are Field0 and Field2, so a reader must not expect
    // them to be consecutive.
    if (!variable || !variable->m_pCalc) continue;
    const CCalc* calc = variable->m_pCalc;
    const std::string units = Escaped(GetUnitName(calc->GetUnitID()));
    const std::string name = Escaped(calc->FullName().c_str());
    std::snprintf(line, sizeof line,
                  "<FieldDefinition><CalcID>%d</CalcID><UnitID>%d</UnitID><Ordinal>%d</Ordinal><Units>%s</Units>"
                  "<FullName>%s</FullName><Tag>Field%d</Tag><Digits>%d</Digits></FieldDefinition>\r\n",
                  calc->GetCalcID(), calc->GetUnitID(), calc->GetOrdinal(), units.c_str(), name.c_str(),
                  static_cast<int>(i), variable->m_nDecimalDigits);
    document += line;
  }
  std::snprintf(line, sizeof line, "</%s>\r\n", kDocumentRoot);
  document += line;
  return document;
}

// Gives 0 for a null path, a failed open, a short write or a failed close. After a failed write
// the file exists with whatever reached it, since opening has already emptied it.
int CTextexportDataEx::WriteSettingsXML(const char* path) const {
  if (!path) return 0;
  // Binary mode keeps the document's bytes as built. Text mode on Windows would turn each "\r\n"
  // into "\r\r\n".
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return 0;
  const std::string document = MakeSettingsXML();
  const bool written = std::fwrite(document.data(), 1, document.size(), file) == document.size();
  // The close comes first in the condition so that the file is closed even after a short write.
  // Its result counts because buffered data may only reach the disk then.
  return std::fclose(file) == 0 && written ? 1 : 0;
}

// ---- CSerialPortOutputData

CSerialPortOutputData::CSerialPortOutputData() : CTextexportDataEx(kSerialListType, "EnableSerialPortOutput") {
  m_SerialPortConfig.m_nPort = 2;  // COM3
}

// The comparison also covers self-assignment. When only the port settings differ, AssignFrom does
// nothing and just the port settings are copied.
CSerialPortOutputData& CSerialPortOutputData::operator=(const CSerialPortOutputData& other) {
  if (*this == other) return *this;
  AssignFrom(other);
  m_SerialPortConfig = other.m_SerialPortConfig;
  return *this;
}

bool CSerialPortOutputData::operator==(const CSerialPortOutputData& other) const {
  return CTextexportDataEx::operator==(other) && m_SerialPortConfig == other.m_SerialPortConfig;
}

// A missing port element leaves the current port settings. The returned code is that of the
// variable list alone.
LONG CSerialPortOutputData::ReadXML(TWLXML::CInputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  if (node->OpenChild("SerialPortConfig") == 0) {
    node->CloseChild();
    node->ReadChildObject("SerialPortConfig", &m_SerialPortConfig);
  }
  ReadOwnFields(node);
  return ReadVariables(*this, node);
}

// Each step runs only if the one before succeeded. The list is written by the base's WriteXML,
// named explicitly because a virtual call would come back here.
LONG CSerialPortOutputData::WriteXML(TWLXML::COutputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  LONG result = node->WriteChildObject("SerialPortConfig", &m_SerialPortConfig, -1, nullptr);
  if (result == 0) result = WriteOwnFields(node);
  return result == 0 ? CTextexportData::WriteXML(node) : result;
}

// ---- CSharedFileOutputData

CSharedFileOutputData::CSharedFileOutputData() : CTextexportDataEx(kSharedFileListType, "EnableSharedFileOutput") {}

CSharedFileOutputData& CSharedFileOutputData::operator=(const CSharedFileOutputData& other) {
  if (*this == other) return *this;
  AssignFrom(other);
  m_strFile = other.m_strFile;
  return *this;
}

bool CSharedFileOutputData::operator==(const CSharedFileOutputData& other) const {
  return CTextexportDataEx::operator==(other) && m_strFile == other.m_strFile;
}

// Longer paths are cut without notice: of 300 characters the first 259 stay.
void CSharedFileOutputData::SetFilePath(const std::string& path) { m_strFile = path.substr(0, kMaxSettingsPath); }

LONG CSharedFileOutputData::ReadXML(TWLXML::CInputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  // One more than the longest path kept, for the terminating zero.
  char path[kMaxSettingsPath + 1];
  if (node->GetChildStringAttribute("File", path, sizeof path, "value") == 0) SetFilePath(path);
  ReadOwnFields(node);
  return ReadVariables(*this, node);
}

LONG CSharedFileOutputData::WriteXML(TWLXML::COutputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  LONG result = node->PutChildWithStringAttribute("File", m_strFile.c_str(), "value");
  if (result == 0) result = WriteOwnFields(node);
  return result == 0 ? CTextexportData::WriteXML(node) : result;
}

// ---- CWindowsSocketOutputData

CWindowsSocketOutputData::CWindowsSocketOutputData()
    : CTextexportDataEx(kSocketListType, "OutputConvertedDataToSocket") {}

CWindowsSocketOutputData& CWindowsSocketOutputData::operator=(const CWindowsSocketOutputData& other) {
  if (*this == other) return *this;
  AssignFrom(other);
  m_bOutputRawDataToSocket = other.m_bOutputRawDataToSocket;
  m_bPublishSettingsForRawData = other.m_bPublishSettingsForRawData;
  m_dSecondsBetweenRawDataUpdates = other.m_dSecondsBetweenRawDataUpdates;
  return *this;
}

// The raw-data fields count too, so a change to them alone makes the records differ, although
// AssignFrom then leaves the variable list in place.
bool CWindowsSocketOutputData::operator==(const CWindowsSocketOutputData& other) const {
  return CTextexportDataEx::operator==(other) && m_bOutputRawDataToSocket == other.m_bOutputRawDataToSocket &&
         m_bPublishSettingsForRawData == other.m_bPublishSettingsForRawData &&
         m_dSecondsBetweenRawDataUpdates == other.m_dSecondsBetweenRawDataUpdates;
}

LONG CWindowsSocketOutputData::ReadXML(TWLXML::CInputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  ReadValue(node, "OutputRawDataToSocket", &m_bOutputRawDataToSocket);
  ReadValue(node, "PublishSettingsForRawData", &m_bPublishSettingsForRawData);
  ReadValue(node, "SecondsBetweenRawDataUpdates", &m_dSecondsBetweenRawDataUpdates);
  ReadOwnFields(node);
  return ReadVariables(*this, node);
}

LONG CWindowsSocketOutputData::WriteXML(TWLXML::COutputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  LONG result = node->PutChildWithIntAttribute("OutputRawDataToSocket", m_bOutputRawDataToSocket, "value");
  if (result == 0)
    result = node->PutChildWithIntAttribute("PublishSettingsForRawData", m_bPublishSettingsForRawData, "value");
  if (result == 0)
    result =
        node->PutChildWithDoubleAttribute("SecondsBetweenRawDataUpdates", m_dSecondsBetweenRawDataUpdates, "value");
  if (result == 0) result = WriteOwnFields(node);
  return result == 0 ? CTextexportData::WriteXML(node) : result;
}

// ---- CMarkVariablesOutputData

CMarkVariablesOutputData::CMarkVariablesOutputData() : CTextexportData(kMarkListType) {}

// An equal list, and so also self-assignment, is left alone and keeps its calculation objects.
CMarkVariablesOutputData& CMarkVariablesOutputData::operator=(const CMarkVariablesOutputData& other) {
  if (CTextexportData::operator!=(other)) CTextexportData::operator=(other);
  return *this;
}

LONG CMarkVariablesOutputData::ReadXML(TWLXML::CInputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  return ReadVariables(*this, node);
}

LONG CMarkVariablesOutputData::WriteXML(TWLXML::COutputNode* node) { return CTextexportData::WriteXML(node); }

// ---- CTextOutputClientsData

bool CTextOutputClientsData::operator==(const CTextOutputClientsData& other) const {
  // The mark record adds no fields to its base, so comparing the base part compares all of it.
  return m_SerialOutputData == other.m_SerialOutputData &&
         !(m_MarkVariablesOutputData.CTextexportData::operator!=(other.m_MarkVariablesOutputData)) &&
         m_WindowsSocketOutputData == other.m_WindowsSocketOutputData &&
         m_SharedFileOutputData == other.m_SharedFileOutputData;
}

// One table of names serves reading and writing, so the two directions cannot drift apart. All
// four records are visited even after a failure, and the first nonzero code is returned: results
// 0, A, 0, B give A.
template <class Node>
LONG CTextOutputClientsData::Exchange(Node* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  const std::pair<const char*, TWLXML::IDocObj*> children[] = {
      {"SerialOutputData", &m_SerialOutputData},
      {"MarkVariablesOutputData", &m_MarkVariablesOutputData},
      {"WindowsSocketOutputData", &m_WindowsSocketOutputData},
      {"SharedFileOutputData", &m_SharedFileOutputData}};
  LONG result = 0;
  for (const auto& [name, record] : children) {
    LONG one;
    if constexpr (std::is_same_v<Node, TWLXML::CInputNode>)
      one = node->ReadChildObject(name, record, -1, nullptr);
    else
      one = node->WriteChildObject(name, record, -1, nullptr);
    if (result == 0) result = one;
  }
  return result;
}

LONG CTextOutputClientsData::ReadXML(TWLXML::CInputNode* node) {
  // A record missing from the file keeps its defaults; the others are read.
  Exchange(node);
  // The result of Exchange is dropped, so the null node, for which it did nothing, has to be
  // reported here.
  return node ? 0 : TWLXML::XML_E_FAIL;
}

LONG CTextOutputClientsData::WriteXML(TWLXML::COutputNode* node) { return Exchange(node); }

// An output's interval and variables are listed only when it is on; the mark variables and the
// raw-data settings appear in any case. Times go through a string stream so that they print as
// "0.5" and not "0.500000".
void CTextOutputClientsData::WriteReport(FILE* stream) const {
  const char* dashes = "---------------------------------------------\n";
  const CSerialPortOutputData& serial = m_SerialOutputData;
  std::fprintf(stream, "Serial Data Output:\n   Output data to serial port: %s\n", YesNoText(serial.m_bEnabled));
  if (serial.m_bEnabled) {
    std::ostringstream seconds;
    seconds << serial.m_dSecondsBetweenUpdates;
    std::fprintf(stream, "   Seconds between updates:    %s\n", seconds.str().c_str());
    serial.m_SerialPortConfig.WriteReport(stream);
    WriteVariableReport(stream, serial, 3);
  }
  std::fprintf(stream, "%sMark Variables:\n", dashes);
  WriteVariableReport(stream, m_MarkVariablesOutputData, 3);

  const CSharedFileOutputData& shared = m_SharedFileOutputData;
  std::fprintf(stream, "%sShared File Output:\n   Output data to shared file: %s\n", dashes,
               YesNoText(shared.m_bEnabled));
  if (shared.m_bEnabled) {
    std::ostringstream seconds;
    seconds << shared.m_dSecondsBetweenUpdates;
    std::fprintf(stream, "   File name: \n      %s\n   Seconds between updates:    %s\n", shared.GetFilePath().c_str(),
                 seconds.str().c_str());
    WriteVariableReport(stream, shared, 3);
  }

  const CWindowsSocketOutputData& socket = m_WindowsSocketOutputData;
  std::ostringstream rawSeconds;
  rawSeconds << socket.m_dSecondsBetweenRawDataUpdates;
  std::fprintf(stream,
               "%sTCP/IP Output:\n   Raw data:\n      Output raw data to socket:              %s\n"
               "      XML wrapper and settings:               %s\n"
               "      Seconds between raw data updates:       %s\n   Converted data:\n"
               "      Output converted data to socket:        %s\n"
               "      XML format:                             %s\n",
               dashes, YesNoText(socket.m_bOutputRawDataToSocket), YesNoText(socket.m_bPublishSettingsForRawData),
               rawSeconds.str().c_str(), YesNoText(socket.m_bEnabled), YesNoText(socket.m_bFormatXML));
  if (socket.m_bEnabled) {
    std::ostringstream seconds;
    seconds << socket.m_dSecondsBetweenUpdates;
    std::fprintf(stream, "      Seconds between converted data updates: %s\n", seconds.str().c_str());
    // Indented deeper than the other lists because converted data is a subsection of the TCP/IP
    // part.
    WriteVariableReport(stream, socket, 6);
  }
}

}  // namespace CV2004
