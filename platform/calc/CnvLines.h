#pragma once
// Reading and writing the lines of a converted data file (.cnv): header
// lines, data scans in ASCII (11 characters a value, CR LF) or binary
// (little-endian 4-byte fields), NMEA positions and start times of the
// header.
#include <cstddef>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/calc/CalcTypes.h"

// Reads the next line (at most size - 1 characters, its line end included
// when it fits) into the buffer and writes it unchanged to the output. 0 at
// the end of the input or when the line cannot be written.
int CopyLine(char* buffer, int size, FILE* input, FILE* output);

// Reads the next data scan of n values. Format 0 (binary): n 4-byte fields,
// IEEE singles but the int32 seconds of identifiers 85, 125 and 126. Format 3
// (ASCII): one line of n 11-character fields; a line of other widths is read
// as n numbers apart by blanks. A bad flag comes back as -9.99e-29 exactly.
// 0 at the end of the data (also at a short or unreadable scan).
int GetValues(double* values, const VARIABLE* variables, int n, int format, FILE* input);
// Writes one scan in the same layouts: ASCII fields from GetFormatStr and
// CR LF. 0 when it could not be written.
int StoreValues(const double* values, const VARIABLE* variables, int n, int format, FILE* output);

// The pieces of GetValues and StoreValues, for callers that read and write
// the bytes themselves: one ASCII scan from the text of its line (the line
// end left off; non-zero when it held the n values), and one binary scan of
// n values from or into 4 n bytes.
int ParseValues(const char* text, std::size_t length, double* values, const VARIABLE* variables, int n);
// ParseValues for the scans of one file read one after another: a field of
// the same characters as in the scan read before takes that scan's value
// again (a flag, a position, a slow sensor repeat from scan to scan).
class CScanParser {
 public:
  int Parse(const char* text, std::size_t length, double* values, const VARIABLE* variables, int n);

 private:
  std::vector<char> m_lastText;  // the last scan of fixed fields, empty after any other
  std::vector<double> m_lastValues;
};
void UnpackValues(const unsigned char* bytes, double* values, const VARIABLE* variables, int n);
void PackValues(const double* values, const VARIABLE* variables, int n, unsigned char* bytes);

// The number (from 1) of the line of a file that starts at byte `position`,
// for a message about that line; 0 when the file cannot be read.
long LineNumberAt(const char* path, long long position);

// The latitude or longitude of an NMEA header text ("47 36.36 N",
// "122 20.12 W", or a signed decimal): degrees, south and west negative.
// Non-zero when the text held a position.
int GetLatLon(const char* text, double* value);

// The start time of a "# start_time =" line's text ("Mar 05 2013 14:07:59",
// a bracketed source may follow). Non-zero when it could be read; only the
// date and time fields of `time` are set (tm_year from 1900, tm_mon from 0).
int GetSTime(const char* text, struct tm* time);
// The same as seconds since 1 January 00:00:00 of that year, and the year.
int GetSTime(const char* text, long* secondsOfYear, int* year);

// Adds seconds (truncated to whole seconds) to a calendar time and brings
// every field back into range.
void AddTime(struct tm* time, double seconds);
