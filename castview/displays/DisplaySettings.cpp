/*
 * Copies, compares and stores the part of the settings that displays share: a file path and a
 * window placement. The placement travels as a WindowPlacement element, and its reader and writer
 * must agree on child names, attributes and order. Zero means success; after a failure the
 * elements already opened are still closed and the first error is returned. Reading gathers the
 * values in a local record and stores it when all of them have arrived.
 */
#include "castview/displays/DisplaySettings.h"

#include <strings.h>

#include <cstring>
#include <utility>

#include "castview/hub/ModelessDialogPosition.h"
#include "libs/xml/InputNode.h"
#include "libs/xml/OutputNode.h"

namespace CV2004 {

namespace {

bool PlacementsEqual(const WINDOWPLACEMENT& a, const WINDOWPLACEMENT& b) {
  return a.length == b.length && a.flags == b.flags && a.showCmd == b.showCmd &&
         a.ptMinPosition.x == b.ptMinPosition.x && a.ptMinPosition.y == b.ptMinPosition.y &&
         a.ptMaxPosition.x == b.ptMaxPosition.x && a.ptMaxPosition.y == b.ptMaxPosition.y &&
         a.rcNormalPosition.left == b.rcNormalPosition.left && a.rcNormalPosition.top == b.rcNormalPosition.top &&
         a.rcNormalPosition.right == b.rcNormalPosition.right &&
         a.rcNormalPosition.bottom == b.rcNormalPosition.bottom;
}

// One child element with the named integer attributes, in order.
template <std::size_t N>
LONG WriteValues(TWLXML::COutputNode* node, const char* name, const std::pair<const char*, LONG> (&values)[N]) {
  // A child that could not be opened is not closed either; the status goes straight back.
  if (const LONG result = node->OpenChild(name); result != 0) return result;
  LONG result = 0;
  for (const auto& [attribute, value] : values)
    if ((result = node->PutIntAttribute(attribute, value)) != 0) break;
  // Closes the child even after a failed attribute, so the node returns to the parent's level. The
  // attribute's error takes precedence: statuses 5 and then 7 return 5.
  const LONG closed = node->CloseChild();
  return result != 0 ? result : closed;
}

// The counterpart of WriteValues. A value is stored after its own read succeeds, so if "y" fails,
// "x" has already been stored; callers should pass temporaries and check the status.
template <std::size_t N>
LONG ReadValues(TWLXML::CInputNode* node, const char* name, const std::pair<const char*, LONG*> (&values)[N]) {
  if (const LONG result = node->OpenChild(name); result != 0) return result;
  LONG result = 0;
  for (const auto& [attribute, value] : values) {
    int read = 0;
    if ((result = node->GetIntAttribute(attribute, &read)) != 0) break;
    *value = read;
  }
  const LONG closed = node->CloseChild();
  return result != 0 ? result : closed;
}

}  // namespace

CDisplaySettings::CDisplaySettings() : m_szDsaPath{}, m_windowPlacement{} {}

CDisplaySettings::CDisplaySettings(const CDisplaySettings& other)
    : CCalcArrayInterface(other), CObject(other), TWLXML::IDocObj(other), m_windowPlacement(other.m_windowPlacement) {
  std::memcpy(m_szDsaPath, other.m_szDsaPath, sizeof m_szDsaPath);
}

// Objects that compare equal are left alone. As the comparison ignores case in the path, assigning
// "A.dsa" over "a.dsa" with the same placement keeps "a.dsa".
CDisplaySettings& CDisplaySettings::operator=(const CDisplaySettings& other) {
  if (this != &other && *this != other) {
    std::memcpy(m_szDsaPath, other.m_szDsaPath, sizeof m_szDsaPath);
    m_windowPlacement = other.m_windowPlacement;
  }
  return *this;
}

CDisplaySettings::~CDisplaySettings() = default;

BOOL CDisplaySettings::operator==(const CDisplaySettings& other) const {
  return strcasecmp(m_szDsaPath, other.m_szDsaPath) == 0 &&
         PlacementsEqual(m_windowPlacement, other.m_windowPlacement);
}

void CDisplaySettings::SetDsaPath(const char* path) {
  // strncpy adds no terminator when the source fills its limit, so the last byte is set
  // separately. A path of 300 characters keeps its first 259, and null becomes an empty path.
  std::strncpy(m_szDsaPath, path ? path : "", sizeof m_szDsaPath - 1);
  m_szDsaPath[sizeof m_szDsaPath - 1] = '\0';
}

// A null node takes the same way out as a failed read: the placement is zeroed and the status
// returned.
LONG CDisplaySettings::ReadWindowPlacement(TWLXML::CInputNode* node) {
  WINDOWPLACEMENT read{};
  // The reader stores through LONG pointers while flags and showCmd are unsigned in the structure,
  // so they pass through locals and are cast at the end. The length is read as well, and a file
  // without it fails, but its value is not used.
  LONG length = 0, flags = 0, showCmd = 0;
  LONG result = node ? node->OpenChild("WindowPlacement") : TWLXML::XML_E_FAIL;
  if (result == 0) {
    const std::pair<const char*, LONG*> lengthValue[] = {{"value", &length}};
    const std::pair<const char*, LONG*> flagsValue[] = {{"value", &flags}};
    const std::pair<const char*, LONG*> showValue[] = {{"value", &showCmd}};
    const std::pair<const char*, LONG*> minPosition[] = {{"x", &read.ptMinPosition.x}, {"y", &read.ptMinPosition.y}};
    const std::pair<const char*, LONG*> maxPosition[] = {{"x", &read.ptMaxPosition.x}, {"y", &read.ptMaxPosition.y}};
    if (result == 0) result = ReadValues(node, "length", lengthValue);
    if (result == 0) result = ReadValues(node, "flags", flagsValue);
    if (result == 0) result = ReadValues(node, "showCmd", showValue);
    if (result == 0) result = ReadValues(node, "ptMinPosition", minPosition);
    if (result == 0) result = ReadValues(node, "ptMaxPosition", maxPosition);
    if (result == 0) result = ReadRectXML(node, "rcNormalPosition", read.rcNormalPosition);
    // Reached whenever the open succeeded, even after a failed child. Its status counts if no
    // earlier one failed.
    const LONG closed = node->CloseChild();
    if (result == 0) result = closed;
  }
  // The old placement is not kept after a failure, so a caller that wants it must save it first.
  if (result != 0) {
    m_windowPlacement = WINDOWPLACEMENT{};
    return result;
  }
  read.flags = static_cast<UINT>(flags);
  read.showCmd = static_cast<UINT>(showCmd);
  // The length is the structure's own, whatever a file says.
  read.length = sizeof(WINDOWPLACEMENT);
  m_windowPlacement = read;
  return 0;
}

// Writes the children in the order ReadWindowPlacement asks for them. A null node is refused
// before anything is opened, and the stored placement is not changed.
LONG CDisplaySettings::WriteWindowPlacement(TWLXML::COutputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  const WINDOWPLACEMENT& p = m_windowPlacement;
  LONG result = node->OpenChild("WindowPlacement");
  if (result != 0) return result;
  // The unsigned fields are cast because WriteValues takes LONG; the reader casts flags and
  // showCmd back.
  const std::pair<const char*, LONG> lengthValue[] = {{"value", static_cast<LONG>(p.length)}};
  const std::pair<const char*, LONG> flagsValue[] = {{"value", static_cast<LONG>(p.flags)}};
  const std::pair<const char*, LONG> showValue[] = {{"value", static_cast<LONG>(p.showCmd)}};
  const std::pair<const char*, LONG> minPosition[] = {{"x", p.ptMinPosition.x}, {"y", p.ptMinPosition.y}};
  const std::pair<const char*, LONG> maxPosition[] = {{"x", p.ptMaxPosition.x}, {"y", p.ptMaxPosition.y}};
  if (result == 0) result = WriteValues(node, "length", lengthValue);
  if (result == 0) result = WriteValues(node, "flags", flagsValue);
  if (result == 0) result = WriteValues(node, "showCmd", showValue);
  if (result == 0) result = WriteValues(node, "ptMinPosition", minPosition);
  if (result == 0) result = WriteValues(node, "ptMaxPosition", maxPosition);
  if (result == 0) result = WriteRectXML(node, "rcNormalPosition", p.rcNormalPosition);
  const LONG closed = node->CloseChild();
  return result != 0 ? result : closed;
}

}  // namespace CV2004
