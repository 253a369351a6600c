#include "platform/os/Profile.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>

#include "platform/os/Files.h"

namespace tw::os {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string Trim(std::string_view text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && ::strcasecmp(a.c_str(), b.c_str()) == 0;
}

// A line of the file without its end, and its end ("\r\n", "\n", or
// nothing on a last line without one), so that untouched lines are written
// back byte for byte.
struct Line {
  std::string text;
  std::string end;
};

struct KeyValue {
  std::string key;
  std::string value;  // blanks removed, quotes kept
};

std::optional<std::string> SectionOf(const Line& line) {
  std::string text = Trim(line.text);
  if (text.empty() || text[0] != '[') return std::nullopt;
  std::size_t close = text.find(']');
  return Trim(std::string_view(text).substr(1, close == std::string::npos ? close : close - 1));
}

std::optional<KeyValue> KeyOf(const Line& line) {
  std::string text = Trim(line.text);
  std::size_t equals = text.find('=');
  if (text.empty() || text[0] == ';' || text[0] == '[' || equals == std::string::npos)
    return std::nullopt;
  KeyValue entry{Trim(std::string_view(text).substr(0, equals)),
                 Trim(std::string_view(text).substr(equals + 1))};
  if (entry.key.empty()) return std::nullopt;
  return entry;
}

std::string Unquote(std::string value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

// Names and values become one line each, whatever the caller passed.
std::string OneLine(const char* text) {
  std::string line = text;
  std::replace_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return line;
}

class Document {
 public:
  explicit Document(const std::string& bytes) {
    std::size_t start = 0;
    while (start < bytes.size()) {
      std::size_t newline = bytes.find('\n', start);
      if (newline == std::string::npos) {
        lines_.push_back({bytes.substr(start), ""});
        break;
      }
      bool crlf = newline > start && bytes[newline - 1] == '\r';
      std::size_t textEnd = crlf ? newline - 1 : newline;
      lines_.push_back({bytes.substr(start, textEnd - start), crlf ? "\r\n" : "\n"});
      start = newline + 1;
    }
  }

  std::string Bytes() const {
    std::string bytes;
    for (const auto& line : lines_) bytes += line.text + line.end;
    return bytes;
  }

  // Index of the first header of the section, or npos.
  std::size_t FindSection(const std::string& name) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      auto section = SectionOf(lines_[i]);
      if (section && SameName(*section, name)) return i;
    }
    return std::string::npos;
  }

  // Index of the line after the section that starts at `header`.
  std::size_t SectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < lines_.size() && !SectionOf(lines_[i])) ++i;
    return i;
  }

  std::vector<std::string> SectionNames() const {
    std::vector<std::string> names;
    for (const auto& line : lines_)
      if (auto section = SectionOf(line)) AddUnique(names, *section);
    return names;
  }

  // The key lines of the first section of the name.
  std::vector<KeyValue> Entries(const std::string& section) const {
    std::vector<KeyValue> entries;
    std::size_t header = FindSection(section);
    if (header == std::string::npos) return entries;
    for (std::size_t i = header + 1, end = SectionEnd(header); i < end; ++i)
      if (auto entry = KeyOf(lines_[i])) entries.push_back(*entry);
    return entries;
  }

  std::optional<std::string> Value(const std::string& section, const std::string& key) const {
    for (const auto& entry : Entries(section))
      if (SameName(entry.key, key)) return Unquote(entry.value);
    return std::nullopt;
  }

  void Set(const std::string& section, const std::string& key, const std::string& value) {
    std::size_t header = FindSection(section);
    if (header == std::string::npos) {
      if (!lines_.empty()) EndLine(lines_.size() - 1);
      lines_.push_back({"[" + section + "]", "\r\n"});
      lines_.push_back({key + "=" + value, "\r\n"});
      return;
    }
    std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
      auto entry = KeyOf(lines_[i]);
      if (entry && SameName(entry->key, key)) {
        lines_[i] = {entry->key + "=" + value, "\r\n"};
        return;
      }
    }
    // After the section's last line, before the blank lines that part it from the next.
    std::size_t at = end;
    while (at > header + 1 && Trim(lines_[at - 1].text).empty()) --at;
    EndLine(at - 1);
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), {key + "=" + value, "\r\n"});
  }

  // Every line of the key in every section of the name; whether any went.
  bool DeleteKey(const std::string& section, const std::string& key) {
    bool changed = false;
    bool inside = false;
    for (std::size_t i = 0; i < lines_.size();) {
      if (auto name = SectionOf(lines_[i])) inside = SameName(*name, section);
      auto entry = inside ? KeyOf(lines_[i]) : std::nullopt;
      if (entry && SameName(entry->key, key)) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
      } else {
        ++i;
      }
    }
    return changed;
  }

  // Every section of the name, header to the next header.
  bool DeleteSection(const std::string& section) {
    bool changed = false;
    for (std::size_t header; (header = FindSection(section)) != std::string::npos;) {
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header),
                   lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(header)));
      changed = true;
    }
    return changed;
  }

 private:
  static void AddUnique(std::vector<std::string>& names, const std::string& name) {
    for (const auto& known : names)
      if (SameName(known, name)) return;
    names.push_back(name);
  }
  void EndLine(std::size_t i) {
    if (lines_[i].end.empty()) lines_[i].end = "\r\n";
  }

  std::vector<Line> lines_;
};

Document Load(const char* file) { return Document(ReadWholeFile(file).value_or(std::string())); }

DWORD CopyValue(const std::string& value, LPSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  std::size_t n = std::min<std::size_t>(value.size(), size - 1);
  std::memcpy(buffer, value.data(), n);
  buffer[n] = '\0';
  return static_cast<DWORD>(n);
}

// "a\0b\0" and a closing NUL; cut short, the list ends in two NULs.
DWORD CopyList(const std::vector<std::string>& items, LPSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  std::string all;
  for (const auto& item : items) all += item + '\0';
  if (all.size() + 1 <= size) {
    std::memcpy(buffer, all.data(), all.size());
    buffer[all.size()] = '\0';
    if (all.empty() && size > 1) buffer[1] = '\0';
    return static_cast<DWORD>(all.size());
  }
  if (size < 2) {
    buffer[0] = '\0';
    return 0;
  }
  std::memcpy(buffer, all.data(), size - 2);
  buffer[size - 2] = '\0';
  buffer[size - 1] = '\0';
  return size - 2;
}

std::vector<std::string> KeyNames(const Document& document, const std::string& section) {
  std::vector<std::string> names;
  for (const auto& entry : document.Entries(section)) {
    bool known = std::any_of(names.begin(), names.end(),
                             [&](const std::string& name) { return SameName(name, entry.key); });
    if (!known) names.push_back(entry.key);
  }
  return names;
}

// One mutex per settings file, so that the threads of this process take
// turns without racing each other for the file lock below.
std::mutex& PathMutex(const std::string& path) {
  static auto* lock = new std::mutex;
  static auto* mutexes = new std::map<std::string, std::unique_ptr<std::mutex>>;
  std::error_code error;
  std::string key = std::filesystem::absolute(path, error).lexically_normal().string();
  std::lock_guard<std::mutex> guard(*lock);
  auto& entry = (*mutexes)[key];
  if (!entry) entry = std::make_unique<std::mutex>();
  return *entry;
}

// Opens and locks the file for a change, against writers in other processes
// too. A writer may have renamed a new file over it while this one waited, so
// the lock counts only when the locked file is still the one at the path;
// each retry means another writer has finished.
class LockedProfile {
 public:
  LockedProfile(const std::string& path, bool create) : guard_(PathMutex(path)) {
    for (;;) {
      int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
      if (fd < 0) {
        missing_ = errno == ENOENT && !create;
        SetPathError(path);
        return;
      }
      UniqueHandle handle(HandleFromDescriptor(fd, FileDescriptorObject::Kind::File));
      if (!LockRange(handle.Get(), 0, UINT64_MAX, true, INFINITE)) return;
      struct stat locked{}, current{};
      if (::fstat(fd, &locked) == 0 && ::stat(path.c_str(), &current) == 0 &&
          locked.st_dev == current.st_dev && locked.st_ino == current.st_ino) {
        handle_ = std::move(handle);
        return;
      }
    }
  }
  bool Held() const { return static_cast<bool>(handle_); }
  // The file did not exist and was not to be created.
  bool Missing() const { return missing_; }

 private:
  std::lock_guard<std::mutex> guard_;
  UniqueHandle handle_;
  bool missing_ = false;
};

}  // namespace

std::optional<std::string> ReadProfileString(const std::string& file, const std::string& section,
                                             const std::string& key) {
  return Load(file.c_str()).Value(section, key);
}

std::vector<std::string> ProfileSectionNames(const std::string& file) {
  return Load(file.c_str()).SectionNames();
}

std::vector<std::string> ProfileKeyNames(const std::string& file, const std::string& section) {
  return KeyNames(Load(file.c_str()), section);
}

}  // namespace tw::os

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                              DWORD size, LPCSTR file) {
  if (!file) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return tw::os::CopyValue("", buffer, size);
  }
  tw::os::Document document = tw::os::Load(file);
  if (!section) return tw::os::CopyList(document.SectionNames(), buffer, size);
  if (!key) return tw::os::CopyList(tw::os::KeyNames(document, section), buffer, size);
  if (auto value = document.Value(section, key)) return tw::os::CopyValue(*value, buffer, size);
  std::string fallback = defaultValue ? defaultValue : "";
  while (!fallback.empty() && fallback.back() == ' ') fallback.pop_back();
  SetLastError(ERROR_FILE_NOT_FOUND);
  return tw::os::CopyValue(fallback, buffer, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR file) {
  if (!section || !key || !file) return static_cast<UINT>(defaultValue);
  auto value = tw::os::Load(file).Value(section, key);
  if (!value || value->empty()) return static_cast<UINT>(defaultValue);
  const char* p = value->c_str();
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  UINT base = 10;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    base = 16;
    p += 2;
  }
  UINT result = 0;
  for (;; ++p) {
    UINT digit;
    if (*p >= '0' && *p <= '9') digit = static_cast<UINT>(*p - '0');
    else if (base == 16 && *p >= 'a' && *p <= 'f') digit = static_cast<UINT>(*p - 'a' + 10);
    else if (base == 16 && *p >= 'A' && *p <= 'F') digit = static_cast<UINT>(*p - 'A' + 10);
    else break;
    result = result * base + digit;  // wraps as the system's conversion does
  }
  return negative ? 0u - result : result;
}

namespace tw::os {
namespace {

// Sets one key in the loaded document; whether its value reads differently now.
// A value that reads as the file's reads already leaves the file alone:
// programs set their keys at every start and end, and each new file costs a
// sync to disk under the lock that every other writer waits for.
// The line of a key left as it reads keeps its bytes, beside a key that changed.
bool SetValue(Document& document, const char* section, const char* key, const char* value) {
  const std::string name = OneLine(section), entry = OneLine(key);
  Document changed = document;
  changed.Set(name, entry, OneLine(value));
  if (changed.Value(name, entry) == document.Value(name, entry)) return false;
  document = std::move(changed);
  return true;
}

}  // namespace

bool WriteProfileStrings(const std::string& file, const std::string& section,
                         const std::vector<std::pair<std::string, std::string>>& values) {
  if (file.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  LockedProfile lock(file, true);
  if (!lock.Held()) return false;
  Document document = Load(file.c_str());
  bool changed = false;
  for (const auto& [key, value] : values) changed = SetValue(document, section.c_str(), key.c_str(), value.c_str()) || changed;
  if (changed && !ReplaceFileContents(file, document.Bytes())) return false;
  SetLastError(ERROR_SUCCESS);
  return true;
}

}  // namespace tw::os

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  if (!file || !*file || (!section && key)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!section) return TRUE;  // nothing is cached, so there is nothing to flush
  const bool setting = key && value;
  tw::os::LockedProfile lock(file, setting);
  if (!lock.Held()) return lock.Missing() ? TRUE : FALSE;  // nothing to delete in no file

  tw::os::Document document = tw::os::Load(file);
  bool changed = true;
  if (setting)
    changed = tw::os::SetValue(document, section, key, value);
  else if (key)
    changed = document.DeleteKey(section, key);
  else
    changed = document.DeleteSection(section);
  if (changed && !tw::os::ReplaceFileContents(file, document.Bytes())) return FALSE;
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

DWORD GetPrivateProfileSection(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR file) {
  std::vector<std::string> lines;
  if (section && file)
    for (const auto& entry : tw::os::Load(file).Entries(section))
      lines.push_back(entry.key + "=" + entry.value);
  return tw::os::CopyList(lines, buffer, size);
}

DWORD GetPrivateProfileSectionNames(LPSTR buffer, DWORD size, LPCSTR file) {
  return GetPrivateProfileString(nullptr, nullptr, nullptr, buffer, size, file);
}
