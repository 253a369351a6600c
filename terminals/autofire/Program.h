#pragma once
// Programming the sampler: the deployment settings written into the
// auto-fire module or the Sipper command by command (the instrument type,
// battery, real-time rate, closure logic, pressures or times and bottle
// positions), then the CTD behind it checked or set up. Each command counts
// only when the sampler's prompt came back; the first that does not ends the
// run, and the user is told which command it was. Everything that could be
// refused is refused before the first byte goes out.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/config/CTD.h"
#include "terminals/autofire/CmdThread.h"
#include "terminals/autofire/ConfigurationTypes.h"
#include "terminals/autofire/Settings.h"

class C69OxbowCTD;
class C72StowlogCTD;
class C264PlusCTD;
class CPressureStrainGaugeSensor;

namespace ptaf {

// The counts of a pressure (decibars) for the sampler: whole decibars
// without a strain-gauge sensor, else the sensor's quadratic solved for
// counts (negated when A1 is negative). None when the pressure cannot be
// expressed: counts beyond +-4095, A1 of 0, or no real root.
std::optional<int> PressureToCounts(double pressure, const CPressureStrainGaugeSensor* sensor);
// The sampler's "br" digit of a real-time rate (76800 / rate), none for a
// rate the sampler cannot take.
std::optional<int> RealTimeRateDigit(int baud);
// The character of a zero-based sequence or position number ("0" ... "G").
char SequenceCharacter(int index);

class CProgram : public CCmdThread {
 public:
  CProgram(int type, CSettings* settings);
  ~CProgram() override;
  // On the window thread before the thread starts: 0 refuses (a message
  // box said why) and nothing is sent.
  virtual int Prepare() = 0;

  // Writes the command (50 ms a character) and waits for the prompt: 1 when
  // it came. 0 on cancel (ESC CR LF follows), when a second passed quietly
  // without the prompt, when the text could not be written, or at the bound
  // of every wait. The reason is kept for the failure message.
  int SendScriptCommand(const char* text);
  // 1041, the characters taken, the status text.
  void BeginProgramming();
  int LoadInstrumentConfiguration();

  // What the run sent, in order (the commands that went out whole).
  const std::vector<std::string>& Sent() const { return m_Sent; }
  // Empty when the run did all it was to do.
  const std::string& FailedCommand() const { return m_strFailedCommand; }
  bool Succeeded() const { return m_bSucceeded; }

 protected:
  // The device's name in the messages ("AFM", "TWL 96 Sipper", "TWL 67plus V2 Holdfast").
  std::string SamplerName() const;
  // Sends, and on failure records which command failed and why.
  bool Step(const std::string& command);
  // The message box of a failed run, and its log line.
  void ReportFailure();
  void End();
  void ShowBox(const std::string& text);
  void Status(const std::string& text);

  int m_nConfigurationType;
  const SConfigurationType* m_pRow;
  CSettings* m_pSettings;
  C264PlusCTD* m_p264Plus = nullptr;
  C72StowlogCTD* m_p72 = nullptr;
  C69OxbowCTD* m_p69 = nullptr;
  std::unique_ptr<CCTD> m_pInstrumentConfiguration;
  std::vector<std::string> m_Sent;
  std::string m_strFailedCommand;
  std::string m_strFailure;
  // The CTD's name when the CTD refused the failed command (empty: the sampler's).
  std::string m_strFailedDevice;
  bool m_bSucceeded = false;
};

class CProgramAFM_Sipper : public CProgram {
 public:
  using CProgram::CProgram;
  int Prepare() override;
  // The closure-logic commands of the settings, in order: none when a value
  // cannot be sent (the text says which).
  std::optional<std::vector<std::string>> ClosureCommands(std::string* refusal) const;

 protected:
  DWORD ThreadFunction() override;

 private:
  std::optional<std::string> InstrumentTypeCommand() const;
  bool ClosureLogic();
  void CtdStep();
  bool ProfileCheck(bool outputFormat);
  // Whether the CTD refused `command` in the reply queue (the failure kept).
  bool CtdRefused(const char* command);
  void SwitchToCtd();
  void SwitchToSampler();
  bool FindPressureSensor(std::string* refusal);

  const CPressureStrainGaugeSensor* m_pStrainGauge = nullptr;
};

// The Holdfast's programming worker for type 0, else the auto-fire module's
// and the Sipper's; with the controller and its prompt watcher.
std::unique_ptr<CProgram> CreateProgram(CAlgorithm* controller, CGetPrompt* watcher);

}  // namespace ptaf
