#pragma once
// A host of the instrument classes without a window or a port: what a class
// sends is kept, and a request it knows is answered at once into the reply
// being collected, as the terminal window would collect it (the echo of
// the request first).
#include <map>
#include <string>
#include <vector>

#include "classic/portalkaf/instruments/AutoFireHost.h"

namespace portalkaftest {

class CFakeHost : public portalkaf::IAutoFireHost {
 public:
  void OutputString(std::string& text) override {
    sent += text;
    const auto answer = answers.find(text);
    if (collect && answer != answers.end()) reply += answer->second;
  }
  void AwaitResponse(int16_t) override {}
  void wait(int32_t) override {}
  std::string& ReplyBuffer() override { return reply; }
  bool& CollectReply() override { return collect; }
  bool& PromptSeen() override { return prompt; }
  bool& Logging() override { return logging; }
  int32_t& UploadIdleTicks() override { return idleTicks; }
  void ShowLogging(bool on) override { shown.push_back(on); }
  void Message(const std::string& text) override { messages.push_back(text); }

  std::map<std::string, std::string> answers;  // by the request as sent
  std::string sent, reply;
  std::vector<bool> shown;
  std::vector<std::string> messages;
  bool collect = false, prompt = false, logging = false;
  int32_t idleTicks = -1;
};

}  // namespace portalkaftest
