#pragma once
// The partition that follows Castview's shared output file: opens it on its
// own thread, waits up to about 2.5 s for the file's settings document and
// closes it when none came.
#include <string>

#include "castview/rem/DataPartition.h"
#include "castview/rem/RealTimeFileReader.h"

namespace CVRem {

// What the shared-file partition asks of the data provider.
class CDisplayModeHost {
 public:
  virtual ~CDisplayModeHost() = default;
  // TRUE once the follower has caught up with the file.
  virtual void SetDisplayUpdateMode(BOOL caughtUp) = 0;
};

class CDataProviderPartitionXMLFiles : public CDataPartition, private CFollowerHost {
 public:
  CDataProviderPartitionXMLFiles(CProcessedScanSink* sink, CDisplayModeHost* host);
  ~CDataProviderPartitionXMLFiles() override;

  void SetPath(const std::string& path) { m_strPath = path; }
  const std::string& GetPath() const { return m_strPath; }
  void OnStop() override;
  CRealTimeFileReader& GetFollower() { return m_follower; }

 protected:
  DWORD ThreadFunction() override;

 private:
  void OnFollowerRealTime() override;
  void OnFollowerRestart() override;

  CDisplayModeHost* m_pHost;
  CRealTimeFileReader m_follower;
  std::string m_strPath;
};

}  // namespace CVRem
