#pragma once
// What the user chose in an upload dialog for one upload: the file, all data
// or a range (by date or by sample number, both ends included), the data
// format and the comments for the file's header.
#include <optional>
#include <string>

#include "platform/mfc/String.h"

namespace usbDevices {

enum EUploadType { UPLOAD_TYPE_ALL = 0, UPLOAD_TYPE_DATE_RANGE = 1, UPLOAD_TYPE_SAMPLE_RANGE = 2 };

class CUploadSettings {
 public:
  // `bytes` and `samples` of the instrument's state. The sample range starts
  // as the whole memory: 0 to samples - 1.
  CUploadSettings(int bytes, int samples);

  int m_nBytes;
  int m_nSamples;
  std::string m_strOutputPath;
  int m_nUploadType = UPLOAD_TYPE_ALL;
  double m_dStartTime = 0;  // seconds since 1 January 2000
  double m_dEndTime = 0;
  int m_nFirstSample = 0;
  int m_nLastSample;
  // The comment characters of the header ("\r\n", the text, "\r\n"), when any.
  std::optional<std::string> m_comments;
  bool m_bBinaryFormat = true;
};

// A text that is not empty replaces the comments with "\r\n", it and "\r\n".
void StoreHeaderComments(const CString& text, CUploadSettings& settings);

}  // namespace usbDevices
