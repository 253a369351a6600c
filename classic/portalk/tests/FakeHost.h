#pragma once
// A host of the test's own for the instrument classes: its "instrument"
// answers each command with a scripted reply; what was sent, waited and
// told is kept.
#include <map>
#include <string>
#include <vector>

#include "classic/portalk/instruments/AllInstruments.h"
#include "classic/portalk/instruments/PortalkHost.h"

namespace portalktest {

class CFakeHost : public portalk::IPortalkHost {
 public:
  portalk::ModuleState& State() override { return state; }
  portalk::ConfigInfo& CurConfig() override { return config; }
  void OutputString(std::string& text) override {
    sent.push_back(text);
    if (state.CaptureReply && replies.count(text)) state.ReplyBuffer += replies[text];
  }
  void wait(int32_t milliseconds) override { waited.push_back(milliseconds); }
  void SetLogging(bool on) override { logging = on; }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }

  portalk::ModuleState state;
  portalk::ConfigInfo config;
  std::map<std::string, std::string> replies;
  std::vector<std::string> sent, messages;
  std::vector<int32_t> waited;
  bool logging = false;
};

// The commands of a whole upload and the scans each asks for.
inline std::vector<std::string> Plan(portalk::AllInstruments& instrument, int16_t code) {
  std::vector<std::string> blocks;
  std::string command;
  do {
    const int32_t scans = instrument.UpLoadCommand(code, command);
    blocks.push_back(command + "=" + std::to_string(scans));
  } while (instrument.BlocksRemaining() > 0 && blocks.size() < 100);
  return blocks;
}

}  // namespace portalktest
