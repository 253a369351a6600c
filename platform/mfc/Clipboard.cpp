/*
 * Keeps text in the edits' own store and other formats in a locked map; setting either empties the
 * other.
 */
#include "platform/mfc/Clipboard.h"

#include <map>
#include <mutex>

#include "platform/mfc/ControlProcs.h"

namespace tw::mfc {

namespace {
std::mutex g_mutex;
std::map<UINT, std::string> g_formats;  // every format but the text
}  // namespace

void SetClipboardBytes(UINT format, std::string bytes) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_formats.clear();
    if (format != CF_TEXT) g_formats[format] = std::move(bytes);
  }
  // A non-text format sends an empty text to clear the old one; bytes is moved above only in that
  // case.
  SetClipboardText(format == CF_TEXT ? std::move(bytes) : std::string());
}

std::string ClipboardBytes(UINT format) {
  if (format == CF_TEXT) return ClipboardText();
  std::lock_guard<std::mutex> lock(g_mutex);
  const auto it = g_formats.find(format);
  return it == g_formats.end() ? std::string() : it->second;
}

}  // namespace tw::mfc
