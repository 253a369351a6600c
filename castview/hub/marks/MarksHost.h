#pragma once
// What the mark writer, the NMEA manager and their dialogs ask of the data
// provider: whether a real-time cast is archiving and whether a navigation
// fix may be added now. The program gives its own; without one nothing is
// archiving, so no button is enabled and no .nav entry is written.
#include <string>

namespace CV2004 {

class CMarksHost {
 public:
  virtual ~CMarksHost() = default;
  // Acquiring, and CastviewAcq has started archiving.
  virtual bool IsArchiving() { return false; }
  // Acquiring, archiving started, not stopping, and the program setup adds
  // a .nav entry on the key.
  virtual bool GetAddToNavFileFlag() { return false; }
};

CMarksHost& GetMarksHost();
// Not owned; null restores the default.
void SetMarksHost(CMarksHost* host);

// The cast's file beside its data file: the data file path (at least 5 and
// fewer than 260 characters) with its last three characters replaced by
// `extension` ("mrk", "NAV"). False for a path of the wrong length.
bool MakeCastFilePath(const std::string& dataFilePath, const char* extension, std::string& path);

}  // namespace CV2004
