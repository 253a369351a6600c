#pragma once
// Where the remote bottle-fire server listens, whom it serves and which
// bottles it may be asked to fire: the owner's settings.
#include <string>
#include <vector>

namespace TWSockets {

struct SRemoteBottleFireSettings {
  // The dotted address both ports listen on; empty: every interface.
  std::string m_strListenAddress;
  // The dotted addresses of the peers served on both ports; empty: this
  // computer only.
  std::vector<std::string> m_allowedPeers;
  // Bottle numbers from 1 to this are fired; any other is refused. The
  // largest sampler of the suite holds 36.
  int m_nLargestBottle = 36;
};

}  // namespace TWSockets
