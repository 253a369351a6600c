#pragma once
// The fields of Chartix's setup records in their files: each key is a child
// element with the attribute "value" (a ranged setting has four attributes).
// A field that cannot be read keeps its value; the result says why.
//
// A file gives a ranged setting its value, never its limits: the limits and
// initial value are the program's, so a value a file widened the range for
// can never reach a table of line types, symbols or texts. A value outside
// the file's own range or the program's reads as the initial value.
#include <string>

#include "libs/xml/TWLXML.h"
#include "platform/config/Range.h"

class CArchive;

namespace chartix {

LONG ReadIntSetting(TWLXML::CInputNode* node, const char* key, int& value);
LONG ReadDoubleSetting(TWLXML::CInputNode* node, const char* key, double& value);
// A text of at most 259 characters (a longer one is cut there).
LONG ReadTextSetting(TWLXML::CInputNode* node, const char* key, std::string& value);
// A path, whole: a path cut short would name another file.
LONG ReadPathSetting(TWLXML::CInputNode* node, const char* key, std::string& value);
// The longest text the XML writer takes: longer titles and labels are written
// cut to it (the plot shows no more of them).
std::string WritableText(const std::string& text);

// The element `key` with "value", "high", "low" and "initialValue"; a
// missing attribute leaves the setting as it was and is the result.
LONG ReadRangedSetting(TWLXML::CInputNode* node, const char* key, CRange<int>& setting);
LONG WriteRangedSetting(TWLXML::COutputNode* node, const char* key, CRange<int>& setting);
// Only the element's "value", set through the range (refused, keeping the
// value, when outside it).
LONG ReadRangedValue(TWLXML::CInputNode* node, const char* key, CRange<int>& setting);
// The binary form of the older setup files: value, low, high, initial value.
void ReadRangedSetting(CArchive& archive, CRange<int>& setting);

// Reads field after field whatever failed before, and remembers a failure.
struct CFieldReader {
  TWLXML::CInputNode* node;
  bool failed = false;
  bool Note(LONG result) {
    failed = failed || result != 0;
    return result == 0;
  }
  bool Int(const char* key, int& value) { return Note(ReadIntSetting(node, key, value)); }
  bool Double(const char* key, double& value) { return Note(ReadDoubleSetting(node, key, value)); }
  bool Text(const char* key, std::string& value) { return Note(ReadTextSetting(node, key, value)); }
  bool Ranged(const char* key, CRange<int>& setting) { return Note(ReadRangedSetting(node, key, setting)); }
  bool RangedValue(const char* key, CRange<int>& setting) { return Note(ReadRangedValue(node, key, setting)); }
  LONG Result() const { return failed ? 1 : 0; }
};

// Writes field after field and stops at the first that cannot be written.
struct CFieldWriter {
  TWLXML::COutputNode* node;
  LONG result = 0;
  CFieldWriter& Int(const char* key, int value) {
    if (result == 0) result = node->PutChildWithIntAttribute(key, value, "value");
    return *this;
  }
  CFieldWriter& Double(const char* key, double value) {
    if (result == 0) result = node->PutChildWithDoubleAttribute(key, value, "value");
    return *this;
  }
  CFieldWriter& Text(const char* key, const std::string& value) {
    if (result == 0) result = node->PutChildWithStringAttribute(key, value.c_str(), "value");
    return *this;
  }
  CFieldWriter& Ranged(const char* key, CRange<int>& setting) {
    if (result == 0) result = WriteRangedSetting(node, key, setting);
    return *this;
  }
  CFieldWriter& Child(const char* key, TWLXML::IDocObj& record, int index = -1) {
    if (result == 0) result = node->WriteChildObject(key, &record, index);
    return *this;
  }
};

// Reads a 32-bit integer of the older binary setup files into an int.
int ReadArchiveInt(CArchive& archive);
// The version word of a record of the older binary setup files, which are
// only ever read.
int ReadArchiveVersion(CArchive& archive);

}  // namespace chartix
