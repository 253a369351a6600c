#pragma once
// Reads the variable list of one of Castview's converted-data outputs (the
// shared file's or the TCP output's) out of a Castview program setup file,
// so that CastviewRem's displays can be set up before any data arrives. A
// reader only.
#include <string>

#include "castview/outputs/TextexportSettings.h"

namespace CVRem {

class CReadSettingsFromCastview : public CV2004::CTextexportDataEx {
 public:
  CReadSettingsFromCastview();
  CReadSettingsFromCastview(const CReadSettingsFromCastview&) = default;
  CTextexportData* Clone() const override { return new CReadSettingsFromCastview(*this); }

  // TRUE when the file is a Castview program setup with the output's
  // element; FALSE, without a message, otherwise.
  BOOL Read(const std::string& path, BOOL fromSharedFile);
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;

  int m_bFromSharedFile = 0;
};

}  // namespace CVRem
