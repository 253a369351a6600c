/*
 * Holds the TS plot's contour settings and two axes, and carries them through defaults,
 * comparison, XML and the older binary form. Reading XML goes on past a failed key, writing stops
 * at the first failure, and the binary form depends on field order alone. A new setting has to be
 * added to each of these paths that should know it.
 */
#include "processing/chartix/TS_PlotSetup.h"

#include "platform/mfc/Archive.h"
#include "processing/chartix/PlotSetupValues.h"
#include "processing/chartix/SetupFields.h"
#include "processing/framework/XMLErrorHandler.h"

// SetDefaults overrides the member initializers: the colour becomes navy although its initializer
// is 0.
CTS_PlotSetup::CTS_PlotSetup() { SetDefaults(); }

void CTS_PlotSetup::SetDefaults() {
  m_Variable.Reset();
  m_Start = 0.0;
  m_Interval = 1.0;
  m_SigDigits = 2;
  m_PointsPerLine = 40;
  m_LabelPositionPct = 5.0;
  m_LabelSize = 8;
  m_LineType.Reset();
  m_Color = kColorNavy;
  for (int i = 0; i < 2; ++i) m_Axis[i].SetDefaults(i, 0);
}

bool CTS_PlotSetup::operator==(const CTS_PlotSetup& o) const {
  // Ranged settings are equal when their values are; limits are not compared. Doubles must match
  // exactly.
  return m_Variable.GetValue() == o.m_Variable.GetValue() && m_Start == o.m_Start && m_Interval == o.m_Interval &&
         m_SigDigits == o.m_SigDigits && m_PointsPerLine == o.m_PointsPerLine &&
         m_LabelPositionPct == o.m_LabelPositionPct && m_LabelSize == o.m_LabelSize &&
         m_LineType.GetValue() == o.m_LineType.GetValue() && m_Color == o.m_Color && m_Axis[0] == o.m_Axis[0] &&
         m_Axis[1] == o.m_Axis[1];
}

LONG CTS_PlotSetup::ReadXML(TWLXML::CInputNode* node) {
  if (node == nullptr) return XML_E_SEVERE;
  chartix::CFieldReader read{node};
  read.Ranged("Variable", m_Variable);
  read.Double("Start", m_Start);
  read.Double("Interval", m_Interval);
  read.Int("SigDigits", m_SigDigits);
  read.Int("PointsPerLine", m_PointsPerLine);
  read.Double("LabelPositionPct", m_LabelPositionPct);
  read.Int("LabelSize", m_LabelSize);
  read.Ranged("LineType", m_LineType);
  read.Int("Color", m_Color);
  // Both axes share the key "Axis" and differ by index. Axis 1 is read even when axis 0 failed.
  for (int i = 0; i < 2; ++i) read.Note(node->ReadChildObject("Axis", &m_Axis[i], i));
  return read.Result();
}

LONG CTS_PlotSetup::WriteXML(TWLXML::COutputNode* node) {
  if (node == nullptr) return TWLXML::XML_E_FAIL;
  chartix::CFieldWriter write{node};
  // After a failure the remaining calls in the chain do nothing, so the result is the first error.
  write.Ranged("Variable", m_Variable)
      .Double("Start", m_Start)
      .Double("Interval", m_Interval)
      .Int("SigDigits", m_SigDigits)
      .Int("PointsPerLine", m_PointsPerLine)
      .Double("LabelPositionPct", m_LabelPositionPct)
      .Int("LabelSize", m_LabelSize)
      .Ranged("LineType", m_LineType)
      .Int("Color", m_Color)
      .Child("Axis", m_Axis[0], 0)
      .Child("Axis", m_Axis[1], 1);
  return write.result;
}

void CTS_PlotSetup::Serialize(CArchive& archive, int setupVersion) {
  using chartix::ReadArchiveInt;
  // Records of setup version 3 and later start with a version word, read here just to move past
  // it; version 2 starts directly with the variable.
  if (setupVersion > 2) chartix::ReadArchiveVersion(archive);
  // The order of the reads is the file format: swapping two of them would shift the values that
  // follow.
  chartix::ReadRangedSetting(archive, m_Variable);
  archive >> m_Start >> m_Interval;
  m_SigDigits = ReadArchiveInt(archive);
  m_PointsPerLine = ReadArchiveInt(archive);
  archive >> m_LabelPositionPct;
  m_LabelSize = ReadArchiveInt(archive);
  chartix::ReadRangedSetting(archive, m_LineType);
  m_Color = ReadArchiveInt(archive);
  for (CAxis& axis : m_Axis) axis.Serialize(archive, setupVersion);
}
