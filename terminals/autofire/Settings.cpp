/*
 * Holds the deployment settings of a bottle sampler and its CTD, and moves them between memory, an
 * XML settings file, a text report and an older line-based settings file. Construction fills in
 * defaults by configuration type; the Read and Import methods then overwrite single members, so
 * whatever a source leaves out keeps its earlier value. The element-group methods are pieces that
 * a caller combines by flags, and each Write method has to agree with its reader on names and
 * conditions. Reading checks little beyond syntax: CheckConsistency judges the values afterwards,
 * and the report prints its findings first. The closure option decides which thresholds are
 * written, read, checked, compared and reported.
 */
#include "terminals/autofire/Settings.h"

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/os/NumberFormat.h"
#include "tools/utilities/diagnostics/Diagnostics.h"

namespace ptaf {

using TWLXML::XML_E_FAIL;
using TWLXML::XML_E_NO_ELEMENT;
using TWUtility::CDiagnostics;

namespace {

// The defaults that follow from the CTD of a type.
struct SCtdDefaults {
  // The rows below fill these by position, and all are ints, so a field moved here would shift the
  // values without an error from the compiler. The parity is held as a character code.
  int realTimeBaud, baud, uploadBaud, dataBits, parity, blockSize, uploadFormat, closureOption;
};

// Types that differ only in the sampler share a row. A type not listed gets the last row, so a new
// CTD type needs its own case here.
SCtdDefaults DefaultsOf(int type) {
  switch (type) {
    case kHoldfast2plus: return {9600, 9600, 9600, 8, 'N', 200, 0, 1};
    case kAFM69: case kSipper69: return {9600, 600, 19200, 7, 'E', 500, 0, 1};
    case kAFM69plus: case kSipper69plus: return {9600, 9600, 9600, 8, 'N', 250, 0, 1};
    case kAFM69plusV2: case kSipper69plusV2: return {9600, 9600, 9600, 8, 'N', 100000, 1, 1};
    case kAFM72: case kSipper72: return {9600, 600, 19200, 7, 'E', 300, 0, 1};
    case kAFM72plus: case kSipper72plus: return {9600, 9600, 9600, 8, 'N', 100000, 0, 1};
    case kAFM91: case kSipper91: return {9600, 9600, 9600, 8, 'N', 0, 0, 1};
    // Closure option 2 goes by elapsed time and records no CTD data, so it needs no pressure
    // reading.
    default: return {4800, 4800, 4800, 7, 'E', 0, 0, 2};  // no CTD
  }
}

// These go into the settings file as XML comments for a human reader; nothing parses them back.
// The numbers in them must follow the cases of the switches on the closure option.
const char* const kClosureComments[] = {"0 == Close on downcast", "1 == Close on upcast",
                                        "2 == Close on elapsed time, do not record CTD data",
                                        "3 == Close when stationary", "4 == Close on elapsed time, record CTD data"};
const char* const kUploadComments[] = {"0 == Upload all data separated by cast", "1 == Upload a single cast",
                                       "2 == Upload by cast number range", "3 == Upload all data as a single file",
                                       "4 == Upload by scan number range"};
const char* const kHeaderComments[] = {"0 == Prompt for header information", "1 == Include default header information",
                                       "2 == Do not include header information"};
// Indexed by the upload option in ReportUploadSettings, so the order here is the numbering 0 to 4.
const char* const kUploadOptionLines[] = {"Upload all data separated by cast.", "Upload a single cast",
                                          "Upload by cast number range", "Upload all data as a single file.",
                                          "Upload by scan number range."};

// Cuts the given characters from both ends and leaves those inside the text alone.
std::string Trim(const std::string& text, const char* characters) {
  const std::size_t first = text.find_first_not_of(characters);
  // A text made up of nothing but those characters, or an empty one, ends here; past this point
  // the search from the end must find something too.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

// A whole number and nothing else (blanks around it allowed).
bool ParseInt(const std::string& text, int* value) {
  const std::string trimmed = Trim(text, " \t\r\n");
  if (trimmed.empty()) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
  // otherwise refuse a good number.
  errno = 0;
  const long parsed = std::strtol(trimmed.c_str(), &end, 10);
  // The first test refuses trailing text: "12.5" stops at the point and fails. The INT bounds
  // matter where long is wider than int: 3000000000 then parses without ERANGE but would not
  // survive the cast.
  if (*end != '\0' || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) return false;
  *value = static_cast<int>(parsed);
  return true;
}

// A number and nothing else: also one too large for a double (it reads as
// infinite) and "nan", which the consistency check then refuses to fire at.
bool ParseDouble(const std::string& text, double* value) {
  const std::string trimmed = Trim(text, " \t\r\n");
  if (trimmed.empty()) return false;
  char* end = nullptr;
  // errno is not looked at here, unlike in ParseInt: "1e999" comes back as infinity and is
  // accepted.
  const double parsed = std::strtod(trimmed.c_str(), &end);
  if (*end != '\0') return false;
  *value = parsed;
  return true;
}

// Three results are possible: 0 with the value stored, XML_E_NO_ELEMENT, or XML_E_FAIL with a log
// entry. The value is written only in the first case, and this is what lets Optional keep a
// default.
template <class T, class Parse>
LONG ReadNumber(TWLXML::CInputNode* node, const char* name, T* value, Parse parse) {
  char text[256] = {};
  // Any failure of the library call counts as a missing element.
  if (node->GetElementText(name, text, sizeof text) != 0) return XML_E_NO_ELEMENT;
  T parsed{};
  // A text of 255 characters fills the buffer and may have been cut, and a cut number could still
  // parse as a different one, so it is refused unread.
  if (std::strlen(text) + 1 >= sizeof text || !parse(text, &parsed)) {
    CDiagnostics::Log(tw::os::CrtFormat("Failed to read psa file - the value of %s is not a number.", name).c_str(),
                      CDiagnostics::LOG_ERRORS);
    return XML_E_FAIL;
  }
  *value = parsed;
  return 0;
}

// A required element: a missing one fails too.
LONG Required(LONG result) { return result == 0 ? 0 : XML_E_FAIL; }
// An element that may be missing (the member keeps its value); a malformed one fails.
LONG Optional(LONG result) { return result == XML_E_NO_ELEMENT ? 0 : result; }

// Both ends belong to the range. A NaN fails both comparisons and so is never in range.
bool InRange(double value, double low, double high) { return value >= low && value <= high; }
// Within the range of the threshold that `bit` names.
bool InRange(double value, unsigned bit) {
  const SThresholdRange range = ThresholdRange(bit);
  return InRange(value, range.low, range.high);
}

// Gives an empty text for an index past the end, so an old file with fewer lines reads as if the
// rest were blank: numbers become 0 and flags are not set. The static string keeps the returned
// reference valid.
const std::string& Value(const std::vector<std::string>& lines, std::size_t index) {
  static const std::string none;
  return index < lines.size() ? lines[index] : none;
}

// The first of the flags (value numbers) that is set chooses the matching
// choice; false when none is.
template <std::size_t N>
bool FirstFlag(const std::vector<std::string>& lines, const int (&flags)[N], const int (&choices)[N], int* chosen) {
  for (std::size_t i = 0; i < N; ++i) {
    if (OldIniFlag(Value(lines, static_cast<std::size_t>(flags[i])))) {
      *chosen = choices[i];
      return true;
    }
  }
  return false;
}

// A bottle as the child record the XML library reads and writes.
struct SBottleElement : TWLXML::IDocObj {
  // Keeps only a reference, so the bottle must outlive the element, and ReadXML changes that
  // bottle directly.
  explicit SBottleElement(SBottleData& bottle) : m_bottle(bottle) {}
  LONG ReadXML(TWLXML::CInputNode* node) override { return m_bottle.ReadXML(node); }
  LONG WriteXML(TWLXML::COutputNode* node) override { return m_bottle.WriteXML(node); }
  SBottleData& m_bottle;
};

}  // namespace

// ---- readers

bool OldIniFlag(const std::string& text) { return text.find("#TRUE#") != std::string::npos; }

// Strips quotes as well as blanks, so a quoted "9600" reads as 9600. A blank text succeeds with 0;
// only text that is there and is not a whole number fails.
bool OldIniInt(const std::string& text, int* value) {
  const std::string trimmed = Trim(text, " \t\r\n\"");
  if (trimmed.empty()) {
    *value = 0;
    return true;
  }
  return ParseInt(trimmed, value);
}

// Takes either of the two marks, or else a plain number, which is stored as it stands: 2 stays 2.
// Blank text ends up as 0 through OldIniInt.
bool OldIniBoolean(const std::string& text, int* value) {
  if (OldIniFlag(text)) {
    *value = 1;
    return true;
  }
  if (text.find("#FALSE#") != std::string::npos) {
    *value = 0;
    return true;
  }
  return OldIniInt(text, value);
}

// Blank text gives 0 as in OldIniInt. An infinite value or "nan" passes here and is left for
// CheckConsistency to report.
bool OldIniDouble(const std::string& text, double* value) {
  const std::string trimmed = Trim(text, " \t\r\n\"");
  if (trimmed.empty()) {
    *value = 0;
    return true;
  }
  return ParseDouble(trimmed, value);
}

LONG ReadIntElement(TWLXML::CInputNode* node, const char* name, int* value) {
  return ReadNumber(node, name, value, ParseInt);
}

LONG ReadDoubleElement(TWLXML::CInputNode* node, const char* name, double* value) {
  return ReadNumber(node, name, value, ParseDouble);
}

const char* HeaderOptionText(int option) {
  switch (option) {
    case 0: return "Prompt for header information.";
    case 1: return "Include default header information";
    case 2: return "Do not include header information.";
    default: return "";
  }
}

// NaN differs from itself under ==, so without the second test settings that hold one would differ
// even from their own copy.
bool SameValue(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// ---- bottles

LONG SBottleData::WriteXML(TWLXML::COutputNode* node) {
  // Positions count from 0 in memory and from 1 in the file and the report: 0 is written as 1, and
  // ReadXML takes the one off again.
  if (node->PutElementWithInt("Position", m_Position + 1) != 0) return XML_E_FAIL;
  return node->PutElementWithDouble("FireAt", m_FireAt) != 0 ? XML_E_FAIL : 0;
}

LONG SBottleData::ReadXML(TWLXML::CInputNode* node) {
  // Both values go into locals first, so a malformed one leaves the bottle untouched instead of
  // half changed.
  int position = 0;
  double fireAt = 0;
  const LONG positionRead = ReadIntElement(node, "Position", &position);
  const LONG fireAtRead = ReadDoubleElement(node, "FireAt", &fireAt);
  if ((positionRead != 0 && positionRead != XML_E_NO_ELEMENT) || (fireAtRead != 0 && fireAtRead != XML_E_NO_ELEMENT))
    return XML_E_FAIL;
  // A bottle with either missing stays as it was.
  if (positionRead == 0 && fireAtRead == 0) {
    // No range check is made here: a 0 in the file becomes -1, which CheckConsistency later
    // reports as kPositionOutOfRange.
    m_Position = position - 1;
    m_FireAt = fireAt;
  }
  return 0;
}

// The kind decides whether the fire value is printed and in which unit; ReportBottles works it
// out, because a bottle alone does not know the closure option.
void SBottleData::WriteReport(std::ostream& out, int sequenceIndex, int kind) const {
  out << "        Sequence# " << sequenceIndex + 1 << ": position = " << m_Position + 1;
  switch (kind) {
    case kFiresWhenStationary: out << "; fire when stationary.\n"; break;
    case kFiresAtTime: out << "; fire at elapsed time " << m_FireAt << " [minutes].\n"; break;
    default: out << "; fire at pressure " << m_FireAt << " [db].\n"; break;
  }
}

// ---- construction

CSettings::CSettings(int type) : m_ConfigurationType(type), m_MaxBottles(ConfigurationTypeOf(type).maxBottles) {
  // SetDefaults reads both the type and the bottle limit, so the two must be initialised before it
  // runs.
  SetDefaults();
}

// Resets all but the type, the bottle limit, the setup file path and the COM port. A new member
// with a default belongs here and, if copies are to carry it, in CopySettings as well.
void CSettings::SetDefaults() {
  const SCtdDefaults defaults = DefaultsOf(m_ConfigurationType);
  m_XMLConPath.clear();
  m_DisplayVersion.clear();
  m_FirmwareVersion = 1;
  m_NumberOfBottles = m_MaxBottles;
  // All records are reset, not just the first m_MaxBottles, because ReadBottles may take a count
  // above that limit and would then use the later ones.
  for (int i = 0; i < kMaxBottleRecords; ++i) m_Bottles[static_cast<std::size_t>(i)] = SBottleData{};
  // Each record starts at its own index, so bottles that a file leaves incomplete still begin with
  // distinct positions.
  for (int i = 0; i < kMaxBottleRecords; ++i) m_Bottles[static_cast<std::size_t>(i)].m_Position = i;
  m_RealTimeBaudRate = defaults.realTimeBaud;
  m_BaudRate = defaults.baud;
  m_UploadBaudRate = defaults.uploadBaud;
  m_DataBits = defaults.dataBits;
  m_Parity = defaults.parity;
  m_BatteryType = 2;
  m_UploadOption = 0;
  m_UploadFormat = defaults.uploadFormat;
  m_UploadBlockSize = defaults.blockSize;
  m_HeaderOptionCTD = 0;
  m_HeaderOptionFM = 0;
  m_BottleClosureOption = defaults.closureOption;
  m_TimeToHoldInPressureWindow = 10;
  m_PressureWindowSize = 10;
  m_MinimumChangeBetweenBottles = 10;
  m_EnablePressureForFirstBottle = 500;
  // Only a Holdfast sampler starts with the bottom bottle on. This decides whether the three
  // bottom thresholds are written, read and checked at all.
  m_BottomBottleEnabled = Row().sampler == kSamplerHoldfast ? 1 : 0;
  m_PressureToEnableBottomBottle = 500;
  m_PressureDecreaseToDetermineUpcast = 10;
  m_StationaryTimeOnBottom = 5;
  m_BottomPressureWindow = 10;
  m_HeaderForm = SHeaderForm{};
}

// Copies member by member. The target keeps its own type, bottle limit and display version, so a
// copy into another type can hold more bottles than the target allows, which CheckConsistency then
// reports. A member left out here is lost in Clone too.
void CSettings::CopySettings(CSettings& to) const {
  to.m_SetupFilePath = m_SetupFilePath;
  to.m_ComPort = m_ComPort;
  to.m_XMLConPath = m_XMLConPath;
  to.m_FirmwareVersion = m_FirmwareVersion;
  to.m_NumberOfBottles = m_NumberOfBottles;
  to.m_Bottles = m_Bottles;
  to.m_RealTimeBaudRate = m_RealTimeBaudRate;
  to.m_BaudRate = m_BaudRate;
  to.m_UploadBaudRate = m_UploadBaudRate;
  to.m_DataBits = m_DataBits;
  to.m_Parity = m_Parity;
  to.m_BatteryType = m_BatteryType;
  to.m_UploadOption = m_UploadOption;
  to.m_UploadFormat = m_UploadFormat;
  to.m_UploadBlockSize = m_UploadBlockSize;
  to.m_HeaderOptionCTD = m_HeaderOptionCTD;
  to.m_HeaderOptionFM = m_HeaderOptionFM;
  to.m_BottleClosureOption = m_BottleClosureOption;
  to.m_TimeToHoldInPressureWindow = m_TimeToHoldInPressureWindow;
  to.m_PressureWindowSize = m_PressureWindowSize;
  to.m_MinimumChangeBetweenBottles = m_MinimumChangeBetweenBottles;
  to.m_EnablePressureForFirstBottle = m_EnablePressureForFirstBottle;
  to.m_BottomBottleEnabled = m_BottomBottleEnabled;
  to.m_PressureToEnableBottomBottle = m_PressureToEnableBottomBottle;
  to.m_PressureDecreaseToDetermineUpcast = m_PressureDecreaseToDetermineUpcast;
  to.m_StationaryTimeOnBottom = m_StationaryTimeOnBottom;
  to.m_BottomPressureWindow = m_BottomPressureWindow;
  if (to.m_HeaderForm != m_HeaderForm) to.m_HeaderForm = m_HeaderForm;
}

// Goes through Create with the same type, so the copy starts from that type's defaults before
// CopySettings overwrites them. A null from Create is handed on to the caller.
CSettings* CSettings::Clone() const {
  CSettings* copy = Create(m_ConfigurationType);
  if (copy) CopySettings(*copy);
  return copy;
}

// The count as a loop limit that stays within the record array. m_NumberOfBottles itself may lie
// outside, say -3, which gives 0 here while the file and the report still show -3.
int CSettings::Bottles() const { return std::clamp(m_NumberOfBottles, 0, kMaxBottleRecords); }

// ---- element groups

LONG CSettings::WriteBottles(TWLXML::COutputNode* node) const {
  if (node->OpenChild("Bottles") != 0) return XML_E_FAIL;
  if (node->PutElementWithInt("NumberOfBottles", m_NumberOfBottles) != 0) return XML_E_FAIL;
  for (int i = 0; i < Bottles(); ++i) {
    // The element needs a bottle it may change, and this method is const, so a copy is written
    // instead of the stored record.
    SBottleData bottle = m_Bottles[static_cast<std::size_t>(i)];
    SBottleElement element(bottle);
    // The sequence number counts from 1 and is the key ReadBottles uses to find the bottle again,
    // so both must use i + 1.
    if (node->WriteChildObject("Bottle", &element, i + 1, "SequenceNumber") != 0) return XML_E_FAIL;
  }
  return node->CloseChild() != 0 ? XML_E_FAIL : 0;
}

LONG CSettings::ReadBottles(TWLXML::CInputNode* node) {
  if (node->OpenChild("Bottles") != 0) return XML_E_FAIL;
  int count = 0;
  if (Required(ReadIntElement(node, "NumberOfBottles", &count)) != 0) return XML_E_FAIL;
  // A count from 1 to kMaxBottleRecords is kept even when it exceeds this type's limit, so that
  // CheckConsistency can report it; any other count is replaced by the limit. This also keeps the
  // loop below inside the array, without the clamp of Bottles().
  m_NumberOfBottles = count >= 1 && count <= kMaxBottleRecords ? count : m_MaxBottles;
  for (int i = 0; i < m_NumberOfBottles; ++i) {
    // Reads straight into the stored record. If a later bottle fails, the earlier ones and the
    // count have already changed.
    SBottleElement element(m_Bottles[static_cast<std::size_t>(i)]);
    if (node->ReadChildObject("Bottle", &element, i + 1, "SequenceNumber") != 0) return XML_E_FAIL;
  }
  node->CloseChild();
  return 0;
}

// Writes the option and then only those thresholds that it uses. ReadBottleClosureLogic requires
// exactly these elements under the same conditions, so a change to a case here needs the same
// change there.
LONG CSettings::WriteBottleClosureLogic(TWLXML::COutputNode* node) const {
  if (node->OpenChild("BottleClosureLogic") != 0) return XML_E_FAIL;
  for (const char* comment : kClosureComments) node->PutComment(comment);
  const auto integer = [&](const char* name, int value) { return node->PutElementWithInt(name, value) == 0; };
  const auto real = [&](const char* name, double value) { return node->PutElementWithDouble(name, value) == 0; };
  // From here each step is chained with &&, so after the first failure nothing more is written.
  bool ok = integer("BottleClosureOption", m_BottleClosureOption);
  switch (m_BottleClosureOption) {
    case 0:
      ok = ok && integer("BottomBottleEnabled", m_BottomBottleEnabled);
      if (m_BottomBottleEnabled)
        ok = ok && real("PressureToEnableBottomBottle", m_PressureToEnableBottomBottle) &&
             real("StationaryTimeOnBottom", m_StationaryTimeOnBottom) &&
             real("BottomPressureWindow", m_BottomPressureWindow);
      break;
    case 1:
      // On upcast this threshold matters even with the bottom bottle off. The same member as in
      // case 0 is stored under another element name, and the reader has to map it back.
      ok = ok && integer("BottomBottleEnabled", m_BottomBottleEnabled) &&
           real("PressureToDetermineUpcast", m_PressureToEnableBottomBottle) &&
           real("PressureDecreaseToDetermineUpcast", m_PressureDecreaseToDetermineUpcast);
      if (m_BottomBottleEnabled)
        ok = ok && real("StationaryTimeOnBottom", m_StationaryTimeOnBottom) &&
             real("BottomPressureWindow", m_BottomPressureWindow);
      break;
    case 3:
      ok = ok && real("TimeToHoldInPressureWindow", m_TimeToHoldInPressureWindow) &&
           real("PressureWindowSize", m_PressureWindowSize) &&
           real("MinimumChangeBetweenBottles", m_MinimumChangeBetweenBottles) &&
           real("EnablePressureForFirstBottle", m_EnablePressureForFirstBottle);
      break;
    // Options 2 and 4 have no thresholds; their times are the fire values of the bottles.
    default:
      break;
  }
  if (!ok) return XML_E_FAIL;
  return node->CloseChild() != 0 ? XML_E_FAIL : 0;
}

// Members are overwritten as they are read, so a failure can leave a mix of old and new values.
// Thresholds that the option does not use are not looked for and keep what they held.
LONG CSettings::ReadBottleClosureLogic(TWLXML::CInputNode* node) {
  if (node->OpenChild("BottleClosureLogic") != 0) return XML_E_FAIL;
  // Required turns a missing element into a failure: once the option is known, its thresholds have
  // no fallback.
  const auto integer = [&](const char* name, int* value) { return Required(ReadIntElement(node, name, value)) == 0; };
  const auto real = [&](const char* name, double* value) {
    return Required(ReadDoubleElement(node, name, value)) == 0;
  };
  bool ok = integer("BottleClosureOption", &m_BottleClosureOption);
  // If the option could not be read, -1 leads to the default case, so ok stays false and no
  // threshold is read for an option left over from before.
  switch (ok ? m_BottleClosureOption : -1) {
    case 0:
      ok = integer("BottomBottleEnabled", &m_BottomBottleEnabled);
      if (ok && m_BottomBottleEnabled)
        ok = real("PressureToEnableBottomBottle", &m_PressureToEnableBottomBottle) &&
             real("StationaryTimeOnBottom", &m_StationaryTimeOnBottom) &&
             real("BottomPressureWindow", &m_BottomPressureWindow);
      break;
    case 1:
      ok = integer("BottomBottleEnabled", &m_BottomBottleEnabled) &&
           real("PressureToDetermineUpcast", &m_PressureToEnableBottomBottle) &&
           real("PressureDecreaseToDetermineUpcast", &m_PressureDecreaseToDetermineUpcast);
      if (ok && m_BottomBottleEnabled)
        ok = real("StationaryTimeOnBottom", &m_StationaryTimeOnBottom) &&
             real("BottomPressureWindow", &m_BottomPressureWindow);
      break;
    case 3:
      ok = real("TimeToHoldInPressureWindow", &m_TimeToHoldInPressureWindow) &&
           real("PressureWindowSize", &m_PressureWindowSize) &&
           real("MinimumChangeBetweenBottles", &m_MinimumChangeBetweenBottles) &&
           real("EnablePressureForFirstBottle", &m_EnablePressureForFirstBottle);
      break;
    default:
      break;
  }
  if (!ok) return XML_E_FAIL;
  node->CloseChild();
  return 0;
}

LONG CSettings::WriteUploadSettings(TWLXML::COutputNode* node, bool ctdOptions, bool samplerOption,
                                    bool uploadOption) const {
  if (uploadOption) {
    for (const char* comment : kUploadComments) node->PutComment(comment);
    if (node->PutElementWithInt("UploadOption", m_UploadOption) != 0) return XML_E_FAIL;
  }
  // One set of comments explains both header options, so it is written once, ahead of whichever of
  // the two follows.
  if (ctdOptions || samplerOption)
    for (const char* comment : kHeaderComments) node->PutComment(comment);
  if (ctdOptions && (node->PutElementWithInt("HeaderOptionCTD", m_HeaderOptionCTD) != 0 ||
                     node->PutElementWithInt("UploadBlockSize", m_UploadBlockSize) != 0))
    return XML_E_FAIL;
  if (samplerOption && node->PutElementWithInt("HeaderOptionFM", m_HeaderOptionFM) != 0) return XML_E_FAIL;
  SHeaderForm form = m_HeaderForm;
  return form.WriteXML(node) != 0 ? XML_E_FAIL : 0;
}

LONG CSettings::WriteUploadFormat(TWLXML::COutputNode* node) const {
  node->PutComment("0 == Text");
  node->PutComment("1 == Binary");
  return node->PutElementWithInt("UploadFormat", m_UploadFormat) != 0 ? XML_E_FAIL : 0;
}

LONG CSettings::WriteBatteryType(TWLXML::COutputNode* node) const {
  node->PutComment("0 == Alkaline");
  node->PutComment("1 == Nickel metal hydride (NiMH)");
  node->PutComment("2 == Nickel-cadmium (NiCad)");
  return node->PutElementWithInt("BatteryType", m_BatteryType) != 0 ? XML_E_FAIL : 0;
}

LONG CSettings::ReadBatteryType(TWLXML::CInputNode* node) {
  return Required(ReadIntElement(node, "BatteryType", &m_BatteryType));
}

// The firmware element is a 0 or 1 flag, not a version number: for a Holdfast, 1 means 1.6 or
// later. It is written for all types, but the reader takes it only for the three types that get an
// explanation here.
LONG CSettings::WriteInstrumentConfiguration(TWLXML::COutputNode* node) const {
  if (node->PutElementWithText("XMLConPath", m_XMLConPath.c_str()) != 0) return XML_E_FAIL;
  if (m_ConfigurationType == kHoldfast2plus) {
    node->PutComment("0 == firmware version less than 1.6");
    node->PutComment("1 == firmware version greater than or equal to 1.6");
  } else if (m_ConfigurationType == kAFM72 || m_ConfigurationType == kSipper72) {
    node->PutComment("0 == firmware version less than 3.0");
    node->PutComment("1 == firmware version greater than or equal to 3.0");
  }
  return node->PutElementWithInt("FirmwareVersion", m_FirmwareVersion) != 0 ? XML_E_FAIL : 0;
}

LONG CSettings::ReadInstrumentConfiguration(TWLXML::CInputNode* node) {
  // The buffer is far larger than the longest path allowed, so a path that is too long is seen as
  // such and refused below.
  char path[4096] = {};
  if (node->GetElementText("XMLConPath", path, sizeof path) != 0) return XML_E_FAIL;
  if (std::strlen(path) > kXmlConPathMax) {
    // Cut, it would name another file.
    CDiagnostics::Log("Failed to read psa file - XMLConPath is longer than 259 characters.", CDiagnostics::LOG_ERRORS);
    return XML_E_FAIL;
  }
  m_XMLConPath = path;
  // The other types skip the element even when it is there and keep the value they had, which is 1
  // after SetDefaults.
  if (m_ConfigurationType == kHoldfast2plus || m_ConfigurationType == kAFM72 || m_ConfigurationType == kSipper72)
    return Required(ReadIntElement(node, "FirmwareVersion", &m_FirmwareVersion));
  return 0;
}

LONG CSettings::WriteParity(TWLXML::COutputNode* node) const {
  // The file holds the parity as the number of its character, so in ASCII this comment reads "69
  // == Even; 79 == Odd; 78 = None."
  node->PutComment(tw::os::CrtFormat("%d == Even; %d == Odd; %d = None.", 'E', 'O', 'N').c_str());
  return node->PutElementWithInt("Parity", m_Parity) != 0 ? XML_E_FAIL : 0;
}

// m_DisplayVersion must be set before this runs, because it decides whether the header form is
// read at all.
LONG CSettings::ReadHeaderFormByVersion(TWLXML::CInputNode* node) {
  const int version = CompareVersion(m_DisplayVersion);
  // Tested before the check for an older file, since -9999 is negative too and would pass as one
  // without a log entry. The load goes on with the prompts unchanged.
  if (version == -9999) {
    CDiagnostics::Log("Error reading psa file - FileVersion attribute is not valid.", CDiagnostics::LOG_ERRORS);
    return 0;
  }
  if (version < 0) return 0;  // an older file keeps the prompts as they are
  if (m_HeaderForm.ReadXML(node) != 0) {
    CDiagnostics::Log("Failed to read psa file - header form.", CDiagnostics::LOG_ERRORS);
    return XML_E_FAIL;
  }
  return 0;
}

// The flags choose which elements the caller's type expects. The header form is read last, and
// only if everything before it succeeded.
LONG CSettings::ReadUploadBlock(TWLXML::CInputNode* node, bool uploadOption, bool ctdOptions, bool samplerOption,
                                bool missingHeaderIsNone) {
  if (uploadOption && Required(ReadIntElement(node, "UploadOption", &m_UploadOption)) != 0) return XML_E_FAIL;
  if (ctdOptions) {
    const LONG header = ReadIntElement(node, "HeaderOptionCTD", &m_HeaderOptionCTD);
    // With missingHeaderIsNone, an absent option means 2, no header. Without it, an absent option
    // fails, and a malformed one fails in both cases.
    if (header == XML_E_NO_ELEMENT && missingHeaderIsNone) m_HeaderOptionCTD = 2;
    else if (header != 0) return XML_E_FAIL;
    // A file without a block size is accepted and keeps the present one, after SetDefaults the
    // default of the type.
    if (Optional(ReadIntElement(node, "UploadBlockSize", &m_UploadBlockSize)) != 0) return XML_E_FAIL;
  }
  if (samplerOption && Required(ReadIntElement(node, "HeaderOptionFM", &m_HeaderOptionFM)) != 0) return XML_E_FAIL;
  return ReadHeaderFormByVersion(node);
}

// ---- the consistency check

bool CSettings::FiresWhenStationary(int index) const {
  // Option 3 applies to all the bottles, whatever the bottom bottle setting says.
  if (m_BottleClosureOption == 3) return true;
  if (!m_BottomBottleEnabled) return false;
  // The bottom bottle is the first to close on the way up and the last on the way down. With 12
  // bottles that is index 0 for option 1 and index 11 for option 0.
  return (m_BottleClosureOption == 1 && index == 0) || (m_BottleClosureOption == 0 && index == Bottles() - 1);
}

// The bit that reports a threshold also names its range, so check and limit cannot be paired
// wrongly. ConsistencyMessage repeats these limits as text and must be changed along with them.
SThresholdRange ThresholdRange(unsigned bit) {
  switch (bit) {
    case kPressureToEnableRange: return {1, 12000};
    case kPressureDecreaseRange: return {1, 100};
    case kBottomTimeRange: return {1, 12};
    case kBottomWindowRange: return {1, 25};
    case kHoldTimeRange: return {1, 60};
    case kPressureWindowRange: return {1, 100};
    case kMinimumChangeRange: return {0, 100};
    case kFirstBottlePressureRange: return {1, 6000};
    // An unknown bit gives a range that takes any value but NaN.
    default: return {-HUGE_VAL, HUGE_VAL};
  }
}

// Gathers all the problems as bits instead of stopping at the first; 0 means none was found. It
// changes nothing, so it can be called at any time. Thresholds that the closure option does not
// use are not checked.
unsigned CSettings::CheckConsistency() const {
  unsigned bits = 0;
  // The clamped count keeps the loops inside the array even when the stored count is itself the
  // problem reported below.
  const int n = Bottles();
  const auto value = [&](int i) { return m_Bottles[static_cast<std::size_t>(i)].m_FireAt; };
  if (m_NumberOfBottles > m_MaxBottles) bits |= kTooManyBottles;
  for (int i = 0; i < n; ++i) {
    const SBottleData& bottle = m_Bottles[static_cast<std::size_t>(i)];
    if (bottle.m_Position < 0 || bottle.m_Position >= m_MaxBottles) bits |= kPositionOutOfRange;
    // Needed on its own because comparisons with NaN are false: the upcast and elapsed-time order
    // checks below would let one pass.
    if (!std::isfinite(bottle.m_FireAt)) bits |= kFireValueNotANumber;
  }
  // The break leaves only the inner loop; the condition on the bit ends the outer one after the
  // first pair found.
  for (int i = 0; i < n && !(bits & kSamePositions); ++i)
    for (int j = i + 1; j < n; ++j)
      if (m_Bottles[static_cast<std::size_t>(i)].m_Position == m_Bottles[static_cast<std::size_t>(j)].m_Position) {
        bits |= kSamePositions;
        break;
      }
  bool bottomChecks = false;
  switch (m_BottleClosureOption) {
    case 0: {
      bottomChecks = m_BottomBottleEnabled != 0;
      // The bottom bottle comes last on downcast and closes when stationary, so its fire value
      // takes no part in the order. With 12 bottles and the bottom bottle on, only the first 11
      // are compared.
      const int ordered = bottomChecks ? n - 1 : n;
      // The negated comparison refuses equal pressures and NaN as well: 100, 200, 200 is flagged.
      for (int i = 0; i + 1 < ordered; ++i)
        if (!(value(i) < value(i + 1))) {
          bits |= kDowncastPressuresMustIncrease;
          break;
        }
      break;
    }
    case 1: {
      // Checked whether or not the bottom bottle is on, since with it off this member is the
      // minimum pressure for detecting the upcast.
      if (!InRange(m_PressureToEnableBottomBottle, kPressureToEnableRange)) bits |= kPressureToEnableRange;
      if (!InRange(m_PressureDecreaseToDetermineUpcast, kPressureDecreaseRange)) bits |= kPressureDecreaseRange;
      bottomChecks = m_BottomBottleEnabled != 0;
      // Here the bottom bottle is the first one and is left out when enabled. Equal neighbours
      // pass, unlike on downcast: 300, 300, 200 is accepted, 200, 300 is not.
      for (int i = bottomChecks ? 1 : 0; i + 1 < n; ++i)
        if (value(i) < value(i + 1)) {
          bits |= kUpcastPressuresMustDecrease;
          break;
        }
      break;
    }
    case 2:
    case 4:
      // Equal times pass, so several bottles may close together: 5, 5, 10 is accepted.
      for (int i = 0; i + 1 < n; ++i)
        if (value(i) > value(i + 1)) {
          bits |= kTimesMustIncrease;
          break;
        }
      for (int i = 0; i < n; ++i)
        if (value(i) < 0) {
          bits |= kNegativeTime;
          break;
        }
      break;
    // Fire values are not compared, because with this option no bottle closes by its own value.
    case 3:
      if (!InRange(m_TimeToHoldInPressureWindow, kHoldTimeRange)) bits |= kHoldTimeRange;
      if (!InRange(m_PressureWindowSize, kPressureWindowRange)) bits |= kPressureWindowRange;
      if (!InRange(m_MinimumChangeBetweenBottles, kMinimumChangeRange)) bits |= kMinimumChangeRange;
      if (!InRange(m_EnablePressureForFirstBottle, kFirstBottlePressureRange)) bits |= kFirstBottlePressureRange;
      break;
    default:
      break;
  }
  // Shared by options 0 and 1. For option 1 the pressure is tested a second time, which can only
  // set the same bit again.
  if (bottomChecks) {
    if (!InRange(m_PressureToEnableBottomBottle, kPressureToEnableRange)) bits |= kPressureToEnableRange;
    if (!InRange(m_BottomPressureWindow, kBottomWindowRange)) bits |= kBottomWindowRange;
    if (!InRange(m_StationaryTimeOnBottom, kBottomTimeRange)) bits |= kBottomTimeRange;
  }
  return bits;
}

// Expects a single bit, as the loop in ReportBottles passes it; several bits together match no
// case and give an empty text.
std::string CSettings::ConsistencyMessage(unsigned bit) const {
  switch (bit) {
    case kTimesMustIncrease: return "Closure times must increase.";
    case kUpcastPressuresMustDecrease: return "Upcast pressures must decrease.";
    case kDowncastPressuresMustIncrease: return "Downcast pressures must increase.";
    case kSamePositions: return "There are bottle positions that have the same bottle numbers.";
    // One bit serves two meanings of the same threshold, so the wording follows the bottom bottle
    // setting, like the labels in ReportBottleClosureLogic.
    case kPressureToEnableRange:
      return m_BottomBottleEnabled ? "Pressure to enable bottom bottle range is 1 - 12000 decibars."
                                   : "Pressure to enable upcast range is 1 - 12000 decibars.";
    case kPressureDecreaseRange: return "Pressure decrease to determine upcast range is 1 - 100 decibars.";
    case kBottomTimeRange: return "Bottom time range is 1 - 12 minutes.";
    case kBottomWindowRange: return "Bottom pressure window range is 1 - 25 decibars.";
    case kHoldTimeRange: return "Time to hold in pressure window range is 1 - 60 minutes.";
    case kPressureWindowRange: return "Pressure window size range is 1 - 100 decibars.";
    case kMinimumChangeRange: return "Minimum change between bottles range is 0 - 100 decibars.";
    case kFirstBottlePressureRange: return "Enable pressure for first bottle range is 1 - 6000 decibars.";
    case kTooManyBottles: return tw::os::CrtFormat("Number of bottles range is 1 - %d.", m_MaxBottles);
    case kPositionOutOfRange: return tw::os::CrtFormat("Bottle position range is 1 - %d.", m_MaxBottles);
    case kFireValueNotANumber: return "Bottle closure pressures and times must be numbers.";
    case kNegativeTime: return "Elapsed times since Arm must not be negative.";
    default: return "";
  }
}

// Tells whether a version is older (-1), the same (0) or newer (1) than the one below, or -9999 if
// it does not begin with three numbers separated by points, as with "2.1".
int CSettings::CompareVersion(const std::string& version) {
  int major = 0, minor = 0, build = 0;
  if (std::sscanf(version.c_str(), "%d.%d.%d", &major, &minor, &build) != 3) return -9999;
  const int theirs[] = {major, minor, build};
  const int ours[] = {2, 1, 3};
  // The first part that differs decides, and parts compare as numbers: "2.0.9" is older because 0
  // < 1, while "2.10.0" is newer because 10 > 1.
  for (int i = 0; i < 3; ++i) {
    if (theirs[i] < ours[i]) return -1;
    if (theirs[i] > ours[i]) return 1;
  }
  return 0;
}

// ---- the report

void CSettings::ReportSerialSettings(std::ostream& out, bool uploadBaud, bool realTimeBaud, bool dataBits,
                                     bool parity) const {
  out << "Baud rate = " << m_BaudRate << "\n";
  if (uploadBaud) out << "Upload baud rate = " << m_UploadBaudRate << "\n";
  if (realTimeBaud) out << "Real-time baud rate = " << m_RealTimeBaudRate << "\n";
  if (dataBits) out << "Data bits = " << m_DataBits << "\n";
  if (parity) {
    // A parity outside the three known codes leaves the name blank instead of printing the number.
    const char* name = m_Parity == 'E' ? "Even." : m_Parity == 'O' ? "Odd." : m_Parity == 'N' ? "None." : "";
    out << "Parity = " << name << "\n";
  }
}

void CSettings::ReportBottleClosureLogic(std::ostream& out) const {
  out << "Bottle closure logic:\n";
  const char* bottom = m_BottomBottleEnabled ? "YES." : "NO.";
  switch (m_BottleClosureOption) {
    case 0:
      out << "    Close on downcast.\n"
          << "    Bottom bottle enabled: " << bottom << "\n";
      if (m_BottomBottleEnabled)
        out << "    Pressure to enable bottom bottle: " << m_PressureToEnableBottomBottle << " [db].\n"
            << "    Stationary time on bottom: " << m_StationaryTimeOnBottom << " [minutes].\n"
            << "    Bottom pressure window:" << m_BottomPressureWindow << " [db].\n";
      break;
    case 1:
      // The pressure is printed in both cases, under the label that fits its meaning; the other
      // two bottom thresholds follow only if the bottom bottle is on.
      out << "    Close on upcast.\n"
          << "    Bottom bottle enabled: " << bottom << "\n"
          << (m_BottomBottleEnabled ? "    Pressure to enable bottom bottle: "
                                    : "    Minimum pressure to determine upcast: ")
          << m_PressureToEnableBottomBottle << " [db].\n"
          << "    Pressure decrease to determine upcast: " << m_PressureDecreaseToDetermineUpcast << "\n";
      if (m_BottomBottleEnabled)
        out << "    Stationary time on bottom: " << m_StationaryTimeOnBottom << " [minutes].\n"
            << "    Bottom pressure window: " << m_BottomPressureWindow << " [db].\n";
      break;
    case 2: out << "    Close on elapsed time; do not record CTD data.\n"; break;
    case 3:
      out << "    Close when stationary.\n"
          << "    Time to hold in pressure window: " << m_TimeToHoldInPressureWindow << " [minutes].\n"
          << "    Pressure window size: " << m_PressureWindowSize << " [db].\n"
          << "    Minimum change between bottles: " << m_MinimumChangeBetweenBottles << " [db].\n"
          << "    Enable pressure for first bottle: " << m_EnablePressureForFirstBottle << " [db].\n";
      break;
    case 4: out << "    Close on elapsed time; record CTD data.\n"; break;
    default: break;
  }
}

void CSettings::ReportUploadSettings(std::ostream& out, bool ctdOptions, bool samplerOption, bool uploadOption) const {
  // The range test guards the table lookup, since the option comes from a file without being
  // checked. An option out of range prints no line.
  if (uploadOption && m_UploadOption >= 0 && m_UploadOption <= 4) out << kUploadOptionLines[m_UploadOption] << "\n";
  if (ctdOptions) {
    out << "Header option for CTD data file (.HEX): " << HeaderOptionText(m_HeaderOptionCTD) << "\n";
    // For the two V2 types the line is left out, as the block size does not count scans there;
    // ReportUploadFormat prints the same member in bytes.
    if (m_ConfigurationType != kAFM69plusV2 && m_ConfigurationType != kSipper69plusV2)
      out << "Upload scans per block: " << m_UploadBlockSize << "\n";
  }
  if (samplerOption)
    out << "Header option for " << (Row().sampler == kSamplerSipper ? "TWL 96 Sipper" : "AFM")
        << " data file (.AFM): " << HeaderOptionText(m_HeaderOptionFM) << "\n";
  m_HeaderForm.Report(out);
}

void CSettings::ReportUploadFormat(std::ostream& out) const {
  out << "Upload format: " << (m_UploadFormat ? "binary." : "text.") << "\n"
      << "Upload block size: " << m_UploadBlockSize << " [bytes].\n";
}

void CSettings::ReportBatteryType(std::ostream& out) const {
  static const char* const kNames[] = {"Alkaline", "Nickel mettal hydride (NiMH)", "Nickel-cadmium (NiCad)"};
  // A type outside the table prints an empty name, as reading does not limit the number.
  out << "Battery type: " << (m_BatteryType >= 0 && m_BatteryType <= 2 ? kNames[m_BatteryType] : "") << "\n";
}

// Writes nothing for types other than these three, the same ones whose flag
// ReadInstrumentConfiguration takes from the file.
void CSettings::ReportFirmwareVersion(std::ostream& out) const {
  if (m_ConfigurationType == kHoldfast2plus)
    out << (m_FirmwareVersion ? "Holdfast firmware version greater than or equal to 1.6"
                              : "Holdfast firmware version less than 1.6")
        << "\n";
  else if (m_ConfigurationType == kAFM72 || m_ConfigurationType == kSipper72)
    out << (m_FirmwareVersion ? "TWL 72 firmware version greater than or equal to 3.0"
                              : "TWL 72 firmware version less than 3.0")
        << "\n";
}

void CSettings::ReportBottles(std::ostream& out) const {
  // The check runs afresh for each report, so the warnings match the values printed below them.
  if (const unsigned bits = CheckConsistency()) {
    out << "* WARNING: Settings are not consistent for deployment.\n";
    // Visits the single bits from the lowest up: for 5 it prints the messages of 1 and 4. The test
    // against 0 ends the loop if the top bit is set, where the shift runs out and bit <= bits
    // would hold for good.
    for (unsigned bit = 1; bit != 0 && bit <= bits; bit <<= 1)
      if (bits & bit) out << "* " << ConsistencyMessage(bit) << "\n";
  }
  out << "Bottle closure pressures/times:\n"
      << "    Number of bottles: " << m_NumberOfBottles << "\n";
  for (int i = 0; i < Bottles(); ++i) {
    // The stationary case is tested first, because a bottom bottle has a fire value that is not
    // used and would mislead in the report.
    const int kind = FiresWhenStationary(i)                                   ? kFiresWhenStationary
                     : m_BottleClosureOption == 2 || m_BottleClosureOption == 4 ? kFiresAtTime
                                                                                : kFiresAtPressure;
    m_Bottles[static_cast<std::size_t>(i)].WriteReport(out, i, kind);
  }
}

// ---- comparisons

bool CSettings::IsEqualCtdSettings(const CSettings& o) const {
  // With option 2 no CTD data is recorded, so a different real-time baud rate does not count. Only
  // this object's option is asked, so the result can depend on which side the call is made from
  // when the options differ.
  return m_UploadOption == o.m_UploadOption && m_HeaderOptionCTD == o.m_HeaderOptionCTD &&
         m_BaudRate == o.m_BaudRate && (m_BottleClosureOption == 2 || m_RealTimeBaudRate == o.m_RealTimeBaudRate);
}

bool CSettings::IsEqualCtdSettingsWithFormat(const CSettings& o) const {
  return IsEqualCtdSettings(o) && m_UploadFormat == o.m_UploadFormat && m_UploadBlockSize == o.m_UploadBlockSize;
}

bool CSettings::IsEqualCtdSettingsWithUploadBaud(const CSettings& o) const {
  // The configuration path is compared without regard to case, so "A.xmlcon" and "a.XMLCON" count
  // as the same file.
  return m_UploadOption == o.m_UploadOption && m_HeaderOptionCTD == o.m_HeaderOptionCTD &&
         strcasecmp(m_XMLConPath.c_str(), o.m_XMLConPath.c_str()) == 0 && m_BaudRate == o.m_BaudRate &&
         m_DataBits == o.m_DataBits && m_Parity == o.m_Parity && m_UploadBaudRate == o.m_UploadBaudRate &&
         m_UploadBlockSize == o.m_UploadBlockSize &&
         (m_BottleClosureOption == 2 || m_RealTimeBaudRate == o.m_RealTimeBaudRate);
}

bool CSettings::IsEqualCtdSettingsWithFirmware(const CSettings& o) const {
  // The upload baud rate counts only for firmware flag 1. The flags have been found equal earlier
  // in the chain, so asking this object's flag is enough for both.
  return m_UploadOption == o.m_UploadOption && m_UploadBlockSize == o.m_UploadBlockSize &&
         m_HeaderOptionCTD == o.m_HeaderOptionCTD && strcasecmp(m_XMLConPath.c_str(), o.m_XMLConPath.c_str()) == 0 &&
         m_FirmwareVersion == o.m_FirmwareVersion && m_BaudRate == o.m_BaudRate && m_DataBits == o.m_DataBits &&
         m_Parity == o.m_Parity && (m_FirmwareVersion != 1 || m_UploadBaudRate == o.m_UploadBaudRate) &&
         (m_BottleClosureOption == 2 || m_RealTimeBaudRate == o.m_RealTimeBaudRate);
}

bool CSettings::IsEqualUpcastLogic(const CSettings& o) const {
  if (m_BottomBottleEnabled != o.m_BottomBottleEnabled ||
      !SameValue(m_PressureDecreaseToDetermineUpcast, o.m_PressureDecreaseToDetermineUpcast) ||
      !SameValue(m_PressureToEnableBottomBottle, o.m_PressureToEnableBottomBottle))
    return false;
  // The stationary time and pressure window have no effect with the bottom bottle off, so a
  // difference in them is then ignored.
  return !m_BottomBottleEnabled || (SameValue(m_StationaryTimeOnBottom, o.m_StationaryTimeOnBottom) &&
                                    SameValue(m_BottomPressureWindow, o.m_BottomPressureWindow));
}

bool CSettings::IsEqualBottleSettings(const CSettings& o) const {
  // Comes first, so that one loop limit serves for both objects below.
  if (m_NumberOfBottles != o.m_NumberOfBottles) return false;
  const int n = Bottles();
  const auto bottle = [](const CSettings& s, int i) -> const SBottleData& { return s.m_Bottles[static_cast<std::size_t>(i)]; };
  // Without a CTD the closure option and its thresholds are not compared; the positions and fire
  // values decide alone, with no bottle exempt.
  if (!Row().hasCTD) {
    for (int i = 0; i < n; ++i)
      if (bottle(*this, i).m_Position != bottle(o, i).m_Position || !SameValue(bottle(*this, i).m_FireAt, bottle(o, i).m_FireAt))
        return false;
    return true;
  }
  // Must be equal before the switch and FiresWhenStationary, which ask only this object's option.
  if (m_BottleClosureOption != o.m_BottleClosureOption) return false;
  switch (m_BottleClosureOption) {
    case 3:
      if (!SameValue(m_TimeToHoldInPressureWindow, o.m_TimeToHoldInPressureWindow) ||
          !SameValue(m_PressureWindowSize, o.m_PressureWindowSize) ||
          !SameValue(m_MinimumChangeBetweenBottles, o.m_MinimumChangeBetweenBottles) ||
          !SameValue(m_EnablePressureForFirstBottle, o.m_EnablePressureForFirstBottle))
        return false;
      break;
    case 1:
      if (!IsEqualUpcastLogic(o)) return false;
      break;
    case 0:
      if (m_BottomBottleEnabled != o.m_BottomBottleEnabled) return false;
      if (m_BottomBottleEnabled && (!SameValue(m_StationaryTimeOnBottom, o.m_StationaryTimeOnBottom) ||
                                    !SameValue(m_BottomPressureWindow, o.m_BottomPressureWindow) ||
                                    !SameValue(m_PressureToEnableBottomBottle, o.m_PressureToEnableBottomBottle)))
        return false;
      break;
    default:
      break;
  }
  for (int i = 0; i < n; ++i) {
    if (bottle(*this, i).m_Position != bottle(o, i).m_Position) return false;
    // The fire value of a bottle that closes when stationary is not used, so 0 against 50 there is
    // no difference. The bottom bottle setting was found equal above, so the answer holds for both
    // objects.
    if (!FiresWhenStationary(i) && !SameValue(bottle(*this, i).m_FireAt, bottle(o, i).m_FireAt)) return false;
  }
  return true;
}

// ---- conversion of an older settings file

bool CSettings::ImportOldSerialSettings(const std::vector<std::string>& lines, bool uploadBaud, bool realTimeBaud,
                                        bool dataBits, bool parity) {
  // The numbers given to Value in the import methods are fixed positions in the old file, counted
  // from 0 in the vector.
  if (!OldIniInt(Value(lines, 2), &m_BaudRate)) return false;
  if (uploadBaud && !OldIniInt(Value(lines, 3), &m_UploadBaudRate)) return false;
  if (realTimeBaud && !OldIniInt(Value(lines, 40), &m_RealTimeBaudRate)) return false;
  if (dataBits) {
    // The old file has one flag for each choice. If neither is set the default stays, and if both
    // are, the later test wins and gives 8; the parity below works the same way.
    if (OldIniFlag(Value(lines, 15))) m_DataBits = 7;
    if (OldIniFlag(Value(lines, 16))) m_DataBits = 8;
  }
  if (parity) {
    if (OldIniFlag(Value(lines, 12))) m_Parity = 'E';
    if (OldIniFlag(Value(lines, 13))) m_Parity = 'O';
    if (OldIniFlag(Value(lines, 14))) m_Parity = 'N';
  }
  return true;
}

bool CSettings::ImportOldUploadSettings(const std::vector<std::string>& lines, bool ctdOptions, bool samplerOption,
                                        bool uploadOption) {
  if (uploadOption && !FirstFlag(lines, {9, 8, 7, 6, 5}, {2, 4, 0, 3, 1}, &m_UploadOption)) return false;
  if (ctdOptions && !FirstFlag(lines, {19, 18, 17}, {0, 2, 1}, &m_HeaderOptionCTD)) return false;
  if (samplerOption && !FirstFlag(lines, {22, 21, 20}, {0, 2, 1}, &m_HeaderOptionFM)) return false;
  for (int i = 0; i < CV2004::kHeaderPromptCount; ++i)
    m_HeaderForm.SetPrompt(i, Trim(Value(lines, static_cast<std::size_t>(23 + i)), "\"\r\n").c_str());
  return true;
}

bool CSettings::ImportOldBatteryType(const std::vector<std::string>& lines) {
  return FirstFlag(lines, {103, 102, 101}, {1, 2, 0}, &m_BatteryType);
}

bool CSettings::ImportOldBottleClosureLogic(const std::vector<std::string>& lines) {
  if (!FirstFlag(lines, {45, 44, 43, 42, 41}, {4, 3, 2, 1, 0}, &m_BottleClosureOption)) return false;
  const auto real = [&](std::size_t index, double* value) { return OldIniDouble(Value(lines, index), value); };
  switch (m_BottleClosureOption) {
    case 3:
      return real(46, &m_TimeToHoldInPressureWindow) && real(47, &m_PressureWindowSize) &&
             real(48, &m_MinimumChangeBetweenBottles) && real(49, &m_EnablePressureForFirstBottle);
    case 0:
    case 1: {
      if (!OldIniBoolean(Value(lines, 35), &m_BottomBottleEnabled)) return false;
      if ((m_BottleClosureOption == 1 || m_BottomBottleEnabled) && !real(36, &m_PressureToEnableBottomBottle))
        return false;
      if (m_BottleClosureOption == 1 && !real(39, &m_PressureDecreaseToDetermineUpcast)) return false;
      if (m_BottomBottleEnabled && (!real(37, &m_StationaryTimeOnBottom) || !real(38, &m_BottomPressureWindow)))
        return false;
      return true;
    }
    default:
      return true;
  }
}

bool CSettings::ImportOldBottles(const std::vector<std::string>& lines) {
  int count = 0;
  if (!OldIniInt(Value(lines, 50), &count)) return false;
  // Stricter than ReadBottles: a count above this type's own limit is replaced by the limit and so
  // is not reported later.
  m_NumberOfBottles = count >= 1 && count <= m_MaxBottles ? count : m_MaxBottles;
  for (int i = 0; i < m_NumberOfBottles; ++i) {
    SBottleData& bottle = m_Bottles[static_cast<std::size_t>(i)];
    int position = 0;
    if (!OldIniInt(Value(lines, static_cast<std::size_t>(51 + 2 * i)), &position) ||
        !OldIniDouble(Value(lines, static_cast<std::size_t>(52 + 2 * i)), &bottle.m_FireAt))
      return false;
    // A blank position reads as 0 and becomes -1 here, which CheckConsistency reports as out of
    // range.
    bottle.m_Position = position - 1;
  }
  return true;
}

void CSettings::ImportOldFirmwareVersion(const std::vector<std::string>& lines) {
  if (m_ConfigurationType == kHoldfast2plus || m_ConfigurationType == kAFM72 || m_ConfigurationType == kSipper72)
    m_FirmwareVersion = OldIniFlag(Value(lines, 10)) ? 0 : 1;
}

}  // namespace ptaf
