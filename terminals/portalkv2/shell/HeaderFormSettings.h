#pragma once
// The terminals' header form: one for the whole program, kept in the
// settings file (its choice under key 12 "IncludeHeaderInformation", its
// twelve prompts under keys 0 to 11), and the request by which an upload
// thread asks the controller for the header text of a data file.
#include <string>

#include "castview/outputs/headerform/HeaderForm.h"

namespace PT95 {

// The program's header form: choice 1 and no prompts until it is read.
CV2004::SHeaderForm& GetHeaderForm();

// Reads the choice (0 when the key is missing) and every one of the twelve
// prompt keys: a missing or empty key leaves its prompt absent, and the
// prompts after it are read all the same. Returns 1.
int ReadFromIniFile(CV2004::SHeaderForm& form);
// Writes the choice and, only when that write succeeded, the twelve prompts
// (an absent one as an empty text). The last write's result; 0 when the
// first failed.
int WriteToIniFile(const CV2004::SHeaderForm& form);

// The header request of an upload thread (message 0x60D).
struct SUserHeaderInsert {
  std::string m_strText;
  int m_bPrompted = 0;   // the header prompt was shown (choice 1): the instrument may want waking again
  int m_bCancelled = 0;  // the user cancelled the prompt
  void Clear() {
    m_strText.clear();
    m_bPrompted = 0;
    m_bCancelled = 0;
  }
};

}  // namespace PT95
