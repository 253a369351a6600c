#pragma once
// How large a plot is printed or written: the print record (orientation,
// full page, size and its units), the metafile record (size and units) and
// the image record (JPEG and bitmap sizes in pixels); the conversions of
// their units and their sizes in hundredths of a millimetre.
#include "libs/plotroutines/OutputSizes.h"
#include "libs/xml/TWLXML.h"
#include "platform/config/Range.h"

class CArchive;
class CWnd;

// Units of a print or metafile size.
using TWPlot::kUnitsInches;
using TWPlot::kUnitsMillimetres;
using TWPlot::kUnitsPoints;

// A value in one unit in another: through millimetres, with the factor
// 0.03937008 to inches (so a round trip through inches is not exact).
double ConvertUnits(int fromUnits, int toUnits, double value);
// Width and height in the units, in hundredths of a millimetre (whole
// numbers, rounded half up); an unknown unit counts as millimetres.
void PrintSizeToHiMetric(double width, double height, int units, double* cx, double* cy);
void MetafileSizeToHiMetric(double width, double height, int units, double* cx, double* cy);

// The smallest and largest image sizes in pixels that are taken.
inline constexpr int kLeastImagePixels = 32;
inline constexpr int kMostImagePixels = 2000;

// A width and height typed into two boxes: real numbers of at least 0, or
// whole pixels from kLeastImagePixels to kMostImagePixels. A refusal has been
// told to the user; it throws, or gives false when the edit helpers are set
// not to. A real size whose box still shows it as "%g" wrote it keeps all its
// digits, so that taking what was only shown changes nothing.
bool TakeRealSize(CWnd* widthBox, CWnd* heightBox, double& width, double& height);
bool TakePixelSize(CWnd* widthBox, CWnd* heightBox, int& width, int& height);

// Half the screen: in millimetres at the screen's pixels per millimetre, and
// in whole pixels.
using TWPlot::HalfScreenMillimetres;
using TWPlot::HalfScreenPixels;

class CPrintOptions : public TWLXML::IDocObj {
 public:
  CPrintOptions();
  void SetDefaults();
  bool operator==(const CPrintOptions& other) const;
  bool operator!=(const CPrintOptions& other) const { return !(*this == other); }
  // Every field is read whatever failed before; 1 when one failed.
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;
  // The older binary setup files (loading only).
  void Serialize(CArchive& archive);

  CRange<int> m_Orientation{1, 0, 2};  // 0 driver default, 1 landscape, 2 portrait
  int m_PrintFullPage = 1;
  CRange<int> m_OutputUnits{0, 0, 2};
  double m_OutputWidth = 0.0;
  double m_OutputHeight = 0.0;
};

class CMetafileOptions : public TWLXML::IDocObj {
 public:
  CMetafileOptions();
  void SetDefaults();
  bool operator==(const CMetafileOptions& other) const;
  bool operator!=(const CMetafileOptions& other) const { return !(*this == other); }
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;
  void Serialize(CArchive& archive);

  CRange<int> m_OutputUnits{0, 0, 2};
  double m_OutputWidth = 0.0;
  double m_OutputHeight = 0.0;
};

class CFileOptions : public TWLXML::IDocObj {
 public:
  CFileOptions();
  void SetDefaults();
  bool operator==(const CFileOptions& other) const;
  bool operator!=(const CFileOptions& other) const { return !(*this == other); }
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;
  void Serialize(CArchive& archive);

  int m_OutputWidth = 0;  // pixels
  int m_OutputHeight = 0;
};
