#pragma once
// The path rules the upload and conversion outputs share.
#include <string>

namespace TWTerminal {

// The path without the extension of its last component: the text from the
// last "." of the file name on, unless that "." is the name's first
// character. A dot in a folder name is never taken for an extension.
std::string RemoveExtension(const std::string& path);

// A text of an instrument (device type, serial number) made fit to be part of
// a file name: path separators become "_" and ".." becomes "__", so the name
// cannot leave the folder it is put in.
std::string SafePathComponent(const std::string& text);

}  // namespace TWTerminal
