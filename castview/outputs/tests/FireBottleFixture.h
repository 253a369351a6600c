#pragma once
// What the firing control's tests share: a link that records the commands
// the control sends and answers whether Castview is ready to fire.
#include <mutex>
#include <string>
#include <vector>

#include "castview/outputs/FireBottleControl.h"

namespace CV2004 {

class CRecordingLink : public CFireBottleLink {
 public:
  int SendAcqCommand(uint16_t id, const std::string& payload) override {
    std::lock_guard<std::mutex> hold(m_lock);
    m_commands.push_back(std::to_string(id) + " " + payload);
    return static_cast<int>(payload.size() + 15);
  }
  BOOL GetFireBottleButtonEnableFlag() const override { return ready; }
  std::string GetCastDataFilePath() override { return dataPath; }
  void PostCommandToMainFrame(UINT id) override { posted.push_back(id); }
  std::vector<std::string> Commands() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_commands;
  }
  void ClearCommands() {
    std::lock_guard<std::mutex> hold(m_lock);
    m_commands.clear();
  }

  BOOL ready = TRUE;
  std::string dataPath;
  std::vector<UINT> posted;

 private:
  std::mutex m_lock;
  std::vector<std::string> m_commands;
};

}  // namespace CV2004
