/*
 * Composes the base class's pieces into one configuration's setup file, comparison, old-file
 * conversion and report. WriteXML and ReadXML walk the same elements in the same order, so a
 * change to one needs its match in the other. The bottom bottle flag steers them both: it picks
 * the name of the pressure element and whether the two bottom values are present.
 */
#include "terminals/autofire/SettingsHoldfast.h"

#include <strings.h>

namespace ptaf {

using TWLXML::XML_E_FAIL;

namespace {

// Folds every nonzero result into XML_E_FAIL, the one code on which CSettingsImportExport::ReadXML
// drops the half-read object itself.
LONG Required(LONG result) { return result == 0 ? 0 : XML_E_FAIL; }

// The one member under its name of the moment: the bottom bottle's pressure
// when it is enabled, the upcast's otherwise.
const char* PressureName(int bottomBottleEnabled) {
  // Both names lead to m_PressureToEnableBottomBottle: with flag 0 the value 500 is stored as
  // PressureToDetermineUpcast, with flag 1 as PressureToEnableBottomBottle.
  return bottomBottleEnabled ? "PressureToEnableBottomBottle" : "PressureToDetermineUpcast";
}

}  // namespace

LONG CSettings_Holdfast_2::WriteXML(TWLXML::COutputNode* node) {
  node->PutComment(kTitle);
  if (node->PutElementWithInt("BaudRate", m_BaudRate) != 0) return XML_E_FAIL;
  if (WriteInstrumentConfiguration(node) != 0) return XML_E_FAIL;
  if (node->OpenChild("BottleClosureLogic") != 0) return XML_E_FAIL;
  const auto real = [&](const char* name, double value) { return node->PutElementWithDouble(name, value) == 0; };
  bool ok = node->PutElementWithInt("BottomBottleEnabled", m_BottomBottleEnabled) == 0 &&
            real(PressureName(m_BottomBottleEnabled), m_PressureToEnableBottomBottle) &&
            real("PressureDecreaseToDetermineUpcast", m_PressureDecreaseToDetermineUpcast);
  if (m_BottomBottleEnabled)
    ok = ok && real("StationaryTimeOnBottom", m_StationaryTimeOnBottom) &&
         real("BottomPressureWindow", m_BottomPressureWindow);
  if (!ok || node->CloseChild() != 0) return XML_E_FAIL;
  // The flags here run CTD, sampler, upload; ReadUploadBlock takes upload first, so its true,
  // true, false selects the same elements.
  if (WriteUploadSettings(node, true, false, true) != 0) return XML_E_FAIL;
  if (WriteBatteryType(node) != 0) return XML_E_FAIL;
  return WriteBottles(node);
}

LONG CSettings_Holdfast_2::ReadXML(TWLXML::CInputNode* node) {
  if (Required(ReadIntElement(node, "BaudRate", &m_BaudRate)) != 0) return XML_E_FAIL;
  if (ReadInstrumentConfiguration(node) != 0) return XML_E_FAIL;
  if (node->OpenChild("BottleClosureLogic") != 0) return XML_E_FAIL;
  const auto real = [&](const char* name, double* value) {
    return Required(ReadDoubleElement(node, name, value)) == 0;
  };
  // The && chain fixes the order: the flag must be stored before PressureName looks at it, or the
  // wrong element would be asked for.
  bool ok = Required(ReadIntElement(node, "BottomBottleEnabled", &m_BottomBottleEnabled)) == 0 &&
            real(PressureName(m_BottomBottleEnabled), &m_PressureToEnableBottomBottle) &&
            real("PressureDecreaseToDetermineUpcast", &m_PressureDecreaseToDetermineUpcast);
  // With the flag at 0 the two elements are not looked for, and both members keep the values they
  // had.
  if (ok && m_BottomBottleEnabled)
    ok = real("StationaryTimeOnBottom", &m_StationaryTimeOnBottom) && real("BottomPressureWindow", &m_BottomPressureWindow);
  if (!ok) return XML_E_FAIL;
  node->CloseChild();
  if (ReadUploadBlock(node, true, true, false, false) != 0) return XML_E_FAIL;
  if (ReadBatteryType(node) != 0) return XML_E_FAIL;
  return ReadBottles(node);
}

bool CSettings_Holdfast_2::IsEqualTo(const CSettings& o) const {
  // The configuration path compares without regard to case. Equal bottle counts are settled here,
  // so the loop below can use this object's count for both.
  if (m_HeaderForm != o.m_HeaderForm || o.m_ConfigurationType != m_ConfigurationType ||
      strcasecmp(m_XMLConPath.c_str(), o.m_XMLConPath.c_str()) != 0 || m_NumberOfBottles != o.m_NumberOfBottles)
    return false;
  if (!IsEqualUpcastLogic(o)) return false;
  for (int i = 0; i < Bottles(); ++i) {
    const SBottleData& a = m_Bottles[static_cast<std::size_t>(i)];
    const SBottleData& b = o.m_Bottles[static_cast<std::size_t>(i)];
    if (a.m_Position != b.m_Position) return false;
    // The first bottle closes on the bottom: its value is not used.
    if (!(m_BottomBottleEnabled && i == 0) && !SameValue(a.m_FireAt, b.m_FireAt)) return false;
  }
  return m_FirmwareVersion == o.m_FirmwareVersion && m_BaudRate == o.m_BaudRate &&
         m_BatteryType == o.m_BatteryType && m_UploadOption == o.m_UploadOption &&
         m_HeaderOptionCTD == o.m_HeaderOptionCTD && m_UploadBlockSize == o.m_UploadBlockSize;
}

int CSettings_Holdfast_2::ImportOldIni(const std::vector<std::string>& lines) {
  // The exact length check comes first because the fixed indexes below rely on it.
  if (lines.size() != kOldIniLines) return 0;
  if (!OldIniInt(lines[2], &m_BaudRate)) return 0;
  ImportOldFirmwareVersion(lines);
  // The pressure at index 36 is needed with or without a bottom bottle; indexes 37 and 38 are
  // parsed only when the flag is set, so bad text there does not matter otherwise.
  if (!OldIniBoolean(lines[35], &m_BottomBottleEnabled) || !OldIniDouble(lines[36], &m_PressureToEnableBottomBottle) ||
      !OldIniDouble(lines[39], &m_PressureDecreaseToDetermineUpcast))
    return 0;
  if (m_BottomBottleEnabled &&
      (!OldIniDouble(lines[37], &m_StationaryTimeOnBottom) || !OldIniDouble(lines[38], &m_BottomPressureWindow)))
    return 0;
  // A 0 from here on leaves the members converted so far overwritten; the object is not rolled
  // back.
  return ImportOldUploadSettings(lines, true, false, true) && ImportOldBatteryType(lines) && ImportOldBottles(lines)
             ? 1
             : 0;
}

void CSettings_Holdfast_2::Report(std::ostream& out) const {
  out << kTitle << "\n";
  out << "Baud rate = " << m_BaudRate << "\n";
  ReportFirmwareVersion(out);
  ReportBottleClosureLogic(out);
  ReportUploadSettings(out, true, false, true);
  ReportBatteryType(out);
  ReportBottles(out);
}

}  // namespace ptaf
