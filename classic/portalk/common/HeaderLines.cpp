/*
 * Walks the reply by the 1-based positions of its line feeds, cutting out each line from one past
 * the previous feed through the next.
 */
#include "classic/portalk/common/HeaderLines.h"

#include "classic/portalk/common/Conversions.h"

namespace classic {

std::string HeaderLines(const std::string& reply) {
  std::string lines;
  std::size_t previous = 4;
  while (previous != 0) {
    // The size test keeps the search start inside the reply; 0 from either branch ends the loop.
    const std::size_t position = previous + 2 <= reply.size() ? InStr(previous + 2, reply, "\n") : 0;
    if (position != 0)
      lines += "* " + Mid(reply, static_cast<long long>(previous + 1), static_cast<long long>(position - previous));
    previous = position;
  }
  return lines;
}

}  // namespace classic
