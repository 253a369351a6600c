#pragma once
// What a connected instrument reports about itself, as PortalkUSB reads it
// back from an instrument-state file (the replies to GetSD, GetHD, GetCD,
// GetCC and GetEC, InstrumentStateWriter.h): the record SInstrumentState,
// filled by the reader CParseInstrumentState, and the texts made of it.
#include <string>
#include <vector>

#include "platform/os/Win.h"
#include "terminals/usbdevices/DataFileEventHandler.h"

namespace usbDevices {

struct SInstrumentEvent {
  std::string type;
  int count = 0;
};

struct SInstrumentState {
  SInstrumentState() = default;
  // A copy (of a device-list entry's record) leaves out the source path, the
  // calibration date, the ratio and the events.
  SInstrumentState(const SInstrumentState& other);
  SInstrumentState(SInstrumentState&&) = default;
  SInstrumentState& operator=(const SInstrumentState&) = delete;

  std::string GetDeviceType() const { return DeviceType; }
  std::string GetSerialNumber() const { return SerialNumber; }

  std::string SourcePath;
  std::string DeviceType;
  std::string SerialNumber;
  std::string FirmwareVersion;
  std::string DateTime;
  std::string DelayedStart;
  std::string BatteryInstalled;
  std::string CalDate;
  double A0 = 0, A1 = 0, A2 = 0, A3 = 0;
  double ADCRatio = 0;
  int Samples = 0;
  int SampleLength = 0;
  int Bytes = 0;
  int BytesFree = 0;
  int SamplesFree = 0;
  int BatterySamples = 0;
  int NumEvents = 0;
  double SamplePeriod = 0;  // seconds
  std::vector<SInstrumentEvent> Events;
};

class CParseInstrumentState : public CDataFileEventHandler {
 public:
  // TRUE when the file parsed as far as to give a device type; its path
  // then becomes the record's source path. A file cut short after its
  // HardwareData still does.
  BOOL Parse(const std::string& path);
  const SInstrumentState& GetState() const { return m_state; }
  SInstrumentState& GetState() { return m_state; }

  void start_StatusData(TWUtility::CXMLAttributeList&) override { m_bInStatusData = true; }
  void end_StatusData() override { m_bInStatusData = false; }
  void start_MemorySummary(TWUtility::CXMLAttributeList&) override { m_bInMemorySummary = true; }
  void end_MemorySummary() override { m_bInMemorySummary = false; }
  void start_Battery(TWUtility::CXMLAttributeList&) override { m_bInBattery = true; }
  void end_Battery() override { m_bInBattery = false; }
  void start_ADCRatio(TWUtility::CXMLAttributeList&) override { m_bInADCRatio = true; }
  void end_ADCRatio() override { m_bInADCRatio = false; }
  void start_HardwareData(TWUtility::CXMLAttributeList& attributes) override;
  void start_Settings(TWUtility::CXMLAttributeList& attributes) override;
  void start_EventSummary(TWUtility::CXMLAttributeList& attributes) override;
  void start_Event(TWUtility::CXMLAttributeList& attributes) override;
  void end_FirmwareVersion() override { m_state.FirmwareVersion = GetText(); }
  void end_DateTime() override { m_state.DateTime = GetText(); }
  void end_DelayedStart() override { m_state.DelayedStart = GetText(); }
  void end_CalDate() override { m_state.CalDate = GetText(); }
  void end_Installed() override;
  void end_Samples() override;
  void end_SampleLength() override;
  void end_Bytes() override;
  void end_BytesFree() override;
  void end_SamplesFree() override;
  void end_Ratio() override;
  void end_a0() override { m_state.A0 = TextAsDouble(); }
  void end_A0() override { m_state.A0 = TextAsDouble(); }
  void end_T0() override { m_state.A0 = TextAsDouble(); }
  void end_a1() override { m_state.A1 = TextAsDouble(); }
  void end_A1() override { m_state.A1 = TextAsDouble(); }
  void end_T1() override { m_state.A1 = TextAsDouble(); }
  void end_a2() override { m_state.A2 = TextAsDouble(); }
  void end_A2() override { m_state.A2 = TextAsDouble(); }
  void end_T2() override { m_state.A2 = TextAsDouble(); }
  void end_a3() override { m_state.A3 = TextAsDouble(); }
  void end_A3() override { m_state.A3 = TextAsDouble(); }
  void end_T3() override { m_state.A3 = TextAsDouble(); }

 private:
  double TextAsDouble() const;
  // A number of element text: read as a floating-point number, truncated toward zero.
  int TextAsWholeNumber() const;

  SInstrumentState m_state;
  bool m_bInStatusData = false;
  bool m_bInMemorySummary = false;
  bool m_bInBattery = false;
  bool m_bInADCRatio = false;
};

// "Total events found: %d\n\nEvent summary:\n" (when there are events) and a
// line "%s = %d\n" for each event, named by its description.
std::string GetEventSummaryText(const SInstrumentState& state);
// The TWL 97's description of one of its event names; empty for an unknown name.
std::string GetEventDescription(const std::string& eventName);

}  // namespace usbDevices
