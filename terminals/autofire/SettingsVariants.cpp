/*
 * Turns a configuration type into a settings object and then steers what that object does from one
 * constant row of flags. CSettings::Create picks the class, the constructor binds the row through
 * FamilyOf, and the methods then test the row and leave the detail to shared helpers. A setting
 * switched on in the row is written, read and reported together, while comparison and import
 * follow selectors of their own in the same row. Writing, reading and reporting take the settings
 * in one order: serial line, instrument, closure, upload, battery, bottles.
 */
#include "terminals/autofire/SettingsVariants.h"

#include "terminals/autofire/SettingsHoldfast.h"

namespace ptaf {

using TWLXML::XML_E_FAIL;
using TWLXML::XML_E_NO_ELEMENT;

namespace {

using C = ECtdComparison;
using I = EOldIniImport;

//                        title           baud  upBd  frame instr close upOpt ctdOp noHdr format comparison             import
constexpr SCtdFamily k69 = {"TWL 69", true, true, true, true, true, true, true, false, false, C::kWithUploadBaud, I::kFull};
// Has the same flags as the TWL 69 and differs in title and comparison. Values are matched to the
// members of SCtdFamily by position, and the nine in the middle are all bool, so two swapped flags
// would still compile.
constexpr SCtdFamily k72 = {"TWL 72", true, true, true, true, true, true, true, false, false, C::kWithFirmware, I::kFull};
constexpr SCtdFamily k69plus = {"TWL 69plus", true, false, false, false, true, true, true, false, false,
                                C::kPlainAndBlock, I::kPlus};
// The one row with the upload format switched on, so only this family writes, reads and reports
// it.
constexpr SCtdFamily k69plusV2 = {"TWL 69plusV2", true, false, false, false, true, true, true, false, true,
                                  C::kWithFormat, I::kNothing};
constexpr SCtdFamily k72plusAFM = {"TWL 72plus", true, false, false, false, true, false, true, true, false,
                                   C::kFirmwareAndFormat, I::kNothing};
// The Sipper's TWL 72plus compares as the Sipper's TWL 72 does.
constexpr SCtdFamily k72plusSipper = {"TWL 72plus", true, false, false, false, true, false, true, true, false,
                                      C::kWithFirmware, I::kNothing};
// Its flags leave baud rates, line framing and closure logic. An AFM of this family therefore
// writes BaudRate, RealTimeBaudRate, DataBits, parity, closure logic, upload settings, battery
// type and bottles, and skips the rest.
constexpr SCtdFamily k91 = {"TWL 91", true, false, true, false, true, false, false, false, false, C::kLine, I::kTwl91};
constexpr SCtdFamily kNoCtd = {"no CTD", false, false, false, false, false, false, false, false, false, C::kNone,
                               I::kNoCtd};

// Both samplers share a row for a given CTD, except for the TWL 72plus, where the comparison
// differs.
const SCtdFamily& FamilyOf(int type) {
  switch (type) {
    case kAFM69: case kSipper69: return k69;
    case kAFM72: case kSipper72: return k72;
    case kAFM69plus: case kSipper69plus: return k69plus;
    case kAFM69plusV2: case kSipper69plusV2: return k69plusV2;
    case kAFM72plus: return k72plusAFM;
    case kSipper72plus: return k72plusSipper;
    case kAFM91: case kSipper91: return k91;
    // Takes in the two types without a CTD, and also a type that has no case above. A new type
    // therefore needs a case here as well as in Create, or it would silently behave as one with no
    // CTD.
    default: return kNoCtd;
  }
}

// Folds any error, XML_E_NO_ELEMENT included, into XML_E_FAIL, which makes a missing element as
// fatal as a malformed one.
LONG Required(LONG result) { return result == 0 ? 0 : XML_E_FAIL; }

}  // namespace

// Returns a new object that the caller must delete, or null for an unknown type. The Holdfast is
// made here too, although its class takes no row from the table above.
CSettings* CSettings::Create(int type) {
  switch (type) {
    case kHoldfast2plus: return new CSettings_Holdfast_2;
    case kAFM69: return new CSettings_AFM_69;
    case kAFM69plus: return new CSettings_AFM_69plus;
    case kAFM72: return new CSettings_AFM_72;
    case kAFM91: return new CSettings_AFM_91;
    case kAFMNoCTD: return new CSettings_AFM_No_CTD;
    case kSipper69: return new CSettings_Sipper_69;
    case kSipper69plus: return new CSettings_Sipper_69plus;
    case kSipper72: return new CSettings_Sipper_72;
    case kSipper91: return new CSettings_Sipper_91;
    case kSipperNoCTD: return new CSettings_Sipper_No_CTD;
    case kAFM69plusV2: return new CSettings_AFM_69plusV2;
    case kSipper69plusV2: return new CSettings_Sipper_69plusV2;
    case kAFM72plus: return new CSettings_AFM_72plus;
    case kSipper72plus: return new CSettings_Sipper_72plus;
    default: return nullptr;
  }
}

// The row is looked up from the argument and bound for the object's lifetime. The rows are
// constants of static duration, so the reference cannot dangle.
CSettingsSamplerWithCtd::CSettingsSamplerWithCtd(int type) : CSettings(type), m_family(FamilyOf(type)) {}

std::string CSettingsSamplerWithCtd::Title() const {
  return std::string(IsAFM() ? "AFM with " : "TWL 96 with ") + m_family.ctdTitle;
}

LONG CSettingsSamplerWithCtd::WriteXML(TWLXML::COutputNode* node) {
  const SCtdFamily& f = m_family;
  node->PutComment(Title().c_str());
  // True on success, so the conditions below read as "belongs to the family and failed".
  const auto integer = [&](const char* name, int value) { return node->PutElementWithInt(name, value) == 0; };
  if (f.baudRate && !integer("BaudRate", m_BaudRate)) return XML_E_FAIL;
  if (f.uploadBaud && !integer("UploadBaudRate", m_UploadBaudRate)) return XML_E_FAIL;
  if (f.baudRate && !integer("RealTimeBaudRate", m_RealTimeBaudRate)) return XML_E_FAIL;
  if (f.lineFraming && (!integer("DataBits", m_DataBits) || WriteParity(node) != 0)) return XML_E_FAIL;
  if (f.instrumentConfiguration && WriteInstrumentConfiguration(node) != 0) return XML_E_FAIL;
  if (f.closureLogic && WriteBottleClosureLogic(node) != 0) return XML_E_FAIL;
  if (WriteUploadSettings(node, f.ctdOptions, true, f.uploadOption) != 0) return XML_E_FAIL;
  if (f.uploadFormat) WriteUploadFormat(node);  // as the family always wrote it: a failure shows at the next write
  // The battery type belongs to the AFM alone; a Sipper goes straight on to its bottles.
  if (IsAFM() && WriteBatteryType(node) != 0) return XML_E_FAIL;
  return WriteBottles(node);
}

// Asks for the same elements as WriteXML under the same flags. It stores values as it goes, so
// after a failure the object may hold a mixture of new and earlier values.
LONG CSettingsSamplerWithCtd::ReadXML(TWLXML::CInputNode* node) {
  const SCtdFamily& f = m_family;
  const auto integer = [&](const char* name, int* value) { return Required(ReadIntElement(node, name, value)) == 0; };
  if (f.baudRate && !integer("BaudRate", &m_BaudRate)) return XML_E_FAIL;
  if (f.uploadBaud && !integer("UploadBaudRate", &m_UploadBaudRate)) return XML_E_FAIL;
  if (f.baudRate && !integer("RealTimeBaudRate", &m_RealTimeBaudRate)) return XML_E_FAIL;
  if (f.lineFraming && (!integer("DataBits", &m_DataBits) || !integer("Parity", &m_Parity))) return XML_E_FAIL;
  if (f.instrumentConfiguration && ReadInstrumentConfiguration(node) != 0) return XML_E_FAIL;
  if (f.closureLogic && ReadBottleClosureLogic(node) != 0) return XML_E_FAIL;
  if (ReadUploadBlock(node, f.uploadOption, f.ctdOptions, true, f.missingHeaderIsNone) != 0) return XML_E_FAIL;
  if (f.uploadFormat) {
    // Read without Required, because the two errors must be told apart here: a missing element is
    // accepted and a malformed one is not.
    const LONG format = ReadIntElement(node, "UploadFormat", &m_UploadFormat);
    if (format != 0 && format != XML_E_NO_ELEMENT) return XML_E_FAIL;  // missing: the member keeps its value
  }
  if (IsAFM() && ReadBatteryType(node) != 0) return XML_E_FAIL;
  return ReadBottles(node);
}

bool CSettingsSamplerWithCtd::CtdEqual(const CSettings& o) const {
  switch (m_family.comparison) {
    case C::kWithUploadBaud: return IsEqualCtdSettingsWithUploadBaud(o);
    case C::kWithFirmware: return IsEqualCtdSettingsWithFirmware(o);
    case C::kPlainAndBlock: return IsEqualCtdSettings(o) && m_UploadBlockSize == o.m_UploadBlockSize;
    case C::kWithFormat: return IsEqualCtdSettingsWithFormat(o);
    case C::kFirmwareAndFormat: return IsEqualCtdSettingsWithFirmware(o) && m_UploadFormat == o.m_UploadFormat;
    case C::kLine:
      // With closure option 2 the real-time baud rate is left out: two objects that differ only
      // there still count as equal.
      return m_BaudRate == o.m_BaudRate && m_DataBits == o.m_DataBits && m_Parity == o.m_Parity &&
             (m_BottleClosureOption == 2 || m_RealTimeBaudRate == o.m_RealTimeBaudRate);
    // Reached for kNone: with no CTD there is nothing to compare, and the other tests in IsEqualTo
    // decide.
    default: return true;
  }
}

bool CSettingsSamplerWithCtd::IsEqualTo(const CSettings& o) const {
  // The type is tested first. Equal types mean the same row, so CtdEqual can go by this object's
  // family alone.
  return o.m_ConfigurationType == m_ConfigurationType && (!IsAFM() || m_BatteryType == o.m_BatteryType) &&
         m_HeaderOptionFM == o.m_HeaderOptionFM && m_HeaderForm == o.m_HeaderForm && CtdEqual(o) &&
         IsEqualBottleSettings(o);
}

int CSettingsSamplerWithCtd::ImportOldIni(const std::vector<std::string>& lines) {
  // Any other number of lines is refused before a member is touched.
  if (lines.size() != kOldIniLines) return 0;
  bool ok = true;
  switch (m_family.import) {
    case I::kFull:
      ok = ImportOldSerialSettings(lines, true, true, true, true);
      // Stands outside the ok chain: it runs even when the serial settings failed, and it cannot
      // make the import fail.
      ImportOldFirmwareVersion(lines);
      ok = ok && ImportOldBottleClosureLogic(lines) && ImportOldUploadSettings(lines, true, true, true);
      break;
    case I::kPlus:
      ok = ImportOldSerialSettings(lines, false, true, false, false) && ImportOldBottleClosureLogic(lines) &&
           ImportOldUploadSettings(lines, true, true, true);
      break;
    case I::kTwl91:
      ok = ImportOldSerialSettings(lines, false, true, true, true) && ImportOldBottleClosureLogic(lines) &&
           ImportOldUploadSettings(lines, false, true, false);
      break;
    case I::kNoCtd:
      ok = ImportOldUploadSettings(lines, false, true, false);
      break;
    default:
      return 0;  // the XML instruments' settings files were never of this kind
  }
  // Common to the families that import. The && chain stops at the first failure, and what was
  // converted before it stays in the members.
  ok = ok && (!IsAFM() || ImportOldBatteryType(lines)) && ImportOldBottles(lines);
  return ok ? 1 : 0;
}

void CSettingsSamplerWithCtd::Report(std::ostream& out) const {
  const SCtdFamily& f = m_family;
  out << Title() << "\n";
  // Data bits and parity are one flag in the row, hence lineFraming twice. A TWL 69plus passes
  // false, true, false, false.
  if (f.baudRate) ReportSerialSettings(out, f.uploadBaud, true, f.lineFraming, f.lineFraming);
  if (f.instrumentConfiguration) ReportFirmwareVersion(out);
  if (f.closureLogic) ReportBottleClosureLogic(out);
  ReportUploadSettings(out, f.ctdOptions, true, f.uploadOption);
  if (f.uploadFormat) ReportUploadFormat(out);
  if (IsAFM()) ReportBatteryType(out);
  ReportBottles(out);
}

}  // namespace ptaf
