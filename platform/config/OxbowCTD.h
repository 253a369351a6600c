#pragma once
// The base of the profiling and moored CTDs of the Oxbow line and their
// relatives: they can take added frequency channels.
#include "platform/config/CTD.h"

class COxbowCTD : public CCTD {
 public:
  int GetNumFreqAdd() const { return m_nNumFreqAdd; }
  // 1 when the type takes that many added frequency channels.
  int SetNumFreqAdd(int count) { return SetSetting("NumFreqAdd", count); }

 protected:
  explicit COxbowCTD(int type) : CCTD(type) {}
};
