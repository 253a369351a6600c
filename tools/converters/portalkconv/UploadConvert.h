#pragma once
// Conversion of the text a recorder uploaded (.asc) into a converted data
// file (.cnv) in its ASCII form: the upload's header lines, "#" lines that
// describe the columns, "*END*", then one line of fixed-width columns per
// sample. The TWL 83 and its inductive-modem variant give temperature,
// pressure or depth and Julian time; the TWL 81 temperature, conductivity,
// pressure, optionally salinity and sound velocity, and Julian time.
#include <cstdint>
#include <string>
#include <string_view>

namespace tw::portalkconv {

enum class Upload { TWL83, TWL83IM, TWL81 };

struct UploadOptions {
  bool julianWrap = false;         // Julian days restart on 1 January
  double latitude = 0;             // TWL 83: above 0, pressure becomes depth
  bool timeDifference = false;     // TWL 81: a column of the time since the previous line
  double deploymentPressure = 0;   // TWL 81: the pressure of lines that have none
};

inline constexpr int kInputNotOpened = -1;
inline constexpr int kOutputNotOpened = -2;
inline constexpr int kNoStartLine = -3;
inline constexpr int kNoData = -4;

// The number of data lines written, or one of the codes above.
int ConvertUpload(Upload kind, const std::string& inputPath, const std::string& outputPath,
                  const UploadOptions& options);

// Depth in salt water from pressure (UNESCO 1983).
double DepthFromPressure(double pressure, double latitude);

// Seconds from 1 January 1990 (no days for years before it), with every year
// divisible by 4 a leap year; month 13 is the month after December.
int64_t SecondsSince1990(int year, int month, int day, int hour, int minute, int second);

// The Julian time of a data line's date text ("14 Jun 2006, 12:00:00" or
// "06-14-2006, 12:00:00"): 1.0 at 1 January 00:00 of `referenceYear`, or of
// the line's own year when `wrap` is set. -99 when the text is no such date.
double JulianTime(std::string_view date, int referenceYear, bool wrap);

}  // namespace tw::portalkconv
