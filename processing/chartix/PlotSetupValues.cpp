/*
 * Keeps the wording of the plot setup choices, one text array per setting, each wrapped in an
 * SValueTable that pairs the array with its length. A choice's position in its array is the number
 * that stands for it, and Find turns a text back into that number. Inserting or moving an entry
 * therefore changes what existing numbers mean.
 */
#include "processing/chartix/PlotSetupValues.h"

#include <iterator>

#include "platform/mfc/Controls.h"

namespace {
// Plain and overlay forms alternate, so an odd index is the overlay form of the type before it.
const char* const kPlotTypes[] = {"Single X - Multiple Y", "Single X - Multiple Y, Overlay", "Single Y - Multiple X",
                                  "Single Y - Multiple X, Overlay", "TS Plot", "TS Plot, Overlay"};
// Runs from large to small, opposite to kSymbolSizes: 0 is Large here and Small there.
const char* const kFontSizes[] = {"Large", "Medium", "Small"};
const char* const kGridLines[] = {"Horizontal and Vertical", "Horizontal", "Vertical", "None"};
const char* const kGridStyles[] = {"Thin Solid Line", "Thick Solid Line", "Dotted Line", "Dashed Line"};
const char* const kSymbolSizes[] = {"Small", "Medium", "Large"};
const char* const kSizeSources[] = {"Chartix View Dimensions", "File Setup Tab Entries", "Values Entered Below"};
const char* const kContourLines[] = {"Thin", "Medium", "Thick"};
const char* const kLineTypes[] = {"Thin Solid",        "Dash",               "Dot",
                                  "Dash Dot",          "Dash Dot Dot",       "Medium Solid",
                                  "Thick Solid",       "Medium Thin Solid",  "Medium Thick Solid",
                                  "Extra Thick Solid", "Extra Thin Solid",   "Extra Extra Thin Solid"};
const char* const kSymbols[] = {"Plus",
                                "Cross",
                                "Circle",
                                "Solid Circle",
                                "Square",
                                "Solid Square",
                                "Diamond",
                                "Solid Diamond",
                                "Upward Triangle",
                                "Solid Upward Triangle",
                                "Downward Triangle",
                                "Solid Downward Triangle",
                                "Dash",
                                "Pixel"};
const char* const kDataFormats[] = {"Metafile", "Jpeg", "Bitmap"};
const char* const kOrientations[] = {"Driver Default", "Landscape", "Portrait"};
const char* const kOutputUnits[] = {"Millimeters", "Inches", "Points"};

// N is deduced from the array, so the count cannot drift from the texts. The result only points to
// them, which works because the arrays last as long as the program.
template <std::size_t N>
constexpr SValueTable Table(const char* const (&texts)[N]) {
  return {texts, static_cast<int>(N)};
}
}  // namespace

// The match is exact, including case: among the line types "Dot" gives 2 and "dot" gives -1.
// Callers must test for -1 before using the result as an index.
int SValueTable::Find(const std::string& text) const {
  for (int i = 0; i < count; ++i)
    if (text == texts[i]) return i;
  return -1;
}

// Adds the texts in table order, so a list position equals the number only if the list was empty
// and does not sort.
void AddTableTexts(CComboBox* list, const SValueTable& table) {
  for (int i = 0; i < table.count; ++i) list->AddString(table.Text(i));
}

const SValueTable kPlotTypeTable = Table(kPlotTypes);
const SValueTable kFontSizeTable = Table(kFontSizes);
const SValueTable kGridLineTable = Table(kGridLines);
const SValueTable kGridStyleTable = Table(kGridStyles);
const SValueTable kSymbolSizeTable = Table(kSymbolSizes);
const SValueTable kSizeSourceTable = Table(kSizeSources);
const SValueTable kContourLineTable = Table(kContourLines);
const SValueTable kLineTypeTable = Table(kLineTypes);
const SValueTable kSymbolTable = Table(kSymbols);
const SValueTable kDataFormatTable = Table(kDataFormats);
const SValueTable kOrientationTable = Table(kOrientations);
const SValueTable kOutputUnitsTable = Table(kOutputUnits);
