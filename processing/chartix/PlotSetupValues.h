#pragma once
// The value tables of the plot setup, with the texts the setup dialogs show.
// A list position is the value. Every lookup is bounded: a value out of its
// table (an edited file's) has no text and indexes nothing.
#include <string>

class CComboBox;

struct SValueTable {
  const char* const* texts;
  int count;
  bool Contains(int value) const { return value >= 0 && value < count; }
  // The value's text; "" for a value outside the table.
  const char* Text(int value) const { return Contains(value) ? texts[value] : ""; }
  // The value of a text; -1 for a text the table does not hold.
  int Find(const std::string& text) const;
};

// Adds the table's texts to a list in order, so that a list position is the value.
void AddTableTexts(CComboBox* list, const SValueTable& table);

extern const SValueTable kPlotTypeTable;      // 6 plot types
extern const SValueTable kFontSizeTable;      // Large, Medium, Small
extern const SValueTable kGridLineTable;      // 4
extern const SValueTable kGridStyleTable;     // 4
extern const SValueTable kSymbolSizeTable;    // Small, Medium, Large
extern const SValueTable kSizeSourceTable;    // where an output's size comes from
extern const SValueTable kContourLineTable;   // Thin, Medium, Thick
extern const SValueTable kLineTypeTable;      // 12 line types
extern const SValueTable kSymbolTable;        // 14 symbols
extern const SValueTable kDataFormatTable;    // Metafile, Jpeg, Bitmap
extern const SValueTable kOrientationTable;   // Driver Default, Landscape, Portrait
extern const SValueTable kOutputUnitsTable;   // Millimeters, Inches, Points

// Windows colour values (0x00BBGGRR).
inline constexpr int kColorBlack = 0x000000;
inline constexpr int kColorWhite = 0xFFFFFF;
inline constexpr int kColorGreen = 0x008000;
inline constexpr int kColorNavy = 0x800000;
inline constexpr int kColorMaroon = 0x000080;
inline constexpr int kColorPurple = 0x800080;
inline constexpr int kColorYellow = 0x00FFFF;
