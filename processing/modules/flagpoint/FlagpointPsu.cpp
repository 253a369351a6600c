/*
 * Holds the mark scan offset and duration, and moves them to and from the XML setup, the older
 * binary archive and the processing record. Both readers pass the duration through kDuration,
 * while the offset is taken without a rule.
 */
#include "processing/modules/flagpoint/FlagpointPsu.h"

#include "platform/mfc/Archive.h"
#include "processing/algorithms/flagpoint/FlagpointData.h"

using TWLXML::CInputNode;
using TWLXML::COutputNode;
using FlagpointRules::kDuration;

void CFlagpointPsu::SetDefaultData() {
  m_Offset = -5;
  m_Duration = 10;
}

void CFlagpointPsu::ReadDataXML(CInputNode* node) {
  ReadSetupValue(node, "Offset", m_Offset);
  ReadSetupValue(node, "Duration", m_Duration, kDuration);
}

LONG CFlagpointPsu::WriteDataXML(COutputNode* node) {
  LONG result = node->PutChildWithIntAttribute("Offset", m_Offset, "value");
  // Skipped after a failure, so the caller gets the first error code.
  if (result == 0) result = node->PutChildWithIntAttribute("Duration", m_Duration, "value");
  return result;
}

void CFlagpointPsu::SerializeData(CArchive& archive) {
  if (archive.IsStoring()) AfxThrowNotSupportedException();  // only ever read: the .psa replaced it
  int32_t version = 0, offset = 0, duration = 0;
  // The extraction order is the file layout: version first, then the two values.
  archive >> version >> offset >> duration;
  // Everything was read: only now does the setup change.
  m_Offset = offset;
  // A duration the rule refuses leaves the member alone: 1, -2, 0 read into a default setup gives
  // offset -2 and duration 10.
  TakeSetupValue(static_cast<int>(duration), m_Duration, kDuration);
}

bool CFlagpointPsu::DataEquals(const CFlagpointPsu& o) const {
  return m_Offset == o.m_Offset && m_Duration == o.m_Duration;
}

void CFlagpointPsu::FillRecord(SFlagpointData& record) const {
  record.m_nOffset = m_Offset;
  record.m_nDuration = m_Duration;
}
