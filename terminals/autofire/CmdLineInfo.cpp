/*
 * Turns on the internal test mode when a switch begins with the known word, and leaves it alone
 * for anything else.
 */
#include "terminals/autofire/CmdLineInfo.h"

#include <strings.h>

#include <cstring>

namespace ptaf {

namespace {
constexpr const char* kInternalTestSwitch = "TWLInternalTest";
}  // namespace

void CCmdLineInfo::ParseParam(const char* param, BOOL flag, BOOL /*last*/) {
  if (flag && param && strncasecmp(param, kInternalTestSwitch, std::strlen(kInternalTestSwitch)) == 0)
    m_bInternalTestMode = 1;
}

}  // namespace ptaf
