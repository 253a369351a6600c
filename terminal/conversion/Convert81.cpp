/*
 * Turns an instrument's XML upload into as many as three outputs: a .cnv table of computed values,
 * a .hex dump of the raw samples and an .xmlcon configuration. ParseAndConvert runs the steps in a
 * fixed order: the parser's start_ and end_ handlers fill m_pConfiguration from the header, the
 * output headers are built from it, and DoConvert then handles the data. ProcessSample takes one
 * sample, writes its hex line and passes the counts on for calculation. Table rows wait in a
 * temporary file, because the .cnv header in front of them needs the sample count and column
 * extremes. The steps share m_pInput, which is closed and reopened between passes, and report
 * trouble through m_nErrorFlag.
 */
#include "terminal/conversion/Convert81.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/calc/Calc.h"
#include "platform/calc/CalcTypes.h"
#include "platform/calc/Formulas.h"
#include "platform/calc/VariableTable.h"
#include "platform/config/CTDImportExport.h"
#include "platform/config/Minnow.h"
#include "platform/mfc/Afx.h"
#include "platform/mfc/CommonDialogs.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/MessageBox.h"
#include "platform/os/Files.h"
#include "platform/os/SystemError.h"
#include "platform/utility/Paths.h"
#include "platform/utility/QDParser.h"
#include "terminal/conversion/ConvertText.h"
#include "terminal/conversion/ParseConfigurationData.h"
#include "terminal/conversion/PathRules.h"
#include "terminal/link/Algorithm.h"
#include "terminal/link/Application.h"
#include "terminal/link/OptionUnitizeDialog.h"
#include "terminal/link/Settings.h"
#include "terminal/link/TempFolder.h"
#include "terminal/link/TerminalUtilities.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace TWTerminal {

using TWUtility::CDiagnostics;

namespace {

// Text for the last column, which BuildColumns adds without a value method. It starts with a space
// to part it from the column before.
constexpr char kFlagColumnText[] = " 0.0000e+00";

// Big-endian fields of a stored sample.
int32_t Signed24(const unsigned char* p) {
  // The three bytes give 0 to 16777215, and values with the top bit set are moved down by 2^24 to
  // become negative. For example FF FF FE is 16777214, which becomes -2, while 00 01 00 stays 256.
  int32_t value = (p[0] << 16) | (p[1] << 8) | p[2];
  return value & 0x800000 ? value - 0x1000000 : value;
}
uint32_t Unsigned16(const unsigned char* p) { return static_cast<uint32_t>((p[0] << 8) | p[1]); }
uint32_t Unsigned32(const unsigned char* p) {
  // Each byte is made unsigned before shifting, since a first byte of 80 hex or more shifted by 24
  // would not fit a signed int.
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// The text of an element as a number; 0 when empty.
double Number(const std::string& text) { return std::atof(text.c_str()); }

// Falls back to the whole path when no file name can be extracted, so the status line still shows
// something.
std::string FileNameOf(const std::string& path) {
  std::string name;
  return ExtractFileName(path, name, 1) ? name : path;
}

// "base" of "base.ext" when the dot stands in the last path component after its first character.
std::string BaseName(const std::string& path) { return RemoveExtension(path); }

// Day and clock fields are padded with zeros to two digits, so the text keeps its width from one
// file to the next.
std::string StartTimeText(uint32_t seconds) {
  const SRecorderDateTime t = RecorderDateTime(seconds);
  return Format("%s %02d %4d %02d:%02d:%02d", MonthAbbreviation(t.month), t.day, t.year, t.hour, t.minute,
                t.second);
}

// Text from the upload goes through here before it reaches a sensor or the .xmlcon, as it may hold
// characters that have a meaning in XML.
std::string XmlText(const std::string& text) { return String2XML(CString(text.c_str())).GetString(); }

}  // namespace

// Builds the whole text first and sends it in one call. ParseHeader calls it even after a failed
// parse, so the values shown may be incomplete.
void SInstrumentConfiguration81::DebugDump() const {
  std::string text = Format("a0..a3: %14.6e %14.6e %14.6e %14.6e\n", temperature.a0, temperature.a1,
                            temperature.a2, temperature.a3);
  text += Format("g h i j wbotc pcor tcor: %14.6e %14.6e %14.6e %14.6e %14.6e %14.6e %14.6e\n", conductivity.g,
                 conductivity.h, conductivity.i, conductivity.j, conductivity.wbotc, conductivity.pcor,
                 conductivity.tcor);
  text += Format("pa0 pa1 pa2 pOffset: %14.6e %14.6e %14.6e %14.6e\n", pressure.pa0, pressure.pa1, pressure.pa2,
                 pressure.pOffset);
  // The coefficients of oxygen kind 2 are held in twl98 and are not printed here.
  if (OxygenKind == 1)
    text += Format("A B C E SOC FOFFSET TAU20: %14.6e %14.6e %14.6e %14.6e %14.6e %14.6e %14.6e\n", oxygen.A,
                   oxygen.B, oxygen.C, oxygen.E, oxygen.SOC, oxygen.FOFFSET, oxygen.TAU20);
  text += Format("PressureInstalled: %d\nReferencePressure: %14.6e\nSampleLength: %d\n", PressureInstalled,
                 ReferencePressure, SampleLength);
  OutputDebugString(text.c_str());
}

// The fixed 10 bytes are temperature 3, conductivity 3 and time 4. Pressure adds 3 for its count
// and 2 for its temperature, and oxygen adds 3 or 6 by kind. With pressure and oxygen kind 2 the
// result is 10 + 5 + 6 = 21. The sums must agree with the offsets in ProcessSample.
int CConvert81::ExpectedSampleLength(bool pressureInstalled, int oxygenKind) {
  return 10 + (pressureInstalled ? 5 : 0) + (oxygenKind == 1 ? 3 : oxygenKind == 2 ? 6 : 0);
}

CConvert81::CConvert81(const CConvert81DlgParams& params) : m_params(params) {}

// Cleanup closes the temporary file but leaves it on disk, so the file is removed here, after
// closing. The path is empty when DoConvert never got as far as creating one.
CConvert81::~CConvert81() {
  Cleanup();
  if (!m_strTempDataPath.empty()) std::remove(m_strTempDataPath.c_str());
}

// Takes effect at the next check: Read gives up at once and ParseAndConvert starts no further
// step. The error flag 2 tells a stop from a failure, which is 1.
void CConvert81::Stop() {
  m_bStop = 1;
  m_nErrorFlag = 2;
}

// Records the failure and logs it but does not end the step; the caller still has to return 0
// itself.
void CConvert81::Fail(const std::string& message, int level) {
  m_nErrorFlag = 1;
  CDiagnostics::Log(message.c_str(), level);
}

// Character source for the header parser: a byte from 0 to 255, or -1 at the end of the file,
// after a stop, or once the gate is closed. In those cases it also closes the input, so later
// calls keep giving -1 and the next pass over the file starts with a fresh open.
int CConvert81::Read() {
  if (m_bReadingGate == 1 && m_pInput && !m_bStop) {
    const int c = std::fgetc(m_pInput);
    if (c != EOF) return c;
  }
  if (m_pInput) {
    std::fclose(m_pInput);
    m_pInput = nullptr;
  }
  return -1;
}

// ---------------------------------------------------------------- the roads

int CConvert81::MakeHexAndXMLCON(const char* uploadPath, int interactive) {
  // Makes the .hex and .xmlcon beside the upload, without a .cnv: "cast.xml" gives "cast.hex" and
  // "cast.xmlcon". A null path is treated as empty, and the open in Initialize then decides the
  // outcome.
  CConvert81DlgParams params;
  params.InputPath = uploadPath ? uploadPath : "";
  const std::string base = BaseName(params.InputPath);
  params.HexPath = base + ".hex";
  params.XmlconPath = base + ".xmlcon";
  params.MakeCnv = 0;
  params.MakeHex = 1;
  params.MakeXmlcon = 1;
  // May replace both output paths, so it runs before the converter is built from params. A user
  // who declines gets 1, the same result as success, since nothing has failed.
  if (interactive && !PathsOK(params)) return 1;
  int result = 0;
  {
    // The inner block destroys the converter before Unitize is launched, so its files are closed
    // and its temporary file is gone by then.
    CConvert81 converter(params);
    converter.SetInputPath(params.InputPath.c_str());
    result = converter.ParseAndConvert();
  }
  if (interactive && m_pAlgorithm && GetOption_PromptLaunchUnitize()) {
    const std::string hexBase = BaseName(params.HexPath);
    // An unchanged name means there was no extension to remove, and so no base from which to form
    // the .cnv name.
    if (hexBase == params.HexPath) {
      CDiagnostics::Log("Failed to parse out path for launching Unitize.", CDiagnostics::LOG_INFORMATION);
    } else {
      m_pAlgorithm->LaunchUnitizeFromToolsMenu(CString(params.XmlconPath.c_str()), CString(params.HexPath.c_str()),
                                               CString((hexBase + ".cnv").c_str()));
    }
  }
  return result;
}

// Asks until the output paths may be used: 1 means go on, 0 means give up. A new choice is written
// into params and goes round the loop again, so files already standing at the new place are asked
// about too.
int CConvert81::PathsOK(CConvert81DlgParams& params) {
  for (;;) {
    const bool hexExists = tw::os::FileExists(params.HexPath);
    const bool xmlconExists = tw::os::FileExists(params.XmlconPath);
    if (!hexExists && !xmlconExists) return 1;
    const std::string question =
        hexExists && xmlconExists
            ? Format("OK to overwrite files '%s'\nand '%s'?", params.HexPath.c_str(), params.XmlconPath.c_str())
            : Format("OK to overwrite '%s'?", (hexExists ? params.HexPath : params.XmlconPath).c_str());
    // Yes accepts overwriting, Cancel gives up, and No leads to the file dialog below. Another
    // answer means that the box itself did not work.
    const int answer = PortalkMessageBox(question.c_str(), MB_YESNOCANCEL);
    if (answer == IDYES) return 1;
    if (answer == IDCANCEL) return 0;
    if (answer != IDNO) {
      CDiagnostics::Log("Unexpected result from a GUI component - Convert81 cannot continue.",
                        CDiagnostics::LOG_ERRORS);
      return 0;
    }
    std::string folder, name;
    ExtractDirectory(params.InputPath, folder, 1);
    ExtractFileName(params.InputPath, name, 1);
    // The dialog is not given a flag for an overwrite prompt, because the loop asks that question
    // itself and for both files together.
    CFileDialog dialog(FALSE, ".hex", RemoveExtension(name).c_str(), OFN_HIDEREADONLY,
                       "Data & configuration files (*.hex;*.xmlcon)|*.hex;*.xmlcon||", AfxGetMainWnd());
    dialog.m_ofn.lpstrInitialDir = folder.c_str();
    dialog.m_ofn.lpstrTitle = "Select One Path for Output Files (.hex and .xmlcon)";
    const INT_PTR chosen = dialog.DoModal();
    if (chosen == IDCANCEL) return 0;
    if (chosen != IDOK) {
      CDiagnostics::Log("CFileDialog::DoModal failed in Convert81 - cannot continue.", CDiagnostics::LOG_ERRORS);
      return 0;
    }
    // Both files share one base, so picking "x.hex" or "x.xmlcon" gives the same pair.
    const std::string chosenBase = RemoveExtension(dialog.GetPathName().GetString());
    params.HexPath = chosenBase + ".hex";
    params.XmlconPath = chosenBase + ".xmlcon";
  }
}

uint32_t CConvert81::ThreadFunction() { return ConvertAndDeleteThis(); }

// Runs one whole conversion and returns 1 or 0. Cleanup follows on success and failure alike and
// discards the configuration, so results that are needed later must be in files by then.
int CConvert81::ParseAndConvert() {
  int result = BuildColumns();
  if (result) {
    // Cleanup leaves this flag at 1, and Read would refuse its first character if it were not
    // lowered again.
    m_bStop = 0;
    DisplayConvertMessage(0, "");
    DisplayConvertMessage(2, Format("Converting %s to %s", FileNameOf(GetInputPath()).c_str(),
                                    FileNameOf(GetOutputPath()).c_str())
                                 .c_str());
    // Each step runs only if the ones before it succeeded and no stop was asked for in between.
    // ParseHeader has to come before the writers, which use the serial numbers, dates and
    // coefficients it collects. An output that was not requested counts as done.
    result = Initialize() && !m_bStop && ParseHeader() && !m_bStop && WriteOutputFileHeader() && !m_bStop &&
             (!m_params.MakeHex || WriteHexFileHeader()) && !m_bStop &&
             (!m_params.MakeXmlcon || WriteXMLCON_File()) && !m_bStop && DoConvert();
  }
  Cleanup();
  DisplayConvertMessage(0, result ? "" : kConversionFailedStatus);
  DisplayConvertMessage(2, "");
  return result ? 1 : 0;
}

// The order of the calls is the order of the columns, both in the rows and in the .cnv header. The
// choice rests on m_params, as this runs before the upload's header is read.
int CConvert81::BuildColumns() {
  m_columns.clear();
  auto add = [this](int variable, int unit, double (CConvert81::*value)(const SSample81&)) {
    m_columns.push_back(SParameter{-FLT_MAX, FLT_MAX, variable, unit, value});
  };
  add(81, 6, &CConvert81::OutputTemperature);
  add(12, 58, &CConvert81::OutputConductivity);
  // A pressure typed in for the deployment gets a column as well, though
  // DoCalculations_WriteTempFile uses it only when the instrument has no sensor.
  if (m_params.PressureSensorInstalled || m_params.InsertDeploymentPressure) add(64, 3, &CConvert81::OutputPressure);
  if (m_params.FrequencyOxygenSensorPresent) add(55, 40, &CConvert81::OutputOxygen);
  // CnvFileHeader looks for id 17 again to add the latitude to this column's name.
  if (m_params.OutputDepth) add(17, 31, &CConvert81::OutputDepth);
  if (m_params.OutputSalinity) add(70, 49, &CConvert81::OutputSalinity);
  if (m_params.OutputSoundVelocity) add(74, 33, &CConvert81::OutputSoundVelocity);
  if (m_params.OutputDensity) add(15, 11, &CConvert81::OutputDensity);
  if (m_params.OutputDateTime) {
    // OutputTime tests the same TimeUnit, so id, unit and computed value have to change together.
    if (m_params.TimeUnit == 1)
      add(84, 27, &CConvert81::OutputTime);
    else
      add(126, 52, &CConvert81::OutputTime);
  }
  // The flag column has no value method. It must stay last, because its fixed text is appended
  // after the computed columns, and it counts towards the number of columns in the header.
  add(20, -1, nullptr);
  // Sound velocity and density are computed from salinity, so either one calls for it even when
  // salinity itself is not a column.
  m_bSalinityNeeded = m_params.OutputSalinity || m_params.OutputSoundVelocity || m_params.OutputDensity;
  return 1;
}

// Gives the run a new configuration, so that coefficients of an earlier upload cannot carry over,
// and opens the input at its start for ParseHeader.
int CConvert81::Initialize() {
  m_bRootOpened = 0;
  m_strDeviceType.clear();
  m_pConfiguration = std::make_unique<SInstrumentConfiguration81>();
  if (m_pInput) {
    std::fclose(m_pInput);
    m_pInput = nullptr;
  }
  m_pInput = std::fopen(GetInputPath().c_str(), "rb");
  if (!m_pInput) {
    Fail(Format("CConvert81::Initialize() - failed to open %s for reading.", GetInputPath().c_str()),
         CDiagnostics::LOG_ERRORS);
    return 0;
  }
  return 1;
}

// ------------------------------------------------------------ the header

int CConvert81::ParseHeader() {
  // Opens the gate for Read; start_TWLDataUpload closes it when the header is over. The object
  // serves the parser both as character source and as receiver of the tags. Because input ends in
  // the middle of the document, an exception from the parser is not taken as a failure: the values
  // and flags left by the handlers decide.
  m_bReadingGate = 1;
  try {
    TWUtility::CQDParser::Parse(this, this);
  } catch (TWUtility::CQDExceptionBase* exception) {
    // What is missing is reported by the checks below.
    exception->Delete();
  }
  m_pConfiguration->DebugDump();
  const SInstrumentConfiguration81& c = *m_pConfiguration;
  // The interval is judged by its flag and not by its value, so an interval of 0 still counts as
  // read.
  if (c.SampleLength != 0 && m_bHardwareDataClosed && m_bStatusDataClosed && !m_strDeviceType.empty() &&
      c.SampleIntervalRead)
    return ValidateSampleLength();
  // The first test that holds gives the message, so the outer elements are tested before the
  // details they contain.
  const char* reason = !m_bRootOpened            ? "Opening tag TWLDataUploadFile not found."
                       : !m_bHardwareDataClosed  ? "Failed to parse <HardwareData/>"
                       : m_strDeviceType.empty() ? "<HardwareData DeviceType = ''/>"
                       : !m_bStatusDataClosed    ? "Failed to parse <StatusData/>"
                       : c.SampleLength == 0     ? "Failed to parse <SampleLength> in <MemorySummary> in <StatusData>"
                                                 : nullptr;
  if (reason) LogFailureMessage(reason);
  m_nErrorFlag = 1;
  return 0;
}

// Guards the fixed offsets used in ProcessSample. A length of 19 with pressure and oxygen kind 1
// is refused, as 10 + 5 + 3 = 18. After it passes, the length is 10, 13, 15, 16, 18 or 21.
int CConvert81::ValidateSampleLength() {
  const SInstrumentConfiguration81& c = *m_pConfiguration;
  if (c.SampleLength == ExpectedSampleLength(c.PressureInstalled != 0, c.OxygenKind)) return 1;
  Fail(Format("Error: SampleLength = %d, PressureInstalled = %s. Oxygen = %d. Convert81 cannot continue.",
              c.SampleLength, c.PressureInstalled ? "yes" : "no", c.OxygenKind),
       CDiagnostics::LOG_ERRORS);
  return 0;
}

void CConvert81::start_TWLDataUploadFile(TWUtility::CXMLAttributeList&) { m_bRootOpened = 1; }

// Goes by position: DeviceType has to be the first attribute and SerialNumber the second,
// otherwise they are ignored. Without a device type the string stays empty and ParseHeader fails.
// The type is also handed to COptionUnitizeDialog.
void CConvert81::start_HardwareData(TWUtility::CXMLAttributeList& attributes) {
  const TWUtility::CXMLAttribute* first = attributes.GetAt(0);
  if (first && first->GetName() == "DeviceType") {
    m_strDeviceType = first->GetValue();
    COptionUnitizeDialog::SetDeviceType(CString(m_strDeviceType.c_str()));
  }
  const TWUtility::CXMLAttribute* second = attributes.GetAt(1);
  if (second && second->GetName() == "SerialNumber") m_strSerialNumber = second->GetValue();
}

void CConvert81::start_Sensor(TWUtility::CXMLAttributeList& attributes) {
  for (int i = 0; i < attributes.Size(); ++i)
    if (attributes.GetAt(i)->GetName() == "id") m_strCurrentSensorId = attributes.GetAt(i)->GetValue();
}

void CConvert81::start_ConfigurationData(TWUtility::CXMLAttributeList& attributes) {
  const TWUtility::CXMLAttribute* first = attributes.GetAt(0);
  if (!first || first->GetName() != "DeviceType") return;
  // Zero means the type names no known oxygen kind, and the kind found so far is then kept.
  const int kind = Twl81OxygenKindOfDeviceType(first->GetValue());
  if (kind) m_pConfiguration->OxygenKind = kind;
}

// Compares the beginning without regard to case, so "Yes" and "YES" both count; other text means
// no sensor.
void CConvert81::end_PressureInstalled() {
  m_pConfiguration->PressureInstalled = StartsWithNoCase(GetLastText(), "yes") ? 1 : 0;
}

void CConvert81::end_ReferencePressure() {
  m_pConfiguration->ReferencePressure = Number(GetLastText());
  // Kept apart from the value so that a reference pressure of 0 can be told from one that was not
  // in the upload.
  m_bReferencePressureRead = 1;
}

void CConvert81::end_SampleInterval() {
  m_pConfiguration->SampleInterval = Number(GetLastText());
  m_pConfiguration->SampleIntervalRead = 1;
}

void CConvert81::end_Latitude() {
  m_pConfiguration->Latitude = Number(GetLastText());
  m_pConfiguration->LatitudeFound = 1;
}

void CConvert81::end_FirmwareVersion() { m_strFirmwareVersion = GetLastText(); }

void CConvert81::end_SampleMode() {
  // The match is case-sensitive and may stand anywhere in the text. WriteXMLCON_File then sets the
  // interval by the sensors present and not by SampleInterval.
  if (GetLastText().find("continuous sample") != std::string::npos) m_bContinuousSampling = 1;
}

void CConvert81::end_SampleLength() {
  // Accepts the tag only as StatusData, MemorySummary, SampleLength, counted from the innermost
  // element outwards, so the same name elsewhere cannot change the layout of the samples.
  if (VerifyStackEntry("SampleLength", 1) && VerifyStackEntry("MemorySummary", 2) &&
      VerifyStackEntry("StatusData", 3))
    m_pConfiguration->SampleLength = std::atoi(GetLastText().c_str());
}

// Remembers which sensor the following SerialNum and CalDate belong to: 1 pressure, 2
// conductivity, 3 temperature, 4 and 5 the two oxygen formats. The first three are known by id,
// the oxygen ones by format.
void CConvert81::start_Calibration(TWUtility::CXMLAttributeList& attributes) {
  for (int i = 0; i < attributes.Size(); ++i) {
    const TWUtility::CXMLAttribute& a = *attributes.GetAt(i);
    if (a.GetName() == "id") {
      if (a.GetValue() == "Pressure") m_nCalibrationKind = 1;
      if (a.GetValue() == "Temperature") m_nCalibrationKind = 3;
      if (a.GetValue() == "Conductivity") m_nCalibrationKind = 2;
    } else if (a.GetName() == "format") {
      if (a.GetValue() == "OXYGEN1") m_nCalibrationKind = 5;
      if (a.GetValue() == "OXYGEN0") m_nCalibrationKind = 4;
    }
  }
}

void CConvert81::end_SerialNum() {
  // The tag counts only directly inside a Calibration element of CalibrationCoefficients; serial
  // numbers at other places are passed over.
  if (!VerifyStackEntry("Calibration", 2) || !VerifyStackEntry("CalibrationCoefficients", 3)) return;
  const std::string& text = GetLastText();
  switch (m_nCalibrationKind) {
    case 1: m_strPressureSN = ShortSerialNumber(text); break;
    case 2: m_strConductivitySN = ShortSerialNumber(text); break;
    case 3: m_strTemperatureSN = ShortSerialNumber(text); break;
    case 4: m_strOxygenSN = text; break;
    // Goes straight into the sensor object, and already in XML form, because WriteXMLCON_File
    // copies that object whole. The other serial numbers are kept plain and converted when
    // written.
    case 5: m_pConfiguration->twl98.SetSerialNum(XmlText(text).c_str()); break;
    default: break;
  }
}

// Works like end_SerialNum with the same kinds. The date stays text as received; it is never
// parsed here.
void CConvert81::end_CalDate() {
  if (!VerifyStackEntry("Calibration", 2) || !VerifyStackEntry("CalibrationCoefficients", 3)) return;
  const std::string& text = GetLastText();
  switch (m_nCalibrationKind) {
    case 1: m_strPressureCalDate = text; break;
    case 2: m_strConductivityCalDate = text; break;
    case 3: m_strTemperatureCalDate = text; break;
    case 4: m_strOxygenCalDate = text; break;
    case 5: m_pConfiguration->twl98.SetCalDate(XmlText(text).c_str()); break;
    default: break;
  }
}

void CConvert81::start_TWLDataUpload(TWUtility::CXMLAttributeList& attributes) {
  for (int i = 0; i < attributes.Size(); ++i)
    if (attributes.GetAt(i)->GetName() == "startAddr") {
      // Read as a 64-bit number and used in DoConvert to work out how many leading bytes do not
      // belong to a whole sample.
      m_nStartAddress = std::atoll(attributes.GetAt(i)->GetValue().c_str());
      m_bStartAddressRead = 1;
    }
  // The data itself never goes through the parser.
  m_bReadingGate = 0;
}

double CConvert81::CoefficientValue() const { return Number(GetLastText()); }

// Makes one handler for each coefficient tag, storing the text of the element just closed as a
// number. A closing A0 tag with the text 1.2e-3 sets temperature.a0 to 0.0012. The enclosing
// elements are not checked, unlike in end_SerialNum, so a tag name stands for one field wherever
// it occurs, and the last occurrence wins.
#define CONVERT81_SET(tag, field) \
  void CConvert81::end_##tag() { m_pConfiguration->field = CoefficientValue(); }
// FOFFSET and FOffset fill the same field, so both spellings of the tag are accepted.
CONVERT81_SET(A0, temperature.a0)
CONVERT81_SET(A1, temperature.a1)
CONVERT81_SET(A2, temperature.a2)
CONVERT81_SET(A3, temperature.a3)
CONVERT81_SET(G, conductivity.g)
CONVERT81_SET(H, conductivity.h)
CONVERT81_SET(I, conductivity.i)
CONVERT81_SET(J, conductivity.j)
CONVERT81_SET(PCOR, conductivity.pcor)
CONVERT81_SET(TCOR, conductivity.tcor)
CONVERT81_SET(WBOTC, conductivity.wbotc)
CONVERT81_SET(PTEMPA0, pressure.ptempa0)
CONVERT81_SET(PTEMPA1, pressure.ptempa1)
CONVERT81_SET(PTEMPA2, pressure.ptempa2)
CONVERT81_SET(PTCA0, pressure.ptca0)
CONVERT81_SET(PTCA1, pressure.ptca1)
CONVERT81_SET(PTCA2, pressure.ptca2)
CONVERT81_SET(PTCB0, pressure.ptcb0)
CONVERT81_SET(PTCB1, pressure.ptcb1)
CONVERT81_SET(PTCB2, pressure.ptcb2)
CONVERT81_SET(PA0, pressure.pa0)
CONVERT81_SET(PA1, pressure.pa1)
CONVERT81_SET(PA2, pressure.pa2)
CONVERT81_SET(POFFSET, pressure.pOffset)
CONVERT81_SET(A, oxygen.A)
CONVERT81_SET(B, oxygen.B)
CONVERT81_SET(C, oxygen.C)
CONVERT81_SET(E, oxygen.E)
CONVERT81_SET(SOC, oxygen.SOC)
CONVERT81_SET(FOFFSET, oxygen.FOFFSET)
CONVERT81_SET(FOffset, oxygen.FOFFSET)
CONVERT81_SET(TAU20, oxygen.TAU20)
CONVERT81_SET(NF, oxygen.NF)
CONVERT81_SET(NS, oxygen.NS)
CONVERT81_SET(OXA0, twl98.A0)
CONVERT81_SET(OXA1, twl98.A1)
CONVERT81_SET(OXA2, twl98.A2)
CONVERT81_SET(OXB0, twl98.B0)
CONVERT81_SET(OXB1, twl98.B1)
CONVERT81_SET(OXC0, twl98.C0)
CONVERT81_SET(OXC1, twl98.C1)
CONVERT81_SET(OXC2, twl98.C2)
CONVERT81_SET(OXTA0, twl98.TA0)
CONVERT81_SET(OXTA1, twl98.TA1)
CONVERT81_SET(OXTA2, twl98.TA2)
CONVERT81_SET(OXTA3, twl98.TA3)
CONVERT81_SET(OXE, twl98.E)
#undef CONVERT81_SET

// ------------------------------------------------------- the star headers

std::string CConvert81::StarHeader(const std::string& path, bool hex) {
  // Builds the opening lines shared by .cnv and .hex. The input must be open, because lines of the
  // upload's own header are added from it. Only the .hex version gets the interval and the *END*
  // line; in a .cnv the lines of CnvFileHeader follow, and they bring their own end mark.
  std::string header = Format("* Tarnwell %s  Data File:\r\n", m_strDeviceType.c_str());
  header += Format("* FileName = %s\r\n", path.c_str());
  header += Format("* Software version PortalkV2 %s\r\n", kConverterVersion);
  header += Format("* Temperature SN = %s\r\n", m_strTemperatureSN.c_str());
  header += Format("* Conductivity SN = %s\r\n", m_strConductivitySN.c_str());
  header += SystemUploadTimeLine(std::time(nullptr)) + "\r\n";
  // The cast drops the fraction, so 1.5 seconds is written as 1.
  if (hex) header += Format("* sample interval = %d seconds\r\n", static_cast<int>(m_pConfiguration->SampleInterval));
  AppendUploadHeaderLines(m_pInput, header);
  if (hex) header += "*END*\r\n";
  return header;
}

int CConvert81::WriteOutputFileHeader() {
  if (!m_params.MakeCnv) return 1;
  // Read closes the input when parsing ends, so it is normally opened again here, from the
  // beginning.
  if (!m_pInput) m_pInput = std::fopen(GetInputPath().c_str(), "rb");
  if (!m_pInput) {
    Fail(Format("CConvert81::WriteOutputFileHeader() - failed to open %s for reading.", GetInputPath().c_str()),
         CDiagnostics::LOG_ERRORS);
    return 0;
  }
  // Kept until the data are converted: the .cnv is written whole at the end.
  m_strCnvStarHeader = StarHeader(GetOutputPath(), false);
  // Closed so that the next step opens the upload anew and does not go on from the middle.
  std::fclose(m_pInput);
  m_pInput = nullptr;
  return 1;
}

// Leaves m_hexFile open for ProcessSample to add its lines. The file becomes final with the Commit
// in DoConvert, and until then Abandon gives it up.
int CConvert81::WriteHexFileHeader() {
  if (!m_pInput) m_pInput = std::fopen(GetInputPath().c_str(), "rb");
  if (!m_pInput) {
    Fail(Format("CConvert81::WriteHexFileHeader() - failed to open %s for reading.", GetInputPath().c_str()),
         CDiagnostics::LOG_ERRORS);
    return 0;
  }
  const std::string header = StarHeader(m_params.HexPath, true);
  std::fclose(m_pInput);
  m_pInput = nullptr;
  const bool opened = m_hexFile.Open(m_params.HexPath);
  if (!opened || !WriteAll(m_hexFile.Get(), header)) {
    // The error is fetched before Abandon and the logging, which may change the last error. After
    // a failed open it is already set; after a failed write SetPathError supplies it.
    const DWORD error = opened ? tw::os::SetPathError(m_params.HexPath) : GetLastError();
    m_hexFile.Abandon();
    m_nErrorFlag = 1;
    CDiagnostics::LogError(Format(opened ? "CConvert81::WriteHexFileHeader() - failed to write %s."
                                         : "CConvert81::WriteHexFileHeader() - failed to open %s for writing.",
                                  m_params.HexPath.c_str())
                               .c_str(),
                           error, CDiagnostics::LOG_ERRORS);
    return 0;
  }
  return 1;
}

// Copies the parsed header into a CMinnow and writes that as the .xmlcon. The writing comes last,
// so a refused interval or a sensor that cannot be found leaves no new file behind.
int CConvert81::WriteXMLCON_File() {
  const SInstrumentConfiguration81& c = *m_pConfiguration;
  CMinnow minnow;
  // In continuous sampling the upload's interval is not used: the value is 1.5 s with a pressure
  // sensor and 1.0 s without.
  const double interval = m_bContinuousSampling ? (c.PressureInstalled ? 1.5 : 1.0) : c.SampleInterval;
  if (!minnow.SetSampleInterval(interval)) {
    // The instrument's interval would be replaced by another in the file.
    Fail("Failed to set sample interval - not valid.", CDiagnostics::LOG_ERRORS);
    Fail(Format("CConvert81::WriteXMLCON_File() - %s was not written: its sample interval %g s was refused.",
                m_params.XmlconPath.c_str(), interval),
         CDiagnostics::LOG_ERRORS);
    return 0;
  }
  minnow.SetDeviceType(XmlText(m_strDeviceType).c_str());
  minnow.SetFirmwareVersion(XmlText(m_strFirmwareVersion).c_str());
  // The cast gives null if the sensor at this place is of another type, and its values are then
  // left as CMinnow made them. The pressure and oxygen sensors below are stricter and end the
  // step.
  if (auto* t = dynamic_cast<CTemperatureSensor*>(minnow.GetSensor(0))) {
    t->SetSerialNum(XmlText(m_strTemperatureSN).c_str());
    t->SetCalDate(XmlText(m_strTemperatureCalDate).c_str());
    t->A0 = c.temperature.a0;
    t->A1 = c.temperature.a1;
    t->A2 = c.temperature.a2;
    t->A3 = c.temperature.a3;
  }
  if (auto* k = dynamic_cast<CConductivitySensor*>(minnow.GetSensor(1))) {
    k->SetSerialNum(XmlText(m_strConductivitySN).c_str());
    k->SetCalDate(XmlText(m_strConductivityCalDate).c_str());
    k->G = c.conductivity.g;
    k->H = c.conductivity.h;
    k->I = c.conductivity.i;
    k->J = c.conductivity.j;
    k->PCOR = c.conductivity.pcor;
    k->TCOR = c.conductivity.tcor;
    k->WBOTC = c.conductivity.wbotc;
    k->m_bUseGHIJ = 1;
  }
  // Returns 0 so that a caller can report the sensor and leave the method in one statement.
  auto missing = [this](const char* sensor) {
    Fail(Format("CConvert81::WriteXMLCON_File() - %s was not written: the configuration has no %s sensor.",
                m_params.XmlconPath.c_str(), sensor),
         CDiagnostics::LOG_ERRORS);
    return 0;
  };
  if (c.PressureInstalled) {
    // The sensor has to be declared present before it is looked up, since the lookup is made on
    // the configuration's current sensors.
    minnow.SetPressureSensorPresent(1);
    auto* p = dynamic_cast<CPressureStrainGaugeTC_Sensor*>(minnow.GetSensor(minnow.FindSensor(46, 0)));
    if (!p) return missing("pressure");
    p->SetCalDate(XmlText(m_strPressureCalDate).c_str());
    p->SetSerialNum(XmlText(m_strPressureSN).c_str());
    p->PTEMPA0 = c.pressure.ptempa0;
    p->PTEMPA1 = c.pressure.ptempa1;
    p->PTEMPA2 = c.pressure.ptempa2;
    p->PTCA0 = c.pressure.ptca0;
    p->PTCA1 = c.pressure.ptca1;
    p->PTCA2 = c.pressure.ptca2;
    p->PTCB0 = c.pressure.ptcb0;
    p->PTCB1 = c.pressure.ptcb1;
    p->PTCB2 = c.pressure.ptcb2;
    p->PA0 = c.pressure.pa0;
    p->PA1 = c.pressure.pa1;
    p->PA2 = c.pressure.pa2;
  }
  // Without a pressure sensor the upload's reference pressure stands for
  // one, so that data conversion gives salinity; its latitude goes too.
  if (!c.PressureInstalled && m_bReferencePressureRead) {
    minnow.SetReferencePressureOption(1);
    minnow.SetReferencePressure(c.ReferencePressure);
  }
  if (c.LatitudeFound) {
    minnow.SetLatitudeOption(1);
    minnow.SetLatitude(c.Latitude);
  }
  // Kind 1 and kind 2 need different sensor classes, so the presence value, the type looked up and
  // the cast must match. With kind 0 no oxygen sensor is added.
  if (c.OxygenKind == 1) {
    minnow.SetOxygenSensorPresent(1);
    auto* o = dynamic_cast<COxTWL_F_Sensor*>(minnow.GetSensor(minnow.FindSensor(66, 0)));
    if (!o) return missing("frequency oxygen");
    o->SetSerialNum(XmlText(m_strOxygenSN).c_str());
    o->SetCalDate(XmlText(m_strOxygenCalDate).c_str());
    o->A = c.oxygen.A;
    o->B = c.oxygen.B;
    o->C = c.oxygen.C;
    o->E = c.oxygen.E;
    o->Soc = c.oxygen.SOC;
    o->FOffset = c.oxygen.FOFFSET;
    o->Tau20 = c.oxygen.TAU20;
  } else if (c.OxygenKind == 2) {
    minnow.SetOxygenSensorPresent(2);
    // The object filled by the handlers is assigned whole, together with its serial number and
    // date, which are in XML form already.
    auto* o = dynamic_cast<COxTWL_98_Sensor*>(minnow.GetSensor(minnow.FindSensor(72, 0)));
    if (!o) return missing("TWL 98 oxygen");
    *o = c.twl98;
  }
  if (!Config2004::CCTDImportExport::WriteConFileXML(&minnow, m_params.XmlconPath.c_str())) {
    Fail(Format("CConvert81::WriteXMLCON_File() - failed to write %s.", m_params.XmlconPath.c_str()),
         CDiagnostics::LOG_ERRORS);
    return 0;
  }
  return 1;
}

// ---------------------------------------------------------------- the data

int CConvert81::DoConvert() {
  // Cleanup discards the configuration, so a call outside the sequence of ParseAndConvert would
  // find none.
  if (!m_pConfiguration) {
    Fail("CConvert81::DoConvert - null pointer.", CDiagnostics::LOG_ERRORS);
    return 0;
  }
  ResetSample();
  // ProcessSample takes the start time from the sample that finds this count at 0.
  m_nSamples = 0;
  // Made again when gone since the last conversion (a cleaned temporary folder).
  const char* folder = InitializeTempFolder() ? GetTempFolder() : nullptr;
  std::optional<std::string> temp = folder ? tw::os::CreateTempFile(folder, "CNV") : std::nullopt;
  if (!temp) {
    // Read at once, before another call can replace the error.
    const DWORD error = GetLastError();
    m_nErrorFlag = 1;
    CDiagnostics::LogError("GetTempFileName failed in CConvert81::DoConvert().", error,
                           CDiagnostics::LOG_DEVELOPER_DEBUGGING_MESSAGES);
    return 0;
  }
  // Stored before the file is opened, so the destructor removes it even if the open fails.
  m_strTempDataPath = *temp;
  m_pTempData = OpenRowsFile(m_strTempDataPath, m_rowsBuffer);
  if (!m_pTempData) {
    Fail(Format("Failed to open temp file %s for writing data.", m_strTempDataPath.c_str()), CDiagnostics::LOG_ERRORS);
    return 0;
  }
  const int sampleLength = m_pConfiguration->SampleLength;
  // The count serves the warning below; it is above 0 when the data does not start on a sample
  // boundary.
  const int skip = BytesToSkipForStartAddress(m_nStartAddress, sampleLength);
  if (skip > 0)
    CDiagnostics::Log(Format("WARNING: Starting address in data file is %lld.  Sample length is %d. %d bytes will "
                             "be omitted from .hex file.",
                             m_nStartAddress, sampleLength, skip)
                          .c_str(),
                      CDiagnostics::LOG_WARNINGS);
  if (!DecodeUploadData(sampleLength, true)) {
    m_nErrorFlag = 1;
    return 0;
  }
  // Committed only when all the data has been handled, so a broken run leaves no partial .hex. It
  // comes before the .cnv, and a failure there does not take the finished .hex away.
  if (m_params.MakeHex && !m_hexFile.Commit()) {
    const DWORD error = GetLastError();
    m_nErrorFlag = 1;
    CDiagnostics::LogError(Format("CConvert81::DoConvert - failed to write %s.", m_params.HexPath.c_str()).c_str(),
                           error, CDiagnostics::LOG_ERRORS);
    return 0;
  }
  return m_params.MakeCnv ? WriteCnvFile() : 1;
}

// Joins header and rows at the end, when the sample count and the extremes of each column are
// final.
int CConvert81::WriteCnvFile() {
  const std::string& path = GetOutputPath();
  // Flushing brings out write errors that buffering has held back, such as a full disk. The rows
  // are then read again from the start through the same handle.
  if (std::fflush(m_pTempData) != 0 || std::fseek(m_pTempData, 0, SEEK_SET) != 0) {
    Fail(Format("Failed to open %s for reading.", m_strTempDataPath.c_str()), CDiagnostics::LOG_ERRORS);
    return 0;
  }
  if (!WriteCnvFromRows(path, m_strCnvStarHeader + CnvFileHeader(), m_pTempData)) {
    const DWORD error = GetLastError();
    m_nErrorFlag = 1;
    CDiagnostics::LogError(Format("Failed to open %s for appending data.", path.c_str()).c_str(), error,
                           CDiagnostics::LOG_ERRORS);
    return 0;
  }
  return 1;
}

// Depends on results of the data pass: m_nSamples, the first sample's time and the extremes in
// m_columns. Called earlier it would describe an empty table.
std::string CConvert81::CnvFileHeader() {
  // The column count includes the flag column, which also gets a name and a span line below.
  std::string header = Format("# nquan = %d\r\n# nvalues = %d\r\n# units = specified\r\n",
                              static_cast<int>(m_columns.size()), m_nSamples);
  for (std::size_t i = 0; i < m_columns.size(); ++i) {
    const SParameter& column = m_columns[i];
    VARIABLE variable{};
    variable.calcID = column.variableId;
    variable.unitID = column.unitId;
    variable.ordinal = 0;
    GetVariableNameFromID(&variable);
    std::string fullName;
    // When no calculation object exists for the id, the full name stays empty and the line ends
    // after the short name.
    if (std::unique_ptr<CCalc> calc{CreateCalcObject(column.variableId)}) {
      calc->SetUnitID(column.unitId);
      calc->SetOrdinal(0);
      fullName = calc->FullName();
    }
    // Depth depends on gravity and so on latitude, which is why the value used is noted with the
    // name.
    const std::string latitude = column.variableId == 17 ? Format(", lat = %g", m_params.Latitude) : "";
    header += Format("# name %d = %s: %s%s\r\n", static_cast<int>(i), variable.name, fullName.c_str(),
                     latitude.c_str());
  }
  for (std::size_t i = 0; i < m_columns.size(); ++i) {
    const SParameter& column = m_columns[i];
    // Zeroed so that a span is printed as empty text if the formatter writes nothing.
    char minimum[80] = {}, maximum[80] = {};
    GetFormatStr(column.variableId, column.unitId, column.minimum, minimum, sizeof minimum);
    GetFormatStr(column.variableId, column.unitId, column.maximum, maximum, sizeof maximum);
    header += Format("# span %d = %s,%s\r\n", static_cast<int>(i), minimum, maximum);
  }
  header += Format("# interval = seconds: %f\r\n", static_cast<float>(m_pConfiguration->SampleInterval));
  header += Format("# start_time = %s\r\n", StartTimeText(m_nFirstSampleTime).c_str());
  header += "# bad_flag = -9.990e-29\r\n";
  header += Format("# sensor %d = Count %d  temperature, %s, %s\r\n", 0, 0, m_strTemperatureSN.c_str(),
                   m_strTemperatureCalDate.c_str());
  header += Format("# sensor %d = Frequency %d  conductivity, %s, %s, cpcor = %f\r\n", 1, 0,
                   m_strConductivitySN.c_str(), m_strConductivityCalDate.c_str(), m_pConfiguration->conductivity.pcor);
  // Temperature and conductivity hold numbers 0 and 1, and the optional sensors take the next free
  // ones. Oxygen is sensor 3 when pressure is installed and sensor 2 when it is not.
  int next = 2;
  if (m_pConfiguration->PressureInstalled)
    header += Format("# sensor %d = Count %d  pressure, %s, %s\r\n", next++, 1, m_strPressureSN.c_str(),
                     m_strPressureCalDate.c_str());
  if (m_pConfiguration->OxygenKind == 1)
    header += Format("# sensor %d = Frequency %d  oxygen, %s, %s\r\n", next++, 1, m_strOxygenSN.c_str(),
                     m_strOxygenCalDate.c_str());
  char now[64];
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  // Fills a local structure and not the one shared by the whole process, since a conversion may
  // run on its own thread.
  localtime_r(&t, &local);
  std::strftime(now, sizeof now, "%b %d %Y %H:%M:%S", &local);
  header += Format("# unitize_date = %s, PortalkV2 version %s\r\n", now, kConverterVersion);
  header += Format("# unitize_in = %s\r\n", GetInputPath().c_str());
  header += "# unitize_skipover = 0\r\n# file_type = ascii\r\n*END*\r\n";
  return header;
}

// Splits one raw sample by running offset. With oxygen kind 1 and pressure, temperature is at 0,
// conductivity at 3, oxygen at 6, pressure at 9, its temperature at 12 and the time at 14, 18
// bytes in all. The caller must supply SampleLength bytes, a length ValidateSampleLength has
// matched to the same sensors.
int CConvert81::ProcessSample(const unsigned char* sample) {
  const SInstrumentConfiguration81& c = *m_pConfiguration;
  SSample81 decoded;
  int at = 0;
  decoded.temperatureCount = Signed24(sample + at);
  decoded.conductivityCount = Signed24(sample + at + 3);
  at = 6;
  if (c.OxygenKind == 1) {
    decoded.oxygenCount = Signed24(sample + at);
    at += 3;
  } else if (c.OxygenKind == 2) {
    // The optical sensor's two readings; not converted here.
    at += 6;
  }
  if (c.PressureInstalled) {
    decoded.pressureCount = Signed24(sample + at);
    decoded.pressureTemperatureCount = Unsigned16(sample + at + 3);
    at += 5;
  }
  decoded.time = Unsigned32(sample + at);
  // Has to stand before the count goes up. The time is used as start_time in the header and as the
  // reference for Julian days.
  if (m_nSamples == 0) m_nFirstSampleTime = decoded.time;
  ++m_nSamples;
  if (m_params.MakeHex && m_hexFile.IsOpen()) {
    static const char kDigits[] = "0123456789ABCDEF";
    // Two digits for each byte plus the line end, with no closing zero because the length is
    // passed to fwrite. The byte A7 gives 10 and 7, written "A7", and a sample of 18 bytes makes a
    // line of 38 characters. SampleLength must not exceed kMaxSampleLength.
    char line[2 * kMaxSampleLength + 2];
    for (int i = 0; i < c.SampleLength; ++i) {
      line[2 * i] = kDigits[sample[i] >> 4];
      line[2 * i + 1] = kDigits[sample[i] & 15];
    }
    line[2 * c.SampleLength] = '\r';
    line[2 * c.SampleLength + 1] = '\n';
    const std::size_t size = static_cast<std::size_t>(2 * c.SampleLength + 2);
    if (std::fwrite(line, 1, size, m_hexFile.Get()) != size) {
      const DWORD error = tw::os::SetPathError(m_params.HexPath);
      m_nErrorFlag = 1;
      CDiagnostics::LogError(Format("CConvert81::ProcessSample - failed to write %s.", m_params.HexPath.c_str()).c_str(),
                             error, CDiagnostics::LOG_ERRORS);
      return 0;
    }
  }
  return m_params.MakeCnv ? DoCalculations_WriteTempFile(decoded) : 1;
}

// Computes one row and adds it to the temporary file. The order is fixed by what each value needs:
// conductivity takes temperature and pressure, salinity takes conductivity, and oxygen takes
// salinity.
int CConvert81::DoCalculations_WriteTempFile(SSample81& s) {
  const SInstrumentConfiguration81& c = *m_pConfiguration;
  s.t90 = ThermistorTemperature(s.temperatureCount, c.temperature);
  // Converts to the older temperature scale, on which the salinity, sound velocity and density
  // formulas are based; 20 degrees becomes 20.0048.
  s.t68 = 1.00024 * s.t90;
  if (c.PressureInstalled)
    s.pressure = StrainGaugePressure(s.pressureCount, s.pressureTemperatureCount, c.pressure);
  else
    s.pressure = m_params.InsertDeploymentPressure ? m_params.DeploymentPressure : c.ReferencePressure;
  s.conductivity = FrequencyConductivity(s.conductivityCount, s.t90, s.pressure, c.conductivity);
  // Oxygen kind 1 needs salinity for its solubility, even if no salinity column was asked for.
  if (m_bSalinityNeeded || c.OxygenKind == 1) s.salinity = Salinity(s.conductivity, s.t68, s.pressure);
  if (c.OxygenKind == 1) {
    const SOxygenCoefficients81& o = c.oxygen;
    // The nested form equals 1 + A*t + B*t^2 + C*t^3.
    const double tcor = 1.0 + s.t90 * (o.A + s.t90 * (o.B + s.t90 * o.C));
    // The exponent needs absolute temperature, hence the 273.15.
    const double pcor = std::exp(o.E * s.pressure / (s.t90 + 273.15));
    // The stored count carries 8 fractional bits, so 2560 stands for 10.0 before the offset is
    // added.
    s.oxygen = pcor * tcor * (s.oxygenCount / 256.0 + o.FOFFSET) * o.SOC * OxSol(s.t90, s.salinity);
  }
  std::string& line = m_strRow;  // kept, so that its memory serves every row
  line.clear();
  for (SParameter& column : m_columns) {
    // The flag column has no method to call; its extremes are set to 0 so that its span line reads
    // as zero.
    if (!column.value) {
      column.minimum = column.maximum = 0;
      continue;
    }
    const double v = (this->*column.value)(s);
    // Both tests are made for every value, since the first one has to set both extremes. A NaN
    // fails both comparisons and leaves them unchanged.
    if (v > column.maximum) column.maximum = v;
    if (v < column.minimum) column.minimum = v;
    if (!AppendCnvColumn(line, column.variableId, column.unitId, v)) {
      Fail("GetFormatStr failed in CConvert81.", CDiagnostics::LOG_ERRORS);
      return 0;
    }
  }
  line += kFlagColumnText;
  line += "\r\n";
  if (!WriteAll(m_pTempData, line)) {
    Fail(Format("Failed to write temp file %s.", m_strTempDataPath.c_str()), CDiagnostics::LOG_ERRORS);
    return 0;
  }
  return 1;
}

double CConvert81::OutputSoundVelocity(const SSample81& s) { return SndVelC(s.salinity, s.t68, s.pressure); }

// The 11 is the unit id BuildColumns gives this column, so the two have to be changed together.
double CConvert81::OutputDensity(const SSample81& s) { return CalcDensity(s.salinity, s.t68, s.pressure, 11); }

// Unit 1 gives Julian days reckoned with the first sample's time, which ProcessSample has stored
// before the first row is computed. Otherwise the seconds go out as recorded.
double CConvert81::OutputTime(const SSample81& s) {
  if (m_params.TimeUnit == 1) return SecondsToJulianDays(s.time, m_nFirstSampleTime, m_params.ResetJulianDays != 0);
  return s.time;
}

// Runs at the end of ParseAndConvert and again in the destructor, so each handle is set to null
// once it is closed. It also raises m_bStop, so Read gives nothing more until a new conversion
// begins.
void CConvert81::Cleanup() {
  m_bStop = 1;
  m_pConfiguration.reset();
  if (m_pInput) {
    std::fclose(m_pInput);
    m_pInput = nullptr;
  }
  if (m_pTempData) {
    std::fclose(m_pTempData);
    m_pTempData = nullptr;
  }
  // A .hex not committed by now is incomplete.
  m_hexFile.Abandon();
}

}  // namespace TWTerminal
