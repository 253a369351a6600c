/*
 * Holds the settings of one plot axis and moves them between memory, the XML setup and the older
 * binary setup. The variable is kept twice, as an identifier and as a calculation object made from
 * it, and the loading paths set the identifier and then build the object before reading the
 * object's own record into it. Copies own a clone of that object. XML fields are read by key and
 * failures are gathered into one result, while binary fields have no keys and depend wholly on
 * their order.
 */
#include "processing/chartix/Axis.h"

#include "platform/mfc/Archive.h"
#include "platform/mfc/Exception.h"
#include "processing/chartix/PlotSetupValues.h"
#include "processing/chartix/SetupFields.h"
#include "processing/framework/ExStringArray.h"
#include "processing/framework/XMLErrorHandler.h"

using chartix::ReadIntSetting;

namespace {
// The identifier a defaulted axis carries; SetDefaults makes the calculation object for it as
// well, so the two agree.
constexpr int kNoVariable = 99;

struct SAxisLook {
  int include, color, symbol;
};
// One row for each axis index, 0 to 4. The first two axes start included with the same look, the
// other three start left out with looks of their own.
constexpr SAxisLook kAxisLooks[] = {{1, kColorGreen, 3}, {1, kColorGreen, 3}, {0, kColorNavy, 9},
                                    {0, kColorMaroon, 5}, {0, kColorPurple, 11}};
}  // namespace

CAxis::CAxis() = default;
CAxis::~CAxis() = default;

// The default member initializers run before the body, so the assignment starts from an empty
// m_pCalc and the list of copied fields is kept in one place.
CAxis::CAxis(const CAxis& other) : TWLXML::IDocObj(other) { *this = other; }

CAxis& CAxis::operator=(const CAxis& o) {
  if (this == &o) return *this;
  m_IncludeAxis = o.m_IncludeAxis;
  m_CalcID = o.m_CalcID;
  // The axis owns its calculation object, so a copy needs its own clone; two axes holding one
  // pointer would delete it twice. A new field must be added to this list by hand, and to
  // operator== as well.
  m_pCalc.reset(o.m_pCalc ? o.m_pCalc->Clone() : nullptr);
  m_Derived = o.m_Derived;
  m_ShowDateTime = o.m_ShowDateTime;
  m_ConvertSystemTimeToLocalTime = o.m_ConvertSystemTimeToLocalTime;
  m_AutoLabel = o.m_AutoLabel;
  m_CustomLabel = o.m_CustomLabel;
  m_LineType = o.m_LineType;
  m_LineColor = o.m_LineColor;
  m_LineSymbol = o.m_LineSymbol;
  m_LinearScale = o.m_LinearScale;
  m_AutoRange = o.m_AutoRange;
  m_FixedMinimum = o.m_FixedMinimum;
  m_FixedMaximum = o.m_FixedMaximum;
  m_AutoDivisions = o.m_AutoDivisions;
  m_MajorDivisions = o.m_MajorDivisions;
  m_MinorDivisions = o.m_MinorDivisions;
  m_ReverseScale = o.m_ReverseScale;
  m_DupCnt = o.m_DupCnt;
  return *this;
}

void CAxis::SetDefaults(int i, int reverseFirst) {
  // An index outside 0 to 4 takes the last row: both 4 and 7 give an axis that is left out,
  // purple, with symbol 11.
  const SAxisLook& look = kAxisLooks[i >= 0 && i < 5 ? i : 4];
  m_IncludeAxis = look.include;
  m_CalcID = kNoVariable;
  m_pCalc.reset(CreateCalcObject(kNoVariable));
  m_Derived = 0;
  m_ShowDateTime = 0;
  m_ConvertSystemTimeToLocalTime = 0;
  m_AutoLabel = 1;
  m_CustomLabel.clear();
  m_LineType.Reset();
  m_LineColor = look.color;
  m_LineSymbol.Reset();
  m_LineSymbol.SetValue(look.symbol);
  m_LinearScale = 1;
  m_AutoRange = 1;
  m_FixedMinimum = 0.0;
  m_FixedMaximum = 10.0;
  m_AutoDivisions = 1;
  m_MajorDivisions = 4;
  m_MinorDivisions = 1;
  // Only axis 0 can start reversed; for index 1 the result is 0 whatever reverseFirst holds.
  m_ReverseScale = reverseFirst && i == 0 ? 1 : 0;
  m_DupCnt = 0;
}

bool CAxis::operator==(const CAxis& o) const {
  // Two axes without a calculation object count as having the same variable; otherwise the library
  // compares the types.
  const bool sameVariable = (!m_pCalc && !o.m_pCalc) || CalcObjectsAreSameType(m_pCalc.get(), o.m_pCalc.get());
  return sameVariable && m_IncludeAxis == o.m_IncludeAxis && m_Derived == o.m_Derived &&
         m_ShowDateTime == o.m_ShowDateTime && m_ConvertSystemTimeToLocalTime == o.m_ConvertSystemTimeToLocalTime &&
         m_AutoLabel == o.m_AutoLabel && m_CustomLabel == o.m_CustomLabel &&
         m_LineType.GetValue() == o.m_LineType.GetValue() && m_LineColor == o.m_LineColor &&
         m_LineSymbol.GetValue() == o.m_LineSymbol.GetValue() && m_LinearScale == o.m_LinearScale &&
         m_AutoRange == o.m_AutoRange && m_FixedMinimum == o.m_FixedMinimum && m_FixedMaximum == o.m_FixedMaximum &&
         m_AutoDivisions == o.m_AutoDivisions && m_MajorDivisions == o.m_MajorDivisions &&
         m_MinorDivisions == o.m_MinorDivisions && m_ReverseScale == o.m_ReverseScale && m_DupCnt == o.m_DupCnt;
}

// Reads on after a failed key, so one bad field does not keep the later ones from loading.
// Failures are sorted into two kinds, and the graver one decides the result.
LONG CAxis::ReadXML(TWLXML::CInputNode* node) {
  if (node == nullptr) return XML_E_SEVERE;
  if (const LONG result = ReadIntSetting(node, "DupCnt", m_DupCnt); result != 0)
    CXMLErrorHandler::Get().Report(result, 1, "DupCnt");
  bool identityFailed = ReadIntSetting(node, "IncludeAxis", m_IncludeAxis) != 0;
  bool failed = false;
  int calcID = 0;
  // The identifier goes into a local first, so a missing key leaves both m_CalcID and m_pCalc as
  // they were. When it is read, the object must exist before its child record can be loaded into
  // it.
  if (ReadIntSetting(node, "CalcID", calcID) != 0) {
    identityFailed = true;
  } else {
    m_CalcID = calcID;
    m_pCalc.reset(CreateCalcObject(calcID));
    failed = !m_pCalc || node->ReadChildObject("Calc", m_pCalc.get()) != 0;
  }
  chartix::CFieldReader read{node};
  read.Int("Derived", m_Derived);
  read.Int("ShowDateTime", m_ShowDateTime);
  // The result is ignored on purpose of the return value: a setup without this key still loads as
  // complete, unlike one without the keys read through the field reader.
  ReadIntSetting(node, "ConvertSystemTimeToLocalTime", m_ConvertSystemTimeToLocalTime);
  read.Int("AutoLabel", m_AutoLabel);
  read.Text("CustomLabel", m_CustomLabel);
  read.Ranged("LineType", m_LineType);
  read.Int("LineColor", m_LineColor);
  read.Ranged("LineSymbol", m_LineSymbol);
  read.Int("LinearScale", m_LinearScale);
  read.Int("AutoRange", m_AutoRange);
  read.Double("FixedMinimum", m_FixedMinimum);
  read.Double("FixedMaximum", m_FixedMaximum);
  read.Int("AutoDivisions", m_AutoDivisions);
  read.Int("MajorDivisions", m_MajorDivisions);
  read.Int("MinorDivisions", m_MinorDivisions);
  read.Int("ReverseScale", m_ReverseScale);
  // A failed field outranks a failed identity key: with both IncludeAxis and LineColor unreadable
  // the caller gets XML_E_FAIL, with only IncludeAxis unreadable it gets 1.
  if (failed || read.failed) return TWLXML::XML_E_FAIL;
  return identityFailed ? 1 : 0;
}

LONG CAxis::WriteXML(TWLXML::COutputNode* node) {
  if (node == nullptr) return TWLXML::XML_E_FAIL;
  chartix::CFieldWriter write{node};
  write.Int("IncludeAxis", m_IncludeAxis).Int("CalcID", m_CalcID);
  // The child is written beside CalcID because ReadXML picks the class to create from CalcID
  // before it reads this record.
  if (m_pCalc) write.Child("Calc", *m_pCalc);
  write.Int("Derived", m_Derived)
      .Int("ShowDateTime", m_ShowDateTime)
      .Int("ConvertSystemTimeToLocalTime", m_ConvertSystemTimeToLocalTime)
      .Int("AutoLabel", m_AutoLabel)
      .Text("CustomLabel", chartix::WritableText(m_CustomLabel))
      .Ranged("LineType", m_LineType)
      .Int("LineColor", m_LineColor)
      .Ranged("LineSymbol", m_LineSymbol)
      .Int("LinearScale", m_LinearScale)
      .Int("AutoRange", m_AutoRange)
      .Double("FixedMinimum", m_FixedMinimum)
      .Double("FixedMaximum", m_FixedMaximum)
      .Int("AutoDivisions", m_AutoDivisions)
      .Int("MajorDivisions", m_MajorDivisions)
      .Int("MinorDivisions", m_MinorDivisions)
      .Int("ReverseScale", m_ReverseScale)
      .Int("DupCnt", m_DupCnt);
  return write.result;
}

// The order of the reads is the file format, so no read can be moved, added or dropped without
// shifting everything after it. ConvertSystemTimeToLocalTime is not part of this format and keeps
// the value it had.
void CAxis::Serialize(CArchive& archive, int setupVersion) {
  using chartix::ReadArchiveInt;
  // Setups above version 2 put a version in front of each axis and DupCnt at its end. Both tests
  // of setupVersion must agree, or the next record is read from the wrong place.
  if (setupVersion > 2) chartix::ReadArchiveVersion(archive);
  m_IncludeAxis = ReadArchiveInt(archive);
  m_CalcID = ReadArchiveInt(archive);
  m_pCalc.reset(CreateCalcObject(m_CalcID));
  // The variable's own record follows, and only its class knows its length.
  if (!m_pCalc) AfxThrowArchiveException(CArchiveException::badSchema, archive.GetFile()->GetFilePath());
  m_pCalc->Serialize(archive);
  m_Derived = ReadArchiveInt(archive);
  m_ShowDateTime = ReadArchiveInt(archive);
  m_AutoLabel = ReadArchiveInt(archive);
  m_CustomLabel = ReadSetupString(archive);
  chartix::ReadRangedSetting(archive, m_LineType);
  m_LineColor = ReadArchiveInt(archive);
  chartix::ReadRangedSetting(archive, m_LineSymbol);
  m_LinearScale = ReadArchiveInt(archive);
  m_AutoRange = ReadArchiveInt(archive);
  archive >> m_FixedMinimum >> m_FixedMaximum;
  m_AutoDivisions = ReadArchiveInt(archive);
  m_MajorDivisions = ReadArchiveInt(archive);
  m_MinorDivisions = ReadArchiveInt(archive);
  m_ReverseScale = ReadArchiveInt(archive);
  // Versions up to 2 store no count, so the axis takes 0.
  m_DupCnt = setupVersion > 2 ? ReadArchiveInt(archive) : 0;
}
