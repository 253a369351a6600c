#pragma once
// What the uploads of the TWL 72plus's files share once a file is chosen:
// its destination's folders, made only below the folder the user chose, and
// the place of the user's header in an XML file, right after the file's own
// root start tag, whatever comes before it.
#include <cstddef>
#include <string>

namespace PT95 {

// The folders of `path` that do not exist yet, made from the top down; 1
// when the path names a file already or every folder stands. 0, logged,
// when the path is not below `folder` (the destination the user chose) or
// a folder cannot be made.
int CreateFolders(const std::string& path, const std::string& folder);

// Where the header goes in an XML file that begins with `head`: just after
// the root element's start tag and the line end that follows it (CR LF or
// LF, given back in `lineEnd`; CR LF when none follows). The XML
// declaration, processing instructions, comments, a document type and
// blanks before the root are passed over. npos when `head` holds no whole
// root start tag, or the root is an empty element.
std::size_t HeaderInsertOffset(const std::string& head, std::string* lineEnd);

// The header as it is inserted: a CDATA section (split where the text holds
// "]]>") that begins with a line end, then a line end.
std::string HeaderInsertText(const std::string& header, const std::string& lineEnd);

}  // namespace PT95
