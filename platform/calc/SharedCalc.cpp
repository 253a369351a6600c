/*
 * Holds the current scan's channel values and works out each sensor pair's salinity from them on
 * demand. Setup stores the configuration summary and has PlanWater turn its identifiers into
 * channel indexes; ComputeWater then reads through those indexes. A serial number that moves on
 * with channel changes decides whether a cached result still stands. Upload time and scan interval
 * are static, so all objects share them and Reset leaves them alone.
 */
#include "platform/calc/SharedCalc.h"

#include <algorithm>

#include "platform/calc/Formulas.h"

using namespace CalcCTD;

double CSharedCalc::s_dUploadTime = 0.0;
double CSharedCalc::s_dScanInterval = 0.0;
int CSharedCalc::s_bNMEA_DataPresent = 0;
double CSharedCalc::s_dNMEA_FileHeaderLatitude = 0.0;
double CSharedCalc::s_dNMEA_FileHeaderLongitude = 0.0;
int CSharedCalc::s_bHaveFileHeaderLatitude = 0;
int CSharedCalc::s_bHaveFileHeaderLongitude = 0;
Config2004::CCommandLineIniOptions CSharedCalc::s_options;

CSharedCalc::CSharedCalc() : m_channels(kAlwaysBadIndex + 2, kBadFlag), m_deferredSlots(kAlwaysBadIndex + 2, 0) {}

CSharedCalc::~CSharedCalc() = default;

int CSharedCalc::Setup(const SCalcConfigInfo& info, const CCTD*, int) {
  // Old marks go first, so a derived Setup must call this one before it marks channels with
  // DeferChannel.
  std::fill(m_deferredSlots.begin(), m_deferredSlots.end(), 0);
  m_deferredPending = false;
  m_info = info;
  PlanWater();
  // The configuration only fills in an interval that is not set: with 0.5 already there, a
  // configured 0.25 changes nothing.
  if (info.scanInterval > 0.0 && s_dScanInterval <= 0.0) s_dScanInterval = info.scanInterval;
  Reset();
  return 0;
}

int CSharedCalc::Decode(int, const char*) { return kScanUnusable; }

double CSharedCalc::DecodePressureOnly(int, const char*) { return kBadFlag; }

void CSharedCalc::Reset() {
  // BeginScan increments before the scan is decoded, so -1 makes the first scan number 0.
  m_nScanIndex = -1;
  m_nSkippedCharacters = 0;
  m_nSkipBetweenComputations = 0;
  m_nBottlesFired = 0;
  m_nBottlePosition = 0;
  InitSalinity(0);
  InitSalinity(1);
}

double CSharedCalc::TmToSeconds(const struct tm& time) {
  struct tm copy = time;
  // timegm may normalise the struct it is given, hence the copy. 2 January 1988, 00:00 gives
  // 86400.
  copy.tm_isdst = 0;
  return static_cast<double>(timegm(&copy)) - kSeconds1970To1988;
}

void CSharedCalc::ClearChannels() {
  std::fill(m_channels.begin(), m_channels.end(), kBadFlag);
  m_deferredPending = false;  // nothing of this scan is left to work out
  ++m_nValueSerial;
}

void CSharedCalc::DeferChannel(const double* storage) {
  const auto slot = static_cast<std::size_t>(storage - m_channels.data());
  // The slot no one reads needs no mark; the always bad one is never written.
  if (slot < kAlwaysBadIndex) m_deferredSlots[slot] = 1;
}

void CSharedCalc::WorkOutDeferred() const {
  // Reads are const; the object itself never is (the decoder made it).
  auto& self = const_cast<CSharedCalc&>(*this);
  // Cleared before the call, so that a channel read inside WorkOutDeferredChannels does not come
  // back here and recurse.
  self.m_deferredPending = false;
  self.WorkOutDeferredChannels();
}

void CSharedCalc::PlanWater() {
  for (int k = 0; k < 2; ++k) {
    SWaterInputs& in = m_waterInputs[static_cast<std::size_t>(k)];
    in.conductivity = ChannelIndex(m_info.conductivityID, k);
    in.temperature = ChannelIndex(m_info.temperatureID, k);
  }
  m_pressureIndex = ChannelIndex(m_info.pressureID, 0);
  // The value serial starts at 1 and only rises, so 0 never matches it and the next GetWater
  // computes afresh.
  m_waterScan.fill(0);
  m_secondPairAsked = false;
}

[[gnu::always_inline]] inline void CSharedCalc::ComputePair(std::size_t i) {
  // GetConductivity, GetTemperature68 and GetPressure, through the indexes PlanWater found.
  SWater& w = m_water[i];
  const double c = m_channels[m_waterInputs[i].conductivity];
  const double t90 = m_channels[m_waterInputs[i].temperature];
  // The flag is tested before converting, because a converted flag would no longer compare equal
  // to kBadFlag.
  w.t68 = t90 == kBadFlag ? kBadFlag : T90ToT68(t90);
  w.p = m_channels[m_pressureIndex];
  const bool inputs = c != kBadFlag && w.t68 != kBadFlag && w.p != kBadFlag;
  w.s = inputs ? Salinity(c, w.t68, w.p) : kBadFlag;
  w.good = inputs && w.s != kBadFlag;
  m_waterScan[i] = m_nValueSerial;
}

const CSharedCalc::SWater& CSharedCalc::ComputeWater(int ordinal) {
  const auto i = static_cast<std::size_t>(ordinal);
  // ComputePair reads m_channels directly, past the check in GetChannelAt, so deferred inputs must
  // be written first. Both pairs are looked at because both may be computed below.
  if (m_deferredPending) {
    for (const SWaterInputs& in : m_waterInputs)
      if (m_deferredSlots[in.conductivity] != 0 || m_deferredSlots[in.temperature] != 0) {
        WorkOutDeferred();
        break;
      }
  }
  // From here until the next PlanWater, asking for pair 0 also fills pair 1, so a following
  // GetWater(1) finds its result cached if no channel has changed.
  if (i == 1) m_secondPairAsked = true;
  // Both pairs at once when both are used: their arithmetic, independent,
  // overlaps in the processor.
  if (i == 0 && m_secondPairAsked) {
    ComputePair(0);
    ComputePair(1);
  } else {
    ComputePair(i);
  }
  return m_water[i];
}

void CSharedCalc::InitSalinity(int ordinal) {
  if (ordinal >= 0 && ordinal <= 1) m_waterScan[static_cast<std::size_t>(ordinal)] = 0;
}

double CSharedCalc::GetElapsedSeconds() const {
  return m_nScanIndex < 0 ? 0.0 : static_cast<double>(m_nScanIndex) * s_dScanInterval;
}

double CSharedCalc::GetScanTime1988() const { return s_dUploadTime + GetElapsedSeconds(); }
