#pragma once
// A long cast in its raw file, as a simulated cast writes one: the cast's
// header, then its scans over and over until the wanted count, so that the
// benchmarks play a file of any length without keeping it in memory.
#include <fstream>
#include <string>
#include <vector>

#include "platform/instruments/SimulatedCast.h"

namespace CV2004 {

inline bool WriteLongCast(const CCTD& ctd, const std::string& path, long scans) {
  tw::instruments::CSimulatedCast cast(ctd);
  std::ofstream out(path, std::ios::binary);
  out << cast.HeaderText(path);
  const int cycle = cast.GetScanCount();
  std::vector<std::string> lines;
  for (int i = 0; i < cycle; ++i) lines.push_back(cast.ScanText(i) + "\r\n");
  for (long i = 0; i < scans; ++i) out << lines[static_cast<std::size_t>(i % cycle)];
  return static_cast<bool>(out);
}

}  // namespace CV2004
