/*
 * Finds one output's element in a program setup file and reads its update interval, then its
 * variable list through the base class. Read opens the document and passes this object to
 * GetRootNode, and ReadXML walks down to the element.
 */
#include "castview/rem/ReadSettingsFromCastview.h"

#include <memory>

#include "libs/xml/TWLXML.h"

namespace CVRem {

namespace {

// The selection kind of the TCP output's list, whose dialog this list would use.
constexpr int kSocketListType = 8;

}  // namespace

CReadSettingsFromCastview::CReadSettingsFromCastview() : CTextexportDataEx(kSocketListType, "Enabled") {}

BOOL CReadSettingsFromCastview::Read(const std::string& path, BOOL fromSharedFile) {
  // Set before the document is read, because ReadXML chooses the last element of its path by it.
  m_bFromSharedFile = fromSharedFile ? 1 : 0;
  std::unique_ptr<TWLXML::CReadDoc> doc(TWLXML::CDocFactory::CreateReadDoc(1));
  if (!doc || doc->Open(path.c_str()) != 0) return FALSE;
  return doc->GetRootNode("CastviewProgramSetup", this) == 0 ? TRUE : FALSE;
}

LONG CReadSettingsFromCastview::ReadXML(TWLXML::CInputNode* node) {
  if (!node) return TWLXML::XML_E_FAIL;
  const char* const path[] = {"Clients", "TextexportSettings",
                              m_bFromSharedFile ? "SharedFileOutputData" : "WindowsSocketOutputData"};
  int opened = 0;
  LONG result = 0;
  for (const char* element : path) {
    result = node->OpenChild(element);
    if (result != 0) break;
    // Counts only the children that opened, so the closing loop undoes exactly those: if the third
    // is absent, two are closed.
    ++opened;
  }
  if (result == 0) {
    double seconds = 0.0;
    result = node->GetChildDoubleAttribute("SecondsBetweenUpdates", &seconds, "value");
    if (result == 0) {
      m_dSecondsBetweenUpdates = seconds;
      result = CTextexportData::ReadXML(node);
    }
  }
  while (opened-- > 0) node->CloseChild();
  return result;
}

LONG CReadSettingsFromCastview::WriteXML(TWLXML::COutputNode*) { return TWLXML::XML_E_FAIL; }

}  // namespace CVRem
