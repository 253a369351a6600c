#pragma once
// The binding of the charting layer by name: the layer's shared library is
// loaded with the first binding object of the process and released with the
// last, and each chart function is looked up by its name at its first call
// (again after the library was released). Without the library every call
// returns its failure value and logs which function is missing, so a plot
// stays empty but the program goes on.
#include <functional>
#include <string>

#include "platform/mfc/WinDef.h"

namespace CV2004 {

class CXYPlotGraphics {
 public:
  CXYPlotGraphics();
  virtual ~CXYPlotGraphics();
  CXYPlotGraphics(const CXYPlotGraphics&) = delete;
  CXYPlotGraphics& operator=(const CXYPlotGraphics&) = delete;

  // The file of the charting layer: the setting ("libtw_chart.so" beside the
  // program unless set); a test names another file to run without it.
  static void SetLibraryFile(const std::string& file);
  static std::string GetLibraryFile();
  static bool IsLibraryLoaded();
  static int GetObjectCount();

  // Every call that reaches the layer, as one line of text ("PEnset(2115, 2)"),
  // for a caller that records what a plot asked of its chart.
  using CallObserver = std::function<void(const std::string&)>;
  static void SetCallObserver(CallObserver observer);

  HWND PEcreate(int objectType, DWORD style, const RECT* rect, HWND parent, UINT id);
  int PEdestroy(HWND chart);
  int PEnset(HWND chart, int property, int value);
  int PEnget(HWND chart, int property);
  int PEvset(HWND chart, int property, const void* data, int count);
  int PEvget(HWND chart, int property, void* buffer);
  int PEvsetcell(HWND chart, int property, int cell, const void* value);
  int PEvsetcellEx(HWND chart, int property, int subset, int point, const void* value);
  int PEszset(HWND chart, int property, const char* text);
  int PEresetimage(HWND chart, int a, int b);
  int PEpartialresetimage(HWND chart, int first, int count);
  int PEreinitialize(HWND chart);
  int PElaunchprintdialog(HWND chart, BOOL fullPage, const SIZE* size);
  int PEcopymetatoclipboard(HWND chart, const SIZE* size);
  int PEcopybitmaptoclipboard(HWND chart, const SIZE* size);
  int PEcopyjpegtoclipboard(HWND chart, const SIZE* size);
  int PEcopymetatofile(HWND chart, const SIZE* size, const char* path);
  int PEcopybitmaptofile(HWND chart, const SIZE* size, const char* path);
  int PEcopyjpegtofile(HWND chart, const SIZE* size, const char* path);
  // Not one the plot itself calls: the picture as a PNG file, for whoever
  // checks what a plot drew.
  int PEcopypngtofile(HWND chart, const SIZE* size, const char* path);
};

}  // namespace CV2004
