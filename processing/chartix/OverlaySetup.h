#pragma once
// How the input files of an overlay plot are told apart: a colour, line
// type and symbol per overlay set (input file n uses row n modulo 10) and
// axis column (0 to 3 the axes 1 to 4 of the XY plots, 4 the TS plot), the
// offsets between files, the colour wheels that make the colours, and the
// legends' highlight.
#include "libs/xml/TWLXML.h"

class CArchive;

// A colour wheel: the hues from the start to the end angle at a brightness.
class CColorWheelSetup {
 public:
  CColorWheelSetup() { SetDefaults(); }
  void SetDefaults();
  bool operator==(const CColorWheelSetup& other) const;
  bool operator!=(const CColorWheelSetup& other) const { return !(*this == other); }
  void Serialize(CArchive& archive);

  double m_StartRadian = 0.0;
  double m_EndRadian = 1.57079632675;
  int m_Brightness = 11;
  int m_Clockwise = 0;
};

class COverlaySetup : public TWLXML::IDocObj {
 public:
  static constexpr int kRows = 10;
  static constexpr int kColumns = 5;
  static constexpr int kEntries = kRows * kColumns;
  static constexpr int kOffsets = 4;

  COverlaySetup() { SetDefaults(); }
  void SetDefaults();
  bool operator==(const COverlaySetup& other) const;
  bool operator!=(const COverlaySetup& other) const { return !(*this == other); }
  // 0, or 1 when a part could not be read (that part and the rest of its
  // list keep their values).
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;
  void Serialize(CArchive& archive);

  // The entries of input file `file` (any number: the rows repeat) and an
  // axis column; a column outside 0..4 gives the first column's.
  int GetColor(int file, int column) const { return m_ColorArray[Entry(file, column)]; }
  int GetSymbol(int file, int column) const { return m_SymbolArray[Entry(file, column)]; }
  int GetLineType(int file, int column) const { return m_LineArray[Entry(file, column)]; }
  static int Entry(int file, int column);

  double m_Offset[kOffsets];
  int m_ColorArray[kEntries];
  int m_SymbolArray[kEntries];
  int m_LineArray[kEntries];
  CColorWheelSetup m_ColorWheelSetupColumnArray[kColumns];
  CColorWheelSetup m_ColorWheelSetupRowArray[kRows];
  int m_HighlightColor = 0;
  int m_HighlightSymbol = 0;
};
