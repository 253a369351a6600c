#pragma once
// What the instruments of one family of the older text dialect say and
// hold: the wire text of their status, short status, cast headers,
// calibrations and diagnostic readings, the lines (or binary records) of
// their memory and the grammar of their upload commands, one family a file
// (ClassicTwl69plusFamily.cpp, ClassicTwl69Family.cpp, ...). The command
// handling around it is ClassicCtd.h's.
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
  uint32_t scans = 0;  // the samples in memory
  uint32_t casts = 0;
  bool logging = false;
  int outputFormat = 4;
  std::time_t castStart = 0;  // the first cast's start
  const CCTD* configuration = nullptr;
  const CSimulatedCast* cast = nullptr;
  int reportedSampleCharacters = -1;  // what the short status says a sample holds (-1: the scan's own)

  // The samples of cast `cast` (from 1) as indices of the memory (from 1).
  uint32_t FirstScanOf(uint32_t cast) const;
  uint32_t LastScanOf(uint32_t cast) const;
};

// What an upload command asks for: samples `first` to `last` (as the family
// numbers them), as text lines or binary records, at a rate of its own.
struct SBlockRequest {
  enum class EKind { kText, kBinary };
  EKind kind = EKind::kText;
  uint32_t first = 0, last = 0;
  long baud = 0;  // 0: the line's own
};

class CClassicFamily {
 public:
  virtual ~CClassicFamily() = default;
  virtual std::string Status(const SClassicState& state) const = 0;  // ds
  // *ds, dh, *dh<cast>,<cast>, dcal, dc, *db: "" for a command the family does not know.
  virtual std::string ShortStatus(const SClassicState&) const { return {}; }
  virtual std::string Headers(const SClassicState&) const { return {}; }
  virtual std::string ShortHeader(const SClassicState&, uint32_t /*cast*/) const { return {}; }
  virtual std::string Calibration(const SClassicState&) const { return {}; }
  virtual std::string Coefficients(const SClassicState&) const { return {}; }
  virtual std::string BinaryParameters(const SClassicState&) const { return {}; }
  // tsr, ts, j, fr, vr; "" for none of them.
  virtual std::string Diagnostic(const std::string& command, const SClassicState& state) const;

  // The memory: its samples are numbered from FirstSample(); sample n's line
  // (the simulated cast's scan n - FirstSample() unless a family writes its own).
  virtual uint32_t FirstSample() const { return 1; }
  virtual std::string SampleLine(const SClassicState& state, uint32_t sample) const;
  // The notes a text block begins with (a recorder's start time and interval).
  virtual std::string BlockLead(const SClassicState&, uint32_t /*first*/) const { return {}; }
  // Lines of the block before that a block continuing an upload sends again
  // first (the TWL 89's three).
  virtual uint32_t RepeatedLines() const { return 0; }
  // The upload command `command` (lower case, without its address; `addressed`
  // when it had one); false for none. By default "dd<first>,<last>".
  virtual bool BlockRequest(const std::string& command, bool addressed, const SClassicState& state,
                            SBlockRequest* request) const;
  // Records first to last in the binary layout, with what the layout puts
  // before and after them.
  virtual std::string BinaryBlock(const SClassicState&, uint32_t /*first*/, uint32_t /*last*/) const { return {}; }
  // "testbaud=<rate>": answered at that rate.
  virtual bool TestsBaud() const { return false; }
  // A remote inductive modem: takes the commands addressed "!NN".
  virtual bool AnswersRemote() const { return false; }
  // A recorder set up for a sampler's cast (the TWL 91): takes "stop",
  // "startnow", "autorun=" and "navg=".
  virtual bool TakesRecorderSettings() const { return false; }
  // A logger with its own bottle logic (the TWL 67plus V2): takes the
  // commands that program it (ClassicCtd.h's SBottleProgram).
  virtual bool TakesBottleProgram() const { return false; }

  // The family of a classic type; null for none.
  static std::unique_ptr<CClassicFamily> Create(const std::string& type);
};

// The families' shared wire text.
namespace classic_text {
// "05 Mar 2024  14:00:00"
std::string Date(std::time_t when);
// "03/05"
std::string MonthDay(std::time_t when);
// "14:00:00"
std::string TimeOfDay(std::time_t when);
// ", 05 Mar 2024, 14:00:00" as the recorders write a sample's time.
std::string SampleTime(std::time_t when);
// "<first>,<last>" of a command; false unless both are numbers.
bool ReadRange(const std::string& text, uint32_t* first, uint32_t* last);
// The rate of a one-digit upload code ("1" 600 ... "5" 38400); 0 for none.
long RateOfCode(char code);
// "dd<code><first>,<last>": a block at the rate its code names.
bool ReadCodedBlock(const std::string& command, SBlockRequest* request);
// The short status "*ds" as comma fields: the model's word, the serial
// number, the firmware's version, samples, casts, the characters of a sample
// and "Y" or "N" for logging.
std::string ShortStatus(const char* modelWord, const char* version, const SClassicState& state);
// One header line a cast, casts and samples counted from 1 ("cast   1 05 Mar
// 2024  14:00:00 samples 1 to 560, avg = 1, stop = mag switch").
std::string CastLines(const SClassicState& state);
// The short header "*dh<cast>,<cast>" of a cast with its first and last
// sample as comma fields; "" for a cast it does not hold.
std::string ShortHeader(const SClassicState& state, uint32_t cast);
// `firmware` and the serial number, then one line per sensor of the
// configuration with its serial number and calibration date.
std::string SensorList(const std::string& firmware, const SClassicState& state);
}  // namespace classic_text

// Each family file's maker: null for a type it does not hold.
std::unique_ptr<CClassicFamily> CreateTwl69plusFamily(const std::string& type);
std::unique_ptr<CClassicFamily> CreateTwl69Family(const std::string& type);
std::unique_ptr<CClassicFamily> CreateTwl66Family(const std::string& type);
std::unique_ptr<CClassicFamily> CreateTwl81Family(const std::string& type);
std::unique_ptr<CClassicFamily> CreateTwl83Family(const std::string& type);
std::unique_ptr<CClassicFamily> CreateStatusFamily(const std::string& type);

}  // namespace tw::instruments
