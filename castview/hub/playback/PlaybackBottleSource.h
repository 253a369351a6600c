#pragma once
// Where a playback learns which bottles the water sampler fired: the reader
// thread asks, scan by scan, how many bottles have fired by this scan; the
// source hands each newly reached bottle's position to the calculation
// library. The bottle log (.bl) beside the played file is the source here.
#include <memory>
#include <string>

namespace CV2004 {

class IPlaybackBottleSource {
 public:
  virtual ~IPlaybackBottleSource() = default;
  // Before the first scan: checks the ranges and passes over the bottles
  // fired within the scans skipped at the start. False when the ranges
  // cannot be used.
  virtual bool Prepare(int scansSkipped) = 0;
  // The count of bottles fired up to the scan (numbered from 1).
  virtual int AdvanceToScan(int scanNumber) = 0;
  // The position of the bottle fired last, 0 before the first.
  virtual int LastBottlePosition() const = 0;
};

// The bottle log beside a played file: the file's path without its last
// four characters, plus ".BL", found whatever the case of its name.
std::string BottleLogPathFor(const std::string& dataPath);
// The bottle log's ranges, or null when the log cannot be read.
std::unique_ptr<IPlaybackBottleSource> ReadBottleLogSource(const std::string& bottleLogPath);

}  // namespace CV2004
