/*
 * Resets, compares and transfers one record of output settings: four ranged numbers and three
 * nested records. XML goes both ways and finds values by name, while the archive is only read, and
 * by position. Each of these functions walks the members in the same order, so a new member has to
 * be added to all of them.
 */
#include "processing/chartix/OutputOptionsView.h"

#include "platform/mfc/Archive.h"
#include "processing/chartix/SetupFields.h"
#include "processing/framework/XMLErrorHandler.h"

void COutputOptionsView::SetDefaults() {
  m_DataFormat.Reset();
  m_MetafileSizeFrom.Reset();
  m_JpegSizeFrom.Reset();
  m_bitmapSizeFrom.Reset();
  m_MetafileView.SetDefaults();
  m_JpegView.SetDefaults();
  m_BitmapView.SetDefaults();
}

bool COutputOptionsView::operator==(const COutputOptionsView& o) const {
  return m_DataFormat.GetValue() == o.m_DataFormat.GetValue() &&
         m_MetafileSizeFrom.GetValue() == o.m_MetafileSizeFrom.GetValue() &&
         m_JpegSizeFrom.GetValue() == o.m_JpegSizeFrom.GetValue() &&
         m_bitmapSizeFrom.GetValue() == o.m_bitmapSizeFrom.GetValue() && m_MetafileView == o.m_MetafileView &&
         m_JpegView == o.m_JpegView && m_BitmapView == o.m_BitmapView;
}

LONG COutputOptionsView::ReadXML(TWLXML::CInputNode* node) {
  if (node == nullptr) return XML_E_SEVERE;
  chartix::CFieldReader read{node};
  read.Ranged("DataFormat", m_DataFormat);
  read.Ranged("MetafileSizeFrom", m_MetafileSizeFrom);
  read.Ranged("JpegSizeFrom", m_JpegSizeFrom);
  read.Ranged("bitmapSizeFrom", m_bitmapSizeFrom);
  // The child calls are arguments, so each runs whatever came before it; one failed record does
  // not stop the next from being read.
  read.Note(node->ReadChildObject("MetafileView", &m_MetafileView));
  read.Note(node->ReadChildObject("JpegView", &m_JpegView));
  read.Note(node->ReadChildObject("BitmapView", &m_BitmapView));
  return read.Result();
}

LONG COutputOptionsView::WriteXML(TWLXML::COutputNode* node) {
  if (node == nullptr) return TWLXML::XML_E_FAIL;
  chartix::CFieldWriter write{node};
  write.Ranged("DataFormat", m_DataFormat)
      .Ranged("MetafileSizeFrom", m_MetafileSizeFrom)
      .Ranged("JpegSizeFrom", m_JpegSizeFrom)
      .Ranged("bitmapSizeFrom", m_bitmapSizeFrom)
      .Child("MetafileView", m_MetafileView)
      .Child("JpegView", m_JpegView)
      .Child("BitmapView", m_BitmapView);
  return write.result;
}

void COutputOptionsView::Serialize(CArchive& archive) {
  // Archive values carry no names: these reads must follow the stored order exactly, since one too
  // many or too few would shift everything after it.
  chartix::ReadArchiveVersion(archive);
  chartix::ReadRangedSetting(archive, m_DataFormat);
  chartix::ReadRangedSetting(archive, m_MetafileSizeFrom);
  chartix::ReadRangedSetting(archive, m_JpegSizeFrom);
  chartix::ReadRangedSetting(archive, m_bitmapSizeFrom);
  m_MetafileView.Serialize(archive);
  m_JpegView.Serialize(archive);
  m_BitmapView.Serialize(archive);
}
