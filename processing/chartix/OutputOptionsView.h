#pragma once
// The data format and size sources of the plot window's file or clipboard
// output, with a metafile and two image size records of its own.
#include "processing/chartix/OutputOptions.h"

class COutputOptionsView : public TWLXML::IDocObj {
 public:
  COutputOptionsView() { SetDefaults(); }
  void SetDefaults();
  bool operator==(const COutputOptionsView& other) const;
  bool operator!=(const COutputOptionsView& other) const { return !(*this == other); }
  // Reads all seven keys; 1 when one failed (reported by the parent).
  LONG ReadXML(TWLXML::CInputNode* node) override;
  LONG WriteXML(TWLXML::COutputNode* node) override;
  void Serialize(CArchive& archive);

  CRange<int> m_DataFormat{0, 0, 2};  // 0 metafile, 1 JPEG, 2 bitmap
  CRange<int> m_MetafileSizeFrom{0, 0, 2};
  CRange<int> m_JpegSizeFrom{0, 0, 2};
  CRange<int> m_bitmapSizeFrom{0, 0, 2};
  CMetafileOptions m_MetafileView;
  CFileOptions m_JpegView;
  CFileOptions m_BitmapView;
};
