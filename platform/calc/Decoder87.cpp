/*
 * Turns sample values into a text line and back, and fills the calculation channels from such a
 * line. Parse87Line is all or nothing: it builds a local S87Values and copies it out only when the
 * whole line holds. Decode relies on this and either sets its channels from one accepted line or
 * clears them.
 */
#include "platform/calc/Decoder87.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/calc/RawScan.h"
#include "platform/os/NumberFormat.h"

namespace CalcCTD {
namespace {

// Longer lines are no TWL 87 sample; nothing past them is read.
constexpr int kMaxLine = 255;

}  // namespace

// The fixed widths pad short numbers with blanks after the equals sign, which strtod skips when
// the line is read back.
std::string Format87Line(const S87Values& v) {
  std::string line = tw::os::CrtFormat("t1=%8.4f", v.t1);
  if (v.hasC1) line += tw::os::CrtFormat(", c1=%8.5f", v.c1);
  if (v.hasS) line += tw::os::CrtFormat(", s=%8.4f", v.s);
  if (v.hasSV) line += tw::os::CrtFormat(", sv=%8.3f", v.sv);
  if (v.hasT2) line += tw::os::CrtFormat(", t2=%8.4f", v.t2);
  if (v.hasPosition) line += tw::os::CrtFormat(", lat=%9.5f, lon=%9.5f", v.latitude, v.longitude);
  if (v.hasNmeaTime) line += tw::os::CrtFormat(", nt=%.0f", v.nmeaTime);
  return line;
}

bool Parse87Line(const char* line, int length, S87Values* values) {
  if (line == nullptr || values == nullptr || length <= 0 || length > kMaxLine) return false;
  const std::string text(line, static_cast<std::size_t>(TrimmedScanLength(line, length)));
  // strtod stops at a NUL, so text behind one inside an item would go unchecked.
  if (text.find('\0') != std::string::npos) return false;
  S87Values v;
  bool hasLat = false, hasLon = false;
  std::size_t start = 0;
  // With <=, the empty item after a trailing comma is still looked at and refused: "t1=1," has
  // size 5 and start ends at 5. An empty line fails the same way.
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string item = text.substr(start, end - start);
    const std::size_t equals = item.find('=');
    if (equals == std::string::npos) return false;
    std::string key = item.substr(0, equals);
    // For a key of blanks only, npos erases everything here, and npos + 1 wraps to 0 in the next
    // line, so the key ends up empty and is refused as unknown.
    key.erase(0, key.find_first_not_of(" \t"));
    key.erase(key.find_last_not_of(" \t") + 1);
    const std::string number = item.substr(equals + 1);
    char* stop = nullptr;
    const double value = std::strtod(number.c_str(), &stop);
    if (stop == number.c_str()) return false;
    while (*stop == ' ' || *stop == '\t') ++stop;
    // Only blanks may follow the number; "1.5x" fails here.
    if (*stop != '\0') return false;
    // The flag is tested before the store, so a repeated key fails instead of replacing the first
    // value.
    const auto take = [value](bool& has, double& field) {
      if (has) return false;
      has = true;
      field = value;
      return true;
    };
    bool ok;
    if (key == "t1") ok = take(v.hasT1, v.t1);
    else if (key == "c1") ok = take(v.hasC1, v.c1);
    else if (key == "s") ok = take(v.hasS, v.s);
    else if (key == "sv") ok = take(v.hasSV, v.sv);
    else if (key == "t2") ok = take(v.hasT2, v.t2);
    else if (key == "lat") ok = take(hasLat, v.latitude);
    else if (key == "lon") ok = take(hasLon, v.longitude);
    else if (key == "nt") ok = take(v.hasNmeaTime, v.nmeaTime);
    else ok = false;
    if (!ok) return false;
    start = end + 1;
  }
  // A position needs both halves, so lat without lon, or the reverse, refuses the line.
  if (!v.hasT1 || hasLat != hasLon) return false;
  v.hasPosition = hasLat;
  *values = v;
  return true;
}

int CSharedCalc87::Setup(const SCalcConfigInfo& info, const CCTD* configuration, int mode) {
  m_bConfigured = configuration != nullptr;
  return CSharedCalc::Setup(info, configuration, mode);
}

int CSharedCalc87::Decode(int length, const char* scan) {
  S87Values v;
  if (!m_bConfigured || !Parse87Line(scan, length, &v)) {
    ClearChannels();
    return kScanUnusable;
  }
  SetChannel(115, 0, v.t1);
  // Items the line lacks are set to the bad flag, so no value of an earlier sample stays in these
  // channels.
  SetChannel(120, 0, v.hasC1 ? v.c1 : kBadFlag);
  SetChannel(122, 0, v.hasS ? v.s : kBadFlag);
  SetChannel(123, 0, v.hasT2 ? v.t2 : kBadFlag);
  SetChannel(39, 0, v.hasPosition ? v.latitude : kBadFlag);
  SetChannel(40, 0, v.hasPosition ? v.longitude : kBadFlag);
  SetChannel(117, 0, v.hasNmeaTime ? v.nmeaTime : kBadFlag);
  SetChannel(125, 0, v.hasNmeaTime ? v.nmeaTime - SecondsSince1970(2000) : kBadFlag);
  return kScanUsable;
}

// A thermosalinograph has no pressure sensor.
double CSharedCalc87::DecodePressureOnly(int, const char*) { return kBadFlag; }

}  // namespace CalcCTD
