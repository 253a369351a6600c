#pragma once
#include <cstdint>
// The property numbers the chart knows by name here (the axis groups are in
// Chart.cpp); README.md lists every number with its values.
namespace tw::chart {

inline constexpr int kObjectType = 304;       // the graph object PEcreate makes
inline constexpr int kUndoZoomCommand = 53053;

inline constexpr int kMainTitle = 2105;
inline constexpr int kSubTitle = 2110;
inline constexpr int kSubsets = 2115;
inline constexpr int kPoints = 2120;
inline constexpr int kLegendText = 2125;      // per subset
inline constexpr int kXFloats = 2135;
inline constexpr int kYFloats = 2140;
inline constexpr int kPrintOrientation = 2150;
inline constexpr int kSubsetColor = 2190;     // per subset
inline constexpr int kMonochrome = 2230;      // 2: black on white
inline constexpr int kDeskColorMono = 2250;
inline constexpr int kShadowColorMono = 2260;
inline constexpr int kOutsideBackColor = 2320;
inline constexpr int kTitleColor = 2325;
inline constexpr int kShadowColor = 2330;
inline constexpr int kInsideBackColor = 2340;
inline constexpr int kFontSize = 2435;        // 0 large, 1 medium, 2 small
inline constexpr int kTitleFont = 2445;
inline constexpr int kLabelFont = 2525;
inline constexpr int kLegendSubsets = 2624;   // subsets listed in the legend; -1 none
inline constexpr int kCursorPoint = 2637;     // x, y of the last pointer move
inline constexpr int kSubsetsPerAxis = 3001;  // per working Y axis
inline constexpr int kWorkingAxis = 3006;
inline constexpr int kXDoubles = 3013;
inline constexpr int kYDoubles = 3014;
inline constexpr int kXAreDoubles = 3016;
inline constexpr int kYAreDoubles = 3017;
inline constexpr int kXDates = 3018;
inline constexpr int kGridStyle = 3032;       // 0 thin, 1 thick, 2 dotted, 3 dashed
inline constexpr int kAxisCount = 3059;       // cell 0: number of Y axes
inline constexpr int kAutoRangePadding = 3063;
inline constexpr int kLiftPen = 3066;
inline constexpr int kManualDivisions = 3092;
inline constexpr int kGridLine = 3100;        // 0 both, 1 horizontal, 2 vertical, 3 none
inline constexpr int kGridInFront = 3110;
inline constexpr int kNullDataLimit = 3212;
inline constexpr int kMarkDataPoints = 3215;
inline constexpr int kNullDataY = 3268;
inline constexpr int kSymbolSize = 3269;      // 0 small, 1 medium, 2 large
inline constexpr int kPointType = 3270;       // per subset
inline constexpr int kLineType = 3271;        // per subset
inline constexpr int kZoomed = 3283;
inline constexpr int kSymbolFrequency = 3289;
inline constexpr int kNullDataX = 3656;
// Lines across the graph: on, then per line its value (doubles), line style
// (as 3271) and colour; horizontal ones at values of the first Y axis,
// vertical ones at values of the bottom X axis.
inline constexpr int kLineAnnotationsOn = 3290;
inline constexpr int kHorzLines = 3213, kHorzLineTypes = 3216, kHorzLineColors = 3217;
inline constexpr int kVertLines = 3218, kVertLineTypes = 3221, kVertLineColors = 3222;
// A label of a line among the graph annotations: a cell of type 84 holds its
// text, the next, of type 86, its point and colour.
inline constexpr int kLabelText = 84, kLabelPoint = 86;
// One table of texts in the graph's top right corner: rows, columns, the
// background, a frame, cell 0 of the text size in points, and per cell
// (row x columns + column) its text, colour and type.
inline constexpr int kTableRows = 2951, kTableColumns = 2952, kTableBackColor = 2963, kTableBorder = 2968;
inline constexpr int kTableTextSize = 2959, kTableText = 2954, kTableColor = 2955, kTableCellType = 2969;
// 0 while the chart can take a partial redraw.
inline constexpr int kBusy = 2916;
inline constexpr int kTopXSubsets = 3661;
// The element under the pointer at the last double click: its rectangle,
// kind and two indices (seven integers). Kinds: the main title; the numbers
// of a Y axis (w1 its working axis) or of an X axis (w1 0 bottom, 1 top;
// w2 2 for the third and fourth axes, else 0); and the label of either.
inline constexpr int kHotSpot = 2610;
inline constexpr int kHotSpotTitle = 11, kHotSpotYAxis = 15, kHotSpotXAxis = 16, kHotSpotYLabel = 17,
                     kHotSpotXLabel = 18;
// The third and fourth X axes of a single-Y plot, each given as one record.
inline constexpr int kXAxis3Record = 3693;
inline constexpr int kXAxis4Record = 3694;

// One further X axis: its range (base-10 logarithms on a logarithmic axis),
// tick spacing (0: the chart's own) and looks. Its subsets follow the top X
// axis's, `kTopXSubsets` of them per axis.
struct SXAxisRecord {
  int32_t points = 0;
  float minimum = 0, maximum = 1;
  char label[64] = {};
  float major = 0, minor = 0;
  int32_t reversed = 0, logarithmic = 0, color = 0;
};

// The same axis as Castview's plots give it: 120 bytes, little-endian, with
// the record's size first and the axis' number format (taken as the chart's
// own tick labels); either record may be set into 3693 and 3694.
struct SExtraAxisRecord {
  int32_t size = 120;
  float minimum = 0, maximum = 1;
  char label[64] = {};
  float major = 0, minor = 0;
  char format[16] = {};
  int32_t reserved[2] = {0, 0};
  int32_t inverted = 0, logarithmic = 0, color = 0;
};
static_assert(sizeof(SExtraAxisRecord) == 120, "the record's layout is fixed");

// Notifications to the parent window: WM_COMMAND with the chart's id and
// one of these codes in the high word, the chart's window in lParam.
inline constexpr int kNotifyClick = 3954;
inline constexpr int kNotifyDoubleClick = 3955;
inline constexpr int kNotifyZoom = 3966;
inline constexpr int kNotifyUndoZoom = 3967;
inline constexpr int kNotifyRightClick = 3968;
inline constexpr int kNotifyPointerMove = 3969;

}  // namespace tw::chart
