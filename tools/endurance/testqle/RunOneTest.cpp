/*
 * Turns the parse events of a script into instruments, one at a time, and their reports.
 * OnStartInstrument decodes the attributes and creates the instrument that m_pInstrument owns, the
 * end operations of the child elements set its fields through Target(), and OnEndInstrument
 * reports and deletes it. Between instruments the pointer is null, so settings found there are
 * ignored. RunTestScript opens the files, runs the parser and folds parser errors, write errors
 * and m_bTestFailed into one result.
 */
#include "tools/endurance/testqle/RunOneTest.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <iostream>

#include "platform/os/DebugOutput.h"
#include "platform/utility/QDParser.h"
#include "tools/endurance/qle/TWL83.h"

namespace testqle {

namespace {

// The cast gives the negative int -2147467259. As a POSIX exit status only its low byte, 5,
// remains, which still counts as a failure.
constexpr int kFail = static_cast<int>(0x80004005u);

// The leading number of a text, as the C library reads it; 0 without one,
// and a number beyond an int gives its nearest limit.
int LeadingInt(const std::string& text) {
  // strtol stops at a decimal point: "0.5" gives 0 and "5.00000e-001" gives 5, so fractions have
  // to go through TextAsDouble. The limits below matter where long is wider than int.
  long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

std::string Upper(std::string text) {
  // The cast to unsigned char is required: toupper is undefined for a negative char other than
  // EOF.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The model index a "model" attribute names, or `model` unchanged.
int DecodeModel(const std::string& value, int model) {
  // The value must already be in upper case. A number without a fitting suffix leaves model as it
  // was: TWL83PLUS and plain TWL69 decode to nothing.
  bool plus = Contains(value, "PLUS");
  bool pump = Contains(value, "IMP") || Contains(value, "SMP") || Contains(value, "PUMP");
  bool ido = Contains(value, "IDO");
  bool odo = Contains(value, "ODO");
  if (Contains(value, "97")) return 8;
  if (Contains(value, "83")) return plus ? model : 7;
  // The order decides when several suffixes occur: TWL81_PUMP_IDO contains both PUMP and IDO and
  // gives 5, not 4.
  if (Contains(value, "81")) return odo ? 6 : ido ? 5 : pump ? 4 : 3;
  if (Contains(value, "69")) return plus ? 2 : model;
  if (Contains(value, "66")) return plus ? 1 : 0;
  return model;
}

int DecodeComm(const std::string& value, int comm) {
  if (Contains(value, "232")) return 0;
  if (Contains(value, "485")) return 1;
  if (Contains(value, "IM")) return 2;
  if (Contains(value, "USB")) return 3;
  return comm;
}

// The integer of the only attribute of an element, when it has that name.
bool SoleAttribute(TWUtility::CXMLAttributeList& attributes, const char* name, int& value) {
  // A second attribute makes the element invalid even when the named one is present. value is
  // written only on success.
  if (attributes.Size() != 1) return false;
  TWUtility::CXMLAttribute* attribute = attributes.GetAt(0);
  if (!attribute || attribute->GetName() != name) return false;
  value = LeadingInt(attribute->GetValue());
  return true;
}

}  // namespace

CRunOneTest::CRunOneTest() = default;

CRunOneTest::~CRunOneTest() {
  delete m_pInstrument;
  if (m_pOutputFile) std::fclose(m_pOutputFile);
}

// An element without text thus changes nothing instead of setting 0. The end operations that set a
// value rely on this check before they touch the instrument.
CMooredInstrument* CRunOneTest::Target() const {
  return m_strText.empty() ? nullptr : m_pInstrument;
}

int CRunOneTest::TextAsInt() const { return LeadingInt(m_strText); }

double CRunOneTest::TextAsDouble() const { return std::strtod(m_strText.c_str(), nullptr); }

void CRunOneTest::OnStartInstrument(TWUtility::CXMLAttributeList& attributes) {
  // -1 stands for an attribute that is absent or was not decoded; the test after the loop refuses
  // it except with model 0.
  int model = -1;
  int comm = -1;
  int firmware = -1;
  for (int i = 0; i < attributes.Size(); ++i) {
    TWUtility::CXMLAttribute* attribute = attributes.GetAt(i);
    std::string value = Upper(attribute->GetValue());
    if (attribute->GetName() == "model")
      model = DecodeModel(value, model);
    else if (attribute->GetName() == "comm")
      comm = DecodeComm(value, comm);
    else if (attribute->GetName() == "firmware")
      firmware = LeadingInt(value);
  }
  // Model 0, the plain TWL66, needs neither comm nor firmware, so a lone model attribute passes
  // with both still at -1.
  if (attributes.Size() > 0 && ((model >= 0 && comm >= 0 && firmware >= 0) || model == 0)) {
    // An Instrument inside an Instrument replaces the outer one.
    delete m_pInstrument;
    int created = 0;
    // A null result leaves m_pInstrument null, so the child elements and the end tag that follow
    // do nothing.
    m_pInstrument = CMooredInstrument::CreateMooredInstrument(model, comm, firmware, created);
    if (!m_pInstrument) {
      std::cerr << "Failed to instantiate an instrument, model = " << model << ", comm = " << comm
                << "firmware = " << firmware << std::endl;
      m_bTestFailed = 1;
    }
  } else {
    std::cerr << "Failed to parse model, comm, and firmware attributs of Instrument tag."
              << std::endl;
    m_bTestFailed = 1;
  }
}

void CRunOneTest::OnEndInstrument() {
  if (!m_pInstrument) return;
  m_pInstrument->UpdateResults(1);
  std::string report;
  // The separator goes in front of each report but the first, so the file ends with a report.
  if (m_bReportWritten) report = "\r\n=====================================\r\n\r\n";
  report += m_pInstrument->GetResults();
  std::cout << report << std::endl;
  if (m_pOutputFile) {
    // Flushed at once, so that a full disk is seen at this report.
    bool written = std::fwrite(report.data(), 1, report.size(), m_pOutputFile) == report.size() &&
                   std::fflush(m_pOutputFile) == 0;
    if (!written) {
      // Once the file is given up, later reports still go to standard output. The null pointer
      // keeps them and RunTestScript from using the closed file.
      std::fclose(m_pOutputFile);
      m_pOutputFile = nullptr;
      std::cerr << "Failed to write the file.\r\n" << std::flush;
      m_bTestFailed = 1;
    }
  }
  delete m_pInstrument;
  m_pInstrument = nullptr;
  m_bReportWritten = 1;
}

void CRunOneTest::OnEndPumpType() {
  if (CMooredInstrument* m = Target()) m->SetDeployedPump(TextAsInt());
}

void CRunOneTest::OnEndDelayBeforeSampling() {
  if (CMooredInstrument* m = Target()) m->m_dDelayBeforeSampling = TextAsDouble();
}

void CRunOneTest::OnEndDelayAfterSampling() {
  if (CMooredInstrument* m = Target()) m->m_dDelayAfterSampling = TextAsDouble();
}

void CRunOneTest::OnEndNCycles() {
  if (CMooredInstrument* m = Target()) m->m_nNCycles = TextAsInt();
}

// The logger's interval may be a fraction of a second.
void CRunOneTest::OnEndSampleIntervalSeconds() {
  CMooredInstrument* m = Target();
  if (!m) return;
  if (auto* logger = dynamic_cast<CTWL97*>(m))
    logger->Set97SampleInterval(TextAsDouble());
  else
    m->m_nSampleInterval = TextAsInt();
}

void CRunOneTest::OnEndPumpMode() {
  if (CMooredInstrument* m = Target()) m->m_nPumpMode = TextAsInt();
}

void CRunOneTest::OnStartAuxiliarySensors(TWUtility::CXMLAttributeList& attributes) {
  int count = 0;
  if (!m_pInstrument || !SoleAttribute(attributes, "count", count)) return;
  // A refused count leaves m_bInAuxiliarySensors at 0, so the Sensor elements inside are ignored
  // as well.
  if (count < 0 || count > m_pInstrument->m_nMaxAuxSensors ||
      count > CMooredInstrument::kAuxSensors)
    return;
  m_pInstrument->m_nAuxSensorCount = count;
  m_bInAuxiliarySensors = 1;
}

void CRunOneTest::OnEndAuxiliarySensors() { m_bInAuxiliarySensors = 0; }

void CRunOneTest::OnStartSensor(TWUtility::CXMLAttributeList& attributes) {
  int index = 0;
  if (!m_pInstrument || !m_bInAuxiliarySensors || !SoleAttribute(attributes, "index", index))
    return;
  // With a count of 2 the indices 0 and 1 pass. OnEndType and OnEndCurrent use m_nSensorIndex
  // without a range check of their own and rely on this one.
  if (index < 0 || index > m_pInstrument->m_nAuxSensorCount - 1) return;
  m_bInSensor = 1;
  m_nSensorIndex = index;
}

void CRunOneTest::OnEndSensor() {
  m_bInSensor = 0;
  m_nSensorIndex = -1;
}

// The type name is taken as it stands, not looked up among the offered types.
void CRunOneTest::OnEndType() {
  CMooredInstrument* m = Target();
  if (m && m_bInAuxiliarySensors && m_bInSensor) m->m_auxSensors[m_nSensorIndex].strName = m_strText;
}

void CRunOneTest::OnEndCurrent() {
  CMooredInstrument* m = Target();
  if (m && m_bInAuxiliarySensors && m_bInSensor) m->m_auxSensors[m_nSensorIndex].dValue = TextAsDouble();
}

void CRunOneTest::OnEndDeploymentTemperature() {
  if (CMooredInstrument* m = Target()) m->SetDeploymentTemp(TextAsDouble());
}

void CRunOneTest::OnEndBatteryType() {
  if (CMooredInstrument* m = Target()) m->SetDeployedBattery(TextAsInt());
}

void CRunOneTest::OnEndPressureSensorType() {
  if (CMooredInstrument* m = Target()) m->SetPressureSensorIndex(TextAsInt());
}

void CRunOneTest::OnEndNavg() {
  if (CMooredInstrument* m = Target()) m->m_nNAvg = TextAsInt();
}

void CRunOneTest::OnEndTransmitRealTime() {
  if (CMooredInstrument* m = Target()) m->m_bTransmitRealTime = TextAsInt();
}

void CRunOneTest::OnEndDeploymentPressure() {
  if (CMooredInstrument* m = Target()) m->SetDeploymentPress(TextAsDouble());
}

void CRunOneTest::OnEndTau20() {
  if (CMooredInstrument* m = Target()) m->SetDeploymentTau(TextAsDouble());
}

void CRunOneTest::OnEndCommunicationRatePerHour() {
  if (CMooredInstrument* m = Target()) m->m_nCommunicationsPerHour = TextAsInt();
}

void CRunOneTest::OnEndNumberOfInstrumentsQueried() {
  if (CMooredInstrument* m = Target()) m->m_nInstrumentsQueried = TextAsInt();
}

void CRunOneTest::OnEndReceiveLineValidBetweenSamples() {
  if (CMooredInstrument* m = Target()) m->m_bReceiveLineValid = TextAsInt();
}

void CRunOneTest::OnEndParosIntegrationTime() {
  CMooredInstrument* m = Target();
  if (m && m->GetHasParosIntegration()) m->m_nParosIntegrationTime = TextAsInt();
}

// Continuous sampling has no interval, and the polled modes no hourly queries.
void CRunOneTest::OnEndTWL83SamplingType() {
  CMooredInstrument* m = Target();
  if (!m) return;
  // Element order matters: the lines below clear what came earlier, and a SampleIntervalSeconds
  // that follows sets the interval again.
  m->m_nSampleMode = TextAsInt();
  if (m->m_nSampleMode == 1) m->m_nSampleInterval = 0;
  if (m->m_nSampleMode == 2 || m->m_nSampleMode == 3) m->m_nCommunicationsPerHour = 0;
}

void CRunOneTest::OnEndTWL81SamplingType() {
  if (Target()) ApplyTWL81SamplingType(TextAsInt());
}

// The same choices as the wizard's TWL 81 page makes.
void CRunOneTest::ApplyTWL81SamplingType(int nValue) {
  CMooredInstrument& m = *m_pInstrument;
  // serialTransmit is the narrower condition: type 2 turns real-time output on only there, while
  // type 1 also does so when GetRealTimeComms() is 5 or 6. Type 0 leaves the flag alone when
  // neither holds, and a type outside 0 to 2 changes nothing.
  bool serialTransmit = m.GetRealTimeComms() == 1 && m.GetRealTimeTransmit() != 0;
  bool transmitCase = serialTransmit || m.GetRealTimeComms() == 5 || m.GetRealTimeComms() == 6;
  switch (nValue) {
    case 0:
      m.m_nSamplingType = 0;
      if (transmitCase) m.m_bTransmitRealTime = 0;
      break;
    case 1:
      m.m_nSamplingType = 1;
      m.m_bTransmitRealTime = transmitCase ? 1 : 0;
      break;
    case 2:
      m.m_nSamplingType = 2;
      m.m_bTransmitRealTime = serialTransmit ? 1 : 0;
      break;
    default:
      break;
  }
}

int RunTestScript(const char* szInputPath, const char* szOutputPath) {
  TWUtility::CQDParserFileDataSource source;
  CRunOneTest handler;
  int result = 0;
  try {
    // The source comes first: if this throws, an existing output file keeps its contents, which
    // the "wb" open below would empty.
    source.Initialize(szInputPath);
    handler.m_pOutputFile = std::fopen(szOutputPath, "wb");
    if (!handler.m_pOutputFile)
      throw new TWUtility::CQDParserDataSourceException("Failed to open file for writing.", 2, 0);
    TWUtility::CQDParser::Parse(&handler, &source);
  } catch (TWUtility::CQDParserDataSourceException* e) {
    // Exceptions arrive as pointers, so the handler releases its own with Delete, after the
    // message has been fetched.
    e->ReportError();
    e->GetErrorMessage(handler.m_szError, sizeof handler.m_szError);
    OutputDebugString(handler.m_szError);
    e->Delete();
    result = kFail;
  } catch (TWUtility::CQDParserException* e) {
    e->ReportError();
    e->GetErrorMessage(handler.m_szError, sizeof handler.m_szError);
    OutputDebugString(handler.m_szError);
    e->Delete();
    result = kFail;
  } catch (TWUtility::CQDExceptionBase* e) {
    e->ReportError();
    e->Delete();
    result = kFail;
  } catch (...) {
    result = kFail;
  }
  source.Cleanup();
  // A script that breaks off inside an Instrument leaves one open; it is dropped without a report.
  delete handler.m_pInstrument;
  handler.m_pInstrument = nullptr;
  if (handler.m_pOutputFile) {
    // fclose writes out what is still buffered and can fail even when earlier writes succeeded.
    if (std::fclose(handler.m_pOutputFile) != 0) result = kFail;
    handler.m_pOutputFile = nullptr;
  }
  // A failed instrument does not stop the parse, so its flag is turned into the result only here.
  if (handler.m_bTestFailed) result = kFail;
  return result;
}

}  // namespace testqle
