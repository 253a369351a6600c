#pragma once
// The firing controller of the auto-fire module or the Sipper with the
// commands that program it: each command of the programming sequence is
// answered with CR LF and the prompt and kept in the controller's fire
// table. A command that is malformed or outside the controller's range (a
// sequence number or position beyond its bottles, counts beyond +-4095, an
// unknown instrument type) is answered with an error line and the prompt
// and not kept. "arm" arms it. "dd" sends its fire log (the record lines
// FireLog.h makes, then the prompt); the auto-fire module also takes "ue" and
// "ud" around it, which the Sipper does not know.
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/instruments/TextDialectDevice.h"

namespace tw::instruments {

struct SFireTable {
  std::map<std::string, int> values;   // "it", "bt", "br", "bl", "bn", "pt", "bst", "bsp", ... by name
  std::optional<bool> bottomBottle;    // bby / bbn
  std::map<int, int> pressures;        // pa: sequence index to counts
  std::map<int, int> times;            // ta: sequence index to minutes
  std::map<int, int> positions;        // ba: sequence index to zero-based position
  bool operator==(const SFireTable&) const = default;
};

class CFiringControllerDevice : public CTextDialectDevice {
 public:
  using CTextDialectDevice::CTextDialectDevice;
  SFireTable FireTable() const;
  // "arm" was taken.
  bool Armed() const;
  // A module that takes "arm" without a word (no echo, no prompt): a fault a test sets.
  void SetSilentOnArm(bool silent);
  // The commands refused, in order.
  std::vector<std::string> Refused() const;
  // The record lines "dd" sends (empty: none), CR LF after each.
  void SetFireLog(std::string records);
  // A fault a test sets: `command` is answered with only the first `bytes`
  // of its reply, then nothing (a cable cut in the middle of the reply).
  void CutReplyOf(const std::string& command, std::size_t bytes);

 protected:
  bool ExecuteMore(const std::string& command, std::string* reply) override;
  bool ExecuteOwn(const std::string& command, IInstrumentOutput& out) override;

 private:
  bool Store(const std::string& command);
  mutable std::mutex m_tableLock;
  SFireTable m_table;
  std::vector<std::string> m_refused;
  bool m_bArmed = false;
  bool m_bSilentOnArm = false;
  std::string m_fireLog;
  std::string m_cutCommand;
  std::size_t m_cutAfter = 0;
};

}  // namespace tw::instruments
