/*
 * Reads conversion choices from the settings file, compares two sets of them and prints them for
 * debugging. The paths and PressureInstalled are not read from the settings, so the caller has to
 * fill them in.
 */
#include "terminal/conversion/Convert83DlgParams.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/os/DebugOutput.h"
#include "terminal/link/Settings.h"

namespace TWTerminal {

namespace {

constexpr char kNotFound[] = "<NOT_FOUND>";

// The key's text, or nothing when the settings file lacks it.
bool ReadKey(int index, char (&buffer)[64]) {
  // The marker is passed as the default text, which tells a missing key from one that is present
  // but empty. The buffer is an array reference, so sizeof gives 64 and not the size of a pointer.
  GetStringFromIniFile(index, kNotFound, buffer, sizeof buffer);
  return std::strcmp(buffer, kNotFound) != 0;
}

}  // namespace

bool CConvert83DlgParams::operator==(const CConvert83DlgParams& o) const {
  return ResetJulianDays == o.ResetJulianDays && XMLpath == o.XMLpath && CNVpath == o.CNVpath &&
         ASCpath == o.ASCpath && MakeCNVfile == o.MakeCNVfile && MakeASCfile == o.MakeASCfile &&
         OutputDepth == o.OutputDepth && Latitude == o.Latitude && PressureInstalled == o.PressureInstalled;
}

void CConvert83DlgParams::DebugDump() const {
  char text[1200];
  std::snprintf(text, sizeof text,
                "\tResetJulianDays: %d\n\tXMLpath: %s\n\tCNVpath: %s\n\tASCpath: %s\n\tMakeCNVfile: %d\n\t"
                "MakeASCfile: %d\n\tOutputDepth: %d\n\tLatitude: %lf\n\tPressureInstalled: %d\n",
                ResetJulianDays, XMLpath.c_str(), CNVpath.c_str(), ASCpath.c_str(), MakeCNVfile, MakeASCfile,
                OutputDepth, Latitude, PressureInstalled);
  OutputDebugString(text);
}

void CConvert83DlgParams::GetFromIniFile() {
  char value[64];
  // A missing latitude becomes 0.0, whereas the next two settings keep the value they had.
  Latitude = ReadKey(KEY_LATITUDE, value) ? std::atof(value) : 0.0;
  if (ReadKey(KEY_RESET_JULIAN_DAYS, value)) ResetJulianDays = std::atoi(value);
  if (ReadKey(KEY_OUTPUT_DEPTH, value)) OutputDepth = std::atoi(value);
  // Without the key both kinds are made; 2 gives .cnv alone, and 4, having neither bit, ends up as
  // both.
  const int kinds = ReadKey(KEY_TWL83_CONVERT_FILE_TYPE, value) ? std::atoi(value) : 3;
  MakeASCfile = (kinds & 1) != 0;
  MakeCNVfile = (kinds & 2) != 0;
  if (!MakeASCfile && !MakeCNVfile) MakeASCfile = MakeCNVfile = 1;
}

}  // namespace TWTerminal
