#pragma once
// The text file of position and pressure that may stand beside a .cnv: the
// input's path with its last four characters replaced by ".txt", holding
// lines such as "Latitude: 47.5", "Longitude: -122.3", "Pressure: 4.0".
namespace teos10a {

struct STextFileReader {
  STextFileReader() = default;
  virtual ~STextFileReader() = default;
  STextFileReader(const STextFileReader&) = default;
  STextFileReader& operator=(const STextFileReader&) = default;

  // Reads the text file of the input `inputPath`; 1 when it was read, 0
  // when it is missing or cannot be opened (said in the log). A later line
  // with a key wins over an earlier one.
  int ReadTextFile(const char* inputPath);
  // 1 when `line` begins with `key` (case ignored) and a number follows it
  // directly, blanks allowed before it; the number goes into `value`.
  int ReadOneParam(const char* line, const char* key, double* value);

  double m_dLatitude = 0.0;
  int m_bLatitudeFound = 0;
  double m_dLongitude = 0.0;
  int m_bLongitudeFound = 0;
  double m_dPressure = 0.0;
  int m_bPressureFound = 0;
};

}  // namespace teos10a
