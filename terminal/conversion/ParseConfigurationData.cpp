/*
 * Pulls a few settings out of the head of an upload straight into the dialog's parameter object.
 * Each static Parse clears its outputs, builds a reader bound to the parameters and calls Run,
 * which lets the parser call back into the start and end handlers. The normal way out is
 * end_ConfigurationData, which sets the result flag and makes the source report its end. The error
 * handlers stop the source in the same way but leave the flag alone, so Run returns 0 unless the
 * configuration data was completed.
 */
#include "terminal/conversion/ParseConfigurationData.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "platform/os/SystemError.h"
#include "platform/utility/QDParser.h"
#include "terminal/conversion/Convert81DlgParams.h"
#include "terminal/conversion/Convert83DlgParams.h"
#include "terminal/conversion/ConvertText.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWTerminal {

using TWUtility::CDiagnostics;

namespace {

// Past these, a foreign element means the file is not an upload.
constexpr int kLinesOfToleratedForeignTags = 100;
constexpr int kColumnsOfToleratedForeignTags = 300;

}  // namespace

// After trimming, the whole name must match, case included: "TWL81-IM-IDO" gives 1 and
// "TWL81SMP-ODO-RS232" gives 2, while "twl81-im-ido" gives 0.
int Twl81OxygenKindOfDeviceType(const std::string& deviceType) {
  const std::string type = TrimBlanks(deviceType);
  for (const char* frequency : {"TWL81-IM-IDO", "TWL81SMP-IDO-RS232", "TWL81SIP-IDO-RS232", "TWL81IMP-IDO"})
    if (type == frequency) return 1;
  for (const char* optical : {"TWL81SMP-ODO-RS232", "TWL81IMP-ODO", "TWL81SMP-ODO-RS485", "TWL81SMP-ODO-SDI12"})
    if (type == optical) return 2;
  return 0;
}

CParseConfigurationDataBase::CParseConfigurationDataBase(const char* className, const char* instrument,
                                                         std::string inputPath)
    : m_szClassName(className), m_szInstrument(instrument), m_strInputPath(std::move(inputPath)) {}

int CParseConfigurationDataBase::Run() {
  if (!m_source.Initialize(m_strInputPath)) {
    const DWORD error = tw::os::SetPathError(m_strInputPath);
    CDiagnostics::LogError(Format("Failed to open file '%s' for reading.", m_strInputPath.c_str()).c_str(), error,
                           CDiagnostics::LOG_ERRORS);
    return 0;
  }
  // No exception leaves this block, so the Cleanup below runs however parsing ends. The result
  // depends on the flag alone: an exception after the flag was set still gives 1. The parser's own
  // exceptions are thrown as pointers and have to be released with Delete().
  try {
    TWUtility::CQDParser::Parse(this, &m_source);
  } catch (TWUtility::CQDParserDataSourceException* exception) {
    exception->Delete();
  } catch (TWUtility::CQDExceptionBase* exception) {
    OutputDebugString(Format("%s::Parse caught CQDParserException.\n", m_szClassName).c_str());
    exception->Delete();
  } catch (const std::exception& exception) {
    OutputDebugString(Format("%s::Parse caught CException: %s\n", m_szClassName, exception.what()).c_str());
    CDiagnostics::Log(Format("%s::Parse caught CException. %s.", m_szClassName, exception.what()).c_str(),
                      CDiagnostics::LOG_ERRORS);
  } catch (...) {
    CDiagnostics::Log(Format("%s::Parse caught ... exception.", m_szClassName).c_str(), CDiagnostics::LOG_ERRORS);
  }
  m_source.Cleanup();
  return m_bResult;
}

void CParseConfigurationDataBase::end_ConfigurationData() {
  // Depth 1 is the closing element itself, so it must still be on the stack when this handler
  // runs; 2 and 3 are its parent and grandparent. A ConfigurationData element nested anywhere else
  // is ignored and reading goes on.
  if (VerifyStackEntry("ConfigurationData", 1) && VerifyStackEntry("InstrumentState", 2) &&
      VerifyStackEntry("TWLDataUploadFile", 3)) {
    m_bResult = 1;
    m_source.ForceEndOfFile();
  }
}

void CParseConfigurationDataBase::OnStartTagNotSupported(TWUtility::CXMLAttributeList&) {
  // The handler receives only the attributes, so the name comes from the top of the stack.
  const std::string tag = GetCurrentTag();
  OutputDebugString(Format("WARNING: tag %s is not supported in %s().\n", tag.c_str(), m_szClassName).c_str());
  // Once the root or the InstrumentState element has been opened, unknown elements are accepted at
  // any position.
  if (m_bRootOpened || m_bInstrumentState) return;
  if (m_source.m_nLine <= kLinesOfToleratedForeignTags && m_source.m_nColumn <= kColumnsOfToleratedForeignTags)
    return;
  CDiagnostics::Log(Format("ERROR: file '%s' is not a valid data file for an %s;contains unsupported XML tag <%s>.",
                           m_strInputPath.c_str(), m_szInstrument, tag.c_str())
                        .c_str(),
                    CDiagnostics::LOG_ERRORS);
  m_source.ForceEndOfFile();
}

void CParseConfigurationDataBase::OnTagMisMatch(const std::string& closingTag, const std::string& openTag) {
  CDiagnostics::Log(Format("Parse error in '%s' - XML tags do not match, <%s>, </%s>, line %d, column %d.",
                           m_strInputPath.c_str(), openTag.c_str(), closingTag.c_str(), m_source.m_nLine,
                           m_source.m_nColumn)
                        .c_str(),
                    CDiagnostics::LOG_ERRORS);
  m_source.ForceEndOfFile();
}

void CParseConfigurationDataBase::OnStackEmptyError(const std::string& closingTag) {
  CDiagnostics::Log(Format("ERROR: file '%s' is not a valid data file for an %s. Found misplaced tag </%s>.",
                           m_strInputPath.c_str(), m_szInstrument, closingTag.c_str())
                        .c_str(),
                    CDiagnostics::LOG_ERRORS);
  m_source.ForceEndOfFile();
}

CParse81ConfigurationData::CParse81ConfigurationData(CConvert81DlgParams& params)
    : CParseConfigurationDataBase("CParse81ConfigurationData", "TWL81", params.InputPath), m_params(params) {}

// Clears the outputs before reading, so nothing from an earlier file survives if this one lacks an
// element or cannot be opened. The two Found flags tell a value of 0 that was read, such as a
// latitude on the equator, from one that was absent.
int CParse81ConfigurationData::Parse(CConvert81DlgParams& params) {
  params.ReferencePressure = 0;
  params.Latitude = 0;
  params.LatitudeFound = 0;
  params.ReferencePressureFound = 0;
  params.FrequencyOxygenSensorPresent = 0;
  params.PressureSensorInstalled = 0;
  CParse81ConfigurationData reader(params);
  return reader.Run();
}

void CParse81ConfigurationData::start_ConfigurationData(TWUtility::CXMLAttributeList& attributes) {
  // Only the first attribute is looked at. An optical sensor (kind 2) leaves the flag at the 0 set
  // by Parse.
  const TWUtility::CXMLAttribute* first = attributes.GetAt(0);
  // Every device type the converter decodes with a frequency oxygen sensor.
  if (first && first->GetName() == "DeviceType" && Twl81OxygenKindOfDeviceType(first->GetValue()) == 1)
    m_params.FrequencyOxygenSensorPresent = 1;
}

// Values are taken at the closing tag, because the element's text has been delivered only by then.
void CParse81ConfigurationData::end_Latitude() {
  m_params.Latitude = std::atof(GetLastText().c_str());
  m_params.LatitudeFound = 1;
}

void CParse81ConfigurationData::end_PressureInstalled() {
  // Only the beginning of the text counts and case does not, so "Yes" gives 1; any text that does
  // not begin with "yes", the empty one included, gives 0.
  m_params.PressureSensorInstalled = StartsWithNoCase(GetLastText(), "yes") ? 1 : 0;
}

void CParse81ConfigurationData::end_ReferencePressure() {
  m_params.ReferencePressure = std::atof(GetLastText().c_str());
  m_params.ReferencePressureFound = 1;
}

CParse83ConfigurationData::CParse83ConfigurationData(CConvert83DlgParams& params)
    : CParseConfigurationDataBase("CParse83ConfigurationData", "TWL83plus", params.XMLpath), m_params(params) {}

int CParse83ConfigurationData::Parse(CConvert83DlgParams& params) {
  // This reader overrides no latitude handler, so the latitude stays at 0.0 whatever the file
  // holds.
  params.Latitude = 0.0;
  params.PressureInstalled = 0;
  CParse83ConfigurationData reader(params);
  return reader.Run();
}

void CParse83ConfigurationData::end_PressureInstalled() {
  m_params.PressureInstalled = StartsWithNoCase(GetLastText(), "yes") ? 1 : 0;
}

}  // namespace TWTerminal
