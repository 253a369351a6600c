// The metafile writer's records for text, bitmaps, clipping, mapping and the
// object table, read back the way a player walks the file.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gdi/MetaFileDC.h"
#include "platform/gdi/tests/Canvas.h"
#include "platform/gdi/tests/WmfReader.h"

using tw::gdi::testing::ReadWmf;
using tw::gdi::testing::WmfFile;
using tw::gdi::testing::WmfRecord;

namespace {

WmfFile Record(const std::function<void(CDC&)>& paint) {
  CMetaFileDC meta;
  EXPECT_TRUE(meta.Create());
  paint(meta);
  HMETAFILE handle = meta.Close();
  WmfFile file;
  std::string problem;
  EXPECT_TRUE(ReadWmf(tw::gdi::MetafileBytes(handle), &file, &problem)) << problem;
  DeleteMetaFile(handle);
  return file;
}

std::vector<uint16_t> Functions(const WmfFile& f) {
  std::vector<uint16_t> out;
  for (const WmfRecord& r : f.records) out.push_back(r.function);
  return out;
}

const WmfRecord* First(const WmfFile& f, uint16_t function) {
  for (const WmfRecord& r : f.records)
    if (r.function == function) return &r;
  return nullptr;
}

}  // namespace

TEST(Metafile, BoundsAreWhatWasDrawnAndMetricMappingBecomesUnits) {
  const WmfFile file = Record([](CDC& dc) {
    dc.SetMapMode(MM_HIMETRIC);
    dc.Rectangle(1270, -1270, 3810, -2540);  // half an inch in, one inch wide, half high
  });
  EXPECT_EQ(file.unitsPerInch, 96);
  const WmfRecord* rect = First(file, 0x041B);
  ASSERT_NE(rect, nullptr);
  // Bottom, right, top, left in units of 1/96 inch.
  EXPECT_EQ(rect->Param(0), 96);
  EXPECT_EQ(rect->Param(1), 144);
  EXPECT_EQ(rect->Param(2), 48);
  EXPECT_EQ(rect->Param(3), 48);
  EXPECT_EQ(file.bounds.left, 48);
  EXPECT_EQ(file.bounds.top, 48);
  EXPECT_EQ(file.bounds.right, 144);
  EXPECT_EQ(file.bounds.bottom, 96);
  // The window of the picture is its bounds.
  const WmfRecord* ext = First(file, 0x020C);
  ASSERT_NE(ext, nullptr);
  EXPECT_EQ(ext->Param(0), 48);  // height
  EXPECT_EQ(ext->Param(1), 96);  // width
}

TEST(Metafile, TextIsWrittenInTheWindowsCodePageWithItsAlignment) {
  const WmfFile file = Record([](CDC& dc) {
    dc.SetTextAlign(TA_RIGHT | TA_BASELINE);
    dc.TextOut(100, 50, "25 \xC2\xB0" "C", -1);  // UTF-8 degree sign
    dc.TextOut(100, 70, "-9.99e-29", -1);
  });
  EXPECT_EQ(file.texts, (std::vector<std::string>{"25 \xB0" "C", "-9.99e-29"}));
  const WmfRecord* align = First(file, 0x012E);
  ASSERT_NE(align, nullptr);
  EXPECT_EQ(static_cast<UINT>(align->Param(0)), TA_RIGHT | TA_BASELINE);
  const auto functions = Functions(file);
  EXPECT_EQ(std::count(functions.begin(), functions.end(), 0x012E), 1) << "the alignment is written once";
  const WmfRecord* text = First(file, 0x0A32);
  EXPECT_EQ(text->Param(0), 50);
  EXPECT_EQ(text->Param(1), 100);
}

TEST(Metafile, BitmapsAreStretchedDeviceIndependentBitmaps) {
  tw::gdi::testing::Canvas source(5, 3);
  source.dc.SetPixel(0, 0, RGB(255, 0, 0));
  const WmfFile file = Record([&](CDC& dc) { dc.StretchBlt(10, 20, 50, 30, &source.dc, 0, 0, 5, 3, SRCCOPY); });
  const WmfRecord* dib = First(file, 0x0F43);
  ASSERT_NE(dib, nullptr);
  // Raster operation, colour use, source height, width, y, x, then the destination.
  EXPECT_EQ(static_cast<uint16_t>(dib->Param(0)) | (static_cast<uint32_t>(static_cast<uint16_t>(dib->Param(1))) << 16),
            SRCCOPY);
  EXPECT_EQ(dib->Param(3), 3);
  EXPECT_EQ(dib->Param(4), 5);
  EXPECT_EQ(dib->Param(7), 30);
  EXPECT_EQ(dib->Param(8), 50);
  EXPECT_EQ(dib->Param(9), 20);
  EXPECT_EQ(dib->Param(10), 10);
  // The bitmap header: 40 bytes, 5 x 3, 24 bits; rows of 16 bytes, the top row last.
  const std::string& p = dib->params;
  const size_t header = 22;
  EXPECT_EQ(static_cast<unsigned char>(p[header]), 40);
  EXPECT_EQ(static_cast<unsigned char>(p[header + 4]), 5);
  EXPECT_EQ(static_cast<unsigned char>(p[header + 8]), 3);
  EXPECT_EQ(static_cast<unsigned char>(p[header + 14]), 24);
  ASSERT_EQ(p.size(), header + 40 + 16 * 3);
  const size_t topRow = header + 40 + 16 * 2;
  EXPECT_EQ(static_cast<unsigned char>(p[topRow]), 0);      // blue
  EXPECT_EQ(static_cast<unsigned char>(p[topRow + 2]), 255);  // red
}

TEST(Metafile, ClippingIsKeptInASavedStateAndObjectsAreReused) {
  const WmfFile file = Record([](CDC& dc) {
    for (COLORREF c : {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 0, 0)}) {
      CPen pen(PS_SOLID, 1, c);
      CPen* old = dc.SelectObject(&pen);
      dc.MoveTo(0, 0);
      dc.LineTo(10, 10);
      dc.SelectObject(old);
    }
    dc.IntersectClipRect(5, 5, 50, 40);
    dc.Ellipse(0, 0, 60, 60);
    dc.SelectClipRgn(nullptr);
    dc.Ellipse(0, 0, 60, 60);
  });
  // One pen at a time in the table: each new pen replaces the last.
  EXPECT_LE(file.objects, 3);
  const auto f = Functions(file);
  const auto save = std::find(f.begin(), f.end(), 0x001E);
  ASSERT_NE(save, f.end());
  EXPECT_EQ(*(save + 1), 0x0416);
  const WmfRecord& clip = file.records[static_cast<size_t>(save + 1 - f.begin())];
  EXPECT_EQ(clip.Param(0), 40);
  EXPECT_EQ(clip.Param(1), 50);
  EXPECT_EQ(clip.Param(2), 5);
  EXPECT_EQ(clip.Param(3), 5);
  const auto restore = std::find(save, f.end(), 0x0127);
  ASSERT_NE(restore, f.end());
  // The restored state does not have the pen any more: it is selected again before the second ellipse.
  const auto select = std::find(restore, f.end(), 0x012D);
  const auto second = std::find(restore, f.end(), 0x0418);
  EXPECT_LT(select, second);
}
