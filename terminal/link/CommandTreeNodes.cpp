/*
 * Holds list options and arguments through raw pointers: a copied list clones its options, since
 * each list deletes its own.
 */
#include "terminal/link/CommandTreeNodes.h"

namespace TWTerminal {

CCA_List::CCA_List(const CCA_List& other) : CCommandArgument(other), m_nSelection(other.m_nSelection) {
  // An empty slot is copied as null, so the slot numbers stay the same in the copy.
  for (int i = 0; i < other.m_nOptions; ++i) AddOption(other.m_pOptions[i] ? new CListOption(*other.m_pOptions[i]) : nullptr);
}

CCA_List::~CCA_List() {
  for (CListOption*& option : m_pOptions) {
    delete option;
    option = nullptr;
  }
}

bool CCA_List::AddOption(CListOption* option) {
  if (m_nOptions >= kMaxOptions) return false;
  m_pOptions[m_nOptions++] = option;
  return true;
}

CCTN_Command::~CCTN_Command() {
  for (CCommandArgument*& argument : m_pArguments) {
    delete argument;
    argument = nullptr;
  }
}

void CCTN_Command::SetArgument(int index, CCommandArgument* argument) {
  // Setting the same pointer again must not delete the object being kept.
  if (m_pArguments[index] != argument) delete m_pArguments[index];
  m_pArguments[index] = argument;
}

}  // namespace TWTerminal
