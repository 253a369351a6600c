#include "platform/gsw/SaarAtlas.h"

#include <dlfcn.h>
#include <zlib.h>

#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/gsw/GswConstants.h"
#include "platform/gsw/Gsw.h"

namespace tw::gsw {
namespace {

constexpr const char* kAtlasFileName = "gsw_data_v3_0.dat.gz";
constexpr std::size_t kColumns = SaarAtlas::kLongitudes * SaarAtlas::kLatitudes;
constexpr std::size_t kNodes = kColumns * SaarAtlas::kPressures;
constexpr std::size_t kAtlasNumbers = SaarAtlas::kLongitudes + SaarAtlas::kLatitudes +
                                      SaarAtlas::kPressures + kColumns + 2 * kNodes;
// The atlas marks nodes without data with a huge value (-9e99): anything
// this large is a gap, and a ratio or anomaly of real water is far below 100.
constexpr double kGapLimit = 1e10;
constexpr double kLargestRealValue = 100.0;
// The atlas is one number a line of at most 26 characters: a text that grows
// past 64 characters a number is no atlas, and its decompression stops there
// (a small gzip of blanks would else take gigabytes).
constexpr std::size_t kLargestAtlasText = kAtlasNumbers * 64;

bool ReadGzippedText(const std::string& path, std::string* text, std::string* error) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) {
    *error = "cannot open it";
    return false;
  }
  char buffer[1 << 16];
  int n;
  while ((n = gzread(file, buffer, sizeof buffer)) > 0) {
    if (text->size() + static_cast<std::size_t>(n) > kLargestAtlasText) {
      gzclose(file);
      *error = "it holds more text than the atlas can be";
      return false;
    }
    text->append(buffer, static_cast<std::size_t>(n));
  }
  // A stream cut short ends without an error from gzread: gzerror tells.
  // The message lives in the stream's state: it is taken before the close frees it.
  int code = Z_OK;
  const char* message = gzerror(file, &code);
  const std::string reason = message ? message : "read error";
  gzclose(file);
  if (n < 0 || code != Z_OK) {
    *error = "it is not a whole gzip file (" + reason + ")";
    return false;
  }
  return true;
}

// The numbers of the text, one a line; they are read without the locale, so
// a decimal comma elsewhere in the program changes nothing.
bool ParseNumbers(const std::string& text, std::vector<double>* numbers, std::string* error) {
  numbers->reserve(kAtlasNumbers);
  const char* at = text.data();
  const char* end = at + text.size();
  while (at < end) {
    while (at < end && (*at == ' ' || *at == '\t' || *at == '\r' || *at == '\n')) ++at;
    if (at == end) break;
    if (*at == '+') ++at;  // from_chars takes no leading plus
    double value = 0.0;
    const auto [next, failure] = std::from_chars(at, end, value);
    if (failure != std::errc() || std::isnan(value)) {
      *error = "line " + std::to_string(numbers->size() + 1) + " is not a number";
      return false;
    }
    numbers->push_back(value);
    at = next;
  }
  if (numbers->size() != kAtlasNumbers) {
    *error = "it holds " + std::to_string(numbers->size()) + " numbers, not " +
             std::to_string(kAtlasNumbers);
    return false;
  }
  return true;
}

bool ReadTextNumbers(const std::string& path, std::vector<double>* numbers, std::string* error) {
  std::string text;
  return ReadGzippedText(path, &text, error) && ParseNumbers(text, numbers, error);
}

// What names a gzip file for its packed atlas: its size and its trailer (the
// checksum and the length of the text it holds). False for a file that is
// no gzip file, or that cannot be read.
struct SGzipIdentity {
  uint64_t size = 0;
  uint32_t crc = 0;
  uint32_t textLength = 0;
};

bool IdentifyGzipFile(const std::string& path, SGzipIdentity* identity) {
  std::ifstream file(path, std::ios::binary);
  unsigned char magic[2] = {};
  if (!file.read(reinterpret_cast<char*>(magic), 2) || magic[0] != 0x1f || magic[1] != 0x8b) return false;
  file.seekg(-8, std::ios::end);
  unsigned char trailer[8] = {};
  if (!file.read(reinterpret_cast<char*>(trailer), 8)) return false;
  const auto little = [&](int at) {
    return uint32_t{trailer[at]} | uint32_t{trailer[at + 1]} << 8 | uint32_t{trailer[at + 2]} << 16 |
           uint32_t{trailer[at + 3]} << 24;
  };
  file.seekg(0, std::ios::end);
  identity->size = static_cast<uint64_t>(file.tellg());
  identity->crc = little(0);
  identity->textLength = little(4);
  return true;
}

// The packed atlas: this header, then the atlas's numbers as doubles of this
// machine (little-endian IEEE 754).
constexpr char kPackedMagic[16] = "TW GSW ATLAS 1\n";
struct SPackedHeader {
  char magic[16];
  uint64_t gzipSize;
  uint32_t gzipCrc;
  uint32_t gzipTextLength;
  uint64_t count;
};
static_assert(sizeof(SPackedHeader) == 40);

// The numbers of the packed atlas beside `gzipPath`, when there is one and
// it was packed from this very gzip file; false sends the reader to the text.
bool ReadPackedNumbers(const std::string& gzipPath, std::vector<double>* numbers) {
  if constexpr (std::endian::native != std::endian::little) return false;
  SGzipIdentity identity;
  if (!IdentifyGzipFile(gzipPath, &identity)) return false;
  std::ifstream file(PackedAtlasPath(gzipPath), std::ios::binary);
  SPackedHeader header{};
  if (!file.read(reinterpret_cast<char*>(&header), sizeof header)) return false;
  if (std::memcmp(header.magic, kPackedMagic, sizeof kPackedMagic) != 0 || header.gzipSize != identity.size ||
      header.gzipCrc != identity.crc || header.gzipTextLength != identity.textLength ||
      header.count != kAtlasNumbers)
    return false;
  numbers->resize(kAtlasNumbers);
  const auto bytes = static_cast<std::streamsize>(kAtlasNumbers * sizeof(double));
  bool whole = file.read(reinterpret_cast<char*>(numbers->data()), bytes) &&
               file.peek() == std::char_traits<char>::eof();
  for (std::size_t i = 0; whole && i < numbers->size(); ++i) whole = !std::isnan((*numbers)[i]);
  if (!whole) numbers->clear();
  return whole;
}

bool IsEvenGrid(const std::vector<double>& values, double first, double step) {
  for (std::size_t i = 0; i < values.size(); ++i)
    if (std::fabs(values[i] - (first + step * static_cast<double>(i))) > 1e-9) return false;
  return true;
}

// Index k of the interval x[k] <= z < x[k+1] of an increasing table, the
// last interval for z at or beyond its end, the first for z before it.
int IntervalIndex(const double* x, int n, double z) {
  if (z > x[0] && z < x[n - 1]) {
    int low = 0, high = n - 1;
    while (high - low > 1) {
      const int middle = (high + low) >> 1;
      if (z > x[middle])
        low = middle;
      else
        high = middle;
    }
    return z == x[low + 1] ? low + 1 : low;
  }
  return z <= x[0] ? 0 : n - 2;
}

// Nodes beside land are gaps: each takes the mean of the corner nodes that
// hold data (0 when none do).
void FillGapsWithMean(double corners[4]) {
  int count = 0;
  double sum = 0.0;
  for (int k = 0; k < 4; ++k)
    if (std::fabs(corners[k]) <= kLargestRealValue) {
      ++count;
      sum += corners[k];
    }
  const double mean = count ? sum / count : 0.0;
  for (int k = 0; k < 4; ++k)
    if (std::fabs(corners[k]) >= kLargestRealValue) corners[k] = mean;
}

// The Central American barrier: a polyline from (260 E, 19.55 N) to
// (292 E, 3.4 N). Corners on the other side of it from the point, and gaps,
// take the mean of the corners on the point's side.
constexpr double kPanamaLongitudes[6] = {260.0, 272.59, 276.5, 278.65, 280.73, 292.0};
constexpr double kPanamaLatitudes[6] = {19.55, 13.97, 9.6, 8.1, 9.33, 3.4};

bool InPanamaBox(double lon, double lat) {
  return 260.0 <= lon && lon <= 291.999 && 3.4 <= lat && lat <= 19.55;
}

double BarrierLatitudeAt(double lon) {
  const int k = IntervalIndex(kPanamaLongitudes, 6, lon);
  const double r = (lon - kPanamaLongitudes[k]) / (kPanamaLongitudes[k + 1] - kPanamaLongitudes[k]);
  return kPanamaLatitudes[k] + r * (kPanamaLatitudes[k + 1] - kPanamaLatitudes[k]);
}

void ApplyPanamaBarrier(double corners[4], double lon, double lat, double gridLon, double gridLat,
                        double dLon, double dLat) {
  const bool pointAbove = BarrierLatitudeAt(lon) <= lat;
  const double westLine = BarrierLatitudeAt(gridLon);
  const double eastLine = BarrierLatitudeAt(gridLon + dLon);
  // Corners in the order south-west, south-east, north-east, north-west.
  const bool above[4] = {westLine <= gridLat, eastLine <= gridLat, eastLine <= gridLat + dLat,
                         westLine <= gridLat + dLat};
  int count = 0;
  double sum = 0.0;
  for (int k = 0; k < 4; ++k)
    if (std::fabs(corners[k]) <= kLargestRealValue && above[k] == pointAbove) {
      ++count;
      sum += corners[k];
    }
  const double mean = count ? sum / count : 0.0;
  for (int k = 0; k < 4; ++k)
    if (std::fabs(corners[k]) >= kGapLimit || above[k] != pointAbove) corners[k] = mean;
}

std::string FolderOfThisLibrary() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&AtlasPath), &info) && info.dli_fname) {
    const std::string path = info.dli_fname;
    const auto slash = path.find_last_of('/');
    if (slash != std::string::npos) return path.substr(0, slash + 1);
  }
  return "./";
}

}  // namespace

std::unique_ptr<SaarAtlas> SaarAtlas::Read(const std::string& path, std::string* error) {
  std::vector<double> numbers;
  if (!ReadPackedNumbers(path, &numbers) && !ReadTextNumbers(path, &numbers, error)) return nullptr;

  std::unique_ptr<SaarAtlas> atlas(new SaarAtlas);
  // Every atlas read has a number of its own, which no other atlas takes
  // even at the same address.
  static std::atomic<uint64_t> atlasesRead{0};
  atlas->id_ = ++atlasesRead;
  auto next = numbers.begin();
  auto take = [&next](std::vector<double>* into, std::size_t count) {
    into->assign(next, next + static_cast<std::ptrdiff_t>(count));
    next += static_cast<std::ptrdiff_t>(count);
  };
  take(&atlas->longitudes_, kLongitudes);
  take(&atlas->latitudes_, kLatitudes);
  take(&atlas->pressures_, kPressures);
  take(&atlas->deepestLevel_, kColumns);
  take(&atlas->saar_, kNodes);
  take(&atlas->deltaSa_, kNodes);

  if (!IsEvenGrid(atlas->longitudes_, 0.0, 4.0) || !IsEvenGrid(atlas->latitudes_, -86.0, 4.0)) {
    *error = "its grid is not 0 to 360 E by -86 to 90 N every 4 degrees";
    return nullptr;
  }
  for (int k = 0; k < kPressures; ++k)
    if ((k == 0 && atlas->pressures_[0] != 0.0) || (k > 0 && !(atlas->pressures_[k] > atlas->pressures_[k - 1]))) {
      *error = "its pressure levels do not rise from 0";
      return nullptr;
    }
  // Levels are further apart than a bucket, so that a pressure's interval is
  // at most a step or two from its bucket's.
  const std::vector<double>& levels = atlas->pressures_;
  for (int k = 1; k < kPressures; ++k)
    if (levels[k] - levels[k - 1] < kPressureBucket) {
      *error = "its pressure levels are closer than the interpolation takes";
      return nullptr;
    }
  for (double p = 0.0; p <= levels[kPressures - 1] + kPressureBucket; p += kPressureBucket)
    atlas->bucketIntervals_.push_back(static_cast<uint8_t>(IntervalIndex(levels.data(), kPressures, p)));
  for (double& levels : atlas->deepestLevel_) {
    if (std::fabs(levels) >= kGapLimit) continue;
    if (!(levels >= 1.0 && levels <= kPressures && levels == std::floor(levels))) {
      *error = "a deepest-level count is not a level of the atlas";
      return nullptr;
    }
  }
  return atlas;
}

[[gnu::always_inline]] inline int SaarAtlas::PressureInterval(double p) const {
  const double* levels = pressures_.data();
  if (!(p > levels[0] && p < levels[kPressures - 1])) return p <= levels[0] ? 0 : kPressures - 2;
  // The bucket may come out one too high at its edge: the steps mend it, and
  // give the one interval that holds p, as the search of IntervalIndex does.
  int k = bucketIntervals_[static_cast<std::size_t>(p * (1.0 / kPressureBucket))];
  while (p < levels[k]) --k;
  while (p >= levels[k + 1]) ++k;
  return k;
}

[[gnu::always_inline]] inline SaarAtlas::Position SaarAtlas::PositionOf(double lon, double lat,
                                                                         const std::vector<double>& field,
                                                                         int soon) const {
  Position at;
  at.kind = Position::kOutside;
  if (std::isnan(lon) || std::isnan(lat)) return at;
  if (lat < -86.0 || lat > 90.0) return at;
  if (lon < 0.0) lon += 360.0;
  if (!(lon >= 0.0 && lon <= 360.0)) return at;
  at.lon = lon;
  at.lat = lat;

  int ix = static_cast<int>(std::floor((kLongitudes - 1) * (lon - longitudes_[0]) /
                                       (longitudes_[kLongitudes - 1] - longitudes_[0])));
  if (ix == kLongitudes - 1) ix = kLongitudes - 2;
  int iy = static_cast<int>(std::floor((kLatitudes - 1) * (lat - latitudes_[0]) /
                                       (latitudes_[kLatitudes - 1] - latitudes_[0])));
  if (iy == kLatitudes - 1) iy = kLatitudes - 2;
  at.ix = ix;
  at.iy = iy;

  // Corners south-west, south-east, north-east, north-west.
  const int cornerX[4] = {ix, ix + 1, ix + 1, ix};
  const int cornerY[4] = {iy, iy, iy + 1, iy + 1};
  // A new position's values are far off in memory: they load while the
  // deepest levels are looked at, which seldom move the interval needed.
  for (int k = 0; k < 4; ++k)
    __builtin_prefetch(&field[static_cast<std::size_t>(soon + kPressures * (cornerY[k] + cornerX[k] * kLatitudes))]);
  double deepest = -1.0;
  for (int k = 0; k < 4; ++k) {
    const double levels = deepestLevel_[static_cast<std::size_t>(cornerY[k] + cornerX[k] * kLatitudes)];
    if (levels > 0.0 && levels < kGapLimit && levels > deepest) deepest = levels;
  }
  if (deepest == -1.0) {  // no ocean anywhere near
    at.kind = Position::kNoOcean;
    return at;
  }
  at.kind = Position::kOcean;
  at.deepestPressure = pressures_[static_cast<std::size_t>(deepest) - 1];
  at.r = (lon - longitudes_[ix]) / (longitudes_[ix + 1] - longitudes_[ix]);
  at.s = (lat - latitudes_[iy]) / (latitudes_[iy + 1] - latitudes_[iy]);
  return at;
}

[[gnu::always_inline]] inline double SaarAtlas::LevelValue(const std::vector<double>& field, const Position& at,
                                                            int level) const {
  const int cornerX[4] = {at.ix, at.ix + 1, at.ix + 1, at.ix};
  const int cornerY[4] = {at.iy, at.iy, at.iy + 1, at.iy + 1};
  double corners[4];
  double sum = 0.0;
  for (int k = 0; k < 4; ++k) {
    corners[k] = field[static_cast<std::size_t>(level + kPressures * (cornerY[k] + cornerX[k] * kLatitudes))];
    sum += corners[k];
  }
  if (InPanamaBox(at.lon, at.lat))
    ApplyPanamaBarrier(corners, at.lon, at.lat, longitudes_[at.ix], latitudes_[at.iy], longitudes_[1] - longitudes_[0],
                       latitudes_[1] - latitudes_[0]);
  else if (std::fabs(sum) >= kGapLimit)
    FillGapsWithMean(corners);
  return (1.0 - at.s) * (corners[0] + at.r * (corners[1] - corners[0])) +
         at.s * (corners[3] + at.r * (corners[2] - corners[3]));
}

TW_GSW_HOT double SaarAtlas::Interpolate(int fieldIndex, double p, double lon, double lat) const {
  if (std::isnan(p)) return kGswInvalid;
  const std::vector<double>& field = fieldIndex == 0 ? saar_ : deltaSa_;
  // A cast stays at one position for many scans (an entered position, or
  // one NMEA fix repeated): what the position alone decides is kept, and
  // the values of its levels once they were needed, per thread and field.
  struct SCache {
    uint64_t atlas = 0;  // none
    uint64_t lonBits = 0, latBits = 0;
    Position at;
    uint64_t known = 0;  // a bit per level
    double levels[kPressures] = {};
    int interval = 0;  // of the pressure asked for last: the next is nearly always in it
  };
  static_assert(kPressures <= 64);
  // Initialised as the program starts, so that no call asks whether it was.
  constinit thread_local SCache caches[2];
  SCache& cache = caches[fieldIndex];
  // The values at the levels of interval iz mixed at pressure `at`.
  auto between = [this](double at, int iz, double upper, double lower) {
    const double t = (at - pressures_[iz]) / (pressures_[iz + 1] - pressures_[iz]);
    if (std::fabs(lower) >= kGapLimit) lower = upper;
    const double value = upper + t * (lower - upper);
    return std::fabs(value) >= kGapLimit ? kGswInvalid : value;
  };
  const uint64_t lonBits = std::bit_cast<uint64_t>(lon), latBits = std::bit_cast<uint64_t>(lat);
  if (cache.atlas != id_ || cache.lonBits != lonBits || cache.latBits != latBits) [[unlikely]] {
    // A new position (every call, over the world ocean): computed from what
    // is at hand, and kept for the calls at it that may follow.
    int iz = PressureInterval(p);  // unless the deepest level cuts p, the one needed
    const Position at = PositionOf(lon, lat, field, iz);
    cache.atlas = id_;
    cache.lonBits = lonBits;
    cache.latBits = latBits;
    cache.at = at;
    cache.known = 0;
    cache.interval = iz;
    if (at.kind == Position::kOutside) return kGswInvalid;
    if (at.kind == Position::kNoOcean) return 0.0;
    // Below the deepest level of the water column, the deepest level's value.
    if (p > at.deepestPressure) {
      p = at.deepestPressure;
      iz = cache.interval = PressureInterval(p);
    }
    const double upper = LevelValue(field, at, iz), lower = LevelValue(field, at, iz + 1);
    cache.levels[iz] = upper;
    cache.levels[iz + 1] = lower;
    cache.known = uint64_t{3} << iz;
    return between(p, iz, upper, lower);
  }
  const Position& at = cache.at;
  if (at.kind == Position::kOutside) return kGswInvalid;
  if (at.kind == Position::kNoOcean) return 0.0;
  auto level = [&](int k) {
    if ((cache.known >> k & 1) == 0) {
      cache.levels[k] = LevelValue(field, at, k);
      cache.known |= uint64_t{1} << k;
    }
    return cache.levels[k];
  };
  if (p > at.deepestPressure) p = at.deepestPressure;
  // Within the table the interval x[k] <= p < x[k+1] is the one the search finds.
  int iz = cache.interval;
  if (!(pressures_[iz] <= p && p < pressures_[iz + 1])) iz = cache.interval = PressureInterval(p);
  return between(p, iz, level(iz), level(iz + 1));
}

double SaarAtlas::Saar(double p, double lon, double lat) const { return Interpolate(0, p, lon, lat); }

double SaarAtlas::DeltaSa(double p, double lon, double lat) const {
  return Interpolate(1, p, lon, lat);
}

std::string PackedAtlasPath(const std::string& gzipPath) { return gzipPath + ".packed"; }

bool PackAtlas(const std::string& gzipPath, const std::string& packedPath, std::string* error) {
  if constexpr (std::endian::native != std::endian::little) {
    *error = "the packed atlas is little-endian";
    return false;
  }
  SGzipIdentity identity;
  if (!IdentifyGzipFile(gzipPath, &identity)) {
    *error = "it is no gzip file";
    return false;
  }
  std::vector<double> numbers;
  if (!ReadTextNumbers(gzipPath, &numbers, error)) return false;
  SPackedHeader header{};
  std::memcpy(header.magic, kPackedMagic, sizeof kPackedMagic);
  header.gzipSize = identity.size;
  header.gzipCrc = identity.crc;
  header.gzipTextLength = identity.textLength;
  header.count = numbers.size();
  // Written beside and renamed: a reader finds the whole file or none.
  const std::string staged = packedPath + ".tmp";
  {
    std::ofstream file(staged, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(&header), sizeof header);
    file.write(reinterpret_cast<const char*>(numbers.data()),
               static_cast<std::streamsize>(numbers.size() * sizeof(double)));
    file.close();
    if (!file) {
      std::remove(staged.c_str());
      *error = "cannot write " + staged;
      return false;
    }
  }
  if (std::rename(staged.c_str(), packedPath.c_str()) != 0) {
    std::remove(staged.c_str());
    *error = "cannot rename " + staged + " to " + packedPath;
    return false;
  }
  return true;
}

std::string AtlasPath() {
  if (const char* setting = std::getenv("TW_GSW_DATA"); setting && *setting) return setting;
  return FolderOfThisLibrary() + kAtlasFileName;
}

const SaarAtlas* ProcessAtlas() {
  // Read on first use; the static's guard is all a later call pays, which
  // matters to a conversion asking for every scan.
  static const std::unique_ptr<SaarAtlas> atlas = [] {
    const std::string path = AtlasPath();
    std::string error;
    std::unique_ptr<SaarAtlas> read = SaarAtlas::Read(path, &error);
    if (!read)
      std::fprintf(stderr,
                   "TW_GSW_3_01: the Absolute Salinity Anomaly Ratio atlas '%s' cannot be used: %s. "
                   "Absolute Salinity and the quantities that need it are given as 9e15 (invalid).\n",
                   path.c_str(), error.c_str());
    return read;
  }();
  return atlas.get();
}

}  // namespace tw::gsw
