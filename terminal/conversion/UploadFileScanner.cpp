/*
 * Walks a file with one fixed buffer and three states, and turns it into calls to a derived
 * class's handlers. Scan splits the bytes into text, tags and skipped sections; HandleTag takes a
 * finished tag apart and calls the start and end handlers. The state, the collected tag and the
 * progress through a section's end mark outlive each read, so a read may end anywhere. A handler
 * that returns 0 ends the pass at once.
 */
#include "terminal/conversion/UploadFileScanner.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace TWTerminal {

namespace {

constexpr std::size_t kReadSize = 1 << 16;
// A tag longer than this is no tag of the frame: its text is dropped.
constexpr std::size_t kMaxTagLength = 1 << 16;

enum EState { TEXT, TAG, SECTION };

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

bool IsNameEnd(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>'; }

}  // namespace

// A hit counts only as a whole name followed by an equals sign and a quote: a search for Addr
// passes over startAddr, because the t before it ends no name. The value is copied without
// decoding entities and stays untouched when the result is false.
bool FindAttribute(const std::string& attributes, const char* name, std::string& value) {
  const std::size_t length = std::strlen(name);
  for (std::size_t at = attributes.find(name); at != std::string::npos; at = attributes.find(name, at + 1)) {
    if (at > 0 && !IsNameEnd(attributes[at - 1])) continue;
    std::size_t p = at + length;
    while (p < attributes.size() && (attributes[p] == ' ' || attributes[p] == '\t')) ++p;
    if (p >= attributes.size() || attributes[p] != '=') continue;
    ++p;
    while (p < attributes.size() && (attributes[p] == ' ' || attributes[p] == '\t')) ++p;
    if (p >= attributes.size() || (attributes[p] != '"' && attributes[p] != '\'')) continue;
    const std::size_t close = attributes.find(attributes[p], p + 1);
    if (close == std::string::npos) return false;
    value = attributes.substr(p + 1, close - p - 1);
    return true;
  }
  return false;
}

int CUploadFileScanner::HandleTag() {
  // m_tag holds what stood between "<" and ">".
  if (m_tag.empty() || m_tag[0] == '?' || m_tag[0] == '!') return 1;
  const bool closing = m_tag[0] == '/';
  const std::size_t begin = closing ? 1 : 0;
  std::size_t end = begin;
  while (end < m_tag.size() && !IsNameEnd(m_tag[end])) ++end;
  const std::string name = m_tag.substr(begin, end - begin);
  if (closing) return OnEndTag(name);
  // An empty element loses its final slash from the attributes and then gets both calls, so
  // handlers see the same pair as for separate start and end tags.
  const bool empty = m_tag.back() == '/';
  const std::string attributes = m_tag.substr(end, m_tag.size() - end - (empty ? 1 : 0));
  if (!OnStartTag(name, attributes)) return 0;
  return empty ? OnEndTag(name) : 1;
}

int CUploadFileScanner::Scan(const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return -1;
  std::unique_ptr<char[]> buffer(new char[kReadSize]);
  EState state = TEXT;
  const char* sectionEnd = nullptr;  // "]]>" or "-->" while in a section
  std::size_t matched = 0;
  m_tag.clear();
  for (;;) {
    const std::size_t got = std::fread(buffer.get(), 1, kReadSize, file.get());
    // fread gives 0 both at the end and on an error, and ferror tells them apart. At the end the
    // handler's answer becomes the result.
    if (got == 0) {
      if (std::ferror(file.get())) return -1;
      return OnEndOfFile(state != TEXT);
    }
    const char* p = buffer.get();
    const char* const end = p + got;
    while (p < end) {
      if (state == TEXT) {
        const char* open = static_cast<const char*>(std::memchr(p, '<', static_cast<std::size_t>(end - p)));
        const char* stop = open ? open : end;
        // The text points into the read buffer, which the next read overwrites, so a handler must
        // copy what it wants to keep.
        if (stop > p && !OnText(p, static_cast<std::size_t>(stop - p))) return 0;
        if (!open) break;
        p = open + 1;
        state = TAG;
        m_tag.clear();
        continue;
      }
      if (state == SECTION) {
        const char c = *p++;
        if (c == sectionEnd[matched])
          ++matched;
        else if (!(matched == 2 && c == sectionEnd[1]))  // "]]]>" and "--->" still end there
          matched = c == sectionEnd[0] ? 1 : 0;
        if (sectionEnd[matched] == '\0') state = TEXT;
        continue;
      }
      const char c = *p++;
      if (c == '<') {
        // A "<" the instrument sent as text: the tag starts here.
        m_tag.clear();
        continue;
      }
      if (c == '>') {
        state = TEXT;
        if (m_tag.size() <= kMaxTagLength && !HandleTag()) return 0;
        continue;
      }
      // One character past the limit is still stored: a size of 65537 marks the tag as too long,
      // and it is dropped at its end while memory stops growing.
      if (m_tag.size() <= kMaxTagLength) m_tag.push_back(c);
      if (m_tag == "![CDATA[" || m_tag == "!--") {
        sectionEnd = m_tag[1] == '[' ? "]]>" : "-->";
        state = SECTION;
        matched = 0;
      }
    }
  }
}

}  // namespace TWTerminal
