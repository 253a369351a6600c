/*
 * Lets the parser pull characters from Read and call the handlers, which count the expected
 * elements at their depths and note the device type and the oxygen sensor. The parse ends by
 * exception in the normal case too: code 3 marks the end of the hardware data, code 2 a failure.
 * The exceptions are thrown as pointers, so a caller must catch pointers.
 */
#include "terminal/conversion/ValidateDataFile.h"

#include <cstring>
#include <string>

#include "platform/utility/QDParserException.h"

namespace TWTerminal {

int CValidateDataFile::Read() {
  const int c = m_pFile ? std::fgetc(m_pFile) : EOF;
  if (c == EOF) return -1;
  // 4000 characters are handed out; one more throws, unless the file ended first.
  if (++m_nCharactersRead > kMaxCharacters)
    throw new TWUtility::CQDParserDataSourceException(
        "TWLDataUploadFile/InstrumentState/HardwareData DeviceType not found.", 2);
  return c;
}

void CValidateDataFile::start_TWLDataUploadFile(TWUtility::CXMLAttributeList& /*attributes*/) {
  if (GetStackDepth() == 1) ++m_nRoots;
}

void CValidateDataFile::start_InstrumentState(TWUtility::CXMLAttributeList& /*attributes*/) {
  if (GetStackDepth() == 2) ++m_nStates;
}

void CValidateDataFile::start_HardwareData(TWUtility::CXMLAttributeList& attributes) {
  if (GetStackDepth() != 3) return;
  ++m_nHardware;
  // DeviceType is found only as the element's first attribute.
  const TWUtility::CXMLAttribute* first = attributes.GetAt(0);
  if (first && first->GetName() == "DeviceType") {
    std::memset(m_szDeviceType, 0, sizeof m_szDeviceType);
    // At most 63 characters are copied, and the cleared array supplies the ending zero.
    std::strncpy(m_szDeviceType, first->GetValue().c_str(), sizeof m_szDeviceType - 1);
    m_bDeviceTypeFound = 1;
  }
}

void CValidateDataFile::end_HardwareData() {
  // Only the sensors inside the hardware data count: the check ends here.
  throw new TWUtility::CQDParserEventHandlerException(m_szDeviceType, 3);
}

void CValidateDataFile::start_Sensor(TWUtility::CXMLAttributeList& attributes) {
  for (int i = 0; i < attributes.Size(); ++i) {
    const TWUtility::CXMLAttribute* attribute = attributes.GetAt(i);
    if (attribute->GetName() == "id" && attribute->GetValue() == "Oxygen") m_bInOxygenSensor = 1;
  }
}

void CValidateDataFile::end_type() {
  // start_Sensor sets the flag and end_Sensor clears it, so the same type text in another sensor
  // does not count.
  if (m_bInOxygenSensor && GetLastText() == "TWL85F") m_bFrequencyOxygen = 1;
}

void CValidateDataFile::OnTagMisMatch(const std::string& closingTag, const std::string& openTag) {
  const std::string text =
      "Parse error: closing tag </" + closingTag + "> does not match opening tag <" + openTag + ">.";
  throw new TWUtility::CQDParserEventHandlerException(text.c_str(), 2);
}

void CValidateDataFile::OnStackEmptyError(const std::string& closingTag) {
  const std::string text = "Parse error: closing tag </" + closingTag + "> unexpected - empty stack.";
  throw new TWUtility::CQDParserEventHandlerException(text.c_str(), 2);
}

}  // namespace TWTerminal
