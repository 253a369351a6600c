#pragma once
// The shared per-scan state: what the raw decoding of the current scan gave
// (channel values in engineering units), the scan's number and counters,
// and the settings every variable shares (upload time, scan interval, NMEA
// presence and header position, bottles, command-line options). Variables
// compute from it; one object serves the whole process.
//
// The raw decoding of each instrument type derives from CSharedCalc and
// fills the channels in Decode; SetupSharedCalc makes the object for the
// configuration's instrument type (CreateSharedCalc).
#include <array>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

#include "platform/calc/CalcTypes.h"
#include "platform/calc/ConfigInfo.h"
#include "platform/calc/Formulas.h"
#include "platform/config/CommandLineIniOptions.h"

namespace CalcCTD {

// Results of CalculateShared.
inline constexpr int kScanUsable = 0;
inline constexpr int kScanPumpOff = 1;   // decoded, left out by the pump option
inline constexpr int kScanUnusable = 2;  // nothing computed

// Results of SetupSharedCalc other than 0.
inline constexpr int kSetupNoConfiguration = static_cast<int>(0xA0000010u);
inline constexpr int kSetupNoDecoder = static_cast<int>(0xA0000011u);
inline constexpr int kSetupFailed = static_cast<int>(0xA0000012u);

// Seconds from 1 January 1970 to 1 January 1988, the library's time base.
inline constexpr double kSeconds1970To1988 = 567993600.0;

}  // namespace CalcCTD

class CSharedCalc {
 public:
  CSharedCalc();
  virtual ~CSharedCalc();
  CSharedCalc(const CSharedCalc&) = delete;
  CSharedCalc& operator=(const CSharedCalc&) = delete;

  // Prepares the decoding for the configuration; 0 when ready. The base
  // takes the configuration summary and has nothing to decode.
  virtual int Setup(const CalcCTD::SCalcConfigInfo& info, const CCTD* configuration, int mode);
  // Decodes one raw scan (hexadecimal text) into the channels:
  // kScanUsable, kScanPumpOff or kScanUnusable.
  virtual int Decode(int length, const char* scan);
  // Decodes only what the pressure needs and gives the pressure (decibars);
  // the bad flag when the scan cannot be read.
  virtual double DecodePressureOnly(int length, const char* scan);
  // Forgets the state of the cast (counters, running values); the settings stay.
  virtual void Reset();
  // Restarts the running pressure and temperature values the decoding keeps.
  virtual void ResetPressureTempAvg() {}

  // Seconds of a calendar time (UTC) since 1 January 1988.
  static double TmToSeconds(const struct tm& time);

  // Starts a new scan: the scan number moves on and every value computed
  // from the channels is recomputed when asked for. Inline: every scan.
  void BeginScan() {
    ++m_nScanIndex;
    ++m_nScanSerial;
    ++m_nValueSerial;
  }
  // Sets every channel to the bad flag.
  void ClearChannels();

  // Channel values, by the identifier of the variable that shows them raw
  // and its ordinal: temperatures in ITS-90 degrees Celsius, conductivities in
  // S/m, pressures in decibars, the others in their variable's first unit.
  // Inline: the decoder sets and the variables read a few dozen channels a scan.
  void SetChannel(int calcID, int ordinal, double value) {
    if (!ChannelInRange(calcID, ordinal)) return;
    m_channels[ChannelSlot(calcID, ordinal)] = value;
    ++m_nValueSerial;
  }
  double GetChannel(int calcID, int ordinal) const {
    return ChannelInRange(calcID, ordinal) ? GetChannelAt(ChannelSlot(calcID, ordinal)) : CalcCTD::kBadFlag;
  }
  // The same through an index a variable works out once (ChannelIndex): a
  // channel out of range has an index that always holds the bad flag.
  static std::size_t ChannelIndex(int calcID, int ordinal) {
    return ChannelInRange(calcID, ordinal) ? ChannelSlot(calcID, ordinal) : kAlwaysBadIndex;
  }
  double GetChannelAt(std::size_t index) const {
    if (m_deferredPending && m_deferredSlots[index] != 0) [[unlikely]] WorkOutDeferred();
    return m_channels[index];
  }

  // The primary temperature (IPTS-68), conductivity and pressure that
  // derived variables use, and the salinity from them, per sensor ordinal.
  // Inline: every derived variable asks for them every scan.
  double GetTemperature68(int ordinal) const {
    const double t = GetTemperature90(ordinal);
    return t == CalcCTD::kBadFlag ? CalcCTD::kBadFlag : CalcCTD::T90ToT68(t);
  }
  double GetTemperature90(int ordinal) const { return GetChannel(m_info.temperatureID, ordinal); }
  double GetConductivity(int ordinal) const { return GetChannel(m_info.conductivityID, ordinal); }
  double GetPressure() const { return GetChannel(m_info.pressureID, 0); }
  double GetSalinity(int ordinal) {
    return ordinal < 0 || ordinal > 1 ? CalcCTD::kBadFlag : GetWater(ordinal).s;
  }
  // The water of the pair of ordinal 0 or 1: temperature (IPTS-68), salinity
  // and pressure as above, and whether all three are good. Computed once per
  // change of the channels, as every derived variable of the scan asks.
  struct SWater {
    double t68 = CalcCTD::kBadFlag;
    double s = CalcCTD::kBadFlag;
    double p = CalcCTD::kBadFlag;
    bool good = false;
  };
  const SWater& GetWater(int ordinal) {
    const auto i = static_cast<std::size_t>(ordinal);
    return m_waterScan[i] == m_nValueSerial ? m_water[i] : ComputeWater(ordinal);
  }
  // Resets the cached water of the pair (a new cast or a new configuration).
  void InitSalinity(int ordinal);

  const CalcCTD::SCalcConfigInfo& GetConfigInfo() const { return m_info; }
  void SetConfigInfo(const CalcCTD::SCalcConfigInfo& info) {
    m_info = info;
    PlanWater();  // the pairs' channels may be others now
  }

  // Elapsed time of the current scan from the scan number and interval.
  double GetElapsedSeconds() const;
  // Seconds since 1 January 1988 of the current scan (upload time plus elapsed).
  double GetScanTime1988() const;

  // Counters of the current scan and of playback.
  int m_nScanIndex = -1;        // index of the current scan, 0 for the first
  int m_nSkippedCharacters = 0; // characters passed over in the raw input
  int m_nSkipBetweenComputations = 0;
  // The bottle counters are moved on by the water sampler's thread while scans are
  // calculated on another.
  std::atomic<int> m_nBottlesFired{0};
  std::atomic<int> m_nBottlePosition{0};
  uint64_t m_nScanSerial = 1;  // moves on with every BeginScan

  // Settings shared by all variables (the CCalc statics set them).
  static double s_dUploadTime;  // seconds since 1988
  static double s_dScanInterval;
  static int s_bNMEA_DataPresent;
  static double s_dNMEA_FileHeaderLatitude;
  static double s_dNMEA_FileHeaderLongitude;
  static int s_bHaveFileHeaderLatitude;
  static int s_bHaveFileHeaderLongitude;
  static Config2004::CCommandLineIniOptions s_options;

 protected:
  // The storage of a channel, for a decoder that writes the same channels
  // every scan; a channel out of range gets a slot that is never read. The
  // decoder calls ChannelsChanged once it has written them.
  double* ChannelStorage(int calcID, int ordinal) {
    return ChannelInRange(calcID, ordinal) ? &m_channels[ChannelSlot(calcID, ordinal)] : &m_channels.back();
  }
  void ChannelsChanged() { ++m_nValueSerial; }
  // A decoder may leave some channels of a scan to be worked out when one
  // of them is first read (a second sensor pair that no variable may show
  // then costs nothing): it marks their storage once its plan is made, and
  // says after decoding each scan that they are pending;
  // WorkOutDeferredChannels then writes them, from what that scan left.
  // Every read of a channel goes through GetChannelAt or ComputeWater,
  // which work them out first. A new setup forgets the marks.
  void DeferChannel(const double* storage);
  void SetDeferredPending(bool pending) { m_deferredPending = pending; }
  virtual void WorkOutDeferredChannels() {}

  CalcCTD::SCalcConfigInfo m_info;

 private:
  static bool ChannelInRange(int calcID, int ordinal) {
    return static_cast<unsigned>(calcID) < static_cast<unsigned>(CalcCTD::kMaxChannelCalcID) &&
           static_cast<unsigned>(ordinal) < static_cast<unsigned>(CalcCTD::kMaxOrdinals);
  }
  static std::size_t ChannelSlot(int calcID, int ordinal) {
    return static_cast<std::size_t>(calcID) * CalcCTD::kMaxOrdinals + static_cast<std::size_t>(ordinal);
  }

  // After the channels: the one that is never written, then the one that is never read.
  static constexpr std::size_t kAlwaysBadIndex = static_cast<std::size_t>(CalcCTD::kMaxChannelCalcID) * CalcCTD::kMaxOrdinals;

  // The pending channels, before one of them is read (from a const read).
  void WorkOutDeferred() const;

  const SWater& ComputeWater(int ordinal);
  // One pair's water, in line in ComputeWater.
  void ComputePair(std::size_t pair);
  // Where the pairs' inputs are, from the configuration summary; forgets the water computed.
  void PlanWater();

  std::vector<double> m_channels;  // kMaxChannelCalcID x kMaxOrdinals, the always bad slot, the unread slot
  struct SWaterInputs {
    std::size_t conductivity = kAlwaysBadIndex;
    std::size_t temperature = kAlwaysBadIndex;
  };
  std::array<SWaterInputs, 2> m_waterInputs{};
  std::size_t m_pressureIndex = kAlwaysBadIndex;
  uint64_t m_nValueSerial = 1;     // moves on whenever a channel may have changed
  std::array<SWater, 2> m_water{};
  std::array<uint64_t, 2> m_waterScan{};  // the value serial each was computed for, 0 for none
  bool m_secondPairAsked = false;  // once asked, the second pair is computed with the first
  std::vector<uint8_t> m_deferredSlots;  // by slot of m_channels: 1 for a deferred channel
  bool m_deferredPending = false;        // the deferred channels of this scan are still to be worked out
};

namespace CalcCTD {

// The decoder for an instrument type; the base object for a type without
// raw decoding.
std::unique_ptr<CSharedCalc> CreateSharedCalc(int instrumentType);

}  // namespace CalcCTD
