/*
 * The constructor makes the master, then opens and configures a slave descriptor, giving up
 * everything opened so far if a step fails. HangUp undoes this and also serves as the destructor's
 * clean-up.
 */
#include "platform/serial/PseudoTerminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/serial/LineSettings.h"

namespace tw::serial {

CPseudoTerminal::CPseudoTerminal() {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (master < 0) return;
  char name[128];
  if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0) {
    close(master);
    return;
  }
  const int keeper = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (keeper < 0 || !ApplyLine(keeper, SLineSettings())) {
    if (keeper >= 0) close(keeper);
    close(master);
    return;
  }
  // Members are set only after every step has succeeded, so a failed pair keeps -1 and Valid() is
  // false.
  m_master = master;
  m_keeper = keeper;
  m_slaveName = name;
}

CPseudoTerminal::~CPseudoTerminal() { HangUp(); }

int CPseudoTerminal::SlaveInputWaiting() const {
  int waiting = 0;
  if (m_keeper < 0 || ioctl(m_keeper, FIONREAD, &waiting) != 0) return 0;
  return waiting;
}

void CPseudoTerminal::HangUp() {
  if (m_keeper >= 0) close(m_keeper);
  if (m_master >= 0) close(m_master);
  // Resetting to -1 lets HangUp run again without closing a number since reused.
  m_keeper = m_master = -1;
}

}  // namespace tw::serial
