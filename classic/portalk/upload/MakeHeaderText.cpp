#include "classic/portalk/upload/MakeHeaderText.h"

#include "classic/portalk/common/Conversions.h"

namespace portalk {

std::string MakeHeaderText(const std::string& reply) {
  std::string result;
  std::size_t previous = 4;
  while (previous != 0) {
    const std::size_t position = previous + 2 <= reply.size() ? classic::InStr(previous + 2, reply, "\n") : 0;
    if (position != 0)
      result += "* " + classic::Mid(reply, static_cast<long long>(previous + 1), static_cast<long long>(position - previous));
    previous = position;
  }
  if (!result.empty()) result.pop_back();
  return result;
}

}  // namespace portalk
