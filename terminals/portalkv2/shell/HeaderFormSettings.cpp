/*
 * Holds the one header form of the program and copies it between memory and the settings file, the
 * choice first and then the prompts by consecutive keys.
 */
#include "terminals/portalkv2/shell/HeaderFormSettings.h"

#include <string>

#include "platform/os/Win.h"
#include "terminal/link/Settings.h"

namespace PT95 {

CV2004::SHeaderForm& GetHeaderForm() {
  // Built at the first call and shared by reference, so a change made by one caller is seen by the
  // others.
  static CV2004::SHeaderForm form;
  return form;
}

int ReadFromIniFile(CV2004::SHeaderForm& form) {
  constexpr const char* kMissing = "<ENTRY NOT FOUND>";
  form.m_nHeaderChoice = static_cast<int>(TWTerminal::GetIntFromIniFile(TWTerminal::KEY_INCLUDE_HEADER_INFORMATION, 0));
  for (int i = 0; i < CV2004::kHeaderPromptCount; ++i) {
    char text[MAX_PATH] = {};
    // The marker tells a missing key from a stored text; both a missing and an empty key end as an
    // empty prompt.
    const unsigned long read = TWTerminal::GetStringFromIniFile(TWTerminal::KEY_PROMPT0 + i, kMissing, text, sizeof text);
    // A prompt is kept wherever it stands: the prompts after an empty one survive.
    form.SetPrompt(i, read == 0 || std::string(text) == kMissing ? "" : text);
  }
  return 1;
}

int WriteToIniFile(const CV2004::SHeaderForm& form) {
  int result = TWTerminal::WriteStringToIniFile(TWTerminal::KEY_INCLUDE_HEADER_INFORMATION,
                                                std::to_string(form.m_nHeaderChoice).c_str());
  if (!result) return 0;
  for (int i = 0; i < CV2004::kHeaderPromptCount; ++i)
    result = TWTerminal::WriteStringToIniFile(TWTerminal::KEY_PROMPT0 + i, form.GetPrompt(i));
  return result;
}

}  // namespace PT95
