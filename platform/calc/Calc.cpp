/*
 * Gives a variable its table-driven names, units and formats, holds the shared decoder state, and
 * creates, compares, copies and stores variable objects. SetupSharedCalc comes first and installs
 * one CSharedCalc; CalculateShared then decodes a scan into it, and the variables' Calculate reads
 * the result. Changes of unit or ordinal go through DecideChannelUnit or DecideChannelIndex, which
 * keep the cached channel conversion in step. CreateCalcObject maps an identifier to its class,
 * and list loading, substitution and ordinal counting depend on it. CCalcArray owns the pointers
 * it is given and copies them with Clone.
 */
#include "platform/calc/Calc.h"

#include <mutex>
#include <typeinfo>

#include "libs/xml/InputNode.h"
#include "libs/xml/OutputNode.h"
#include "platform/calc/CalcClasses.h"
#include "platform/calc/SharedCalc.h"
#include "platform/calc/VariableTable.h"
#include "platform/calc/XmlFields.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/Exception.h"
#include "platform/os/NumberFormat.h"

using namespace CalcCTD;

CSharedCalc* CCalc::m_pSharedCalc = nullptr;

// An identifier without a table row keeps unit -1. The channel conversion depends on both
// identifier and unit, so it is decided last, after the default unit is known.
CCalc::CCalc(int calcID) : m_nCalcID(calcID), m_nUnitID(-1), m_nOrdinal(0) {
  if (const SCalcData* data = GetCalcData(calcID)) m_nUnitID = data->DefaultUnit();
  DecideChannelUnit();
}

CCalc::CCalc(const CCalc& other) = default;
CCalc& CCalc::operator=(const CCalc& other) = default;
CCalc::~CCalc() = default;

BOOL CCalc::IsSupported(CCTD* configuration) {
  SCalcConfigInfo info;
  if (!GetCalcConfigInfo(configuration, &info)) return FALSE;
  return IsSupportedBy(info);
}

// Support is checked again here, so a variable whose needs are not met is refused before
// InitializeFrom touches its state.
BOOL CCalc::Initialize(CCTD* configuration) {
  SCalcConfigInfo info;
  if (!GetCalcConfigInfo(configuration, &info)) return FALSE;
  if (!IsSupportedBy(info)) return FALSE;
  return InitializeFrom(info);
}

BOOL CCalc::IsSupportedBy(const SCalcConfigInfo& info) const {
  // The null buffer asks the table only whether a name exists for this identifier, unit and
  // ordinal. It runs before the class's own condition, so ConfigurationSupports may take the
  // combination as nameable.
  if (!GetVariableNameFromID_Ex(m_nCalcID, m_nUnitID, m_nOrdinal, nullptr, 0, nullptr, nullptr)) return FALSE;
  return ConfigurationSupports(info);
}

BOOL CCalc::ConfigurationSupports(const SCalcConfigInfo&) const { return TRUE; }

BOOL CCalc::InitializeFrom(const SCalcConfigInfo&) {
  // Reset is virtual: a derived class clears its running values here without overriding
  // InitializeFrom.
  Reset();
  return TRUE;
}

void CCalc::Reset() {}

double CCalc::Calculate() { return kBadFlag; }

std::string CCalc::FullName() const {
  const SCalcData* data = GetCalcData(m_nCalcID);
  if (data == nullptr) return tw::os::CrtFormat("Unknown variable %d", m_nCalcID);
  std::string name = data->name;
  // Rows marked kOrdinalAlways show the raw ordinal, so ordinal 0 gives "Name 0". Other rows count
  // from one and leave out the first: ordinal 0 gives "Name" and ordinal 1 gives "Name, 2".
  if (data->ordinalNaming == kOrdinalAlways)
    name += " " + std::to_string(m_nOrdinal);
  else if (m_nOrdinal > 0)
    name += ", " + std::to_string(m_nOrdinal + 1);
  if (data->nUnits > 0) name += std::string(" [") + GetUnitName(m_nUnitID) + "]";
  return name;
}

int CCalc::DefaultPrecision() const {
  const SCalcData* data = GetCalcData(m_nCalcID);
  if (data == nullptr) return 4;
  if (data->printKind == kPrintInteger || data->printKind == kPrintModuloWord) return 0;
  const SCalcUnit* unit = data->FindUnit(m_nUnitID);
  // A unit the row does not list borrows the precision of the row's first unit.
  return unit != nullptr ? unit->precision : data->units[0].precision;
}

std::string CCalc::DefaultFormat(int kind) const {
  const SCalcData* data = GetCalcData(m_nCalcID);
  // The width is spliced in as text. Kind 0 with precision 4 gives "%11.4f", and another kind
  // gives "%.4f". Exponent variables ignore DefaultPrecision and use 4 decimals, or 3 for the
  // flag, as in "%11.3e".
  const char* width = kind == 0 ? "11" : "";
  if (data != nullptr && (data->printKind == kPrintExponent || data->printKind == kPrintFlag))
    return tw::os::CrtFormat("%%%s.%de", width, data->printKind == kPrintFlag ? 3 : 4);
  return tw::os::CrtFormat("%%%s.%df", width, DefaultPrecision());
}

int CCalc::GetUnitCnt() const {
  const SCalcData* data = GetCalcData(m_nCalcID);
  return data != nullptr ? data->nUnits : 0;
}

void CCalc::SetUnitID(int unitID) {
  const SCalcData* data = GetCalcData(m_nCalcID);
  // A variable keeps a unit of its own: an object is never left in a unit
  // its table row cannot name or print.
  if (data != nullptr && data->nUnits > 0 && data->FindUnit(unitID) != nullptr) m_nUnitID = unitID;
  // Runs even when the unit was refused, which simply derives the same conversion again from the
  // unit kept.
  DecideChannelUnit();
}

void CCalc::SetOrdinal(int ordinal) {
  // An ordinal out of range is dropped without an error. Callers that need to know compare
  // GetOrdinal with what they asked for, as OrdinalsAllowedBy and FindSubstituteBy do.
  if (ordinal >= 0 && ordinal < kMaxOrdinals) m_nOrdinal = ordinal;
  DecideChannelIndex();
}

std::string CCalc::GetCalcName() const {
  char name[32];
  if (!GetVariableNameFromID_Ex(m_nCalcID, m_nUnitID, m_nOrdinal, name, sizeof(name), nullptr, nullptr)) return {};
  return name;
}

// This makes a plain CCalc. A derived class needs its own override, or its copy would lose its
// type and settings.
CCalc* CCalc::Clone() const { return new CCalc(*this); }

// The class is not compared here; CalcObjectsEqual checks that the dynamic types match before
// calling this.
bool CCalc::IsEqual(const CCalc& other) const {
  return m_nCalcID == other.m_nCalcID && m_nUnitID == other.m_nUnitID && m_nOrdinal == other.m_nOrdinal;
}

// The identifier stays as it is, so the source must have the same one, which CopyCalcObject
// checks. Unit and ordinal are taken without a table lookup, and DecideChannelUnit then refreshes
// both the conversion and the channel index.
void CCalc::CopyFrom(const CCalc& other) {
  m_nUnitID = other.m_nUnitID;
  m_nOrdinal = other.m_nOrdinal;
  DecideChannelUnit();
}

LONG CCalc::ReadXML(TWLXML::CInputNode* node) {
  if (node == nullptr) return TWLXML::XML_E_FAIL;
  // The locals start from the present settings, so a value that ReadValue does not set stays
  // unchanged. Values the setters refuse are also dropped, and the result is still XML_OK.
  int unit = m_nUnitID;
  int ordinal = m_nOrdinal;
  ReadValue(node, "UnitID", &unit);
  ReadValue(node, "Ordinal", &ordinal);
  SetUnitID(unit);
  SetOrdinal(ordinal);
  return TWLXML::XML_OK;
}

LONG CCalc::WriteXML(TWLXML::COutputNode* node) {
  if (node == nullptr) return TWLXML::XML_E_FAIL;
  return CValueWriter(node).Put("UnitID", static_cast<int>(m_nUnitID)).Put("Ordinal", static_cast<int>(m_nOrdinal)).Result();
}

void CCalc::Serialize(CArchive& archive) {
  if (archive.IsStoring()) {
    archive << int32_t{1} << m_nUnitID << m_nOrdinal;
    return;
  }
  // The record is read into locals first: if the archive throws part way, the object keeps its old
  // unit and ordinal.
  int32_t version = 0, unit = 0, ordinal = 0;
  archive >> version;
  // Only one layout was ever written; anything else is not ours to guess at.
  if (version != 1) AfxThrowArchiveException(CArchiveException::badSchema, archive.GetFile()->GetFilePath());
  archive >> unit >> ordinal;
  SetUnitID(unit);
  SetOrdinal(ordinal);
}

void CCalc::DecideChannelIndex() { m_nChannelIndex = CSharedCalc::ChannelIndex(m_nCalcID, m_nOrdinal); }

void CCalc::DecideChannelUnit() {
  DecideChannelIndex();
  // Back to no conversion first, so that a scale from the previous unit cannot survive a change to
  // a unit that needs none.
  m_channelUnit = EChannelUnit::kAsIs;
  m_dChannelScale = 1.0;
  if (TempCalc(m_nCalcID)) {
    m_channelUnit = EChannelUnit::kTemperature;
  } else if (CondCalc(m_nCalcID)) {
    // Siemens per metre are kept; mS/cm and uS/cm are scaled.
    if (m_nUnitID == 41 || m_nUnitID == 62) {
      m_channelUnit = EChannelUnit::kScaled;
      // The channel holds siemens per metre: 4.2 becomes 42 in unit 41 and 42000 in unit 62.
      m_dChannelScale = m_nUnitID == 41 ? 10.0 : 10000.0;
    }
  } else if (m_nUnitID == 48) {
    m_channelUnit = EChannelUnit::kScaled;
    m_dChannelScale = kPsiPerDecibar;
  }
}

// --- the shared state ---

namespace {
// The bottle calls come from the water sampler's thread; this keeps the shared state
// they reach from being replaced or deleted under them.
std::mutex& SharedCalcLifetime() {
  // A function-local static is constructed on first use, and the language makes that construction
  // thread-safe, so the lock does not depend on the order of static initialisation.
  static std::mutex lock;
  return lock;
}
}  // namespace

int CCalc::SetupSharedCalc(CCTD* configuration, int mode) {
  SCalcConfigInfo info;
  if (!GetCalcConfigInfo(configuration, &info)) return kSetupNoConfiguration;
  return SetupSharedCalcFrom(info, configuration, mode);
}

int CCalc::SetupSharedCalcFrom(const SCalcConfigInfo& info, CCTD* configuration, int mode) {
  // The old state goes first, so after a failed setup there is no shared state rather than a stale
  // one. CleanupSharedCalc takes the lifetime lock itself, and std::mutex is not recursive, so
  // this call has to stay outside the lock taken below.
  CleanupSharedCalc();
  std::unique_ptr<CSharedCalc> shared = CreateSharedCalc(info.instrumentType);
  if (!shared) return kSetupNoDecoder;
  const int result = shared->Setup(info, configuration, mode);
  // The unique_ptr frees the half-prepared state on this return, and m_pSharedCalc stays null.
  if (result != 0) return result;
  std::lock_guard<std::mutex> hold(SharedCalcLifetime());
  // Published only after Setup succeeded, so the bottle calls cannot reach a state that is still
  // being prepared.
  m_pSharedCalc = shared.release();
  return 0;
}

int CCalc::CalculateShared(int length, const char* scan) {
  if (m_pSharedCalc == nullptr) return kScanUnusable;
  // BeginScan opens the scan before Decode fills it; the variables are to be asked for values
  // after both.
  m_pSharedCalc->BeginScan();
  return m_pSharedCalc->Decode(length, scan);
}

double CCalc::CalculateSharedForSplitOnly(int length, const char* scan) {
  if (m_pSharedCalc == nullptr) return kBadFlag;
  // Unlike CalculateShared, this does not call BeginScan.
  return m_pSharedCalc->DecodePressureOnly(length, scan);
}

void CCalc::ClearChannels() {
  if (m_pSharedCalc != nullptr) m_pSharedCalc->ClearChannels();
}

void CCalc::CleanupSharedCalc() {
  std::lock_guard<std::mutex> hold(SharedCalcLifetime());
  delete m_pSharedCalc;
  // Cleared under the same lock as the delete, so a waiting bottle call then finds null and does
  // nothing.
  m_pSharedCalc = nullptr;
}

void CCalc::ResetPressureTempAvg(CCTD*) {
  if (m_pSharedCalc != nullptr) m_pSharedCalc->ResetPressureTempAvg();
}

// These settings are static members of CSharedCalc, not part of the installed object. They can be
// set before any setup and outlive CleanupSharedCalc.
void CCalc::SetUploadTime(double secondsSince1988) { CSharedCalc::s_dUploadTime = secondsSince1988; }
void CCalc::SetScanInterval(double seconds) { CSharedCalc::s_dScanInterval = seconds; }
void CCalc::SetNMEA_dataPresent(BOOL present) { CSharedCalc::s_bNMEA_DataPresent = present ? 1 : 0; }

void CCalc::SetNMEA_FileHeaderLatitude(double latitude) {
  CSharedCalc::s_dNMEA_FileHeaderLatitude = latitude;
  // The flag tells a real latitude of 0.0, on the equator, from no header position at all.
  CSharedCalc::s_bHaveFileHeaderLatitude = 1;
}

void CCalc::SetNMEA_FileHeaderLongitude(double longitude) {
  CSharedCalc::s_dNMEA_FileHeaderLongitude = longitude;
  CSharedCalc::s_bHaveFileHeaderLongitude = 1;
}

void CCalc::ResetNMEA_FileHeaderPosition() {
  CSharedCalc::s_dNMEA_FileHeaderLatitude = 0.0;
  CSharedCalc::s_dNMEA_FileHeaderLongitude = 0.0;
  CSharedCalc::s_bHaveFileHeaderLatitude = 0;
  CSharedCalc::s_bHaveFileHeaderLongitude = 0;
}

void CCalc::BottleFired() {
  std::lock_guard<std::mutex> hold(SharedCalcLifetime());
  // A bottle fired while no shared state is installed is not counted.
  if (m_pSharedCalc != nullptr) ++m_pSharedCalc->m_nBottlesFired;
}

void CCalc::SetBottlePosition(int position) {
  std::lock_guard<std::mutex> hold(SharedCalcLifetime());
  if (m_pSharedCalc != nullptr) m_pSharedCalc->m_nBottlePosition = position;
}

void CCalc::SetCommandLineIniOptions(const Config2004::CCommandLineIniOptions& options) {
  CSharedCalc::s_options = options;
}

// --- objects ---

CCalc* CreateCalcObject(int calcID) {
  // Identifiers missing from the table stop here, so the default case below makes channel
  // variables only for identifiers the table knows. The caller owns the object returned.
  if (GetCalcData(calcID) == nullptr) return nullptr;
  if (calcID >= 8000) return new CTeos10Calc(calcID);
  switch (calcID) {
    case 0:
      return new CAccelerationCalc();
    case 2:
      return new CAvgSoundVelocityCalc();
    case 8:
    case 72:
    case 148:
      return new CCounterCalc(calcID);
    case 10:
    case 41:
    case 73:
    case 80:
    case 99:
      // These have table rows, so they can be named and stored, but their value is the bad flag.
      return new CNotComputedCalc(calcID);
    case 13:
    case 16:
    case 71:
    case 82:
      return new CDifferenceCalc(calcID);
    case 15:
      return new CDensityCalc(calcID);
    case 17:
      return new CDepthCalc();
    case 18:
      return new CDescentRateCalc();
    case 19:
    case 37:
      return new CGeopotentialCalc(calcID);
    case 20:
      return new CFlagCalc();
    case 39:
    case 40:
      return new CPositionCalc(calcID);
    case 51:
      return new COxBeckmanCalc();
    case 54:
      return new COxSaturationCalc(calcID);
    case 55:
      return new COxTWL_Calc();
    case 61:
      return new CPlumeAnomalyCalc();
    case 62:
      return new CPotentialTempCalc(calcID);
    case 63:
      return new CPotentialTempAnomalyCalc();
    case 70:
      return new CSalinityCalc(calcID);
    case 74:
      return new CSoundVelocityCalc(calcID);
    case 78:
      return new CSpecificConductanceCalc();
    case 79:
      return new CSpecificVolumeAnomalyCalc(calcID);
    case 83:
      return new CThermostericAnomalyCalc(calcID);
    case 84:
    case 85:
      return new CTimeCalc(calcID);
    case 86:
      return new CUserDefinedCalc();
    case 87:
      return new CUserPolynomialCalc();
    case 91:
      return new CFluoroTurnerSCUFA_Calc();
    case 92:
      return new CFluoroTurnerSCUFA_CorChlCalc();
    case 108:
      return new CNitrogenSaturationCalc(calcID);
    case 127:
      return new COxSolubilityCalc(calcID);
    default:
      return new CChannelCalc(calcID);
  }
}

int CopyCalcObject(CCalc* destination, const CCalc* source) {
  // Differing identifiers are refused because CopyFrom would leave the destination with a unit
  // chosen for another variable.
  if (destination == nullptr || source == nullptr || destination->GetCalcID() != source->GetCalcID()) return 0;
  destination->CopyFrom(*source);
  return 1;
}

int CalcObjectsEqual(const CCalc* a, const CCalc* b) {
  // Two empty entries count as equal, which lets CCalcArray::IsEqual compare lists with gaps.
  if (a == nullptr || b == nullptr) return a == b ? 1 : 0;
  return typeid(*a) == typeid(*b) && a->IsEqual(*b) ? 1 : 0;
}

int CalcObjectsAreSameType(const CCalc* a, const CCalc* b) {
  // Unlike CalcObjectsEqual, two nulls give 0 here: neither has a type.
  if (a == nullptr || b == nullptr) return 0;
  return typeid(*a) == typeid(*b) && a->GetCalcID() == b->GetCalcID() ? 1 : 0;
}

int OrdinalsAllowedBy(int calcID, const SCalcConfigInfo& info) {
  const SCalcData* data = GetCalcData(calcID);
  std::unique_ptr<CCalc> calc(CreateCalcObject(calcID));
  if (data == nullptr || !calc) return 0;
  int n = 0;
  for (; n < data->maxOrdinals; ++n) {
    calc->SetOrdinal(n);
    // Counting stops at the first ordinal that fails, so the result is an unbroken run from 0. If
    // 0 and 2 were supported but 1 was not, it would be 1. The GetOrdinal test catches an ordinal
    // SetOrdinal refused, which would otherwise test the previous ordinal twice.
    if (calc->GetOrdinal() != n || !calc->IsSupportedBy(info)) break;
  }
  return n;
}

int OrdinalsAllowed(int calcID, CCTD* configuration) {
  SCalcConfigInfo info;
  if (!GetCalcConfigInfo(configuration, &info)) return 0;
  return OrdinalsAllowedBy(calcID, info);
}

namespace CV2004 {

CCalc* FindSubstituteBy(const CCalc* calc, const SCalcConfigInfo& info) {
  if (calc == nullptr) return nullptr;
  const int id = calc->GetCalcID();
  std::vector<int> candidates;
  if (id == 64 || id == 65 || id == 67 || id == 95) {
    // The order is the order of preference. For 67 the tries are 65, 95 and 64, since the
    // variable's own identifier is skipped below.
    candidates = {65, 95, 67, 64};
  } else if (TempCalc(id)) {
    candidates = {info.temperatureID};
  } else if (CondCalc(id)) {
    candidates = {info.conductivityID};
  } else if (id == 70 || id == 122) {
    candidates = {70, 122};
  }
  for (int candidate : candidates) {
    // A negative identifier means the configuration summary names no such channel.
    if (candidate == id || candidate < 0) continue;
    std::unique_ptr<CCalc> substitute(CreateCalcObject(candidate));
    if (!substitute) continue;
    // If the candidate's table row lacks this unit, SetUnitID leaves the candidate in its own
    // default unit, and the substitute is still accepted.
    substitute->SetUnitID(calc->GetUnitID());
    substitute->SetOrdinal(calc->GetOrdinal());
    if (substitute->GetOrdinal() == calc->GetOrdinal() && substitute->IsSupportedBy(info))
      return substitute.release();
  }
  return nullptr;
}

CCalc* FindSubstitute(const CCalc* calc, CCTD* configuration) {
  SCalcConfigInfo info;
  if (!GetCalcConfigInfo(configuration, &info)) return nullptr;
  return FindSubstituteBy(calc, info);
}

}  // namespace CV2004

// --- lists ---

CCalcArray::CCalcArray(const CCalcArray& other) { Assign(other); }

CCalcArray& CCalcArray::operator=(const CCalcArray& other) {
  if (this != &other) Assign(other);
  return *this;
}

CCalcArray::~CCalcArray() { Empty(); }

void CCalcArray::SetAt(int i, CCalc* calc) {
  if (i < 0 || i >= GetSize()) {
    // The caller has already handed over ownership, so a refused object is deleted here rather
    // than leaked.
    delete calc;
    return;
  }
  delete m_items[static_cast<std::size_t>(i)];
  m_items[static_cast<std::size_t>(i)] = calc;
}

void CCalcArray::RemoveAt(int i) {
  if (i < 0 || i >= GetSize()) return;
  delete m_items[static_cast<std::size_t>(i)];
  m_items.erase(m_items.begin() + i);
}

void CCalcArray::Assign(const CCalcArray& other) {
  // Without this test, Empty would delete the very entries about to be cloned.
  if (this == &other) return;
  Empty();
  // Empty entries are copied as nulls so that positions in both lists still match.
  for (const CCalc* calc : other.m_items) m_items.push_back(calc != nullptr ? calc->Clone() : nullptr);
}

void CCalcArray::Empty() {
  for (CCalc* calc : m_items) delete calc;
  m_items.clear();
}

bool CCalcArray::IsEqual(const CCalcArray& other) const {
  if (m_items.size() != other.m_items.size()) return false;
  for (std::size_t i = 0; i < m_items.size(); ++i)
    if (!CalcObjectsEqual(m_items[i], other.m_items[i])) return false;
  return true;
}

int CCalcArray::CheckForNull() const {
  for (const CCalc* calc : m_items)
    if (calc == nullptr) return 1;
  return 0;
}

namespace {

// More entries than any setup holds: a count beyond it is a damaged file.
constexpr int kMaxListEntries = 4096;

}  // namespace

void CCalcArray::Serialize(CArchive& archive) {
  if (archive.IsStoring()) {
    archive << static_cast<int32_t>(GetSize());
    for (CCalc* calc : m_items) {
      archive << static_cast<int32_t>(calc != nullptr ? calc->GetCalcID() : -1);
      if (calc != nullptr) calc->Serialize(archive);
    }
    return;
  }
  Empty();
  int32_t count = 0;
  archive >> count;
  CFile* file = archive.GetFile();
  // Every entry takes at least its identifier's four bytes: a count beyond
  // what is left is a damaged file, not a list to allocate.
  const uint64_t left = file->GetLength() - file->GetPosition();
  // The sign is tested first, because a negative count cast to 64 bits would be huge. The product
  // cannot overflow in 64 bits: a count of 1000 needs 4000 bytes and is refused when 200 are left.
  if (count < 0 || count > kMaxListEntries || static_cast<uint64_t>(count) * 4u > left)
    AfxThrowArchiveException(CArchiveException::badIndex, file->GetFilePath());
  for (int32_t i = 0; i < count; ++i) {
    int32_t calcID = 0;
    archive >> calcID;
    if (calcID == -1) {
      Add(nullptr);
      continue;
    }
    CCalc* calc = CreateCalcObject(calcID);
    if (calc == nullptr) AfxThrowArchiveException(CArchiveException::badSchema, file->GetFilePath());
    Add(calc);  // owned before its own reading can throw
    calc->Serialize(archive);
  }
}

LONG WriteCalcArrayXML(TWLXML::COutputNode* node, const char* name, const CCalcArray& list) {
  if (node == nullptr || name == nullptr) return TWLXML::XML_E_FAIL;
  LONG r = node->OpenChild(name);
  if (r == TWLXML::XML_OK) r = node->PutIntAttribute("Size", list.GetSize());
  for (int i = 0; r == TWLXML::XML_OK && i < list.GetSize(); ++i) {
    r = node->OpenChild("CalcArrayItem", i);
    if (r != TWLXML::XML_OK) break;
    CCalc* calc = list.GetAt(i);
    r = node->PutChildWithIntAttribute("CalcID", calc != nullptr ? calc->GetCalcID() : -1, "value");
    if (r == TWLXML::XML_OK && calc != nullptr) r = node->WriteChildObject("Calc", calc);
    // The item is closed even when writing its content failed, and the first error is the one
    // returned.
    const LONG closed = node->CloseChild();
    if (r == TWLXML::XML_OK) r = closed;
  }
  if (r == TWLXML::XML_OK) r = node->CloseChild();
  return r;
}

LONG ReadCalcArrayXML(TWLXML::CInputNode* node, const char* name, CCalcArray& list) {
  // Emptied before the arguments are checked, so a failed read leaves no old entries behind.
  list.Empty();
  if (node == nullptr || name == nullptr) return TWLXML::XML_E_FAIL;
  LONG r = node->OpenChild(name);
  if (r != TWLXML::XML_OK) return r;
  int size = 0;
  node->GetIntAttribute("Size", &size);
  if (size < 0 || size > kMaxListEntries) {
    node->CloseChild();
    return TWLXML::XML_E_FAIL;
  }
  for (int i = 0; i < size; ++i) {
    CCalc* calc = nullptr;
    if (node->OpenChild("CalcArrayItem", i) == TWLXML::XML_OK) {
      int id = -1;
      if (node->GetChildIntAttribute("CalcID", &id, "value") == TWLXML::XML_OK) calc = CreateCalcObject(id);
      if (calc != nullptr) {
        const LONG read = node->ReadChildObject("Calc", calc);
        // An item with an identifier but no "Calc" element keeps the new object's default
        // settings. Other read errors turn the entry into a null.
        if (read != TWLXML::XML_OK && read != TWLXML::XML_E_NO_ELEMENT) {
          delete calc;
          calc = nullptr;
        }
      }
      node->CloseChild();
    }
    // Added even when null, so entry i still matches item i. The function then returns XML_OK;
    // CheckForNull shows whether something could not be read.
    list.Add(calc);
  }
  node->CloseChild();
  return TWLXML::XML_OK;
}
