#pragma once
// The chart object's operations: a chart is a child window made by PEcreate
// and named by its window handle; its properties are set and read by number
// (Properties.h, README.md). Every drawing goes through the drawing layer, so
// the screen, PNG, JPEG, bitmap, metafile and printed page show one picture.
// Results of setters are not examined by callers; each still says whether it
// did what was asked.
#include <string>

#include "platform/chart/DateSerial.h"
#include "platform/chart/Properties.h"
#include "platform/mfc/WinDef.h"

namespace tw::chart {
class Chart;
}

// The operations have C names, so that a program can also bind them by name
// from the layer's shared library (castview/displays does).
extern "C" {

// A chart of object type 304 as a child of `parent`; nullptr on failure.
HWND PEcreate(int objectType, DWORD style, const RECT* rect, HWND parent, UINT id);
BOOL PEdestroy(HWND chart);
BOOL PEnset(HWND chart, int property, int value);
int PEnget(HWND chart, int property);
// Sets the whole array (data nullptr with count 0 empties it); elements are
// floats, doubles or 32-bit integers by the property's kind.
BOOL PEvset(HWND chart, int property, const void* data, int count);
// Copies the array into buffer; the element count.
int PEvget(HWND chart, int property, void* buffer);
// One element (an array cell, or a text cell given as const char*).
BOOL PEvsetcell(HWND chart, int property, int index, const void* element);
// `count` elements from `first` on.
BOOL PEvsetblock(HWND chart, int property, int first, int count, const void* data, int reserved);
// One element of a per-point array: point `point` of subset `subset`.
BOOL PEvsetcellEx(HWND chart, int property, int subset, int point, const void* element);
BOOL PEszset(HWND chart, int property, const char* text);
// Copies the text with its NUL into buffer (of at least 256 bytes); its length.
int PEszread(HWND chart, int property, char* buffer);
BOOL PEreinitialize(HWND chart);
BOOL PEresetimage(HWND chart, int, int);
// Repaints after only the points from `first` on (at most `count`) changed;
// the whole picture is drawn again, as its scales may have moved.
BOOL PEpartialresetimage(HWND chart, int first, int count);
// Values <-> pixels on the X axis and Y working axis `axis` as last drawn;
// direction 1 takes the values to pixels, 0 the pixels to values.
BOOL PEconvertcoords(HWND chart, int axis, int* xPixel, int* yPixel, double* xValue, double* yValue, int, int,
                     int direction);
void PEdatetoserial(double* serial, const tw::chart::SDateRecord* date, int);
void PEserialtodate(const double* serial, tw::chart::SDateRecord* date, int);
// Printing: the dialog asks for the printer; the direct print goes to the
// default one. Sizes are hundredths of a millimetre, 0 x 0 the page.
BOOL PElaunchprintdialog(HWND chart, BOOL fullPage, const SIZE* size);
BOOL PEprintdirect(HWND chart, int, int width, int height, int orientation);
// Files and the clipboard. Metafile sizes are hundredths of a millimetre
// (0 x 0: the chart's window), JPEG, bitmap and PNG sizes pixels. A file is
// written whole under a temporary name and renamed, or not at all.
BOOL PEcopymetatofile(HWND chart, const SIZE* size, const char* path);
BOOL PEcopyjpegtofile(HWND chart, const SIZE* size, const char* path);
BOOL PEcopybitmaptofile(HWND chart, const SIZE* size, const char* path);
BOOL PEcopypngtofile(HWND chart, const SIZE* size, const char* path);
BOOL PEcopymetatoclipboard(HWND chart, const SIZE* size);
BOOL PEcopyjpegtoclipboard(HWND chart, const SIZE* size);
BOOL PEcopybitmaptoclipboard(HWND chart, const SIZE* size);

}  // extern "C"

namespace tw::chart {

// The clipboard format of a JPEG copy ("JFIF").
inline constexpr UINT kClipboardJpeg = 0xC100;
// The chart behind a handle (nullptr for another window), for tests and the
// code that binds the charting layer by name.
Chart* ChartOf(HWND chart);
// The print file of the last print job (empty before one).
std::string LastPrintPath();
// The longer side, in the chart's own pixels, of the area a printed chart is
// laid out on: that of a plot window.
inline constexpr int kPrintLayoutPixels = 640;
// The area a chart printed at `width` x `height` device pixels is laid out
// on before it is scaled onto the paper: the page's proportions with the
// longer side kPrintLayoutPixels (a smaller print is laid out at its size).
SIZE PrintLayoutSize(int width, int height);

}  // namespace tw::chart
