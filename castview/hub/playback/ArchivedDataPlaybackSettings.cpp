/*
 * Carries a playback's settings between memory and the program setup's XML, one child element per
 * setting with its data in a "value" attribute. Reading and writing name the elements separately,
 * so a name changed in one must change in the other. Assignment and reading both pass the path
 * through SetPlaybackFilePath, which caps its length. In memory an empty path stands for no file,
 * while the XML holds a marker text for it.
 */
#include "castview/hub/playback/ArchivedDataPlaybackSettings.h"

#include <cstring>

#include "libs/xml/InputNode.h"
#include "libs/xml/OutputNode.h"

namespace CV2004 {

CArchivedDataPlaybackSettings& CArchivedDataPlaybackSettings::operator=(const CArchivedDataPlaybackSettings& other) {
  if (this == &other || *this == other) return *this;
  SetPlaybackFilePath(other.m_strPlaybackFilePath);
  m_bEnableSelectedOutputs = other.m_bEnableSelectedOutputs;
  m_nNumberOfScansToSkipOverAtStart = other.m_nNumberOfScansToSkipOverAtStart;
  m_nNumberOfScansToSkipBetweenComputations = other.m_nNumberOfScansToSkipBetweenComputations;
  m_dSecondsBetweenComputations = other.m_dSecondsBetweenComputations;
  m_bReadToEndOfFile = other.m_bReadToEndOfFile;
  m_nNumberOfScansToRead = other.m_nNumberOfScansToRead;
  return *this;
}

bool CArchivedDataPlaybackSettings::operator==(const CArchivedDataPlaybackSettings& other) const {
  // Compares up to 260 characters, one more than SetPlaybackFilePath keeps, so paths set through
  // it are compared whole. The seconds are compared exactly, without a tolerance.
  return m_strPlaybackFilePath.compare(0, kMaxPlaybackPath + 1, other.m_strPlaybackFilePath, 0,
                                       kMaxPlaybackPath + 1) == 0 &&
         m_bEnableSelectedOutputs == other.m_bEnableSelectedOutputs &&
         m_nNumberOfScansToSkipOverAtStart == other.m_nNumberOfScansToSkipOverAtStart &&
         m_nNumberOfScansToSkipBetweenComputations == other.m_nNumberOfScansToSkipBetweenComputations &&
         m_dSecondsBetweenComputations == other.m_dSecondsBetweenComputations &&
         m_bReadToEndOfFile == other.m_bReadToEndOfFile && m_nNumberOfScansToRead == other.m_nNumberOfScansToRead;
}

void CArchivedDataPlaybackSettings::SetPlaybackFilePath(const std::string& path) {
  // A path of 300 characters keeps its first 259; a shorter one is kept whole.
  m_strPlaybackFilePath = path.substr(0, kMaxPlaybackPath);
}

LONG CArchivedDataPlaybackSettings::ReadXML(TWLXML::CInputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  // Cleared before the read, so a missing element or the marker leaves no file. The numbers below
  // are not reset first.
  m_strPlaybackFilePath.clear();
  char path[261] = {};
  // The mark of "no file" is no file name: a playback of "<none selected>"
  // would look for a file of that name.
  if (node->GetChildStringAttribute("PlaybackFilePath", path, sizeof path, "value") == 0 &&
      std::strcmp(path, kNoPlaybackFileSelected) != 0)
    SetPlaybackFilePath(path);
  // The statuses of these reads are not looked at: with a node given, the result is 0 whichever
  // elements it holds.
  node->GetChildIntAttribute("EnableSelectedOutputs", &m_bEnableSelectedOutputs, "value");
  node->GetChildIntAttribute("NumberOfScansToSkipOverAtStart", &m_nNumberOfScansToSkipOverAtStart, "value");
  node->GetChildIntAttribute("NumberOfScansToSkipBetweenComputations", &m_nNumberOfScansToSkipBetweenComputations,
                             "value");
  node->GetChildDoubleAttribute("SecondsBetweenComputations", &m_dSecondsBetweenComputations, "value");
  node->GetChildIntAttribute("ReadToEndOfFile", &m_bReadToEndOfFile, "value");
  node->GetChildIntAttribute("NumberOfScansToRead", &m_nNumberOfScansToRead, "value");
  return 0;
}

LONG CArchivedDataPlaybackSettings::WriteXML(TWLXML::COutputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  LONG result = 0;
  // Keeps the first nonzero status while the later elements are still written: statuses 0, 5, 0, 7
  // give 5.
  auto put = [&result](LONG status) {
    if (result == 0) result = status;
  };
  // An empty path goes out as the marker, which ReadXML turns back into an empty path.
  put(node->PutChildWithStringAttribute(
      "PlaybackFilePath", m_strPlaybackFilePath.empty() ? kNoPlaybackFileSelected : m_strPlaybackFilePath.c_str(),
      "value"));
  put(node->PutChildWithIntAttribute("EnableSelectedOutputs", m_bEnableSelectedOutputs, "value"));
  put(node->PutChildWithIntAttribute("NumberOfScansToSkipOverAtStart", m_nNumberOfScansToSkipOverAtStart, "value"));
  put(node->PutChildWithIntAttribute("NumberOfScansToSkipBetweenComputations",
                                     m_nNumberOfScansToSkipBetweenComputations, "value"));
  put(node->PutChildWithDoubleAttribute("SecondsBetweenComputations", m_dSecondsBetweenComputations, "value"));
  put(node->PutChildWithIntAttribute("ReadToEndOfFile", m_bReadToEndOfFile, "value"));
  put(node->PutChildWithIntAttribute("NumberOfScansToRead", m_nNumberOfScansToRead, "value"));
  return result;
}

}  // namespace CV2004
