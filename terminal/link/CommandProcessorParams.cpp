/*
 * Resets a request's parameters and frees the look-for tags they own, each tag deleting the smart
 * node it still holds.
 */
#include "terminal/link/CommandProcessorParams.h"

#include <cstring>

#include "terminal/link/XMLSmartNode.h"

namespace TWTerminal {

CCommandProcessorLookForTags::~CCommandProcessorLookForTags() { delete m_pSmartNode; }

void CCommandProcessorLookForTags::Initialize() {
  std::memset(m_szTag, 0, sizeof m_szTag);
  m_nResultCode = 0;
  m_pFoundElement = nullptr;
  // Also the way to give a node away: once this is null, the destructor has nothing to delete.
  m_pSmartNode = nullptr;
}

namespace {
void DeleteFromLast(std::vector<CCommandProcessorLookForTags*>& tags) {
  while (!tags.empty()) {
    delete tags.back();
    tags.pop_back();
  }
}
}  // namespace

void CCommandProcessorParams::Cleanup() {
  // Cleared without a delete, unlike the nodes held by the tags.
  m_pUpload72Node = nullptr;
  std::memset(m_szCommand, 0, sizeof m_szCommand);
  std::memset(m_szErrorText, 0, sizeof m_szErrorText);
  m_bUpload72Block = 0;
  m_hWndReport = nullptr;
  m_bParsingStarted = 0;
  m_nResult = 0;
  m_nErrorCount = 0;
  m_bUseTimer = 1;
  m_bReplyReported = 0;
  m_nMaxSecondsForCommand = 0;
  m_nMaxSecondsBetweenChars = 3;
  DeleteFromLast(m_TagsToLookForOnPop);
  DeleteFromLast(m_TagsToLookForOnPush);
}

}  // namespace TWTerminal
