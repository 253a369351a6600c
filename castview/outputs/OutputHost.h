#pragma once
// What the outputs ask of the program around them: the data provider's
// state, the application's switches and folders. The program gives its own
// host; without one the outputs stay off (no data provider).
#include <string>

namespace CV2004 {

class COutputHost {
 public:
  virtual ~COutputHost() = default;
  // The data provider exists.
  virtual bool HasDataProvider() { return false; }
  // The data provider exists and its outputs-enabled flag is set.
  virtual bool AreOutputsEnabled() { return false; }
  // Neither acquisition nor playback runs.
  virtual bool IsDataProviderStopped() { return true; }
  // The "CalcTest" command-line switch.
  virtual bool IsCalcTest() { return false; }
  // Started with the automatic-playback option ("aa=").
  virtual bool IsAutomaticPlayback() { return false; }
  // Castview's temporary folder; the system's when the program has none.
  virtual std::string GetTempFolder();
  virtual std::string GetVersionText() { return std::string(); }
  // The cast's raw data file as the data provider holds it for the plots.
  virtual std::string GetDataFilePath() { return std::string(); }
  // The data provider's temporary file with the instrument configuration
  // as XML; empty when there is none.
  virtual std::string GetConfigurationSettingsPath() { return std::string(); }
  // Castview.ini, whose "Network" section holds who may connect.
  virtual std::string GetIniFilePath() { return std::string(); }
  // Switches the TWL 64plus deck unit's alarm on (non-zero) or off: the
  // real-time link sends the acquisition program its command for it.
  virtual void SetDeckUnitAlarm(int /*state*/) {}
};

// The host the outputs use (a default one when none was set).
COutputHost& GetOutputHost();
// Not owned; null restores the default.
void SetOutputHost(COutputHost* host);

}  // namespace CV2004
