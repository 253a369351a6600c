#pragma once
// A custom task's program, started with the device list (Execute): the list
// is the program's alone and goes once the program has ended (or when
// PortalkUSB ends, whichever comes first); PortalkUSB does not wait for it.
#include <string>
#include <vector>

#include "platform/os/Handles.h"
#include "platform/utility/ThreadBase.h"

namespace usbDevices {

class CCustomTaskRun : public TWUtility::CThreadBase {
 public:
  // Takes the process handle.
  CCustomTaskRun(HANDLE process, std::string deviceList);
  ~CCustomTaskRun() override;

 protected:
  DWORD ThreadFunction() override;

 private:
  HANDLE m_hProcess;
  HANDLE m_hEventStop;
  const std::string m_strDeviceList;
};

}  // namespace usbDevices
