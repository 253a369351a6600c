/*
 * Holds the size and unit settings for printing, metafiles and image files, with their defaults,
 * comparison and storage, and reads sizes typed into edit boxes. The three option classes follow
 * one pattern: the constructor calls SetDefaults, ReadXML and WriteXML use the same element names,
 * and Serialize loads the binary form. Print and metafile sizes are real numbers in a chosen unit,
 * while image file sizes are whole pixels.
 */
#include "processing/chartix/OutputOptions.h"

#include "platform/mfc/Archive.h"
#include "platform/mfc/Exception.h"
#include "platform/mfc/WinUser.h"
#include "platform/os/NumberFormat.h"
#include "platform/utility/EditHelpers.h"
#include "processing/chartix/DisplayHelpers.h"
#include "processing/chartix/SetupFields.h"
#include "processing/framework/XMLErrorHandler.h"

using TWLXML::CInputNode;
using TWLXML::COutputNode;

namespace {

constexpr double kMillimetresToInches = 0.03937008;

// The version number is read only to move the archive on to the first field; its value is not
// used.
void SkipVersion(CArchive& archive) { chartix::ReadArchiveVersion(archive); }

}  // namespace

// Converts by way of millimetres: 2 inches become 50.8 mm and then about 144 points. Equal units
// return early, so the value comes back without rounding. A target other than inches or points
// gives millimetres.
double ConvertUnits(int fromUnits, int toUnits, double value) {
  if (fromUnits == toUnits) return value;
  const double millimetres = TWPlot::ToMillimetres(fromUnits, value);
  switch (toUnits) {
    case kUnitsInches: return millimetres * kMillimetresToInches;
    case kUnitsPoints: return millimetres * kMillimetresToInches * 72.0;
    default: return millimetres;
  }
}

void PrintSizeToHiMetric(double width, double height, int units, double* cx, double* cy) {
  TWPlot::SizeToHiMetric(width, height, units, cx, cy);
}

void MetafileSizeToHiMetric(double width, double height, int units, double* cx, double* cy) {
  TWPlot::SizeToHiMetric(width, height, units, cx, cy);
}

// --- CPrintOptions

CPrintOptions::CPrintOptions() { SetDefaults(); }

void CPrintOptions::SetDefaults() {
  m_Orientation.Reset();
  m_OutputUnits.Reset();
  m_PrintFullPage = 1;
  TWPlot::HalfScreenSize(&m_OutputWidth, &m_OutputHeight);
}

// The sizes are compared exactly, so even a tiny rounding difference makes two sets of options
// unequal.
bool CPrintOptions::operator==(const CPrintOptions& o) const {
  return m_Orientation.GetValue() == o.m_Orientation.GetValue() && m_PrintFullPage == o.m_PrintFullPage &&
         m_OutputUnits.GetValue() == o.m_OutputUnits.GetValue() && m_OutputWidth == o.m_OutputWidth &&
         m_OutputHeight == o.m_OutputHeight;
}

// The reader gathers the outcome of all fields, and Result reports it once at the end. A null node
// is refused before a field is touched.
LONG CPrintOptions::ReadXML(CInputNode* node) {
  if (node == nullptr) return XML_E_SEVERE;
  chartix::CFieldReader read{node};
  read.RangedValue("Orientation", m_Orientation);
  read.Int("PrintFullPage", m_PrintFullPage);
  read.RangedValue("OutputUnits", m_OutputUnits);
  read.Double("OutputWidth", m_OutputWidth);
  read.Double("OutputHeight", m_OutputHeight);
  return read.Result();
}

LONG CPrintOptions::WriteXML(COutputNode* node) {
  if (node == nullptr) return TWLXML::XML_E_FAIL;
  chartix::CFieldWriter write{node};
  write.Ranged("Orientation", m_Orientation)
      .Int("PrintFullPage", m_PrintFullPage)
      .Ranged("OutputUnits", m_OutputUnits)
      .Double("OutputWidth", m_OutputWidth)
      .Double("OutputHeight", m_OutputHeight);
  return write.result;
}

// Loads only. The binary form has no field names, so the order of these reads is the format and
// must not change.
void CPrintOptions::Serialize(CArchive& archive) {
  SkipVersion(archive);
  chartix::ReadRangedSetting(archive, m_Orientation);
  m_PrintFullPage = chartix::ReadArchiveInt(archive);
  chartix::ReadRangedSetting(archive, m_OutputUnits);
  archive >> m_OutputWidth >> m_OutputHeight;
}

// --- CMetafileOptions

CMetafileOptions::CMetafileOptions() { SetDefaults(); }

void CMetafileOptions::SetDefaults() {
  m_OutputUnits.Reset();
  TWPlot::HalfScreenSize(&m_OutputWidth, &m_OutputHeight);
}

bool CMetafileOptions::operator==(const CMetafileOptions& o) const {
  return m_OutputUnits.GetValue() == o.m_OutputUnits.GetValue() && m_OutputWidth == o.m_OutputWidth &&
         m_OutputHeight == o.m_OutputHeight;
}

LONG CMetafileOptions::ReadXML(CInputNode* node) {
  if (node == nullptr) return XML_E_SEVERE;
  chartix::CFieldReader read{node};
  read.Ranged("OutputUnits", m_OutputUnits);
  read.Double("OutputWidth", m_OutputWidth);
  read.Double("OutputHeight", m_OutputHeight);
  return read.Result();
}

LONG CMetafileOptions::WriteXML(COutputNode* node) {
  if (node == nullptr) return TWLXML::XML_E_FAIL;
  chartix::CFieldWriter write{node};
  write.Ranged("OutputUnits", m_OutputUnits).Double("OutputWidth", m_OutputWidth).Double("OutputHeight", m_OutputHeight);
  return write.result;
}

void CMetafileOptions::Serialize(CArchive& archive) {
  SkipVersion(archive);
  chartix::ReadRangedSetting(archive, m_OutputUnits);
  archive >> m_OutputWidth >> m_OutputHeight;
}

// --- CFileOptions

CFileOptions::CFileOptions() { SetDefaults(); }

// Half the screen in pixels for each direction, taken from the primary display at the time of the
// call.
void CFileOptions::SetDefaults() {
  m_OutputWidth = HalfScreenPixels(GetSystemMetrics(SM_CXSCREEN));
  m_OutputHeight = HalfScreenPixels(GetSystemMetrics(SM_CYSCREEN));
}

bool CFileOptions::operator==(const CFileOptions& o) const {
  return m_OutputWidth == o.m_OutputWidth && m_OutputHeight == o.m_OutputHeight;
}

LONG CFileOptions::ReadXML(CInputNode* node) {
  if (node == nullptr) return XML_E_SEVERE;
  chartix::CFieldReader read{node};
  read.Int("OutputWidth", m_OutputWidth);
  read.Int("OutputHeight", m_OutputHeight);
  return read.Result();
}

LONG CFileOptions::WriteXML(COutputNode* node) {
  if (node == nullptr) return TWLXML::XML_E_FAIL;
  chartix::CFieldWriter write{node};
  write.Int("OutputWidth", m_OutputWidth).Int("OutputHeight", m_OutputHeight);
  return write.result;
}

void CFileOptions::Serialize(CArchive& archive) {
  SkipVersion(archive);
  m_OutputWidth = chartix::ReadArchiveInt(archive);
  m_OutputHeight = chartix::ReadArchiveInt(archive);
}

namespace {

// The box shows a rounded value, so unchanged text must not overwrite the exact one. A width of
// 123.456789 is shown as 123.457: if that text is still there the full value stays, and if the
// user typed 100 it becomes 100. Text that fails the test leaves the value alone and returns
// false.
bool TakeRealValue(CWnd* box, double& value) {
  double typed = value;
  if (!TWUtility::EditToDoubleTest(box, typed, 2, 0.0)) return false;
  CString text;
  box->GetWindowText(text);
  if (std::string(static_cast<const char*>(text)) != tw::os::CrtFormat("%g", value)) value = typed;
  return true;
}

}  // namespace

// The height box is looked at only when the width was accepted, so by then the width may already
// hold its new value.
bool TakeRealSize(CWnd* widthBox, CWnd* heightBox, double& width, double& height) {
  return TakeRealValue(widthBox, width) && TakeRealValue(heightBox, height);
}

// Both sides share the same pixel limits, and a rejected width ends the check before the height.
bool TakePixelSize(CWnd* widthBox, CWnd* heightBox, int& width, int& height) {
  return TWUtility::EditToIntRange(widthBox, width, kLeastImagePixels, kMostImagePixels) &&
         TWUtility::EditToIntRange(heightBox, height, kLeastImagePixels, kMostImagePixels);
}
