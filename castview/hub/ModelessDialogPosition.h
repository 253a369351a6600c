#pragma once
// The remembered place of a modeless dialog in the program setup file, and
// the rectangle reader and writer for XML elements.
#include "libs/xml/DocObj.h"
#include "platform/mfc/WinDef.h"

namespace CV2004 {

class CModelessDialogPosition : public TWLXML::IDocObj {
 public:
  CModelessDialogPosition() = default;
  CModelessDialogPosition(const CModelessDialogPosition& other) = default;
  CModelessDialogPosition& operator=(const CModelessDialogPosition& other);
  bool operator==(const CModelessDialogPosition& other) const;
  bool operator!=(const CModelessDialogPosition& other) const { return !(*this == other); }

  // "Rectangle" (left, top, right, bottom) and "Visible" (value). A missing
  // rectangle is no failure; a missing "Visible" is, and leaves the initial values.
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;

  int m_bEmpty = 1;  // the rectangle is all zeros: no place known
  RECT m_rect{0, 0, 0, 0};
  int m_bVisible = 0;
};

LONG WriteRectXML(TWLXML::COutputNode* node, const char* name, const RECT& rect);
// Replaces `rect` only when all four values were read.
LONG ReadRectXML(TWLXML::CInputNode* node, const char* name, RECT& rect);

}  // namespace CV2004
