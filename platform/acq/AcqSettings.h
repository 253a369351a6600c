#pragma once
// CastviewAcq's own settings: where its scans come from, how fast, and the
// faults it is to show. Castview's command line to it is fixed, so they come
// from a small key=value file named by an environment variable, which
// Castview's environment passes on. Without the file it simulates the
// configured instrument in real time, without faults.
#include <string>
#include <vector>

namespace tw::acq {

// The environment variable that names the settings file.
inline constexpr const char* kSettingsVariable = "CASTVIEWACQ_SETTINGS";

enum class ESource { kSimulated, kRawFile };
enum class EPace { kRealTime, kRate, kAsFastAsTaken };
enum class EAnswer { kNormal, kSilent, kSetupError };
// How the simulated water sampler answers a fire command.
enum class EBottleAnswer { kNormal, kSilent, kLate, kOtherBottle };

struct SAcqSettings {
  ESource source = ESource::kSimulated;
  std::string file;  // the raw file of the raw-file source
  EPace pace = EPace::kRealTime;
  double rate = 0.0;     // scans a second with EPace::kRate
  long long scanLimit = 0;  // scans to send, 0: no limit

  // Faults; 0 (or kNormal) leaves each out.
  bool noStartStatus = false;           // NoStatus1
  EAnswer setupAnswer = EAnswer::kNormal;   // Command7: silent | 16
  bool headerSilent = false;            // Command4: silent
  int fatalStatus = 0;                  // FatalStatus: a fatal id ...
  long long fatalAfterScans = 0;        // FatalAfterScans: ... after k scans
  long long noDataCode = -1;            // NoDataCode: status 25 with this code ...
  long long noDataAfterScans = 0;       // NoDataAfterScans: ... after k scans
  long long noStopNeededAfterScans = 0; // Status41AfterScans
  double linkCheckSilentAfter = -1.0;   // LinkChecksSilentAfter: seconds after the start
  long long exitAfterScans = 0;         // ExitAfterScans: ends abruptly
  bool ignoreStop = false;              // IgnoreStop: commands 3 and 13
  long long wrongLengthEvery = 0;       // WrongLengthEvery: every n-th scan
  long long longTextAfterScans = 0;     // LongTextAfterScans: 5000 bytes without NUL
  double stallSeconds = 0.0;            // StallSeconds ...
  long long stallAfterScans = 0;        // ... StallAfterScans
  bool garbageOnStderr = false;         // GarbageOnStderr
  bool trickle = false;                 // TrickleWriter
  EBottleAnswer bottleAnswer = EBottleAnswer::kNormal;  // BottleAnswer: normal | silent | late | other
  long long bottleAnswerLateScans = 10; // BottleAnswerLateScans: a late answer waits this many scans
  long long resetAfterFirings = 0;      // ResetAfterFirings: status 12 after the k-th answered firing
};

// Reads the file; a line that does not read (no '=', an unknown key, a value
// that is no number where one is wanted) leaves the setting as it was and
// is described in `problems`. False when the file cannot be opened.
bool ReadAcqSettings(const std::string& path, SAcqSettings* settings, std::vector<std::string>* problems);

}  // namespace tw::acq
