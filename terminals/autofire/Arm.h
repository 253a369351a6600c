#pragma once
// Arming: the CTD left as the sampler expects it (profiling, the output
// format the sampler reads, the real-time rate, asleep), then the port
// switched to the firing controller and "arm" sent. The write of "arm" is
// checked and its acknowledgement (the prompt or the echo) awaited: a
// sampler left unarmed is told, never passed over.
#include <string>

#include "terminals/autofire/CmdThread.h"

namespace ptaf {

class CArm : public CCmdThread {
 public:
  CArm() { SetNickname("CArm"); }
  ~CArm() override { WaitForThread(); }

  int ConnectToCTD(bool alsoAnyLine);
  int ConnectToFiringController();
  int SendArmCommand();
  void ArmWith69();
  void ArmWith69plus(bool secondVersion);
  void ArmWith72();
  void ArmWith72plus();
  void ArmWith91();
  int Initialize91();
  // "arm" written and acknowledged.
  bool Armed() const { return m_bArmed; }

 protected:
  DWORD ThreadFunction() override;

 private:
  int Type() const;
  void Box(const std::string& text);
  void NotResponding();
  void Status(const std::string& text);
  int Send(const char* text);
  // CR LF, then up to ten more 300 ms apart until the prompt came.
  void CallUntilPrompt();
  // The "ds" reply's moored mode: told, and true.
  bool Moored();
  bool m_bArmed = false;
};

}  // namespace ptaf
