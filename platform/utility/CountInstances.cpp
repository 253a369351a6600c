/*
 * Counts the running processes that share this program's file name, once in the constructor, and
 * keeps that number less one as the earlier copies.
 */
#include "platform/utility/CountInstances.h"

#include "platform/os/Instances.h"
#include "platform/os/Process.h"
#include "platform/utility/Paths.h"

namespace TWUtility {

CCountInstances::CCountInstances(const char* uniqueName) : m_name(uniqueName ? uniqueName : "") {
  std::string program;
  ExtractFileName(tw::os::ModuleFileName(), program);
  const int running = tw::os::CountRunningInstances(program);
  m_nPrevious = running > 1 ? running - 1 : 0;
}

CCountInstances::~CCountInstances() = default;

}  // namespace TWUtility
