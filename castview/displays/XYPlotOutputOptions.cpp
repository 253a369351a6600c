/*
 * Gives a plot's output settings their defaults, comparison, guarded copying and XML form, and
 * converts entered sizes to hundredths of a millimetre. The records are nested:
 * CXYPlotOutputOptions holds one print record and two COutputOptionsView objects, and each of
 * those holds a metafile record and two pixel records. Loading and saving start at the outermost
 * object and pass through the Object calls to the nested ones. A null node gives XML_E_FAIL before
 * any field is touched. Only the outermost ReadXML resets its fields first; the nested ones report
 * missing values through their result instead.
 */
#include "castview/displays/XYPlotOutputOptions.h"

#include "castview/displays/XMLValueFields.h"
#include "platform/mfc/WinUser.h"

namespace CV2004 {


// --- CPrintOptions

void CPrintOptions::SetDefaults() {
  m_Orientation = 0;
  m_PrintFullPage = 1;
  m_PrintBlackAndWhite = 0;
  // The unit and the two sizes belong together: a width or height means nothing without
  // m_OutputUnits, so change them as a set.
  m_OutputUnits = TWPlot::kUnitsMillimetres;
  TWPlot::HalfScreenSize(&m_OutputWidth, &m_OutputHeight);
}

// Compares the stored numbers exactly and converts no units, so 25.4 mm and 1 inch count as
// different although they are the same length.
bool CPrintOptions::operator==(const CPrintOptions& o) const {
  return m_Orientation == o.m_Orientation && m_PrintFullPage == o.m_PrintFullPage &&
         m_PrintBlackAndWhite == o.m_PrintBlackAndWhite && m_OutputUnits == o.m_OutputUnits &&
         m_OutputWidth == o.m_OutputWidth && m_OutputHeight == o.m_OutputHeight;
}

// The assignment depends on operator==, so a new field must be added there too. Otherwise Copy
// would do nothing when only that field differs.
void CPrintOptions::Copy(const CPrintOptions& other) {
  if (*this != other) *this = other;
}

LONG CPrintOptions::ReadXML(TWLXML::CInputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  CValueReader read{node};
  read.Int("Orientation", m_Orientation);
  read.Int("PrintFullPage", m_PrintFullPage);
  // Keeps any miss from the two reads above. If only PrintBlackAndWhite is absent, the flag goes
  // back to its earlier state; if Orientation was absent too, that miss still counts. Simply
  // clearing the flag afterwards would lose it.
  const bool missedBefore = read.missed;
  read.Int("PrintBlackAndWhite", m_PrintBlackAndWhite);
  read.missed = missedBefore;  // an older file has no black-and-white switch
  read.Int("OutputUnits", m_OutputUnits);
  read.Double("OutputWidth", m_OutputWidth);
  read.Double("OutputHeight", m_OutputHeight);
  return read.Result();
}

LONG CPrintOptions::WriteXML(TWLXML::COutputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  CValueWriter write{node};
  // The names must stay the same as in ReadXML, or saved values will not be found again.
  write.Int("Orientation", m_Orientation)
      .Int("PrintFullPage", m_PrintFullPage)
      .Int("PrintBlackAndWhite", m_PrintBlackAndWhite)
      .Int("OutputUnits", m_OutputUnits)
      .Double("OutputWidth", m_OutputWidth)
      .Double("OutputHeight", m_OutputHeight);
  return write.result;
}

// --- CMetafileOptions

void CMetafileOptions::SetDefaults() {
  m_OutputUnits = TWPlot::kUnitsMillimetres;
  TWPlot::HalfScreenSize(&m_OutputWidth, &m_OutputHeight);
}

bool CMetafileOptions::operator==(const CMetafileOptions& o) const {
  return m_OutputUnits == o.m_OutputUnits && m_OutputWidth == o.m_OutputWidth && m_OutputHeight == o.m_OutputHeight;
}

void CMetafileOptions::Copy(const CMetafileOptions& other) {
  if (*this != other) *this = other;
}

LONG CMetafileOptions::ReadXML(TWLXML::CInputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  CValueReader read{node};
  read.Int("OutputUnits", m_OutputUnits);
  read.Double("OutputWidth", m_OutputWidth);
  read.Double("OutputHeight", m_OutputHeight);
  return read.Result();
}

LONG CMetafileOptions::WriteXML(TWLXML::COutputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  CValueWriter write{node};
  write.Int("OutputUnits", m_OutputUnits).Double("OutputWidth", m_OutputWidth).Double("OutputHeight", m_OutputHeight);
  return write.result;
}

// --- CFileOptions

void CFileOptions::SetDefaults() {
  // The size is in whole pixels and comes from the primary screen at the time of the call, so
  // defaults made at different screen resolutions do not compare equal.
  m_OutputWidth = TWPlot::HalfScreenPixels(GetSystemMetrics(SM_CXSCREEN));
  m_OutputHeight = TWPlot::HalfScreenPixels(GetSystemMetrics(SM_CYSCREEN));
}

bool CFileOptions::operator==(const CFileOptions& o) const {
  return m_OutputWidth == o.m_OutputWidth && m_OutputHeight == o.m_OutputHeight;
}

void CFileOptions::Copy(const CFileOptions& other) {
  if (*this != other) *this = other;
}

LONG CFileOptions::ReadXML(TWLXML::CInputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  CValueReader read{node};
  // Read as whole pixels, whereas the print and metafile records use the same element names for
  // fractional sizes with a unit.
  read.Int("OutputWidth", m_OutputWidth);
  read.Int("OutputHeight", m_OutputHeight);
  return read.Result();
}

LONG CFileOptions::WriteXML(TWLXML::COutputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  CValueWriter write{node};
  write.Int("OutputWidth", m_OutputWidth).Int("OutputHeight", m_OutputHeight);
  return write.result;
}

// --- COutputOptionsView

void COutputOptionsView::SetDefaults() { *this = COutputOptionsView(); }

// The entered sizes are compared even when the matching SizeFrom field is 0 and the plot window
// gives the size.
bool COutputOptionsView::operator==(const COutputOptionsView& o) const {
  return m_DataFormat == o.m_DataFormat && m_MetafileSizeFrom == o.m_MetafileSizeFrom &&
         m_JpegSizeFrom == o.m_JpegSizeFrom && m_BitmapSizeFrom == o.m_BitmapSizeFrom &&
         m_MetafileView == o.m_MetafileView && m_JpegView == o.m_JpegView && m_BitmapView == o.m_BitmapView;
}

void COutputOptionsView::Copy(const COutputOptionsView& other) {
  // Tests only for self-copy, so equal contents are assigned again, unlike in the other records.
  if (this != &other) *this = other;
}

LONG COutputOptionsView::ReadXML(TWLXML::CInputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  CValueReader read{node};
  read.Int("DataFormat", m_DataFormat);
  read.Int("MetafileSizeFrom", m_MetafileSizeFrom);
  read.Int("JpegSizeFrom", m_JpegSizeFrom);
  read.Int("BitmapSizeFrom", m_BitmapSizeFrom);
  read.Object("MetafileView", m_MetafileView);
  // JpegView and BitmapView have the same type; only the element name tells them apart.
  read.Object("JpegView", m_JpegView);
  read.Object("BitmapView", m_BitmapView);
  return read.Result();
}

LONG COutputOptionsView::WriteXML(TWLXML::COutputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  CValueWriter write{node};
  write.Int("DataFormat", m_DataFormat)
      .Int("MetafileSizeFrom", m_MetafileSizeFrom)
      .Int("JpegSizeFrom", m_JpegSizeFrom)
      .Int("BitmapSizeFrom", m_BitmapSizeFrom)
      .Object("MetafileView", m_MetafileView)
      .Object("JpegView", m_JpegView)
      .Object("BitmapView", m_BitmapView);
  return write.result;
}

// --- CXYPlotOutputOptions

void CXYPlotOutputOptions::SetDefaults() { *this = CXYPlotOutputOptions(); }

BOOL CXYPlotOutputOptions::IsEqual(const CXYPlotOutputOptions& o) const {
  return m_PrintSizeFrom == o.m_PrintSizeFrom && m_PrintOptionsView == o.m_PrintOptionsView &&
         m_FileOptionsView == o.m_FileOptionsView && m_ClipOptionsView == o.m_ClipOptionsView &&
         m_CopyToClipboardDefault == o.m_CopyToClipboardDefault && m_SaveToFileDefault == o.m_SaveToFileDefault &&
         m_DisplaySelectClipboardFormatDialog == o.m_DisplaySelectClipboardFormatDialog;
}

// Relies on IsEqual, so a field missing from that comparison could be left uncopied.
void CXYPlotOutputOptions::Copy(const CXYPlotOutputOptions& other) {
  if (IsNotEqual(other)) *this = other;
}

LONG CXYPlotOutputOptions::ReadXML(TWLXML::CInputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  // Comes after the null check, so a failed call leaves the object as it was. Without the reset, a
  // reused object would keep values from an earlier load wherever the element lacks them.
  SetDefaults();
  CValueReader read{node};
  read.Int("PrintSizeFrom", m_PrintSizeFrom);
  read.Int("CopyToClipboardDefault", m_CopyToClipboardDefault);
  read.Int("SaveToFileDefault", m_SaveToFileDefault);
  read.Int("DisplaySelectClipboardFormatDialog", m_DisplaySelectClipboardFormatDialog);
  read.Object("PrintOptionsView", m_PrintOptionsView);
  read.Object("FileOptionsView", m_FileOptionsView);
  read.Object("ClipOptionsView", m_ClipOptionsView);
  // The result of read is not passed on, so a caller cannot tell a partly filled element from a
  // complete one.
  return 0;
}

LONG CXYPlotOutputOptions::WriteXML(TWLXML::COutputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  CValueWriter write{node};
  write.Int("PrintSizeFrom", m_PrintSizeFrom)
      .Object("PrintOptionsView", m_PrintOptionsView)
      .Object("FileOptionsView", m_FileOptionsView)
      .Object("ClipOptionsView", m_ClipOptionsView)
      .Int("CopyToClipboardDefault", m_CopyToClipboardDefault)
      .Int("SaveToFileDefault", m_SaveToFileDefault)
      .Int("DisplaySelectClipboardFormatDialog", m_DisplaySelectClipboardFormatDialog);
  return write.result;
}

// One millimetre is 100 units, so 10 mm gives 1000 and 0.125 mm, being 12.5, gives 13.
void PrintSizeToHiMetric(const CPrintOptions& options, double* cx, double* cy) {
  TWPlot::SizeToHiMetric(options.m_OutputWidth, options.m_OutputHeight, options.m_OutputUnits, cx, cy);
}

// Same conversion as for printing. CFileOptions has no counterpart here, as it holds pixels and no
// unit.
void MetafileSizeToHiMetric(const CMetafileOptions& options, double* cx, double* cy) {
  TWPlot::SizeToHiMetric(options.m_OutputWidth, options.m_OutputHeight, options.m_OutputUnits, cx, cy);
}

}  // namespace CV2004
