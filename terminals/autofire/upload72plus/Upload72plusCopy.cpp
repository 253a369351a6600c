/*
 * Makes the folders an upload needs and works out where and how a header goes into an XML file.
 * CreateFolders stands alone, while the other two functions work as a pair: HeaderInsertOffset
 * finds the place and the line end in use there, and HeaderInsertText takes that line end to build
 * the text. Nothing is kept between calls.
 */
#include "terminals/autofire/upload72plus/Upload72plusCopy.h"

#include <cctype>

#include "platform/os/Files.h"
#include "terminal/conversion/UploadDataFile.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace PT95 {

using TWUtility::CDiagnostics;

namespace {

// An empty folder stays empty instead of turning into "/", which lets CreateFolders see that no
// destination was given.
std::string WithSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder;
}

bool StartsWith(const std::string& text, std::size_t at, const char* start) {
  return text.compare(at, std::char_traits<char>::length(start), start) == 0;
}

// The index after the end of the markup that starts at `at` and ends with
// `end`; npos when it does not end within the text.
std::size_t After(const std::string& text, std::size_t at, const char* end) {
  const std::size_t found = text.find(end, at);
  return found == std::string::npos ? found : found + std::char_traits<char>::length(end);
}

}  // namespace

int CreateFolders(const std::string& path, const std::string& folder) {
  if (tw::os::FileExists(path)) return 1;
  // Only below the destination folder the user chose, and only folders the
  // upload names (the date, the cast's time).
  const std::string root = WithSeparator(folder);
  // The root ends in a separator here, so for "C:/up" a path in "C:/up2/" does not match. A
  // backslash below the root is refused because the loop splits at "/" only and would take it as
  // part of a folder's name.
  if (root.empty() || path.compare(0, root.size(), root) != 0 || path.find("..") != std::string::npos ||
      path.find('\\', root.size()) != std::string::npos) {
    CDiagnostics::Log(("CreateFolders - '" + path + "' is not inside the destination folder '" + root + "'.").c_str(),
                      CDiagnostics::LOG_ERRORS);
    return 0;
  }
  std::string made = root;
  const std::string below = path.substr(root.size());
  std::size_t from = 0;
  // Each pass ends at a "/", so the file name after the last one is not made into a folder:
  // "2020-01-02/Cast at 030405/f.XML" gives two folders. CreateDirectory makes one level at a
  // time, hence parents first.
  for (std::size_t at = below.find('/'); at != std::string::npos; at = below.find('/', from)) {
    made += below.substr(from, at - from) + "/";
    from = at + 1;
    if (tw::os::FolderExists(made)) continue;
    if (!::CreateDirectory(made.c_str(), nullptr)) {
      CDiagnostics::LogError(("CreateDirectory failed for '" + made + "'.").c_str(), GetLastError(),
                             CDiagnostics::LOG_ERRORS);
      return 0;
    }
  }
  return 1;
}

std::size_t HeaderInsertOffset(const std::string& head, std::string* lineEnd) {
  std::size_t at = StartsWith(head, 0, "\xEF\xBB\xBF") ? 3 : 0;
  for (;;) {
    while (at < head.size() && std::isspace(static_cast<unsigned char>(head[at]))) ++at;
    if (at >= head.size() || head[at] != '<') return std::string::npos;
    if (StartsWith(head, at, "<?")) {
      at = After(head, at, "?>");
    } else if (StartsWith(head, at, "<!--")) {
      // The search starts behind the four opening characters, or the dashes of "<!-->" would count
      // as the comment's end too.
      at = After(head, at + 4, "-->");
    } else if (StartsWith(head, at, "<!")) {
      at = After(head, at, ">");
    } else {
      break;
    }
    if (at == std::string::npos) return at;
  }
  // The root's start tag, its attribute values quoted.
  if (at + 1 >= head.size() || !(std::isalpha(static_cast<unsigned char>(head[at + 1])) || head[at + 1] == '_'))
    return std::string::npos;
  // A ">" inside a quoted value does not end the tag: in "<a b='x>y'>" followed by CR LF the one
  // at 7 is skipped, the one at 10 ends the tag, and the result is 13.
  char quote = 0;
  std::size_t end = at + 1;
  for (; end < head.size(); ++end) {
    const char c = head[end];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      break;
    }
  }
  if (end >= head.size() || head[end - 1] == '/') return std::string::npos;
  ++end;
  std::string ending = "\r\n";
  if (StartsWith(head, end, "\r\n")) {
    end += 2;
  } else if (StartsWith(head, end, "\n")) {
    ending = "\n";
    end += 1;
  } else {
    // Empty tells HeaderInsertText that the tag had no line end, so that it puts one before the
    // section.
    ending.clear();
  }
  if (lineEnd) *lineEnd = ending;
  return end;
}

std::string HeaderInsertText(const std::string& header, const std::string& lineEnd) {
  const std::string ending = lineEnd.empty() ? "\r\n" : lineEnd;
  // A tag with no line end after it gets one before the section.
  return (lineEnd.empty() ? ending : std::string()) + TWTerminal::CUploadDataFile::CDataSection(ending + header) +
         ending;
}

}  // namespace PT95
