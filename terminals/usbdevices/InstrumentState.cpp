/*
 * Turns an instrument-state file into an SInstrumentState record, and the record's events into
 * text. Parse() runs the file through CQDParser, which calls the start_ and end_ handlers; flags
 * set by enclosing elements tell some of them which part of the file an element belongs to.
 * Numbers in attributes are read with atoi, numbers in element text with atof. Parse errors are
 * logged and swallowed, and a device type in the record decides success. GetEventSummaryText()
 * words the events through the fixed tables of GetEventDescription().
 */
#include "terminals/usbdevices/InstrumentState.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/os/DebugOutput.h"
#include "platform/os/NumberFormat.h"
#include "platform/utility/QDParser.h"
#include "platform/utility/QDParserDataSource.h"
#include "platform/utility/QDParserException.h"

namespace usbDevices {

namespace {

// A whole number of an attribute: the leading digits, as atoi reads them.
int AttributeNumber(const TWUtility::CXMLAttribute* attribute) {
  return attribute ? std::atoi(attribute->GetValue().c_str()) : 0;
}

bool Named(const TWUtility::CXMLAttribute* attribute, const char* name) {
  return attribute && attribute->GetName() == name;
}

}  // namespace

// Written out by hand: a new field has to be added here, or copies carry its default value. Fields
// left out take their in-class initialisers, so a copy has ADCRatio 0 and no Events.
SInstrumentState::SInstrumentState(const SInstrumentState& other)
    : DeviceType(other.DeviceType),
      SerialNumber(other.SerialNumber),
      FirmwareVersion(other.FirmwareVersion),
      DateTime(other.DateTime),
      DelayedStart(other.DelayedStart),
      BatteryInstalled(other.BatteryInstalled),
      A0(other.A0),
      A1(other.A1),
      A2(other.A2),
      A3(other.A3),
      Samples(other.Samples),
      SampleLength(other.SampleLength),
      Bytes(other.Bytes),
      BytesFree(other.BytesFree),
      SamplesFree(other.SamplesFree),
      BatterySamples(other.BatterySamples),
      NumEvents(other.NumEvents),
      SamplePeriod(other.SamplePeriod) {}

// Nothing resets m_state first, so values and events from an earlier call on the same object
// remain; use a new object for each file.
BOOL CParseInstrumentState::Parse(const std::string& path) {
  TWUtility::CQDParserFileDataSource source;
  if (!source.Initialize(path)) return FALSE;
  // The handlers fill m_state as the file is read, so what came before an error is kept. The
  // parser's own exceptions are thrown as pointers and are released with Delete().
  try {
    TWUtility::CQDParser::Parse(this, &source);
  } catch (TWUtility::CQDExceptionBase* error) {
    char message[1024] = "";
    error->GetErrorMessage(message, sizeof message);
    OutputDebugString(message);
    error->Delete();
  } catch (...) {
    OutputDebugString("Caught an exception in CParseInstrumentState::Parse()");
  }
  if (m_state.DeviceType.empty()) return FALSE;
  m_state.SourcePath = path;
  return TRUE;
}

double CParseInstrumentState::TextAsDouble() const { return std::atof(GetText().c_str()); }

int CParseInstrumentState::TextAsWholeNumber() const {
  // Text such as "2.9e1" gives 29 and "-3.7" gives -3; text that is no number gives 0.
  const double value = std::trunc(std::atof(GetText().c_str()));
  // A number an int cannot hold (outside input) is held at its bounds.
  if (!(value > -2147483648.0)) return value != value ? 0 : INT32_MIN;
  if (value > 2147483647.0) return INT32_MAX;
  return static_cast<int>(value);
}

// With the two attributes the other way round neither test matches: DeviceType stays empty and
// Parse() returns FALSE.
void CParseInstrumentState::start_HardwareData(TWUtility::CXMLAttributeList& attributes) {
  // By position: DeviceType first, SerialNumber second.
  if (attributes.Size() >= 1 && Named(attributes.GetAt(0), "DeviceType"))
    m_state.DeviceType = attributes.GetAt(0)->GetValue();
  if (attributes.Size() >= 2 && Named(attributes.GetAt(1), "SerialNumber"))
    m_state.SerialNumber = attributes.GetAt(1)->GetValue();
}

void CParseInstrumentState::start_Settings(TWUtility::CXMLAttributeList& attributes) {
  for (int i = 0; i < attributes.Size(); ++i) {
    if (!Named(attributes.GetAt(i), "samplePeriod")) continue;
    const int period = AttributeNumber(attributes.GetAt(i));
    // The whole-number read turns "0.5" into 0, so 0 is taken as half a second; "10" gives 10.
    // Without the attribute the period stays 0, which CBatteryEndurance::Calculate() refuses.
    m_state.SamplePeriod = period == 0 ? 0.5 : period;
  }
}

void CParseInstrumentState::start_EventSummary(TWUtility::CXMLAttributeList& attributes) {
  if (m_bInStatusData && attributes.Size() >= 1 && Named(attributes.GetAt(0), "numEvents"))
    m_state.NumEvents = AttributeNumber(attributes.GetAt(0));
}

// Events are appended in file order without merging, so a type listed twice gives two lines in the
// summary.
void CParseInstrumentState::start_Event(TWUtility::CXMLAttributeList& attributes) {
  if (attributes.Size() >= 2 && Named(attributes.GetAt(0), "type") && Named(attributes.GetAt(1), "count"))
    m_state.Events.push_back({attributes.GetAt(0)->GetValue(), AttributeNumber(attributes.GetAt(1))});
}

void CParseInstrumentState::end_Installed() {
  if (m_bInBattery && m_bInStatusData) m_state.BatteryInstalled = GetText();
}

// The same element name serves Battery and MemorySummary; the flags route the number, and outside
// both it is ignored.
void CParseInstrumentState::end_Samples() {
  if (!m_bInStatusData) return;
  if (m_bInBattery)
    m_state.BatterySamples = TextAsWholeNumber();
  else if (m_bInMemorySummary)
    m_state.Samples = TextAsWholeNumber();
}

void CParseInstrumentState::end_SampleLength() {
  if (m_bInMemorySummary) m_state.SampleLength = TextAsWholeNumber();
}

void CParseInstrumentState::end_Bytes() {
  if (m_bInMemorySummary) m_state.Bytes = TextAsWholeNumber();
}

// Taken wherever the element stands, unlike Bytes, so the last one read wins.
void CParseInstrumentState::end_BytesFree() { m_state.BytesFree = TextAsWholeNumber(); }

void CParseInstrumentState::end_SamplesFree() { m_state.SamplesFree = TextAsWholeNumber(); }

void CParseInstrumentState::end_Ratio() {
  if (m_bInADCRatio) m_state.ADCRatio = TextAsDouble();
}

std::string GetEventSummaryText(const SInstrumentState& state) {
  std::string text;
  // The total is the file's numEvents, not a sum over the list. With NumEvents 3 and one
  // LowBattery entry of 3, the heading shows 3 and the line below it reads "Low Battery = 3". With
  // NumEvents 0 the heading is dropped, but listed events still appear.
  if (state.NumEvents != 0)
    text = tw::os::CrtFormat("Total events found: %d\n\nEvent summary:\n", state.NumEvents);
  for (const SInstrumentEvent& event : state.Events)
    text += tw::os::CrtFormat("%s = %d\n", GetEventDescription(event.type).c_str(), event.count);
  return text;
}

std::string GetEventDescription(const std::string& eventName) {
  struct STables {
    std::string keys[60];
    std::string descriptions[60];
    STables() {
      const char* const named[] = {"PowerOnReset", "PowerFailReset", "WatchDogReset", "SerialByteErr", "CMDBuffOflow",
                                   "SerialRxOflow", "LowBattery",    "OutOfMemory",   "SignalErr"};
      // Position ties a key to its description, so the two arrays must stay in step. The first
      // nine positions have names and the rest are "Error9" to "Error59"; "Error5" therefore
      // matches nothing, position 5 being "SerialRxOflow".
      for (int i = 0; i < 60; ++i) keys[i] = i < 9 ? named[i] : "Error" + std::to_string(i);
      const char* const first[] = {"(Information) Power On Reset",  "(Warning) Power Fail Reset",
                                   "(Severe) Watch Dog Reset",      "(Severe) Serial Byte Error",
                                   "(Severe) CMD Buffer Overflow",  "(Severe) Serial Receive Overflow",
                                   "Low Battery",                   "Out Of Memory",
                                   "(Severe) Signal Error",         "(Severe) Cal Data CRC Error",
                                   "(Severe) Stack Length Error",   "(Severe) Zero Temperature Error",
                                   "(Severe) Low Temperature Error", "(Severe) High Temperature Error",
                                   "(Information) Event 14",        "(Warning) SPI Timeout",
                                   "(Warning) Bad Ratio",           "(Information) Event 17",
                                   "(Severe) Invalid Mode"};
      for (int i = 0; i < 19; ++i) descriptions[i] = first[i];
      // Both ends are included: information(19, 23) fills five places, and the memory texts follow
      // from 24, so "Error24" gives "(Severe) Memory System 1".
      const auto information = [this](int from, int to) {
        for (int i = from; i <= to; ++i) descriptions[i] = "(Information) Event " + std::to_string(i);
      };
      information(19, 23);
      const char* const memory[] = {"(Severe) Memory System 1", "(Severe) Memory System 2", "(Severe) Memory System 3",
                                    "(Severe) Bad Block Erase", "(Warning) Wrong Clock"};
      for (int i = 0; i < 5; ++i) descriptions[24 + i] = memory[i];
      information(29, 32);
      descriptions[33] = "(Warning) Sample Timer Overflow";
      descriptions[34] = "(Information) Event 34";
      descriptions[35] = "(Severe) Flash Address Error";
      information(36, 39);
      descriptions[40] = "(Warning) Port 1 Interrupt";
      descriptions[41] = "(Warning) Invalid error number";
      descriptions[42] = "(Information) Event 42";
      descriptions[43] = "(Information) Assertion Failed";
      for (int i = 45; i < 60; ++i) descriptions[i] = "Error " + std::to_string(i);
    }
  };
  static const STables tables;  // built once, on first use
  for (int i = 0; i < 60; ++i)
    if (tables.keys[i] == eventName) return tables.descriptions[i];
  return "";
}

}  // namespace usbDevices
