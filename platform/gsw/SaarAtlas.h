#pragma once
// The global atlas of the Absolute Salinity Anomaly Ratio (SAAR) and of the
// Absolute Salinity Anomaly, version 3.0, on a 4-degree grid of 45 pressure
// levels, and its interpolation in position and pressure as toolkit version
// 3.01 does it: bilinear in the horizontal, linear in pressure, a barrier
// through Central America so that Pacific and Caribbean values do not mix,
// and gaps beside land filled from the neighbouring ocean nodes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tw::gsw {

class SaarAtlas {
 public:
  static constexpr int kLongitudes = 91;
  static constexpr int kLatitudes = 45;
  static constexpr int kPressures = 45;

  // Reads the gzipped text atlas (one number a line, the toolkit's order);
  // null with the reason in `error` when the file is missing or its contents
  // are not the atlas. The numbers are taken from the packed atlas beside it
  // (PackedAtlasPath) when that was packed from this very file.
  static std::unique_ptr<SaarAtlas> Read(const std::string& path, std::string* error);

  // At sea pressure p (dbar), longitude (degrees east, -360 to 360) and
  // latitude (-86 to 90): 0 far from any ocean node, 9e15 outside the atlas.
  double Saar(double p, double lon, double lat) const;
  double DeltaSa(double p, double lon, double lat) const;

 private:
  // What the interpolation takes from the position alone.
  struct Position {
    enum Kind { kOutside, kNoOcean, kOcean } kind = kOutside;
    double lon = 0.0, lat = 0.0;  // longitude 0 to 360
    int ix = 0, iy = 0;           // the grid cell's south-west corner
    double r = 0.0, s = 0.0;      // the position within the cell
    double deepestPressure = 0.0; // of the deepest level near it that holds data
  };

  SaarAtlas() = default;
  // The position's cell; the field's values at its corners at level
  // `soon` start loading meanwhile.
  Position PositionOf(double lon, double lat, const std::vector<double>& field, int soon) const;
  // The interval k of the pressure levels with pressures_[k] <= p < pressures_[k+1], the first
  // one below the table and the last at or beyond its end.
  int PressureInterval(double p) const;
  // The field interpolated to the position at one pressure level.
  double LevelValue(const std::vector<double>& field, const Position& at, int level) const;
  // Field 0 the ratio, 1 the anomaly.
  double Interpolate(int field, double p, double lon, double lat) const;

  uint64_t id_ = 0;

  std::vector<double> longitudes_, latitudes_, pressures_;
  std::vector<double> deepestLevel_;    // per grid column: levels that hold data
  std::vector<double> saar_, deltaSa_;  // level fastest, then latitude, then longitude
  // The interval of every kPressureBucket dbar from 0, where PressureInterval starts.
  static constexpr double kPressureBucket = 8.0;
  std::vector<uint8_t> bucketIntervals_;
};

// Where the process's atlas is read from: the TW_GSW_DATA setting of the
// environment when set, else gsw_data_v3_0.dat.gz in the folder of this
// library, which the build installs beside the programs.
std::string AtlasPath();

// Decompressing and reading the text atlas costs a process about 50 ms, a
// fifth of the whole road for a 10 MB cast. The build packs it once: its
// numbers as they are in memory, after a header that names the gzip file
// they came from (its size, and the checksum and length of its text from
// its trailer), beside the gzip file.
std::string PackedAtlasPath(const std::string& gzipPath);
// Reads the text atlas at `gzipPath` (never its packed form) and writes the
// packed one to `packedPath`, whole or not at all; false with the reason.
bool PackAtlas(const std::string& gzipPath, const std::string& packedPath, std::string* error);

// The process's atlas, read on first use. A missing or damaged atlas is
// reported once on standard error and gives null from then on.
const SaarAtlas* ProcessAtlas();

}  // namespace tw::gsw
