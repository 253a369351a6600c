#pragma once
// The readers of the few facts the conversion dialogs need from an upload
// before converting it: pressure sensor, reference pressure, latitude and,
// for the TWL 81, a frequency oxygen sensor. Each parses only the head of
// the file, up to the end of the instrument's configuration data, and
// rejects a file that is no upload at its first foreign element beyond
// line 100 or column 300.
#include <string>

#include "platform/utility/QDParserDataSource.h"
#include "terminal/conversion/DataFileEventHandler.h"

namespace TWTerminal {

class CConvert81DlgParams;
class CConvert83DlgParams;

// What both readers share: the file source, the flags and the acceptance rule.
class CParseConfigurationDataBase : public CDataFileEventHandler {
 public:
  ~CParseConfigurationDataBase() override = default;

  void start_InstrumentState(TWUtility::CXMLAttributeList&) override { m_bInstrumentState = 1; }
  void start_TWLDataUploadFile(TWUtility::CXMLAttributeList&) override { m_bRootOpened = 1; }
  void end_ConfigurationData() override;
  void OnStartTagNotSupported(TWUtility::CXMLAttributeList& attributes) override;
  void OnTagMisMatch(const std::string& closingTag, const std::string& openTag) override;
  void OnStackEmptyError(const std::string& closingTag) override;

 protected:
  // `className` names the reader in its texts, `instrument` the instrument.
  CParseConfigurationDataBase(const char* className, const char* instrument, std::string inputPath);
  // Opens the file, parses it and closes it; the result flag.
  int Run();

 private:
  const char* m_szClassName;
  const char* m_szInstrument;
  std::string m_strInputPath;
  TWUtility::CQDParserFileDataSource m_source;
  int m_bResult = 0;
  int m_bRootOpened = 0;
  int m_bInstrumentState = 0;
  std::string m_strCurrentTag;
};

class CParse81ConfigurationData : public CParseConfigurationDataBase {
 public:
  // 1 when the upload's configuration data was found and read.
  static int Parse(CConvert81DlgParams& params);

  void start_ConfigurationData(TWUtility::CXMLAttributeList& attributes) override;
  void end_Latitude() override;
  void end_PressureInstalled() override;
  void end_ReferencePressure() override;

 private:
  explicit CParse81ConfigurationData(CConvert81DlgParams& params);
  CConvert81DlgParams& m_params;
};

class CParse83ConfigurationData : public CParseConfigurationDataBase {
 public:
  static int Parse(CConvert83DlgParams& params);

  void end_PressureInstalled() override;

 private:
  explicit CParse83ConfigurationData(CConvert83DlgParams& params);
  CConvert83DlgParams& m_params;
};

// Whether a TWL 81 configuration's device type names a frequency oxygen
// sensor (1), an optical one (2) or neither (0); blanks at either end do not count.
int Twl81OxygenKindOfDeviceType(const std::string& deviceType);

}  // namespace TWTerminal
