#include "castview/hub/playback/PlaybackBottleSource.h"

#include <optional>

#include "platform/os/Files.h"
#include "processing/algorithms/unitize/BottleScanRangeData.h"

namespace CV2004 {
namespace {

// The data conversion's bottle log reader, so that a .bl file has one reader.
class CBottleLogSource : public IPlaybackBottleSource {
 public:
  bool Read(const std::string& path) { return m_ranges.ReadBL_File(path.c_str()) != 0; }
  bool Prepare(int scansSkipped) override {
    m_nFired = 0;
    m_nLastPosition = 0;
    m_nPassedOver = 0;
    if (!m_ranges.InitializeForCalculations(scansSkipped)) return false;
    // The same rule as the ranges' own: a bottle fired within the skipped
    // scans is passed over.
    for (int i = 0; i < m_ranges.GetBottleCount(); ++i)
      if (scansSkipped > m_ranges.GetBottle(i)->m_nFirstScan) ++m_nPassedOver;
    return true;
  }
  int AdvanceToScan(int scanNumber) override {
    const int fired = m_ranges.CalculateBottlesFired(scanNumber);
    if (fired > m_nFired) {
      m_nFired = fired;
      if (const UN2009::SBottle* bottle = m_ranges.GetBottle(m_nPassedOver + fired - 1))
        m_nLastPosition = bottle->m_nBottlePosition;
    }
    return fired;
  }
  int LastBottlePosition() const override { return m_nLastPosition; }

 private:
  UN2009::CBottleScanRangeData m_ranges;
  int m_nFired = 0;
  int m_nPassedOver = 0;
  int m_nLastPosition = 0;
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
