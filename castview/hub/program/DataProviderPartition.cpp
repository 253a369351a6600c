#include "castview/hub/program/DataProviderPartition.h"

#include <cstdio>

#include "castview/hub/program/CastviewApp.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Files.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace CV2004 {

using TWUtility::CDiagnostics;

CDataProviderPartition::~CDataProviderPartition() {
  OutputDebugString("CDataProviderPartition::~CDataProviderPartition()\n");
}

std::string CDataProviderPartition::StateLine(const char* label, uint32_t value) {
  std::string line = std::string(label) + ":\t";
  for (int bit = 31; bit >= 0; --bit) {
    line += (value >> bit) & 1u ? '1' : '0';
    if (bit % 4 == 0) line += ' ';
  }
  return line + "\n";
}

void CDataProviderPartition::SetStateBits(uint32_t bits) {
  OutputDebugString(StateLine("CDataProviderPartition::SetStateBits:        Old State", m_nState).c_str());
  OutputDebugString(StateLine("CDataProviderPartition::SetStateBits:      Bits to set", bits).c_str());
  m_nState |= bits;
  OutputDebugString(StateLine("CDataProviderPartition::SetStateBits:        New State", m_nState).c_str());
}

void CDataProviderPartition::ClearStateBits(uint32_t bits) {
  OutputDebugString(StateLine("CDataProviderPartition::ClearStateBits:      Old State", m_nState).c_str());
  OutputDebugString(StateLine("CDataProviderPartition::ClearStateBits:  Bits to clear", bits).c_str());
  m_nState &= ~bits;
  OutputDebugString(StateLine("CDataProviderPartition::ClearStateBits:      New State", m_nState).c_str());
}

void CDataProviderPartition::ToggleStateBits(uint32_t bits) {
  OutputDebugString(StateLine("CDataProviderPartition::ToggleStateBits:     Old State", m_nState).c_str());
  OutputDebugString(StateLine("CDataProviderPartition::ToggleStateBits:Bits to toggle", bits).c_str());
  m_nState ^= bits;
  OutputDebugString(StateLine("CDataProviderPartition::ToggleStateBits:     New State", m_nState).c_str());
}

void CDataProviderPartition::SetState(uint32_t value) {
  OutputDebugString(StateLine("CDataProviderPartition::SetState:            Old State", m_nState).c_str());
  m_nState = value;
  OutputDebugString(StateLine("CDataProviderPartition::SetState:            New State", m_nState).c_str());
}

// The link to CastviewAcq joins here; until then a start launches nothing.
int CDataProviderPartitionRealTime::OnStart() { return 0; }

int CDataProviderPartitionRealTime::OnStop() {
  SetState(0);
  return 0;
}

int CDataProviderPartitionRealTime::StartLogging() { return 0; }

void CDataProviderPartitionRealTime::Cleanup() {
  if (GetState() != 0) OnStop();
}

bool CDataProviderPartitionRealTime::MakeTempPathForSettings(std::string& path) {
  path.clear();
  CCastviewApp* app = GetCastviewApp();
  char buffer[MAX_PATH] = {};
  if (!app || !GetTempFileNameA(app->GetTempFolder().c_str(), "PSA", 0, buffer)) {
    CDiagnostics::LogError("GetTempFileName failed in CDataProviderPartitionRealTime::MakeTempPathForSettings().",
                           GetLastError(), CDiagnostics::LOG_ERRORS);
    return false;
  }
  path = buffer;
  return true;
}

int CDataProviderPartitionArchivedPlayback::OnStart() { return 0; }

int CDataProviderPartitionArchivedPlayback::OnStop() {
  SetState(0);
  return 0;
}

}  // namespace CV2004
