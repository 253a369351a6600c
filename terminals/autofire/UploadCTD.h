#pragma once
// The CTD uploads' common part. The raw data file (.hex) and its header,
// which every scan and cast upload and the Holdfast's write the same way:
// the configuration's title line, the file's name, the program's version,
// the sensors' serial numbers, the upload time (local and UTC), the user's
// header, the instrument's status reply and the cast text, then "*END*".
// The signal to the sampler around the CTD's dialogue ("ue" before, "ud"
// after), the cast headers of the CTD's "DH" reply, and the choice of what
// to upload and where.
//
// The cast headers come from the instrument: they are kept by cast number,
// and a header whose numbers lie outside the limits below, or whose cast
// appeared already, is refused with a log line. A cast asked for that has
// no header is refused too, never looked up blindly.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "terminals/autofire/Upload.h"

class CCTD;

namespace ptaf {

// The limits of a cast header the instrument sends.
inline constexpr int kMaxCastNumber = 9999;
inline constexpr int kMaxScanNumber = 99999999;
inline constexpr std::size_t kMaxCastHeaderLength = 255;

struct SCastHeader {
  std::string text;  // "* " + the header line + CR LF
  int castNumber = 0;
  int firstScan = 0;
  int lastScan = 0;
};

// One line of a "DH" reply read as a cast header: the cast number at its
// sixth character, the first scan after `scanWord` (" samples ", " smpls "),
// the last after " to ". False when the line is not a header (`refusal`
// empty) or is one whose numbers break the limits (`refusal` says why).
bool ReadCastHeaderLine(const std::string& line, const char* scanWord, SCastHeader* header, std::string* refusal);

class CUploadCTD : public CUpload {
 public:
  explicit CUploadCTD(const CSettings* settings);

  // The user's header, then the file under its partial name (an older file
  // replaced) in `dataFile` with the header lines: 1, or 0 when the header
  // prompt was cancelled or the file could not be opened or written.
  int WriteDataFileHeader(const std::string& path, const std::string& castText);
  std::string GetDataFileTitle() const { return DataFileTitle(ConfigurationType()); }
  std::string GetUploadTimeLine() const;

  // The selection and the file names through the dialogs (1046 when the
  // option asks for it, then 1047): 0 when cancelled.
  virtual int GetUploadParameters();
  // The moored-mode dialog (1051) on the scans, then 1047: 0 when cancelled.
  int GetMooredModeParameters();
  // The cast headers from the reply queue (which it empties): how many were
  // kept; 0 when there is none. The keyword is "cast", or "hdr" (moored)
  // when the reply holds no "cast".
  virtual int ParseCastHeaders();
  // The sampler told that the CTD's dialogue begins ("ue") or has ended
  // ("ud"), the line then back at the CTD's settings (and, at the end, the
  // CTD woken): false when the sampler did not answer, which is logged.
  virtual bool SignalSampler(bool starting);

  // The header of a cast; null, with "No header for cast %d." logged, when
  // the instrument gave none.
  const SCastHeader* CastHeader(int castNumber) const;
  // The texts of every header, by cast number.
  std::string GetAllCastHeaders() const;
  const std::map<int, SCastHeader>& CastHeaders() const { return castHeaders; }
  void DeleteCastHeaders() { castHeaders.clear(); }

  bool mooredHeaders = false;
  const char* progressWord;
  int firstScan = 0, lastScan = 0;
  int firstCast = 0, lastCast = 0;

 protected:
  // The sampler told ("ue"), the CTD woken (1045 when it is not), its status
  // ("ds", at least 50 characters of header lines) and its cast headers
  // ("DH"): false, logged, at the first that fails.
  bool BeginCtdDialogue();
  // "ud" to the sampler, the user warned when it did not answer.
  void EndSamplerSignal();
  // The configuration file's serial numbers and scan length for the TWL 72
  // and the Holdfast: 0 after the box that says what is missing.
  int TakeConfigurationFile(int* scanLength);
  // The instrument configuration file of the settings, loaded; null when the
  // path names no file or the file cannot be read.
  std::unique_ptr<CCTD> ReadInstrumentConfiguration() const;
  // serialNumberLines from the serial numbers of sensors 0 (temperature) and
  // 1 (conductivity): false when either is empty.
  bool TakeSerialNumbers(const CCTD& configuration);

  // The kind of file the file question offers (an XML upload's differs).
  int outputFileKind = kUploadHexFile;
  // Guards the progress counters of the subclasses against the progress window's timer.
  mutable std::mutex progressLock;
  std::map<int, SCastHeader> castHeaders;
};

}  // namespace ptaf
