// The test-script elements of the families that share their script writers.
#include <string>

#include "tools/endurance/qle/EquipmentList.h"
#include "tools/endurance/qle/MooredInstrument.h"
#include "tools/endurance/qle/ScriptCheck.h"

// Writes model, comm and firmware as attributes of the current element, then two comments. The
// attributes go first because XML keeps them in the start tag, ahead of an element's content.
// BeginInstrumentElement calls this twice, so the same attributes and comments appear on the
// enclosing element and on Instrument.
LONG CMooredInstrument::WriteInstrumentAttributes(TWLXML::COutputNode* pNode) {
  TW_QLE_CHECK(pNode->PutStringAttribute("model", GetModelShortName().c_str()));
  TW_QLE_CHECK(pNode->PutStringAttribute("comm", GetCommShortName().c_str()));
  // A failure here comes back as XML_E_FAIL whatever status the node gave, while the string
  // attributes and the comments pass on their own status.
  if (pNode->PutIntAttribute("firmware", m_nFirmwareRev) != 0) return TWLXML::XML_E_FAIL;
  // A fixed build text: writing a script twice gives the same file.
  TW_QLE_CHECK(pNode->PutComment(
      "This script was made with TW_QLE.dll version 1.5.0.0; Build time 28-Dec-2012 18:28:23 GMT"));
  std::string firmware = "Firmware rev: " + CEquipmentList::GetFirmwareVersionString(
                                                m_nInstrumentNumber, m_nCommType, m_nFirmwareRev,
                                                false);
  return pNode->PutComment(firmware.c_str());
}

// On success the new Instrument child is left open, and the calling writer adds its elements and
// ends with the matching CloseChild. A null node is refused here before its first use, so writers
// that begin with this call need no test of their own.
LONG CMooredInstrument::BeginInstrumentElement(TWLXML::COutputNode* pNode) {
  if (!pNode) return TWLXML::XML_E_FAIL;
  TW_QLE_CHECK(WriteInstrumentAttributes(pNode));
  if (pNode->OpenChild("Instrument", -1, "index") != 0) return TWLXML::XML_E_FAIL;
  return WriteInstrumentAttributes(pNode);
}

LONG CMooredInstrument::WriteXML81(TWLXML::COutputNode* pNode) {
  TW_QLE_CHECK(BeginInstrumentElement(pNode));
  TW_QLE_CHECK(pNode->PutComment(("Pressure Sensor: " + PressureName()).c_str()));
  TW_QLE_CHECK(pNode->PutElementWithInt("PressureSensorType", m_nPressureSensorIndex));
  TW_QLE_CHECK(pNode->PutElementWithInt("SampleIntervalSeconds", m_nSampleInterval));
  // A negative count is left out of the script even where the class offers NCycles.
  if (m_bHasNCycles && m_nNCycles >= 0)
    TW_QLE_CHECK(pNode->PutElementWithInt("NCycles", m_nNCycles));
  if (m_bHasNAvg == 1) TW_QLE_CHECK(pNode->PutElementWithInt("Navg", m_nNAvg));
  TW_QLE_CHECK(pNode->PutComment(("Sampling: " + GetTWL81SampleTypeString()).c_str()));
  TW_QLE_CHECK(pNode->PutElementWithInt("TWL81SamplingType", m_nSamplingType));
  // Option code 1 writes the element only for sampling type 0; code 6 writes it for every sampling
  // type.
  if ((m_nRealTimeComms == 1 && m_nSamplingType == 0) || m_nRealTimeComms == 6)
    pNode->PutElementWithInt("TransmitRealTime", m_bTransmitRealTime);
  // Codes above 1, except 6, belong to instruments that are queried. A class with code 3 therefore
  // writes both elements, while codes 0, 1 and 6 write neither.
  if (m_nRealTimeComms > 1 && m_nRealTimeComms != 6 && m_nInstrumentsQueried >= 0) {
    TW_QLE_CHECK(pNode->PutElementWithInt("NumberOfInstrumentsQueried", m_nInstrumentsQueried));
    TW_QLE_CHECK(pNode->PutElementWithInt("CommunicationRatePerHour", m_nCommunicationsPerHour));
  }
  TW_QLE_CHECK(pNode->PutComment(("Battery type: " + BatteryName()).c_str()));
  TW_QLE_CHECK(pNode->PutElementWithInt("BatteryType", m_nDeployedBattery));
  return pNode->CloseChild();
}

namespace {
// What the RS-232 and IM recorders write before their own elements.
LONG WriteTWL83Head(CMooredInstrument& m, TWLXML::COutputNode* pNode) {
  TW_QLE_CHECK(pNode->PutComment(("Pressure Sensor = " + m.PressureName()).c_str()));
  TW_QLE_CHECK(pNode->PutElementWithInt("PressureSensorType", m.m_nPressureSensorIndex));
  TW_QLE_CHECK(pNode->PutElementWithInt("SampleIntervalSeconds", m.m_nSampleInterval));
  TW_QLE_CHECK(pNode->PutComment(m.GetTWL83SampleTypeString().c_str()));
  return pNode->PutElementWithInt("TWL83SamplingType", m.m_nSampleMode);
}

// Both TWL 83 writers call this last before closing the element, after the part in which they
// differ.
LONG WriteBattery(CMooredInstrument& m, TWLXML::COutputNode* pNode) {
  TW_QLE_CHECK(pNode->PutComment(("Battery type: " + m.BatteryName()).c_str()));
  return pNode->PutElementWithInt("BatteryType", m.m_nDeployedBattery);
}
}  // namespace

LONG CMooredInstrument::WriteXML83RS232(TWLXML::COutputNode* pNode) {
  TW_QLE_CHECK(BeginInstrumentElement(pNode));
  TW_QLE_CHECK(WriteTWL83Head(*this, pNode));
  TW_QLE_CHECK(WriteBattery(*this, pNode));
  return pNode->CloseChild();
}

LONG CMooredInstrument::WriteXML83IM(TWLXML::COutputNode* pNode) {
  TW_QLE_CHECK(BeginInstrumentElement(pNode));
  TW_QLE_CHECK(WriteTWL83Head(*this, pNode));
  TW_QLE_CHECK(pNode->PutElementWithInt("NumberOfInstrumentsQueried", m_nInstrumentsQueried));
  // Sample mode 0 is the only one that carries a query rate; other modes write just the number of
  // instruments.
  if (m_nSampleMode == 0)
    TW_QLE_CHECK(pNode->PutElementWithInt("CommunicationRatePerHour", m_nCommunicationsPerHour));
  TW_QLE_CHECK(WriteBattery(*this, pNode));
  return pNode->CloseChild();
}
