// The instruments of the older text dialect the classic terminal only reads
// the status and calibration of: the TWL 91 pressure recorder ("dcal"), the
// TWL 82 reference thermometer and the TWL 87 thermosalinograph ("dc"; the
// TWL 87 with its logging state and diagnostic readings), each with its
// sample number ("samplenumber = N," the number the next sample takes), and
// the TWL 86 inductive modem, which takes the commands addressed "!NN" and
// tells its own version and ID; and the deck units (the TWL 64 in its
// modes, the TWL 79, the TWL 77), plain terminals that answer "ds" with
// their version and nothing else.
#include <cstdio>

#include "platform/instruments/ClassicFamily.h"

namespace tw::instruments {

namespace {

using classic_text::Date;

enum class EKind { kTwl91, kTwl82, kTwl87, kTwl86, kDeckUnit };

class CStatusFamily : public CClassicFamily {
 public:
  CStatusFamily(EKind kind, const char* firmware) : m_kind(kind), m_firmware(firmware) {}

  std::string Status(const SClassicState& s) const override {
    char text[512];
    if (m_kind == EKind::kDeckUnit) return std::string(m_firmware) + " ready";
    if (m_kind == EKind::kTwl86) {
      std::snprintf(text, sizeof text, "%s  SERIAL NO. %s\r\nline = inductive, baud = 9600", m_firmware,
                    s.serialNumber.c_str());
      return text;
    }
    std::snprintf(text, sizeof text,
                  "%s  SERIAL NO. %s  %s\r\n"
                  "samplenumber = %u, free = %u\r\n"
                  "%s",
                  m_firmware, s.serialNumber.c_str(), Date(s.castStart).c_str(), s.scans,
                  s.scans < 100000 ? 100000 - s.scans : 0, s.logging ? "logging" : "not logging");
    return text;
  }

  std::string Calibration(const SClassicState& s) const override {
    return m_kind == EKind::kTwl91 ? classic_text::SensorList(m_firmware, s) : std::string();
  }
  std::string ShortStatus(const SClassicState& s) const override {
    return m_kind == EKind::kTwl91 ? classic_text::ShortStatus("OBP91", "1.3", s) : std::string();
  }
  std::string Headers(const SClassicState& s) const override {
    return m_kind == EKind::kTwl91 ? classic_text::CastLines(s) : std::string();
  }
  std::string ShortHeader(const SClassicState& s, uint32_t cast) const override {
    return m_kind == EKind::kTwl91 ? classic_text::ShortHeader(s, cast) : std::string();
  }
  std::string Coefficients(const SClassicState& s) const override {
    return m_kind == EKind::kTwl82 || m_kind == EKind::kTwl87 ? classic_text::SensorList(m_firmware, s)
                                                              : std::string();
  }
  std::string Diagnostic(const std::string& command, const SClassicState& s) const override {
    return m_kind == EKind::kTwl87 ? CClassicFamily::Diagnostic(command, s) : std::string();
  }
  // None of them answers an upload command.
  bool BlockRequest(const std::string&, bool, const SClassicState&, SBlockRequest*) const override { return false; }
  bool AnswersRemote() const override { return m_kind == EKind::kTwl86; }
  bool TakesRecorderSettings() const override { return m_kind == EKind::kTwl91; }

 private:
  EKind m_kind;
  const char* m_firmware;
};

}  // namespace

std::unique_ptr<CClassicFamily> CreateStatusFamily(const std::string& type) {
  if (type == "TWL91") return std::make_unique<CStatusFamily>(EKind::kTwl91, "TWL 91 V 1.3");
  if (type == "TWL82") return std::make_unique<CStatusFamily>(EKind::kTwl82, "TWL 82 V 2.0");
  if (type == "TWL87") return std::make_unique<CStatusFamily>(EKind::kTwl87, "TWL 87 V 1.1");
  if (type == "TWL86") return std::make_unique<CStatusFamily>(EKind::kTwl86, "TWL 86 V 1.0");
  if (type.rfind("TWL64", 0) == 0) return std::make_unique<CStatusFamily>(EKind::kDeckUnit, "TWL 64 V 5.1b");
  if (type == "TWL79") return std::make_unique<CStatusFamily>(EKind::kDeckUnit, "TWL 79 V 2.2");
  if (type == "TWL77") return std::make_unique<CStatusFamily>(EKind::kDeckUnit, "TWL 77 V 3.0");
  return nullptr;
}

}  // namespace tw::instruments
