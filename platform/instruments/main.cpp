// SimulateCast: writes the raw file, the header and the bottle log of a
// simulated cast for an instrument type (with typical calibrations, and the
// configuration beside them) or for a configuration file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/config/TW_ConfigCTD.h"
#include "platform/instruments/Calibration.h"
#include "platform/instruments/SimulatedCast.h"
#include "tools/utilities/usage/HelpRequest.h"

namespace {

const char kUsage[] =
    "usage: SimulateCast (--type <0-15> | --config <file>) --out <base path>\n"
    "         [--format hex|dat|xml] [--depth <m>] [--rate <m/s>] [--heave <m>]\n"
    "         [--interval <s>] [--bottles <m>,<m>,...] [--nmea] [--nmea-not-appended]\n"
    "  Writes <base>.hex (.dat, .xml), <base>.hdr and <base>.bl; with --type also\n"
    "  <base>.xmlcon, the configuration with typical calibrations.\n"
    "  Instrument types:\n";

// The usage, with the instrument types by number as the configuration library names them.
void PrintUsage(std::FILE* stream) {
  std::fputs(kUsage, stream);
  for (int type = 0; type < kInstrumentTypeCount; ++type) {
    std::unique_ptr<CCTD> ctd(CreateCTDObject(type));
    std::fprintf(stream, "    %2d  %s\n", type, ctd ? ctd->GetCTD_Name() : "");
  }
}

// A wrong command line: the usage on standard error.
int Usage() {
  PrintUsage(stderr);
  return 1;
}

// Converts the whole of text or fails: strtod leaves end at the first character it can't use, so
// "12m" stops at the m and is refused, and an empty string leaves end at its start. *value is
// overwritten even on failure, so callers test the result before they use it.
bool Number(const char* text, double* value) {
  char* end = nullptr;
  *value = std::strtod(text, &end);
  return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && tw::usage::IsHelpRequest(argv[1])) {
    PrintUsage(stdout);
    return 0;
  }
  // Stays -1 until a valid --type is read. The check after the loop relies on that, since 0 is
  // itself an instrument type.
  int type = -1;
  std::string config, out, format;
  bool nmea = false, notAppended = false;
  tw::instruments::SCastPlan plan;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    double v = 0;
    // The range is tested before the cast to int, and the last comparison refuses fractions: 2.5
    // becomes 2 and differs. A bad value matches no later branch either and ends in the usage, as
    // does an option that lacks its value.
    if (a == "--type" && hasValue && Number(argv[i + 1], &v) && v >= 0 && v < kInstrumentTypeCount && v == static_cast<int>(v)) {
      type = static_cast<int>(v);
      ++i;
    } else if (a == "--config" && hasValue) {
      config = argv[++i];
    } else if (a == "--out" && hasValue) {
      out = argv[++i];
    } else if (a == "--format" && hasValue) {
      format = argv[++i];
    } else if (a == "--depth" && hasValue && Number(argv[i + 1], &v) && v > 0 && v <= 6000) {
      plan.maxDepth = v;
      ++i;
    } else if (a == "--rate" && hasValue && Number(argv[i + 1], &v) && v > 0 && v <= 5) {
      // One rate serves both directions, so the option can't make the way up differ from the way
      // down.
      plan.descentRate = plan.ascentRate = v;
      ++i;
    } else if (a == "--heave" && hasValue && Number(argv[i + 1], &v) && v >= 0 && v <= 10) {
      plan.heaveAmplitude = v;
      ++i;
    } else if (a == "--interval" && hasValue && Number(argv[i + 1], &v) && v > 0 && v <= 86400) {
      plan.interval = v;
      ++i;
    } else if (a == "--bottles" && hasValue) {
      std::string list = argv[++i];
      std::size_t start = 0;
      // The <= lets an empty last piece be seen and refused. "100,20" gives 100, then 20, and
      // start becomes 7, past the size of 6. "100," comes back with start 4, equal to the size,
      // and its empty piece leads to the usage.
      while (start <= list.size()) {
        std::size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        if (!Number(list.substr(start, comma - start).c_str(), &v) || v <= 0) return Usage();
        plan.bottleDepths.push_back(v);
        start = comma + 1;
      }
    } else if (a == "--nmea") {
      nmea = true;
    } else if (a == "--nmea-not-appended") {
      notAppended = true;
    } else {
      return Usage();
    }
  }
  // Exactly one of --type and --config must be given: with neither, both sides are true, and with
  // both, both are false.
  if (out.empty() || (type < 0) == config.empty()) return Usage();
  std::unique_ptr<CCTD> ctd;
  if (!config.empty()) {
    CConfigCTD holder;
    if (!holder.SelectConFile(config.c_str())) {
      std::fprintf(stderr, "SimulateCast: cannot read %s: %s\n", config.c_str(), holder.GetLastError());
      return 2;
    }
    // The holder ends with this block, so ctd takes a clone that outlives it.
    ctd.reset(holder.GetCTD()->Clone());
  } else {
    ctd.reset(CreateCTDObject(type));
    tw::instruments::FillTypicalCalibration(*ctd);
  }
  // NMEA is set before the cast is built and the configuration written, so both start from the
  // same setting. An instrument that refuses it ends the run before any file is written.
  if (nmea && !ctd->SetbNMEA_Added(1)) {
    std::fprintf(stderr, "SimulateCast: %s takes no NMEA position\n", ctd->GetCTD_Name());
    return 2;
  }
  const int id = ctd->GetCTD_ID();
  tw::instruments::ERawFormat raw = tw::instruments::ERawFormat::kHex;
  // A format named on the command line wins. Without one, a CTD_72PLUS in mode 0 gets XML and the
  // rest get hex; the id is compared first because the cast to C72PlusCTD holds only for that
  // type.
  if (format == "dat") {
    raw = tw::instruments::ERawFormat::kDat;
  } else if (format == "xml" ||
             (format.empty() && id == CTD_72PLUS && static_cast<const C72PlusCTD&>(*ctd).GetMode() == 0)) {
    raw = tw::instruments::ERawFormat::kXml72Plus;
  } else if (!format.empty() && format != "hex") {
    return Usage();
  }
  tw::instruments::CSimulatedCast cast(*ctd, plan);
  cast.SetNmeaAppended(!notAppended);
  std::string error;
  if (!cast.WriteFiles(out, raw, &error)) {
    std::fprintf(stderr, "SimulateCast: %s\n", error.c_str());
    return 2;
  }
  // With --config the configuration file exists already, so none is written. A failure here leaves
  // the cast's files in place.
  if (config.empty() && !Config2004::CCTDImportExport::WriteConFileXML(ctd.get(), (out + ".xmlcon").c_str())) {
    std::fprintf(stderr, "SimulateCast: cannot write %s.xmlcon\n", out.c_str());
    return 2;
  }
  std::printf("%s: %d scans of %s, %d bottles\n", tw::instruments::CSimulatedCast::DataPath(out, raw).c_str(),
              cast.GetScanCount(), ctd->GetCTD_Name(), static_cast<int>(cast.Firings().size()));
  return 0;
}
