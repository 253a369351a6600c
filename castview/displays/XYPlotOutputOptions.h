#pragma once
// How big a plot is printed, written to a file or copied to the clipboard:
// the print record, the metafile and image size records, the options of one
// destination and the whole, stored under a plot's settings as
// "GraphicsOutputOptions". The sizes and their units are the ones the
// plotting module uses too (libs/plotroutines); the stored form here is
// Castview's own: every integer a plain "value", the orientation defaulting
// to the printer driver's and a black-and-white print switch.
#include <cstdint>

#include "libs/plotroutines/OutputSizes.h"
#include "libs/xml/DocObj.h"

namespace CV2004 {

using TWPlot::ConvertOutputUnits;
using TWPlot::GetPixelsPerMillimetre;
using TWPlot::GetWindowSizeHiMetric;
using TWPlot::InchesToMillimetres;
using TWPlot::PointsToMillimetres;

class CPrintOptions : public TWLXML::IDocObj {
 public:
  CPrintOptions() { SetDefaults(); }
  void SetDefaults();
  bool operator==(const CPrintOptions& other) const;
  bool operator!=(const CPrintOptions& other) const { return !(*this == other); }
  void Copy(const CPrintOptions& other);
  // 1 when Orientation, PrintFullPage, OutputUnits or a size was missing (a
  // missing PrintBlackAndWhite does not count).
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;

  int32_t m_Orientation = 0;  // 0 driver default, 1 landscape, 2 portrait
  int32_t m_PrintFullPage = 1;
  int32_t m_PrintBlackAndWhite = 0;
  int32_t m_OutputUnits = TWPlot::kUnitsMillimetres;
  double m_OutputWidth = 0.0;
  double m_OutputHeight = 0.0;
};

class CMetafileOptions : public TWLXML::IDocObj {
 public:
  CMetafileOptions() { SetDefaults(); }
  void SetDefaults();
  bool operator==(const CMetafileOptions& other) const;
  bool operator!=(const CMetafileOptions& other) const { return !(*this == other); }
  void Copy(const CMetafileOptions& other);
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;

  int32_t m_OutputUnits = TWPlot::kUnitsMillimetres;
  double m_OutputWidth = 0.0;
  double m_OutputHeight = 0.0;
};

class CFileOptions : public TWLXML::IDocObj {
 public:
  CFileOptions() { SetDefaults(); }
  void SetDefaults();
  bool operator==(const CFileOptions& other) const;
  bool operator!=(const CFileOptions& other) const { return !(*this == other); }
  void Copy(const CFileOptions& other);
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;

  int32_t m_OutputWidth = 0;  // pixels
  int32_t m_OutputHeight = 0;
};

class COutputOptionsView : public TWLXML::IDocObj {
 public:
  COutputOptionsView() = default;
  void SetDefaults();
  bool operator==(const COutputOptionsView& other) const;
  bool operator!=(const COutputOptionsView& other) const { return !(*this == other); }
  void Copy(const COutputOptionsView& other);
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;

  int32_t m_DataFormat = 0;        // stored and compared only
  int32_t m_MetafileSizeFrom = 0;  // 0 the plot window, 1 the entered size
  int32_t m_JpegSizeFrom = 0;
  int32_t m_BitmapSizeFrom = 0;
  CMetafileOptions m_MetafileView;
  CFileOptions m_JpegView;
  CFileOptions m_BitmapView;
};

class CXYPlotOutputOptions : public TWLXML::IDocObj {
 public:
  CXYPlotOutputOptions() = default;
  void SetDefaults();
  BOOL IsEqual(const CXYPlotOutputOptions& other) const;
  BOOL IsNotEqual(const CXYPlotOutputOptions& other) const { return !IsEqual(other); }
  void Copy(const CXYPlotOutputOptions& other);
  // Starts from the defaults and takes what the element holds: always 0 for
  // an element that exists.
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;

  int32_t m_PrintSizeFrom = 0;
  CPrintOptions m_PrintOptionsView;
  COutputOptionsView m_FileOptionsView;
  COutputOptionsView m_ClipOptionsView;
  int32_t m_CopyToClipboardDefault = 0;  // 0 metafile, 1 JPEG, 2 bitmap
  int32_t m_SaveToFileDefault = 1;
  int32_t m_DisplaySelectClipboardFormatDialog = 0;
};

// Sizes in hundredths of a millimetre (rounded half up) of an entered print
// or metafile size.
void PrintSizeToHiMetric(const CPrintOptions& options, double* cx, double* cy);
void MetafileSizeToHiMetric(const CMetafileOptions& options, double* cx, double* cy);

}  // namespace CV2004
