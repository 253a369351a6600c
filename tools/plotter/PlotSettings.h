#pragma once
// The plot settings of the recorder plotter, in the order of Plot83.cfg,
// the run-time state kept beside them, and the reading and writing of the
// settings file (one value a line, 44 lines).
#include <cstdio>
#include <string>

#include "platform/mfc/String.h"

// X axis types, Y axis types and grid styles as the file stores them.
enum XAxisTypes { XAXIS_DATETIME = 0, XAXIS_DAYS = 1, XAXIS_HOURS = 2, XAXIS_MINUTES = 3, XAXIS_SCANS = 4 };
enum YAxisTypes { YAXIS_NONE = 0, YAXIS_TEMPERATURE = 1, YAXIS_PRESSURE = 2 };

struct PlotSettings {
  CString Title = "TWL 83 Data";
  int TitleFontSize = 24;
  int AxisTitleFontSize = 12;
  int AxisLabelFontSize = 9;
  COLORREF TitleColor = 0;
  COLORREF BackgroundColor = 16777215;
  int PlotAllData = 0;
  int ScansToSkip = 0;
  int XAxisType = XAXIS_DATETIME;
  int XGridStyle = 0;
  CString XLabel = "Time";
  COLORREF XLabelColor = 0;
  COLORREF XGridColor = 0;
  int XAutoScale = 1;
  CString XMaximum = "1000.0";
  CString XMinimum = "0.0";
  int XSigDigits = 0;
  int XMajorDivisions = 1;
  int XMinorDivisions = 1;
  int LeftType = YAXIS_TEMPERATURE;
  int LeftGridStyle = 0;
  CString LeftLabel = "Temperature";
  COLORREF LeftColor = 255;
  COLORREF LeftGridColor = 255;
  int LeftAutoScale = 1;
  CString LeftMaximum = "35.0";
  CString LeftMinimum = "0.0";
  int LeftSigDigits = 1;
  int LeftMajorDivisions = 1;
  int LeftMinorDivisions = 1;
  int LeftLineWidth = 1;
  int RightType = YAXIS_PRESSURE;
  int RightGridStyle = 0;
  CString RightLabel = "Pressure";
  COLORREF RightColor = 16711680;
  COLORREF RightGridColor = 16711680;
  int RightAutoScale = 1;
  CString RightMaximum = "1000.0";
  CString RightMinimum = "0.0";
  int RightSigDigits = 1;
  int RightMajorDivisions = 1;
  int RightMinorDivisions = 1;
  int RightLineWidth = 1;
  CString LastDataFile;
};

// What the program keeps while it runs and never writes to the file.
struct PlotRunState {
  CString SettingsPath;
  int ExitRequested = 0;
  int FirstDraw = 1;
  int Printing = 0;
  double PrintScale = 1.0;  // printer pixels per inch x 0.015 while printing
};

// Reads one line of at most size - 1 characters without its line end (CR LF
// or LF). The characters read with the line end counted once, as a text-mode
// read counts it; 0 at the end of the file, with an empty buffer.
int ReadLine(char* buffer, int size, FILE* file);

// The path of Plot83.cfg: the maker's folder under the profile's
// "Local Settings\Apps", made when missing; the Windows directory when that
// folder cannot be had. Always 1.
int BuildSettingsPath(PlotRunState& run);

// Fills the settings from the file; every value the file does not give (no
// file, a short file, a line that is no number) keeps its default.
void ReadSettings(const char* path, PlotSettings& settings);
// Writes the 44 lines, CR LF each, whole or not at all; says so in a message
// box when the file cannot be written. False then.
bool WriteSettings(const char* path, const PlotSettings& settings);

// The 44 lines of the settings file as text (CR LF each), and the settings
// from such a text (the values it does not give keep their defaults): a
// saved plot keeps the settings its chart was built with.
std::string SettingsText(const PlotSettings& settings);
void SettingsFromText(const std::string& text, PlotSettings& settings);

// The leading decimal number of a text, as the C library reads it (0 when
// there is none); `ok` tells whether there was one.
double LeadingNumber(const char* text, bool* ok = nullptr);
// A range text as days: a date and time when `dates`, else its leading number.
bool RangeValue(const CString& text, bool dates, double& value);
