/*
 * Moves single setup fields between the program and its XML or older binary files. The XML readers
 * fill a local first and copy it on a result of 0, so a failed read leaves the caller's setting
 * alone. Ranged settings are read into a copy of the whole range, and Take then lets just the
 * value through the program's own limits.
 */
#include "processing/chartix/SetupFields.h"

#include <vector>

#include "platform/mfc/Archive.h"
#include "platform/mfc/Exception.h"
#include "processing/framework/ExStringArray.h"

namespace chartix {

namespace {

constexpr unsigned kTextSize = 260;  // 259 characters and the NUL
constexpr unsigned kPathSize = 4097;
constexpr std::size_t kWritableText = 255;

LONG ReadString(TWLXML::CInputNode* node, const char* key, std::string& value, unsigned size) {
  std::vector<char> text(size, '\0');
  const LONG result = node->GetChildStringAttribute(key, text.data(), size, "value");
  if (result == 0) value = text.data();
  return result;
}

// What the file's range gave (its value, or its initial value when the value
// lay outside it), taken when the setting's own range allows it.
void Take(CRange<int>& setting, const CRange<int>& fromFile) {
  // Resetting first makes the initial value the fallback. With a setting of 0 to 2 and initial
  // value 0, a file that widens its range to 9 and holds 7 ends as 0, because SetValue refuses the
  // 7.
  setting.Reset();
  setting.SetValue(fromFile.GetValue());
}

}  // namespace

LONG ReadIntSetting(TWLXML::CInputNode* node, const char* key, int& value) {
  int read = 0;
  const LONG result = node->GetChildIntAttribute(key, &read, "value");
  if (result == 0) value = read;
  return result;
}

LONG ReadDoubleSetting(TWLXML::CInputNode* node, const char* key, double& value) {
  double read = 0.0;
  const LONG result = node->GetChildDoubleAttribute(key, &read, "value");
  if (result == 0) value = read;
  return result;
}

LONG ReadTextSetting(TWLXML::CInputNode* node, const char* key, std::string& value) {
  return ReadString(node, key, value, kTextSize);
}

LONG ReadPathSetting(TWLXML::CInputNode* node, const char* key, std::string& value) {
  return ReadString(node, key, value, kPathSize);
}

std::string WritableText(const std::string& text) {
  return text.size() > kWritableText ? text.substr(0, kWritableText) : text;
}

LONG ReadRangedSetting(TWLXML::CInputNode* node, const char* key, CRange<int>& setting) {
  // The file's limits go into this copy and are dropped with it.
  CRange<int> read = setting;
  CRangeXML element(read);
  const LONG result = node->ReadChildObject(key, &element);
  if (result == 0) Take(setting, read);
  return result;
}

LONG WriteRangedSetting(TWLXML::COutputNode* node, const char* key, CRange<int>& setting) {
  CRangeXML element(setting);
  return node->WriteChildObject(key, &element);
}

LONG ReadRangedValue(TWLXML::CInputNode* node, const char* key, CRange<int>& setting) {
  int value = 0;
  const LONG result = node->GetChildIntAttribute(key, &value, "value");
  // A refused value still returns 0, since the result covers the reading alone.
  if (result == 0) setting.SetValue(value);
  return result;
}

void ReadRangedSetting(CArchive& archive, CRange<int>& setting) {
  CRange<int> read = setting;
  ReadRangeArchive(archive, read);
  Take(setting, read);
}

int ReadArchiveInt(CArchive& archive) {
  // The fixed width takes four bytes from the file whatever the size of int.
  int32_t value = 0;
  archive >> value;
  return value;
}

int ReadArchiveVersion(CArchive& archive) {
  if (archive.IsStoring()) AfxThrowNotSupportedException();
  return ReadArchiveInt(archive);
}

}  // namespace chartix
