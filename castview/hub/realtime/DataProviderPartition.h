#pragma once
// The base of the data provider's two sources of raw scans, each with its
// state word: the real-time partition (CastviewAcq through the pipe server)
// and the playback partition (the playback reader thread). The data
// provider reads the words to decide which command may run; the word is
// atomic because the real-time monitor and stop threads change it while the
// user-interface thread reads it.
#include <atomic>
#include <cstdint>
#include <string>

namespace CV2004 {

// The bits of a partition's state word.
enum EPartitionState : uint32_t {
  kStateLinked = 0x01,      // real time: CastviewAcq launched, pipe link up
  kStateStarting = 0x02,    // real time: from OnStart until the start command went; playback: reader runs
  kStateAcquiring = 0x04,   // scans flow (real time), or the reader plays (playback)
  kStatePaused = 0x10,      // playback paused
  kStateStopping = 0x20,    // real time: CastviewAcq being stopped or shut down
  kStateLaunching = 0x40,   // real time: CastviewAcq being launched
  kStatePreparing = 0x80,   // playback: a start being prepared
  kStateCancelled = 0x100,  // real time: the user cancelled the start
};

class CDataProviderPartition {
 public:
  CDataProviderPartition() = default;
  virtual ~CDataProviderPartition();
  CDataProviderPartition(const CDataProviderPartition&) = delete;
  CDataProviderPartition& operator=(const CDataProviderPartition&) = delete;

  // 0 on success, else the string-table id of the reason.
  virtual int OnStart() = 0;
  virtual int OnStop() = 0;

  void SetStateBits(uint32_t bits);
  void ClearStateBits(uint32_t bits);
  void ToggleStateBits(uint32_t bits);
  void SetState(uint32_t value);
  uint32_t GetState() const { return m_nState.load(); }
  bool HasState(uint32_t bits) const { return (m_nState & bits) != 0; }

  // "label:\t" and the 32 bits from bit 31 down in groups of four.
  static std::string StateLine(const char* label, uint32_t value);

 private:
  std::atomic<uint32_t> m_nState{0};
};

}  // namespace CV2004
