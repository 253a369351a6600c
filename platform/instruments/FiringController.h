#pragma once
// The firing controller of the auto-fire module or the Sipper with the
// commands that program it: each command of the programming sequence is
// answered with CR LF and the prompt and kept in the controller's fire
// table. A command that is malformed or outside the controller's range (a
// sequence number or position beyond its bottles, counts beyond +-4095, an
// unknown instrument type) is answered with an error line and the prompt
// and not kept. "arm" arms it; an armed controller deploys on the cast a
// test gives it, on the suite clock (SamplerDeployment.h), and keeps its fire
// log. "dd" sends the fire log (the record lines FireLog.h makes, then the
// prompt): those a test set, else those of its deployment; the auto-fire
// module also takes "ue" and "ud" around it, which the Sipper does not know.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "platform/instruments/SamplerDeployment.h"
#include "platform/instruments/SimulatedCast.h"
#include "platform/instruments/TextDialectDevice.h"

namespace tw::instruments {



class CFiringControllerDevice : public CTextDialectDevice {
 public:
  using CTextDialectDevice::CTextDialectDevice;
  ~CFiringControllerDevice() override;
  SFireTable FireTable() const;
  // "arm" was taken.
  bool Armed() const;
  // A module that takes "arm" without a word (no echo, no prompt): a fault a test sets.
  void SetSilentOnArm(bool silent);
  // The commands refused, in order.
  std::vector<std::string> Refused() const;
  // The record lines "dd" sends in place of the deployment's (empty: the
  // deployment's, or none), CR LF after each.
  void SetFireLog(std::string records);
  // A fault a test sets: `command` is answered with only the first `bytes`
  // of its reply, then nothing (a cable cut in the middle of the reply).
  void CutReplyOf(const std::string& command, std::size_t bytes);
  // A fault a test sets: a module whose firmware does not know commands that
  // begin with `prefix` (answered "?CMD ...", as any value it refuses).
  void RefuseCommandsOf(const std::string& prefix);

  // Rides `cast` from now on, scan i due i intervals after this call on the
  // suite clock (`pace` times faster), with the positions (from 1) in
  // `jammed` jamming. False unless armed. Each firing, jam and refused
  // firing is noted in the line's record as it happens.
  bool Deploy(std::shared_ptr<const CSimulatedCast> cast, std::set<int> jammed = {}, double pace = 1.0);
  // Deploys on `cast` as soon as "arm" is taken (the program under test
  // arms it; nobody else is there to put it in the water).
  void DeployWhenArmed(std::shared_ptr<const CSimulatedCast> cast, double pace = 1.0);
  // Every scan of the cast has gone by, or every sequence has fired.
  bool DeploymentDone() const;
  // The firings (jams among them) and the firings refused, in order.
  std::vector<SFiring> Firings() const;
  std::vector<std::string> RefusedFirings() const;
  // The fire log (.afm) of the deployment: FireLog.h's records.
  std::string FireLog(int spacing = 1) const;
  // The answer to "dc": the stored program, a line per value in the form of
  // the command that stored it (values by name, the bottom bottle, then pa, ta
  // and ba by sequence).
  std::string ClosureParameters() const;

  void OnTick(uint64_t ticks, IInstrumentOutput& out) override;

 protected:
  bool ExecuteMore(const std::string& command, std::string* reply) override;
  bool ExecuteOwn(const std::string& command, IInstrumentOutput& out) override;

 private:
  bool Store(const std::string& command);
  // The deployment's firings, jams and refusals since the last note, in the line's record.
  void NoteFirings(double pressure, IInstrumentOutput& out);
  void DeployHeld(std::shared_ptr<const CSimulatedCast> cast, std::set<int> jammed, double pace);
  mutable std::mutex m_tableLock;
  SFireTable m_table;
  std::vector<std::string> m_refused;
  bool m_bArmed = false;
  bool m_bSilentOnArm = false;
  std::string m_fireLog;
  std::string m_cutCommand;
  std::size_t m_cutAfter = 0;
  std::string m_refusedPrefix;
  // The deployment, under the table's lock.
  std::shared_ptr<const CSimulatedCast> m_cast;
  std::unique_ptr<CDeploymentLogic> m_logic;
  uint64_t m_deployedAt = 0;  // the tick of Deploy; 0 until the first tick after it
  int m_nNextScan = 0;
  double m_pace = 1.0;
  std::size_t m_nNoted = 0, m_nRefusalsNoted = 0;  // the firings and refusals noted in the record
  std::shared_ptr<const CSimulatedCast> m_castWhenArmed;
  double m_paceWhenArmed = 1.0;
};

}  // namespace tw::instruments
