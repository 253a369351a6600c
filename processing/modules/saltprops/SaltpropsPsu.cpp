/*
 * Keeps the module's own settings and moves them between the XML setup file, the record the
 * computation works from, and comparisons with another setup. Reading goes element by element, and
 * an element that fails is reported and leaves its field unchanged. Writing stops at the first
 * failure. A new setting needs a place in the defaults, both XML methods, DataEquals and
 * FillRecord.
 */
#include "processing/modules/saltprops/SaltpropsPsu.h"

#include "platform/mfc/Archive.h"
#include "platform/os/NumberFormat.h"
#include "processing/algorithms/saltprops/SaltpropsData.h"
#include "processing/framework/XMLErrorHandler.h"

using TWLXML::CInputNode;
using TWLXML::COutputNode;

void CSaltpropsPsu::SetDefaultData() {
  m_SourceForLatitudeLongitude = 0;
  m_SourceForMooredPressure = 0;
  m_Latitude = 0.0;
  m_Longitude = 0.0;
  m_MooredPressure = 0.0;
  // With -1 the data page keeps the moored pressure; any other type makes it reset source and
  // pressure to 0.
  m_InstrumentType = -1;
  m_CalcArray.Empty();
}

void CSaltpropsPsu::ReadDataXML(CInputNode* node) {
  CXMLErrorHandler& errors = CXMLErrorHandler::Get();
  // Read into a separate list, so a failure partway cannot leave m_CalcArray half filled.
  CCalcArray list;
  const LONG listResult = ReadCalcArrayXML(node, "CalcArray", list);
  errors.Report(listResult, 1, "CalcArray");
  if (listResult == 0) m_CalcArray = list;
  const std::pair<const char*, int*> whole[] = {{"InstrumentType", &m_InstrumentType},
                                               {"SourceForLatitudeLongitude", &m_SourceForLatitudeLongitude}};
  for (const auto& [name, field] : whole) {
    // Starts from the present value and is taken over only on result 0. If Latitude fails after
    // the defaults were set, it stays 0.0 and Longitude is still read.
    int value = *field;
    const LONG result = node->GetElementInt(name, &value);
    errors.Report(result, 1, name);
    if (result == 0) *field = value;
  }
  const std::pair<const char*, double*> numbers[] = {{"Latitude", &m_Latitude}, {"Longitude", &m_Longitude}};
  for (const auto& [name, field] : numbers) {
    double value = *field;
    const LONG result = node->GetElementDouble(name, &value);
    errors.Report(result, 1, name);
    if (result == 0) *field = value;
  }
  int source = m_SourceForMooredPressure;
  LONG result = node->GetElementInt("SourceForMooredPressure", &source);
  errors.Report(result, 1, "SourceForMooredPressure");
  if (result == 0) m_SourceForMooredPressure = source;
  double pressure = m_MooredPressure;
  result = node->GetElementDouble("MooredPressure", &pressure);
  errors.Report(result, 1, "MooredPressure");
  if (result == 0) m_MooredPressure = pressure;
}

LONG CSaltpropsPsu::WriteDataXML(COutputNode* node) {
  if (node == nullptr) return TWLXML::XML_E_FAIL;
  LONG result = WriteCalcArrayXML(node, "CalcArray", m_CalcArray);
  for (const SSaltpropsInstrument& type : kSaltpropsInstruments) {
    // Writes one comment per instrument type from the same table that fills the window's list, so
    // file and window agree.
    if (result == 0) result = node->PutComment(tw::os::CrtFormat("%d = %s", type.value, type.text).c_str());
  }
  if (result == 0) result = node->PutElementWithInt("InstrumentType", m_InstrumentType);
  // Once result is nonzero the remaining writes are skipped, here and below.
  for (const char* comment : {" 0 = values entered.", " 1 = text file.", "Not applicable if NMEA data is present."}) {
    if (result == 0) result = node->PutComment(comment);
  }
  if (result == 0) result = node->PutElementWithInt("SourceForLatitudeLongitude", m_SourceForLatitudeLongitude);
  if (result == 0) result = node->PutElementWithDouble("Latitude", m_Latitude);
  if (result == 0) result = node->PutElementWithDouble("Longitude", m_Longitude);
  for (const char* comment : {" 0 = values entered.", " 1 = text file.",
                              "Not applicable if pressure column is present or instrument is a thermosalinograph"}) {
    if (result == 0) result = node->PutComment(comment);
  }
  if (result == 0) result = node->PutElementWithInt("SourceForMooredPressure", m_SourceForMooredPressure);
  if (result == 0) result = node->PutElementWithDouble("MooredPressure", m_MooredPressure);
  // Callers see one failure code, whichever write failed.
  return result != 0 ? TWLXML::XML_E_FAIL : 0;
}

void CSaltpropsPsu::SerializeData(CArchive& archive) {
  // The module came after the binary setup files: it never had one.
  (void)archive;
  // Throwing keeps a caller from taking untouched defaults for data that was read.
  AfxThrowNotSupportedException();
}

bool CSaltpropsPsu::DataEquals(const CSaltpropsPsu& o) const {
  // Numbers are compared exactly, so the smallest difference counts as a change. The base class's
  // file setup is not compared here.
  return m_SourceForLatitudeLongitude == o.m_SourceForLatitudeLongitude &&
         m_SourceForMooredPressure == o.m_SourceForMooredPressure && m_Latitude == o.m_Latitude &&
         m_Longitude == o.m_Longitude && m_MooredPressure == o.m_MooredPressure &&
         m_InstrumentType == o.m_InstrumentType && m_CalcArray.IsEqual(o.m_CalcArray);
}

// The computation gets its settings through this record, so a field left out here has no effect on
// the results.
void CSaltpropsPsu::FillRecord(SSaltpropsData& record) const {
  record.m_nLatLonSource = m_SourceForLatitudeLongitude;
  record.m_nPressureSource = m_SourceForMooredPressure;
  record.m_dLatitude = m_Latitude;
  record.m_dLongitude = m_Longitude;
  record.m_dPressure = m_MooredPressure;
  record.m_nInstrumentType = m_InstrumentType;
  record.m_CalcArray.Assign(m_CalcArray);
}
