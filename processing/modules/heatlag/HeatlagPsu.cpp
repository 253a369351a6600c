/*
 * Keeps the settings of the two conductivity sensors and moves them between the XML setup file,
 * the older binary setup and the record that the algorithm works from. Index 0 is the primary and
 * 1 the secondary throughout. Both readers change the setup value by value, so a number that its
 * rule refuses leaves the one already there.
 */
#include "processing/modules/heatlag/HeatlagPsu.h"

#include "platform/mfc/Archive.h"
#include "processing/algorithms/heatlag/HeatlagData.h"
#include "processing/framework/XMLErrorHandler.h"

using TWLXML::CInputNode;
using TWLXML::COutputNode;
namespace R = HeatlagRules;

namespace {
// Indexed like m_Sensor and used for reading and writing alike, so the order must match the array.
const char* const kElements[2] = {"Primary", "Secondary"};
}  // namespace

// SHeatlagSensor gives TempSensor 0 to both, so the index is put in afterwards: sensor 1 starts
// with temperature 1.
void CHeatlag_Psu::SetDefaultData() {
  for (int s = 0; s < 2; ++s) {
    m_Sensor[s] = SHeatlagSensor();
    m_Sensor[s].TempSensor = s;
  }
}

// The struct's own default for Correct is 1, so it has to be cleared after the reset. `s` is not
// checked and must be 0 or 1.
void CHeatlag_Psu::ResetSensor(int s) {
  m_Sensor[s] = SHeatlagSensor();
  m_Sensor[s].TempSensor = s;
  m_Sensor[s].Correct = 0;
}

void CHeatlag_Psu::ReadDataXML(CInputNode* node) {
  for (int s = 0; s < 2; ++s) {
    CInputNode* child = nullptr;
    const LONG result = node->GetChild(kElements[s], &child);
    CXMLErrorHandler::Get().Report(result != 0 ? result : child == nullptr ? TWLXML::XML_E_NO_ELEMENT : 0, 1,
                                   kElements[s]);
    // A sensor without its element keeps its current settings, and the loop still goes on to the
    // other one.
    if (result != 0 || child == nullptr) continue;
    SHeatlagSensor& sensor = m_Sensor[s];
    ReadSetupValue(child, "Correct", sensor.Correct);
    ReadSetupValue(child, "TempSensor", sensor.TempSensor, R::kTempSensor);
    ReadSetupValue(child, "TA_Amplitude", sensor.TA_Amplitude, R::kAlpha);
    ReadSetupValue(child, "TA_TimeConstant", sensor.TA_TimeConstant, R::kTau);
  }
}

// The first failure ends both the chain and the loop, and its code is returned.
LONG CHeatlag_Psu::WriteDataXML(COutputNode* node) {
  LONG result = 0;
  for (int s = 0; s < 2 && result == 0; ++s) {
    COutputNode* child = nullptr;
    result = node->PutChild(kElements[s], &child);
    const SHeatlagSensor& sensor = m_Sensor[s];
    if (result == 0) result = child->PutChildWithIntAttribute("Correct", sensor.Correct, "value");
    if (result == 0) result = child->PutChildWithIntAttribute("TempSensor", sensor.TempSensor, "value");
    if (result == 0) result = child->PutChildWithDoubleAttribute("TA_Amplitude", sensor.TA_Amplitude, "value");
    if (result == 0) result = child->PutChildWithDoubleAttribute("TA_TimeConstant", sensor.TA_TimeConstant, "value");
  }
  return result;
}

void CHeatlag_Psu::SerializeData(CArchive& archive) {
  if (archive.IsStoring()) AfxThrowNotSupportedException();  // only ever read: the .psa replaced it
  int32_t version = 0;
  archive >> version;
  // CArchive throws when the data ends early; reading into locals keeps m_Sensor whole in that
  // case.
  SHeatlagSensor read[2];
  for (SHeatlagSensor& sensor : read) {
    int32_t correct = 0, temperature = 0;
    archive >> correct >> temperature >> sensor.TA_Amplitude >> sensor.TA_TimeConstant;
    sensor.Correct = correct;
    sensor.TempSensor = temperature;
  }
  // Everything was read: only now does the setup change, each number by its rule.
  for (int s = 0; s < 2; ++s) {
    m_Sensor[s].Correct = read[s].Correct;
    TakeSetupValue(read[s].TempSensor, m_Sensor[s].TempSensor, R::kTempSensor);
    TakeSetupValue(read[s].TA_Amplitude, m_Sensor[s].TA_Amplitude, R::kAlpha);
    TakeSetupValue(read[s].TA_TimeConstant, m_Sensor[s].TA_TimeConstant, R::kTau);
  }
}

// Copies without checking, turning one struct per sensor into the record's parallel arrays with
// the same index.
void CHeatlag_Psu::FillRecord(SHeatlag_Data& record) const {
  for (int s = 0; s < 2; ++s) {
    record.m_bCorrect[s] = m_Sensor[s].Correct;
    record.m_nTempSensor[s] = m_Sensor[s].TempSensor;
    record.m_dAlpha[s] = m_Sensor[s].TA_Amplitude;
    record.m_dTau[s] = m_Sensor[s].TA_TimeConstant;
  }
}
