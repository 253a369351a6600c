// The older CTDs that record in casts (TWL 69, TWL 67, TWL 72) and the
// TWL 67plus V2 logger: a status with the firmware after "V ", the serial
// number after "SN ", the mode, the casts, the samples and the log state; one
// header line a cast ("cast N mm/dd hh:mm:ss samples A to B", "smpls" for
// the TWL 72, TWL 67 and TWL 67plus V2), casts and samples counted from 0;
// blocks "dd<code><first>,<last>" sent at the rate the code names (1 600,
// 2 1200, 3 9600, 4 19200, 5 38400), the TWL 72's at its own rate, and its
// casts streamed whole with "dc", "db", "de" or "da" and the cast's number at
// 1200, 9600, 19200 or 38400; the TWL 67plus V2's blocks "dd <first>,<last>"
// (a blank after dd) at its own rate, and its memory map ("flash map").
#include <cstdio>

#include "platform/instruments/ClassicFamily.h"

namespace tw::instruments {

namespace {

using classic_text::Date;

enum class EBlocks {
  kCoded,       // "dd<code><first>,<last>" (unaddressed)
  kCasts,       // "dd<first>,<last>", and a cast whole with "dc", "db", "de" or "da"
  kBlankAfterDd  // "dd <first>,<last>", nothing else
};

struct SModelText {
  const char* firmware;   // the status's first words
  const char* scansWord;  // of the header lines
  bool ncasts;            // "ncasts = " (and no mode)
  EBlocks blocks;
};

class CTwl69Family : public CClassicFamily {
 public:
  explicit CTwl69Family(const SModelText& text) : m_text(text) {}

  std::string Status(const SClassicState& s) const override {
    char text[512];
    const char* log = s.logging ? "yes" : "no ";
    if (m_text.ncasts) {
      std::snprintf(text, sizeof text,
                    "%s  SN %s  %s\r\n"
                    "vbatt = 13.3, vlith = 3.1, ioper = 48.2 ma, ncasts = %u \r\n"
                    "samples = %u free = %u\r\n"
                    "logdata = %s",
                    m_text.firmware, s.serialNumber.c_str(), Date(s.castStart).c_str(), s.casts, s.scans,
                    s.scans < 261000 ? 261000 - s.scans : 0, log);
    } else {
      std::snprintf(text, sizeof text,
                    "%s  SN %s  %s\r\n"
                    "vbatt = 13.1, vlith = 3.2, ioper = 52.4 ma, ipump = 0.0 ma\r\n"
                    "status = %s, mode = PROFILE, casts = %u\r\n"
                    "samples = %u free = %u\r\n"
                    "logdata = %s",
                    m_text.firmware, s.serialNumber.c_str(), Date(s.castStart).c_str(),
                    s.logging ? "logging" : "stopped", s.casts, s.scans, s.scans < 199000 ? 199000 - s.scans : 0,
                    log);
    }
    return text;
  }

  std::string Headers(const SClassicState& s) const override {
    std::string text;
    for (uint32_t cast = 1; cast <= s.casts; ++cast) {
      const std::time_t start = s.castStart + static_cast<std::time_t>(cast - 1) * 3600;
      char line[160];
      std::snprintf(line, sizeof line, "cast %u %s %s %s %u to %u avg = 1 ", cast - 1,
                    classic_text::MonthDay(start).c_str(), classic_text::TimeOfDay(start).c_str(), m_text.scansWord,
                    s.FirstScanOf(cast) - 1, s.LastScanOf(cast) - 1);
      if (!text.empty()) text += "\r\n";
      text += line;
    }
    return text;
  }

  uint32_t FirstSample() const override { return 0; }

  bool BlockRequest(const std::string& command, bool addressed, const SClassicState& s,
                    SBlockRequest* request) const override {
    if (m_text.blocks == EBlocks::kBlankAfterDd)
      return command.rfind("dd ", 0) == 0 && command.size() > 3 && command[3] != ' ' &&
             classic_text::ReadRange(command.substr(3), &request->first, &request->last);
    if (m_text.blocks == EBlocks::kCasts) {
      // A cast streamed whole at the rate its code names.
      static const struct {
        const char* code;
        long baud;
      } kCastCodes[] = {{"dc", 1200}, {"db", 9600}, {"de", 19200}, {"da", 38400}};
      for (const auto& code : kCastCodes) {
        if (command.size() <= 2 || command.compare(0, 2, code.code) != 0) continue;
        const std::string number = command.substr(2);
        if (number.find_first_not_of("0123456789") != std::string::npos) return false;
        const uint32_t cast = static_cast<uint32_t>(std::stoul(number)) + 1;
        if (cast < 1 || cast > s.casts) return false;
        request->first = s.FirstScanOf(cast) - 1;
        request->last = s.LastScanOf(cast) - 1;
        request->baud = code.baud;
        return true;
      }
    }
    if (m_text.blocks != EBlocks::kCoded || addressed) return CClassicFamily::BlockRequest(command, addressed, s, request);
    return classic_text::ReadCodedBlock(command, request);
  }

  bool TakesBottleProgram() const override { return m_text.blocks == EBlocks::kBlankAfterDd; }

  std::string Diagnostic(const std::string& command, const SClassicState& s) const override {
    if (m_text.blocks != EBlocks::kBlankAfterDd || command != "flash map") return CClassicFamily::Diagnostic(command, s);
    // The logger's memory in pages of 512 samples: the pages its casts fill.
    char text[160];
    const uint32_t pages = (s.scans + 511) / 512;
    std::snprintf(text, sizeof text, "flash pages = 2048, used = %u, bad = 0\r\ncasts = %u, last sample = %d", pages,
                  s.casts, static_cast<int>(s.scans) - 1);
    return text;
  }

 private:
  SModelText m_text;
};

}  // namespace

std::unique_ptr<CClassicFamily> CreateTwl69Family(const std::string& type) {
  if (type == "TWL69")
    return std::make_unique<CTwl69Family>(SModelText{"TWL 69 V 4.3", "samples", false, EBlocks::kCoded});
  if (type == "TWL67")
    return std::make_unique<CTwl69Family>(SModelText{"TWL 67 V 2.5", "smpls", false, EBlocks::kCoded});
  if (type == "TWL72") return std::make_unique<CTwl69Family>(SModelText{"TWL 72 V 3.1", "smpls", true, EBlocks::kCasts});
  if (type == "TWL67plusV2")
    return std::make_unique<CTwl69Family>(SModelText{"TWL 67plus V2 V 1.6", "smpls", true, EBlocks::kBlankAfterDd});
  return nullptr;
}

}  // namespace tw::instruments
