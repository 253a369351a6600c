// The TWL 66 moored CTD and the TWL 71 thermosalinograph: a status of
// labelled values ("SERIAL NO. ", "mode = ", "samples = ", "logdata = "),
// one header line a cast ("hdr N mm/dd hh:mm:ss samples A to B"), casts and
// samples counted from 0. The TWL 66 sends a block at the rate its code names
// ("dd<code><first>,<last>"), unless the command was addressed; the TWL 71
// at its own rate, and it answers the short status "*ds" as comma fields.
#include <cstdio>

#include "platform/instruments/ClassicFamily.h"

namespace tw::instruments {

namespace {

using classic_text::Date;

class CTwl66Family : public CClassicFamily {
 public:
  explicit CTwl66Family(bool thermosalinograph) : m_tsg(thermosalinograph) {}

  std::string Status(const SClassicState& s) const override {
    char text[512];
    if (m_tsg) {
      std::snprintf(text, sizeof text,
                    "TWL 71 V 2.1  SERIAL NO. %s  %s\r\n"
                    "samples = %u free = %u\r\n"
                    "logdata = %s\r\n"
                    "vmain = 12.9, navg = 4",
                    s.serialNumber.c_str(), Date(s.castStart).c_str(), s.scans, s.scans < 99000 ? 99000 - s.scans : 0,
                    s.logging ? "yes" : "no ");
    } else {
      std::snprintf(text, sizeof text,
                    "TWL 66 V 4.1  SERIAL NO. %s  %s\r\n"
                    "mode = MOORED\r\n"
                    "samples = %u, free = %u\r\n"
                    "logdata = %s\r\n"
                    "vbatt = 12.9, vlith = 3.1",
                    s.serialNumber.c_str(), Date(s.castStart).c_str(), s.scans, s.scans < 99000 ? 99000 - s.scans : 0,
                    s.logging ? "yes" : "no");
    }
    return text;
  }

  std::string ShortStatus(const SClassicState& s) const override {
    if (!m_tsg) return {};
    char text[160];
    std::snprintf(text, sizeof text, "TSG71,%s,2.1,%u,%u,%d,%s", s.serialNumber.c_str(), s.scans, s.casts,
                  s.cast && s.cast->GetScanCount() > 0 ? static_cast<int>(s.cast->ScanText(0).size()) : 22,
                  s.logging ? "yes" : "No");
    return text;
  }

  std::string Headers(const SClassicState& s) const override {
    std::string text;
    for (uint32_t cast = 1; cast <= s.casts; ++cast) {
      const std::time_t start = s.castStart + static_cast<std::time_t>(cast - 1) * 3600;
      char line[160];
      std::snprintf(line, sizeof line, "hdr %u %s %s samples %u to %u ", cast - 1,
                    classic_text::MonthDay(start).c_str(), classic_text::TimeOfDay(start).c_str(),
                    s.FirstScanOf(cast) - 1, s.LastScanOf(cast) - 1);
      if (!text.empty()) text += "\r\n";
      text += line;
    }
    return text;
  }

  uint32_t FirstSample() const override { return 0; }

  bool BlockRequest(const std::string& command, bool addressed, const SClassicState& s,
                    SBlockRequest* request) const override {
    if (m_tsg || addressed) return CClassicFamily::BlockRequest(command, addressed, s, request);
    return classic_text::ReadCodedBlock(command, request);
  }

 private:
  bool m_tsg;
};

}  // namespace

std::unique_ptr<CClassicFamily> CreateTwl66Family(const std::string& type) {
  if (type == "TWL66") return std::make_unique<CTwl66Family>(false);
  if (type == "TWL71") return std::make_unique<CTwl66Family>(true);
  return nullptr;
}

}  // namespace tw::instruments
