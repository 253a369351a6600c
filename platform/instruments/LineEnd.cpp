/*
 * Makes the pseudo-terminal kind of line end by forwarding each call to a terminal object that the
 * end owns. The instrument reads and writes on the master, while the name given out is the
 * slave's.
 */
#include "platform/instruments/LineEnd.h"

#include <unistd.h>

#include "platform/serial/PseudoTerminal.h"

namespace tw::instruments {

namespace {

class CPseudoTerminalEnd : public CLineEnd {
 public:
  explicit CPseudoTerminalEnd(std::unique_ptr<tw::serial::CPseudoTerminal> pty) : m_pty(std::move(pty)) {}
  int Descriptor() const override { return m_pty->Master(); }
  std::string Name() const override { return m_pty->SlaveName(); }
  int UnreadByProgram() const override { return m_pty->SlaveInputWaiting(); }
  bool ShowsLineSettings() const override { return true; }
  void HangUp() override { m_pty->HangUp(); }

 private:
  std::unique_ptr<tw::serial::CPseudoTerminal> m_pty;
};

}  // namespace

// With no program at the far end the descriptor is -1 and write fails with -1. It may also take
// fewer bytes than asked, so callers must look at the result.
ssize_t CLineEnd::Write(const char* bytes, std::size_t count) { return ::write(Descriptor(), bytes, count); }

std::unique_ptr<CLineEnd> MakePseudoTerminalEnd(const tw::serial::SLineSettings& own, std::string* error) {
  auto pty = std::make_unique<tw::serial::CPseudoTerminal>();
  if (!pty->Valid()) {
    *error = "cannot make a pseudo-terminal";
    return nullptr;
  }
  tw::serial::ApplyLine(pty->Master(), own);  // the rate a program finds before it sets one
  return std::make_unique<CPseudoTerminalEnd>(std::move(pty));
}

}  // namespace tw::instruments
