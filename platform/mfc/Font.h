#pragma once
// CFont over the font objects of platform/mfc/TextMetrics.h.
#include "platform/mfc/Exception.h"
#include "platform/mfc/TextMetrics.h"

class CFont : public CObject {
 public:
  CFont() = default;
  ~CFont() override { DeleteObject(); }
  CFont(const CFont&) = delete;
  CFont& operator=(const CFont&) = delete;

  HFONT m_hObject = nullptr;
  operator HFONT() const { return m_hObject; }  // NOLINT
  HFONT GetSafeHandle() const { return m_hObject; }
  // A wrapper that lives as long as the process (fonts are few).
  static CFont* FromHandle(HFONT font);

  BOOL CreateFontIndirect(const LOGFONT* logFont);
  // `pointSize` in tenths of a point, as the original takes it.
  BOOL CreatePointFont(int pointSize, LPCTSTR face, void* dc = nullptr);
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                  BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                  BYTE pitchAndFamily, LPCTSTR face);
  int GetLogFont(LOGFONT* logFont) const;
  BOOL DeleteObject();

 private:
  bool owned_ = false;
};

HFONT CreateFontIndirect(const LOGFONT* logFont);
