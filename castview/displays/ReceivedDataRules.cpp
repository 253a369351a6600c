/*
 * Keeps one program-wide pointer to the received-data rules, which it does not own.
 */
#include "castview/displays/ReceivedDataRules.h"

namespace CV2004 {

namespace {
CReceivedDataRules* g_rules = nullptr;
}  // namespace

void SetReceivedDataRules(CReceivedDataRules* rules) { g_rules = rules; }
CReceivedDataRules* GetReceivedDataRules() { return g_rules; }

}  // namespace CV2004
