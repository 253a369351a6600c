#pragma once
// A pseudo-terminal pair: the master end, where a simulated instrument reads
// what the program sends and writes its answers, and the slave's name, which
// the program opens as it would open a serial adapter. The pair keeps a slave
// descriptor of its own so that the master stays usable while no program
// has the slave open; it does no reading or writing on it.
#include <string>

namespace tw::serial {

class CPseudoTerminal {
 public:
  // A fresh pair with the slave raw at 9600 8N1; Valid() tells whether it could be made.
  CPseudoTerminal();
  ~CPseudoTerminal();
  CPseudoTerminal(const CPseudoTerminal&) = delete;
  CPseudoTerminal& operator=(const CPseudoTerminal&) = delete;

  bool Valid() const { return m_master >= 0; }
  int Master() const { return m_master; }
  const std::string& SlaveName() const { return m_slaveName; }

  // Bytes written at the master that no reader of the slave has taken yet.
  int SlaveInputWaiting() const;

  // Closes the master (and the pair's own slave descriptor): whoever has the
  // slave open sees the line hang up, as when an adapter is pulled.
  void HangUp();

 private:
  int m_master = -1;
  int m_keeper = -1;
  std::string m_slaveName;
};

}  // namespace tw::serial
