#pragma once
// The settings of an archived-data playback, the "ArchivedDataPlaybackSettings"
// element of the program setup file: the file to play, whether the outputs
// get the played scans, how many scans to skip and to read, and the rate.
#include <string>

#include "libs/xml/DocObj.h"

namespace CV2004 {

// How an empty playback path is written, and what a path read as it means.
inline constexpr const char* kNoPlaybackFileSelected = "<none selected>";
// The longest playback path kept.
inline constexpr std::size_t kMaxPlaybackPath = 259;

class CArchivedDataPlaybackSettings : public TWLXML::IDocObj {
 public:
  CArchivedDataPlaybackSettings() = default;
  CArchivedDataPlaybackSettings(const CArchivedDataPlaybackSettings& other) = default;
  CArchivedDataPlaybackSettings& operator=(const CArchivedDataPlaybackSettings& other);
  bool operator==(const CArchivedDataPlaybackSettings& other) const;
  bool operator!=(const CArchivedDataPlaybackSettings& other) const { return !(*this == other); }

  // An element the file lacks leaves its field as it was; "<none selected>"
  // reads as no file.
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;

  void SetPlaybackFilePath(const std::string& path);
  const std::string& GetPlaybackFilePath() const { return m_strPlaybackFilePath; }

  // Empty: no file chosen (written as "<none selected>").
  std::string m_strPlaybackFilePath;
  int m_bEnableSelectedOutputs = 0;
  int m_nNumberOfScansToSkipOverAtStart = 0;
  int m_nNumberOfScansToSkipBetweenComputations = 0;
  double m_dSecondsBetweenComputations = 0.0;
  int m_bReadToEndOfFile = 1;
  int m_nNumberOfScansToRead = 0;
};

}  // namespace CV2004
