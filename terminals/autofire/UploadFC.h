#pragma once
// The fire log upload: the firing controller's log ("dd") of the auto-fire
// module or the Sipper into an .afm file, a header in the raw files' style
// (rows closed by "*END*") and then the log exactly as it came, NUL bytes
// included. The auto-fire module is told "ue" before and "ud" after; the
// Sipper knows neither. The file takes its name only once "dd" ended with the
// prompt (and "ud" was answered); then its firing records are read back and
// the user is warned of what must be known before the bottles are drawn.
#include <string>
#include <vector>

#include "terminals/autofire/Upload.h"

namespace ptaf {

// What a fire log's records tell against the settings: fewer records than
// the bottles programmed, a position fired twice, a position beyond the
// sampler's. One text a finding; none when all is as programmed.
std::vector<std::string> CheckFireLog(const std::string& fileText, int programmedBottles, int positions,
                                      const std::string& sampler);

class CUploadFC : public CUpload {
 public:
  CUploadFC(const CSettings* settings, bool sipper) : CUpload(settings), m_bSipper(sipper) {}
  ~CUploadFC() override { WaitForThread(); }
  int InitializeUpload() override { return 1; }
  // The characters of the "dd" reply captured so far (against 3000).
  int GetProgress() override { return m_ReplyQueue.QueueSize(); }
  bool IsSipper() const { return m_bSipper; }

 protected:
  EUploadOutcome RunUpload() override;

 private:
  EUploadOutcome WriteFireLog();
  // "ue" or "ud" to the auto-fire module, the prompt awaited 3 s.
  bool SignalModule(const char* command);
  void WarnOfFindings(const std::string& path);

  const bool m_bSipper;
};

}  // namespace ptaf
