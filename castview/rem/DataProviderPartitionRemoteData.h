#pragma once
// The partition that receives Castview's converted-data stream over TCP:
// connects on its own thread, waits up to about 2.5 s for the stream's
// settings document and disconnects when none came.
#include <cstdint>

#include "castview/rem/DataPartition.h"
#include "castview/rem/ReceiverThread.h"

namespace CVRem {

// Polls of the wait for the first settings, and the time between them.
inline constexpr int kSettingsPolls = 50;
inline constexpr DWORD kSettingsPollMs = 50;

class CDataProviderPartitionRemoteData : public CDataPartition {
 public:
  explicit CDataProviderPartitionRemoteData(CProcessedScanSink* sink);
  ~CDataProviderPartitionRemoteData() override;

  // Where the next connection goes (the program setup's address and port).
  void SetSource(int32_t address, int port) {
    m_nAddress = address;
    m_nPort = port;
  }
  BOOL OnStart() override;
  void OnStop() override;
  CSocketDataReceiverThread& GetReceiver() { return m_receiver; }

 protected:
  DWORD ThreadFunction() override;

 private:
  CSocketDataReceiverThread m_receiver;
  int32_t m_nAddress = 0x7F000001;
  int m_nPort = 49161;
};

}  // namespace CVRem
