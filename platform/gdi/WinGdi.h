/*
 * Supplies compile-time constants, plain records and opaque handle types, with no functions and no
 * run-time state. Drawing code passes the constants as styles, modes and flags, fills the records
 * to describe pens, brushes, bitmaps and print jobs, and holds the handles without seeing behind
 * them. Some groups are plain enumerations to compare for equality, others are bits to combine and
 * mask, and several groups reuse the same small numbers. The names are typed constants instead of
 * macros, so a system header that defines the same names as macros cannot be included ahead of
 * this one.
 */
#pragma once
// Types and numbers of the drawing part of the Windows API, as the suite's
// painting code uses them. The basic types (RECT, SIZE, COLORREF, LOGFONT,
// the handle types) are the window layer's; this header adds what only
// drawing needs. Values are the Windows ones, so stored settings (pen styles,
// colours, font weights) keep their meaning.
#include <cstdint>

#include "platform/mfc/WinDef.h"

using LPINT = int*;

// Stock objects (ANSI_VAR_FONT, SYSTEM_FONT and DEFAULT_GUI_FONT come with the
// window layer).
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int OEM_FIXED_FONT = 10;
inline constexpr int ANSI_FIXED_FONT = 11;
inline constexpr int DEVICE_DEFAULT_FONT = 14;
inline constexpr int SYSTEM_FIXED_FONT = 16;

// Pen styles.
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_DASHDOT = 3;
inline constexpr int PS_DASHDOTDOT = 4;
inline constexpr int PS_NULL = 5;
inline constexpr int PS_INSIDEFRAME = 6;
// Styles 0 to 6 fit in the low four bits, so flags held above them must be masked off before
// comparing: 0x00010001 & 0xF gives 1, PS_DASH.
inline constexpr int PS_STYLE_MASK = 0x0000000F;

// Brush styles and hatches.
inline constexpr UINT BS_SOLID = 0;
inline constexpr UINT BS_NULL = 1;
inline constexpr UINT BS_HOLLOW = BS_NULL;
inline constexpr UINT BS_HATCHED = 2;
inline constexpr UINT BS_PATTERN = 3;
inline constexpr int HS_HORIZONTAL = 0;
inline constexpr int HS_VERTICAL = 1;
inline constexpr int HS_FDIAGONAL = 2;
inline constexpr int HS_BDIAGONAL = 3;
inline constexpr int HS_CROSS = 4;
inline constexpr int HS_DIAGCROSS = 5;

struct LOGPEN {
  UINT lopnStyle;
  // A POINT although a pen has one width: x holds it, and y is ignored.
  POINT lopnWidth;
  COLORREF lopnColor;
};

struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  // Its meaning follows lbStyle: an HS_ number for BS_HATCHED, a bitmap handle for BS_PATTERN. It
  // is pointer-sized so that a handle fits.
  uintptr_t lbHatch;
};

// Font weights beyond FW_NORMAL and FW_BOLD.
inline constexpr int FW_DONTCARE = 0;
inline constexpr int FW_THIN = 100;
inline constexpr int FW_EXTRALIGHT = 200;
inline constexpr int FW_LIGHT = 300;
inline constexpr int FW_MEDIUM = 500;
inline constexpr int FW_SEMIBOLD = 600;
inline constexpr int FW_EXTRABOLD = 800;
inline constexpr int FW_HEAVY = 900;

inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE SYMBOL_CHARSET = 2;
inline constexpr BYTE OEM_CHARSET = 255;
inline constexpr BYTE OUT_DEFAULT_PRECIS = 0;
inline constexpr BYTE OUT_STRING_PRECIS = 1;
inline constexpr BYTE OUT_STROKE_PRECIS = 3;
inline constexpr BYTE OUT_TT_PRECIS = 4;
inline constexpr BYTE OUT_TT_ONLY_PRECIS = 7;
inline constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
inline constexpr BYTE CLIP_STROKE_PRECIS = 2;
inline constexpr BYTE DEFAULT_QUALITY = 0;
inline constexpr BYTE DRAFT_QUALITY = 1;
inline constexpr BYTE PROOF_QUALITY = 2;
inline constexpr BYTE NONANTIALIASED_QUALITY = 3;
inline constexpr BYTE ANTIALIASED_QUALITY = 4;
inline constexpr BYTE DEFAULT_PITCH = 0;
inline constexpr BYTE FIXED_PITCH = 1;
inline constexpr BYTE VARIABLE_PITCH = 2;
// The family takes the high four bits and the pitch the low ones, so one byte holds both: FF_SWISS
// | VARIABLE_PITCH is 0x22.
inline constexpr BYTE FF_DONTCARE = 0x00;
inline constexpr BYTE FF_ROMAN = 0x10;
inline constexpr BYTE FF_SWISS = 0x20;
inline constexpr BYTE FF_MODERN = 0x30;
inline constexpr BYTE FF_SCRIPT = 0x40;
inline constexpr BYTE FF_DECORATIVE = 0x50;
// TEXTMETRIC pitch bits: as on Windows, TMPF_FIXED_PITCH set means variable pitch.
inline constexpr BYTE TMPF_FIXED_PITCH = 0x01;
inline constexpr BYTE TMPF_VECTOR = 0x02;
inline constexpr BYTE TMPF_TRUETYPE = 0x04;
// A font type as font enumeration reports it, not a pitch bit, although it equals TMPF_TRUETYPE.
inline constexpr int TRUETYPE_FONTTYPE = 0x0004;

// Background modes, fill modes and binary raster operations.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;
// Fill modes share the values 1 and 2 with the background modes, and all are int, so the compiler
// does not notice one passed for the other.
inline constexpr int ALTERNATE = 1;
inline constexpr int WINDING = 2;
// The value less 1 is a truth table with bit number 2 * pen + destination. R2_COPYPEN gives 12,
// binary 1100: bits 2 and 3 are set, so the result is 1 exactly where the pen is 1.
inline constexpr int R2_BLACK = 1;
inline constexpr int R2_NOTMERGEPEN = 2;
inline constexpr int R2_MASKNOTPEN = 3;
inline constexpr int R2_NOTCOPYPEN = 4;
inline constexpr int R2_MASKPENNOT = 5;
inline constexpr int R2_NOT = 6;
inline constexpr int R2_XORPEN = 7;
inline constexpr int R2_NOTMASKPEN = 8;
inline constexpr int R2_MASKPEN = 9;
inline constexpr int R2_NOTXORPEN = 10;
inline constexpr int R2_NOP = 11;
inline constexpr int R2_MERGENOTPEN = 12;
inline constexpr int R2_COPYPEN = 13;
inline constexpr int R2_MERGEPENNOT = 14;
inline constexpr int R2_MERGEPEN = 15;
inline constexpr int R2_WHITE = 16;

// Ternary raster operations of BitBlt and StretchBlt.
inline constexpr DWORD SRCCOPY = 0x00CC0020;
// Bits 16 to 23 are a truth table with bit number 4 * pattern + 2 * source + destination. SRCAND
// has 0x88, bits 3 and 7: source and destination both 1, whatever the pattern. An operation whose
// table does not depend on the source, such as PATCOPY (0xF0), needs no source bitmap.
inline constexpr DWORD SRCPAINT = 0x00EE0086;
inline constexpr DWORD SRCAND = 0x008800C6;
inline constexpr DWORD SRCINVERT = 0x00660046;
inline constexpr DWORD NOTSRCCOPY = 0x00330008;
inline constexpr DWORD DSTINVERT = 0x00550009;
inline constexpr DWORD PATCOPY = 0x00F00021;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;
// From here to HALFTONE these are stretching modes, not raster operations; they choose how pixels
// are merged when a blit shrinks a picture.
inline constexpr int BLACKONWHITE = 1;
inline constexpr int WHITEONBLACK = 2;
inline constexpr int COLORONCOLOR = 3;
inline constexpr int HALFTONE = 4;

// Text alignment (SetTextAlign).
inline constexpr UINT TA_NOUPDATECP = 0;
inline constexpr UINT TA_UPDATECP = 1;
inline constexpr UINT TA_LEFT = 0;
inline constexpr UINT TA_RIGHT = 2;
// Contains the TA_RIGHT bit (6 & 2 is 2), so mask with TA_HORIZONTAL_MASK and compare for
// equality; a test of the single bit takes centred text for right-aligned. TA_BASELINE contains
// TA_BOTTOM in the same way (24 & 8 is 8).
inline constexpr UINT TA_CENTER = 6;
inline constexpr UINT TA_TOP = 0;
inline constexpr UINT TA_BOTTOM = 8;
inline constexpr UINT TA_BASELINE = 24;
inline constexpr UINT TA_HORIZONTAL_MASK = TA_RIGHT | TA_CENTER;
inline constexpr UINT TA_VERTICAL_MASK = TA_BOTTOM | TA_BASELINE;

// ExtTextOut options.
inline constexpr UINT ETO_OPAQUE = 0x0002;
inline constexpr UINT ETO_CLIPPED = 0x0004;

// DrawText formats.
inline constexpr UINT DT_TOP = 0x00000000;
inline constexpr UINT DT_LEFT = 0x00000000;
inline constexpr UINT DT_CENTER = 0x00000001;
inline constexpr UINT DT_RIGHT = 0x00000002;
// DT_VCENTER and DT_BOTTOM take effect together with DT_SINGLELINE.
inline constexpr UINT DT_VCENTER = 0x00000004;
inline constexpr UINT DT_BOTTOM = 0x00000008;
inline constexpr UINT DT_WORDBREAK = 0x00000010;
inline constexpr UINT DT_SINGLELINE = 0x00000020;
inline constexpr UINT DT_EXPANDTABS = 0x00000040;
inline constexpr UINT DT_NOCLIP = 0x00000100;
inline constexpr UINT DT_EXTERNALLEADING = 0x00000200;
// Measures instead of drawing: the caller's rectangle is changed to fit the text.
inline constexpr UINT DT_CALCRECT = 0x00000400;
inline constexpr UINT DT_NOPREFIX = 0x00000800;
inline constexpr UINT DT_END_ELLIPSIS = 0x00008000;

// Mapping modes.
inline constexpr int MM_TEXT = 1;
// This mode to MM_TWIPS have fixed physical units and y growing upwards, unlike MM_TEXT. At 600
// dots per inch, 1440 twips make one inch, so 600 pixels.
inline constexpr int MM_LOMETRIC = 2;
inline constexpr int MM_HIMETRIC = 3;
inline constexpr int MM_LOENGLISH = 4;
inline constexpr int MM_HIENGLISH = 5;
inline constexpr int MM_TWIPS = 6;
inline constexpr int MM_ISOTROPIC = 7;
inline constexpr int MM_ANISOTROPIC = 8;

// GetDeviceCaps.
inline constexpr int TECHNOLOGY = 2;
// The SIZE pair is in millimetres and the RES pair in pixels: 210 mm at 600 dots per inch is 210 /
// 25.4 * 600, about 4960 pixels.
inline constexpr int HORZSIZE = 4;
inline constexpr int VERTSIZE = 6;
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int NUMCOLORS = 24;
inline constexpr int RASTERCAPS = 38;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
inline constexpr int PHYSICALWIDTH = 110;
inline constexpr int PHYSICALHEIGHT = 111;
inline constexpr int PHYSICALOFFSETX = 112;
inline constexpr int PHYSICALOFFSETY = 113;
// The DT_ names from here to DT_METAFILE are answers to TECHNOLOGY, not DrawText formats;
// DT_RASPRINTER and DT_RIGHT are both 2.
inline constexpr int DT_PLOTTER = 0;
inline constexpr int DT_RASDISPLAY = 1;
inline constexpr int DT_RASPRINTER = 2;
inline constexpr int DT_METAFILE = 5;
inline constexpr int RC_BITBLT = 0x0001;
inline constexpr int RC_STRETCHBLT = 0x0800;

// Region results and combination modes.
inline constexpr int ERROR = 0;
// An empty region is a successful result; failure is ERROR, 0.
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;
inline constexpr int RGN_AND = 1;
inline constexpr int RGN_OR = 2;
inline constexpr int RGN_XOR = 3;
// Order matters here: the first region less the second. The AND, OR and XOR modes give the same
// result either way round.
inline constexpr int RGN_DIFF = 4;
inline constexpr int RGN_COPY = 5;

// Failure value of the colour functions (SetPixel, GetPixel, SetTextColor).
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  // Bytes from one row to the next, including padding, so it can exceed width times pixel size.
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  void* bmBits;
};

// The header of a device-independent bitmap, as .bmp files and metafiles hold it.
struct BITMAPINFOHEADER {
  // Fixed-width fields keep the stored layout the same on every platform, whatever the size of
  // long there.
  uint32_t biSize;
  int32_t biWidth;
  // Positive means the bottom row is stored first, negative the top row.
  int32_t biHeight;
  uint16_t biPlanes;
  uint16_t biBitCount;
  uint32_t biCompression;
  uint32_t biSizeImage;
  int32_t biXPelsPerMeter;
  int32_t biYPelsPerMeter;
  uint32_t biClrUsed;
  uint32_t biClrImportant;
};
// The fields add up to 12 + 4 + 24 = 40 bytes; an added field or padding would shift the data that
// follows the header in a file.
static_assert(sizeof(BITMAPINFOHEADER) == 40);
inline constexpr uint32_t BI_RGB = 0;

// Printing. lpszOutput names the file a job is written to (a PDF here).
struct DOCINFO {
  int cbSize;
  LPCSTR lpszDocName;
  LPCSTR lpszOutput;
  LPCSTR lpszDatatype;
  DWORD fwType;
};
using DOCINFOA = DOCINFO;
// These are short to match the orientation and paperSize fields of PrintSetup.
inline constexpr short DMORIENT_PORTRAIT = 1;
inline constexpr short DMORIENT_LANDSCAPE = 2;
inline constexpr short DMPAPER_LETTER = 1;
inline constexpr short DMPAPER_LEGAL = 5;
inline constexpr short DMPAPER_A3 = 8;
inline constexpr short DMPAPER_A4 = 9;
inline constexpr short DMPAPER_A5 = 11;
inline constexpr int SP_ERROR = -1;

// Metafile handles: a recorded picture, as CMetaFileDC::Close gives it.
struct HMETAFILE__;
using HMETAFILE = HMETAFILE__*;
// Each handle points to its own struct that is declared but not defined here, so mixing up two
// kinds does not compile.
struct HENHMETAFILE__;
using HENHMETAFILE = HENHMETAFILE__*;
struct HRGN__;
using HRGN = HRGN__*;
struct HPEN__;
using HPEN = HPEN__*;
// A separate type too, so an HPEN or HRGN needs a cast to become an HGDIOBJ.
struct HGDIOBJ__;
using HGDIOBJ = HGDIOBJ__*;
