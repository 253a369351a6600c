/*
 * Starts an upload's settings with the whole memory as the sample range, and wraps header comments
 * in line breaks.
 */
#include "terminals/usbdevices/UploadSettings.h"

namespace usbDevices {

CUploadSettings::CUploadSettings(int bytes, int samples)
    : m_nBytes(bytes), m_nSamples(samples), m_nLastSample(samples > 0 ? samples - 1 : 0) {}

void StoreHeaderComments(const CString& text, CUploadSettings& settings) {
  if (text.IsEmpty()) return;
  settings.m_comments = "\r\n" + text.str() + "\r\n";
}

}  // namespace usbDevices
