#pragma once
// Splitting paths into folder, file name and extension. Both '/' and '\'
// separate folders, since paths may come from files written on Windows.
#include <string>

// The file-name part of `path` (after the last separator). With `withExtension`
// 0 the extension (from the last '.') is left off. Non-zero when the path has a
// file-name part.
int ExtractFileName(const std::string& path, std::string& name, int withExtension = 1);

// The folder part of `path` (up to the last separator). With
// `withTrailingSeparator` non-zero the separator stays at its end. Non-zero when
// the path has a folder part.
int ExtractDirectory(const std::string& path, std::string& folder, int withTrailingSeparator = 0);

// The extension of the file-name part, without its '.', or empty.
void ExtractExtension(const std::string& path, std::string& extension);

// Replaces the extension of the file-name part, or appends one when it has
// none. An empty extension removes it, dot included.
void SetExtension(std::string& path, const std::string& extension);

// Position of the last '/' or '\' in `path`, or npos.
std::string::size_type LastPathSeparator(const std::string& path);
