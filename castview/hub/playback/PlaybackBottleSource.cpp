#include "castview/hub/playback/PlaybackBottleSource.h"

#include <optional>

#include "castview/outputs/BottleScanRangeData.h"
#include "platform/os/Files.h"

namespace CV2004 {
namespace {

// Castview's own bottle log reader, the one a real-time cast's log is
// written for.
class CBottleLogSource : public IPlaybackBottleSource {
 public:
  bool Read(const std::string& path) { return m_ranges.ReadBottleLog(path.c_str()) != 0; }
  bool Prepare(int scansSkipped) override {
    // Ranges whose first scans do not increase are logged and used as they are.
    m_ranges.Validate(scansSkipped);
    return true;
  }
  int AdvanceToScan(int scanNumber) override { return m_ranges.OnScan(scanNumber); }
  int LastBottlePosition() const override { return m_ranges.GetLastBottlePosition(); }

 private:
  CBottleScanRangeData m_ranges;
};

}  // namespace

std::string BottleLogPathFor(const std::string& dataPath) {
  if (dataPath.size() < 4) return {};
  const std::string wanted = dataPath.substr(0, dataPath.size() - 4) + ".BL";
  const std::optional<std::string> found = tw::os::FindFileNoCase(wanted);
  return found ? *found : std::string();
}

std::unique_ptr<IPlaybackBottleSource> ReadBottleLogSource(const std::string& bottleLogPath) {
  auto source = std::make_unique<CBottleLogSource>();
  if (bottleLogPath.empty() || !source->Read(bottleLogPath)) return nullptr;
  return source;
}

}  // namespace CV2004
