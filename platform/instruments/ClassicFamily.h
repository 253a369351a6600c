#pragma once
// What the CTDs of one family of the older text dialect say: the wire text
// of their status, short status, cast headers, calibrations and diagnostic
// readings, one family a file. The command handling around it is
// ClassicCtd.h's.
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

#include "platform/config/CTD.h"
#include "platform/instruments/SimulatedCast.h"

namespace tw::instruments {

// The state a reply tells.
struct SClassicState {
  std::string serialNumber;
  uint32_t scans = 0;  // in memory
  uint32_t casts = 0;
  bool logging = false;
  int outputFormat = 4;
  std::time_t castStart = 0;  // the first cast's start
  const CCTD* configuration = nullptr;
  const CSimulatedCast* cast = nullptr;
  int reportedSampleCharacters = -1;  // what the short status says a sample holds (-1: the scan's own)

  // The scans of cast `cast` (from 1): first and last, from 1.
  uint32_t FirstScanOf(uint32_t cast) const;
  uint32_t LastScanOf(uint32_t cast) const;
};

class CClassicFamily {
 public:
  virtual ~CClassicFamily() = default;
  virtual std::string Status(const SClassicState& state) const = 0;            // ds
  virtual std::string ShortStatus(const SClassicState& state) const = 0;       // *ds
  virtual std::string Headers(const SClassicState& state) const = 0;           // dh
  // *dh<cast>,<cast>; "" when there is no such cast.
  virtual std::string ShortHeader(const SClassicState& state, uint32_t cast) const = 0;
  virtual std::string Calibration(const SClassicState& state) const = 0;       // dcal
  // tsr, ts, j, fr, vr; "" for none of them.
  virtual std::string Diagnostic(const std::string& command, const SClassicState& state) const = 0;
  // Lines of the block before that a block continuing an upload sends again
  // first (the TWL 89's three).
  virtual uint32_t RepeatedLines() const { return 0; }

  // The family of a classic type; null for none.
  static std::unique_ptr<CClassicFamily> Create(const std::string& type);
};

}  // namespace tw::instruments
