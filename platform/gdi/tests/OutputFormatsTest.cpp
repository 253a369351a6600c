// One picture drawn to every output the drawing layer has: each file must
// open as its format, and the PNG must match the golden picture pixel for pixel.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <regex>

#include "platform/gdi/DC.h"
#include "platform/gdi/ImageFile.h"
#include "platform/gdi/MetaFileDC.h"
#include "platform/gdi/Print.h"
#include "platform/gdi/QtBridge.h"
#include "platform/gdi/tests/SamplePicture.h"
#include "platform/gdi/tests/WmfReader.h"
#include "platform/testing/Sandbox.h"

using tw::gdi::ImageFormat;
using tw::gdi::testing::PaintSamplePicture;
using tw::testing::ReadFile;
using tw::testing::SandboxDir;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

// Puts four bytes together with the lowest first: 40 01 00 00 in hexadecimal gives 320. Each char
// goes through unsigned char because a signed one of 0x80 or more would spread its sign over the
// higher bits.
uint32_t Le32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8) |
         (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16) |
         (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24);
}
uint16_t Le16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}

// Each call writes to the same name in the sandbox and returns the bytes read back, so a test that
// compares two renderings must hold on to the returned strings, not the path. A failed rendering
// is reported here, but the test goes on with whatever ReadFile gives.
std::string Render(ImageFormat format, int quality = tw::gdi::kDefaultJpegQuality) {
  const std::string path = (SandboxDir() / "picture").string();
  EXPECT_TRUE(tw::gdi::RenderImageFile(path, format, kWidth, kHeight, PaintSamplePicture, quality));
  return ReadFile(path);
}

}  // namespace

TEST(OutputFormats, PngMatchesTheGoldenPicture) {
  const std::string png = Render(ImageFormat::Png);
  // The checks below read up to byte 23: 8 bytes of signature, 4 of chunk length, 4 of chunk type,
  // then 4 each for width and height. A shorter file has to stop the test here.
  ASSERT_GE(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // The IHDR chunk: width and height, big-endian.
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  auto be32 = [&](size_t at) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(png[at])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(png[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(png[at + 2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(png[at + 3]));
  };
  EXPECT_EQ(be32(16), static_cast<uint32_t>(kWidth));
  EXPECT_EQ(be32(20), static_cast<uint32_t>(kHeight));

  const std::filesystem::path golden = std::filesystem::path(TW_TEST_SOURCE_DIR) / "golden" / "sample-picture.png";
  // With this variable set to any value, the test replaces the golden picture with the present
  // output and reports itself skipped, so nothing is compared in that run.
  if (std::getenv("TW_UPDATE_GOLDEN")) {
    tw::testing::WriteFile(golden, png);
    GTEST_SKIP() << "golden picture written to " << golden;
  }
  // Both files are decoded and compared by pixel, so a PNG that is merely compressed differently
  // still matches.
  auto expected = tw::gdi::DecodeImage(ReadFile(golden));
  auto actual = tw::gdi::DecodeImage(png);
  ASSERT_TRUE(expected) << "missing golden picture " << golden;
  ASSERT_TRUE(actual);
  // The loop below walks kWidth by kHeight in both images, so a size mismatch must end the test
  // before any pixel is read.
  ASSERT_EQ(actual->image.size(), expected->image.size());
  int differing = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (actual->image.pixel(x, y) != expected->image.pixel(x, y)) ++differing;
  EXPECT_EQ(differing, 0) << "pixels differ from " << golden << "; the new picture is " << SandboxDir() / "picture";
}

// Two separate renderings must agree, which the golden comparison relies on: state carried over
// from one drawing to the next would show up here.
TEST(OutputFormats, SameInputGivesTheSamePixels) {
  auto first = tw::gdi::DecodeImage(Render(ImageFormat::Png));
  auto second = tw::gdi::DecodeImage(Render(ImageFormat::Png));
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(first->image == second->image);
}

TEST(OutputFormats, BmpIsA24BitBottomUpBitmapOfThePicture) {
  const std::string bmp = Render(ImageFormat::Bmp);
  // BMP rows are padded to a multiple of 4 bytes. Here 320 * 3 = 960 is already one, so there is
  // no padding and the file is 54 + 960 * 200 = 192054 bytes.
  const uint32_t stride = (kWidth * 3 + 3) & ~3u;
  ASSERT_EQ(bmp.size(), 54u + stride * kHeight);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(Le32(bmp, 2), bmp.size());
  EXPECT_EQ(Le32(bmp, 10), 54u);  // where the pixels start
  EXPECT_EQ(Le32(bmp, 14), 40u);  // BITMAPINFOHEADER
  EXPECT_EQ(static_cast<int32_t>(Le32(bmp, 18)), kWidth);
  // In a BMP header a positive height means that rows are stored bottom up; a top-down bitmap
  // would have -200 here.
  EXPECT_EQ(static_cast<int32_t>(Le32(bmp, 22)), kHeight);
  EXPECT_EQ(Le16(bmp, 26), 1);
  EXPECT_EQ(Le16(bmp, 28), 24);
  EXPECT_EQ(Le32(bmp, 30), 0u);  // BI_RGB
  // The first row stored is the picture's bottom row, blue first.
  auto png = tw::gdi::DecodeImage(Render(ImageFormat::Png));
  ASSERT_TRUE(png);
  const QRgb bottomLeft = png->image.pixel(0, kHeight - 1);
  // The pixels start at byte 54, after the 14-byte file header and the 40-byte information header.
  EXPECT_EQ(static_cast<unsigned char>(bmp[54]), qBlue(bottomLeft));
  EXPECT_EQ(static_cast<unsigned char>(bmp[55]), qGreen(bottomLeft));
  EXPECT_EQ(static_cast<unsigned char>(bmp[56]), qRed(bottomLeft));
  auto decoded = tw::gdi::DecodeImage(bmp);
  ASSERT_TRUE(decoded);
  // Both formats are lossless at 24 bits, so the whole image must come back equal, which also
  // covers the row order beyond the one pixel checked above.
  EXPECT_TRUE(decoded->image == png->image);
}

TEST(OutputFormats, JpegOpensAtItsSizeAndQualityTradesBytesForFidelity) {
  const std::string low = Render(ImageFormat::Jpeg, 20);
  const std::string high = Render(ImageFormat::Jpeg, 95);
  // A JPEG stream opens with the marker FF D8 and closes with FF D9, so a truncated file fails on
  // the last two bytes.
  for (const std::string* jpeg : {&low, &high}) {
    ASSERT_GE(jpeg->size(), 4u);
    EXPECT_EQ(static_cast<unsigned char>((*jpeg)[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>((*jpeg)[1]), 0xD8);
    EXPECT_EQ(static_cast<unsigned char>((*jpeg)[jpeg->size() - 2]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>((*jpeg)[jpeg->size() - 1]), 0xD9);
  }
  EXPECT_LT(low.size(), high.size());
  auto reference = tw::gdi::DecodeImage(Render(ImageFormat::Png));
  auto lowImage = tw::gdi::DecodeImage(low);
  auto highImage = tw::gdi::DecodeImage(high);
  ASSERT_TRUE(reference && lowImage && highImage);
  ASSERT_EQ(highImage->image.size(), QSize(kWidth, kHeight));
  // Mean absolute difference per colour channel on the 0 to 255 scale. If every channel of every
  // pixel were off by 2, the result would be 2.0.
  auto error = [&](const QImage& image) {
    double sum = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const QRgb a = image.pixel(x, y), b = reference->image.pixel(x, y);
        sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
      }
    return sum / (kWidth * kHeight * 3.0);
  };
  EXPECT_LT(error(highImage->image), error(lowImage->image));
  // JPEG is lossy, so the picture is held to an average error, here under 4 of 255 levels, and not
  // to equal pixels.
  EXPECT_LT(error(highImage->image), 4.0);
}

TEST(OutputFormats, MetafileHasPlaceableHeaderAndTheDrawingsRecords) {
  const std::string path = (SandboxDir() / "picture.wmf").string();
  CMetaFileDC meta;
  // 320 / 96 * 2540 = 8466.7 and 200 / 96 * 2540 = 5291.7, both rounded up. The reader must get
  // exactly 320 by 200 back from these at 96 units per inch.
  const RECT bounds{0, 0, 8467, 5292};  // 320 x 200 pixels at 96 per inch, in hundredths of a millimetre
  ASSERT_TRUE(meta.CreateEnhanced(nullptr, path.c_str(), &bounds, "sample"));
  PaintSamplePicture(meta);
  HENHMETAFILE handle = meta.CloseEnhanced();
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(tw::gdi::MetafileDescription(handle), "sample");
  // The file is read after CloseEnhanced, when the recording is complete, and must hold the same
  // bytes as the handle.
  const std::string wmf = ReadFile(path);
  EXPECT_EQ(tw::gdi::MetafileBytes(handle), wmf);
  EXPECT_TRUE(DeleteEnhMetaFile(handle));
  // The first call used up the handle, so a second delete has to report failure.
  EXPECT_FALSE(DeleteEnhMetaFile(handle));

  tw::gdi::testing::WmfFile file;
  std::string problem;
  ASSERT_TRUE(tw::gdi::testing::ReadWmf(wmf, &file, &problem)) << problem;
  EXPECT_EQ(file.bounds.left, 0);
  EXPECT_EQ(file.bounds.top, 0);
  EXPECT_EQ(file.bounds.right, kWidth);
  EXPECT_EQ(file.bounds.bottom, kHeight);
  EXPECT_EQ(file.unitsPerInch, 96);

  std::map<uint16_t, int> counts;
  for (const auto& r : file.records) ++counts[r.function];
  // Pens, brushes and fonts as indirect objects, the shapes, text and clipping.
  for (uint16_t function : {0x02FA, 0x02FC, 0x02FB, 0x012D, 0x01F0, 0x0325, 0x041B, 0x0418, 0x0324, 0x081A,
                            0x061D, 0x0A32, 0x012E, 0x0209, 0x0201, 0x0102, 0x001E, 0x0416, 0x0127})
    EXPECT_GT(counts[function], 0) << std::hex << function;
  EXPECT_EQ(counts[0x0A32], 3);  // three texts
  // Each MoveTo and LineTo pair of the picture arrives as one record of the same kind as the
  // Polyline, hence 5 + 1. These counts, and the texts and faces below, change with
  // PaintSamplePicture.
  EXPECT_EQ(counts[0x0325], 6);  // five styled lines and the zigzag
  EXPECT_EQ(file.records.front().function, 0x0103);  // the mapping comes first
  EXPECT_EQ(file.texts, (std::vector<std::string>{"Temperature [ITS-90]", "S = 34.5678", "Pressure, db"}));
  // Faces are expected in the order in which the picture first uses its fonts.
  EXPECT_EQ(file.faces, (std::vector<std::string>{"Arial", "Courier New", "Times New Roman"}));
}

TEST(OutputFormats, PdfHasOnePageOfThePrintSetupsSize) {
  tw::gdi::PrintSetup setup;
  setup.paperSize = DMPAPER_A4;
  setup.orientation = DMORIENT_LANDSCAPE;
  setup.outputPath = (SandboxDir() / "picture.pdf").string();
  CDC printer;
  ASSERT_TRUE(printer.CreatePrinterDC(setup));
  EXPECT_TRUE(printer.m_bPrinting);
  EXPECT_GT(printer.StartDoc("Sample picture"), 0);
  EXPECT_GT(printer.StartPage(), 0);
  // The picture at its size in millimetres: hundredths of a millimetre, y upwards.
  printer.SetMapMode(MM_ANISOTROPIC);
  printer.SetWindowExt(kWidth, kHeight);
  // At 600 dots per inch the viewport is 320 * 600 / 96 = 2000 by 200 * 600 / 96 = 1250 printer
  // pixels, so the picture keeps the physical size it has at 96 per inch. Multiplying first keeps
  // the integer division exact.
  printer.SetViewportExt(kWidth * 600 / 96, kHeight * 600 / 96);
  PaintSamplePicture(printer);
  EXPECT_GT(printer.EndPage(), 0);
  EXPECT_GT(printer.EndDoc(), 0);
  EXPECT_EQ(printer.GetPrintedPageCount(), 1);
  EXPECT_EQ(printer.GetPrintOutputPath(), setup.outputPath);

  // The PDF is read only after EndDoc, since a document reaches the disk at its end.
  const std::string pdf = ReadFile(setup.outputPath);
  ASSERT_GE(pdf.size(), 8u);
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  // The last class refuses an s, so the /Pages tree node is not counted as a page.
  const std::regex page(R"(/Type\s*/Page[^s])");
  EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()), 1);
  std::smatch box;
  ASSERT_TRUE(std::regex_search(pdf, box, std::regex(R"(/MediaBox\s*\[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+)\s*\])")));
  // A4 landscape in points: 297 mm wide, 210 mm high.
  EXPECT_NEAR(std::stod(box[1]), 297 / 25.4 * 72, 1.0);
  EXPECT_NEAR(std::stod(box[2]), 210 / 25.4 * 72, 1.0);
}
