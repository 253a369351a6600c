/*
 * Delegates to HeaderLines and drops the last character.
 */
#include "classic/portalk/upload/MakeHeaderText.h"

#include "classic/portalk/common/HeaderLines.h"

namespace portalk {

std::string MakeHeaderText(const std::string& reply) {
  std::string result = classic::HeaderLines(reply);
  // pop_back on an empty string is undefined behaviour.
  if (!result.empty()) result.pop_back();
  return result;
}

}  // namespace portalk
