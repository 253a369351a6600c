/*
 * Makes and releases font objects through the tw::mfc functions and wraps their handles. CFont's
 * creation methods all end in CreateFontIndirect, which drops the font held before and marks the
 * new one as owned. FromHandle keeps one wrapper per handle and leaves it unowned, so DeleteObject
 * on such a wrapper forgets the handle without deleting the font.
 */
#include "platform/mfc/Font.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

CFont* CFont::FromHandle(HFONT font) {
  if (!font) return nullptr;
  static std::mutex mutex;
  static auto* wrappers = new std::map<HFONT, std::unique_ptr<CFont>>;
  std::lock_guard<std::mutex> lock(mutex);
  auto& slot = (*wrappers)[font];
  if (!slot) {
    slot = std::make_unique<CFont>();
    slot->m_hObject = font;
  }
  return slot.get();
}

BOOL CFont::CreateFontIndirect(const LOGFONT* logFont) {
  if (!logFont) return FALSE;
  DeleteObject();
  m_hObject = tw::mfc::CreateFontObject(*logFont);
  owned_ = true;
  return TRUE;
}

BOOL CFont::CreatePointFont(int pointSize, LPCTSTR face, void*) {
  LOGFONT lf = tw::mfc::LogFontFromPoints(face ? face : "", 0);
  // Tenths of a point become pixels at 96 per inch, rounded to nearest: 80 (8 points) gives (7680
  // + 360) / 720 = 11, stored as -11. The minus sign asks for character height, not cell height.
  lf.lfHeight = -((pointSize * 96 + 360) / 720);
  return CreateFontIndirect(&lf);
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, LPCTSTR face) {
  LOGFONT lf{height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet, outPrecision,
             clipPrecision, quality, pitchAndFamily, {}};
  if (face) std::strncpy(lf.lfFaceName, face, sizeof(lf.lfFaceName) - 1);
  return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONT* logFont) const {
  return tw::mfc::GetFontLogFont(m_hObject, logFont) ? static_cast<int>(sizeof(LOGFONT)) : 0;
}

BOOL CFont::DeleteObject() {
  if (!m_hObject) return FALSE;
  if (owned_) tw::mfc::DeleteFontObject(m_hObject);
  m_hObject = nullptr;
  owned_ = false;
  return TRUE;
}

HFONT CreateFontIndirect(const LOGFONT* logFont) { return logFont ? tw::mfc::CreateFontObject(*logFont) : nullptr; }
