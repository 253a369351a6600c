#pragma once
// The device-type check of an uploaded data file: reads the head of the file
// (at most 4000 characters) just far enough to learn whether it is a data file
// with a device type, which one, and whether its oxygen sensor is the
// frequency kind. The object is both the parser's handler and its source; the
// caller opens and closes the file and runs the parse.
#include <cstdio>

#include "platform/utility/QDParserDataSource.h"
#include "terminal/conversion/DataFileEventHandler.h"

namespace TWTerminal {

class CValidateDataFile : public CDataFileEventHandler, public TWUtility::CQDParserDataSource {
 public:
  static constexpr int kMaxCharacters = 4000;

  CValidateDataFile() = default;

  int Read() override;
  void start_TWLDataUploadFile(TWUtility::CXMLAttributeList& attributes) override;
  void start_InstrumentState(TWUtility::CXMLAttributeList& attributes) override;
  void start_HardwareData(TWUtility::CXMLAttributeList& attributes) override;
  void end_HardwareData() override;
  void start_ExternalSensors(TWUtility::CXMLAttributeList& /*attributes*/) override {}
  void start_Sensor(TWUtility::CXMLAttributeList& attributes) override;
  void end_Sensor() override { m_bInOxygenSensor = 0; }
  void start_type(TWUtility::CXMLAttributeList& /*attributes*/) override {}
  void end_type() override;
  void OnTagMisMatch(const std::string& closingTag, const std::string& openTag) override;
  void OnStackEmptyError(const std::string& closingTag) override;

  // The four conditions of a data file with a device type.
  bool HasDeviceType() const { return m_nRoots && m_nStates && m_nHardware && m_bDeviceTypeFound; }

  std::FILE* m_pFile = nullptr;
  int m_nCharactersRead = 0;
  int m_nRoots = 0;
  int m_nStates = 0;
  int m_nHardware = 0;
  int m_bDeviceTypeFound = 0;
  int m_bFrequencyOxygen = 0;
  int m_bInOxygenSensor = 0;
  char m_szDeviceType[64] = {};
};

}  // namespace TWTerminal
