// PNG through Qt, Windows bitmaps by hand (24-bit, bottom-up rows), JPEG
// through libjpeg.
#include "platform/gdi/ImageFile.h"

#include <QBuffer>
#include <QImage>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/QtBridge.h"
#include "platform/gdi/Surface.h"

extern "C" {
#include <jpeglib.h>
}

namespace tw::gdi {
namespace {

// 96 dots per inch, in the pixels per metre the bitmap header wants.
constexpr int32_t kPixelsPerMetre = 3780;

// Writes the low byte first whatever the machine's own byte order, as the bitmap format wants: 24
// (0x0018) becomes the bytes 18 00.
void Put16(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

// The same order over four bytes: 3780 (0x0EC4) becomes C4 0E 00 00.
void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Expects an RGB32 image, because DibRows reads the scan lines as QRgb values; EncodeImage
// converts before it calls this. The sizes in the headers are worked out ahead of the rows, so
// they have to agree with what DibRows appends.
std::string EncodeBmp(const QImage& image) {
  const int w = image.width(), h = image.height();
  // Rows are padded to a multiple of four bytes. A width of 5 needs 15 bytes: 15 + 3 = 18, and
  // clearing the two low bits gives 16. DibRows uses the same formula, and the two must change
  // together.
  const uint32_t stride = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
  const uint32_t bits = stride * static_cast<uint32_t>(h);
  std::string out;
  out.reserve(54 + bits);
  // The file header.
  out += "BM";
  Put32(out, 54 + bits);
  Put16(out, 0);
  Put16(out, 0);
  // Offset of the pixels: 14 bytes of file header plus 40 of information header. Nothing stands
  // between them and the rows, since 24-bit pixels need no colour table.
  Put32(out, 54);
  // The bitmap information header.
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(w));
  Put32(out, static_cast<uint32_t>(h));  // positive: rows from the bottom up
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, BI_RGB);
  Put32(out, bits);
  Put32(out, static_cast<uint32_t>(kPixelsPerMetre));
  Put32(out, static_cast<uint32_t>(kPixelsPerMetre));
  Put32(out, 0);
  Put32(out, 0);
  out += DibRows(image);
  return out;
}

// libjpeg reports errors by calling error_exit, which must not return: jump
// back to the caller instead of ending the program.
struct JpegError {
  // Must stay the first member: libjpeg only knows the address of this part, and JpegErrorExit
  // casts that address back to the whole JpegError.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// Valid only while the function that called setjmp is still running. Control reappears at that
// setjmp, which then returns 1 and takes the clean-up branch.
void JpegErrorExit(j_common_ptr info) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  std::longjmp(error->jump, 1);
}

// Drops warnings and trace messages, which libjpeg would otherwise print to stderr. Errors do not
// come this way; they go through JpegErrorExit.
void JpegQuiet(j_common_ptr, int) {}

// Only plain data lives in this frame, so the jump back leaves nothing undone.
bool CompressJpeg(const unsigned char* rgb, int width, int height, int quality, unsigned char** out,
                  unsigned long* size) {
  jpeg_compress_struct info;
  JpegError error;
  // The error manager has to be in place before the compressor is created, since creating it can
  // already report an error.
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegErrorExit;
  error.manager.emit_message = JpegQuiet;
  // Returns 0 when first reached and 1 when JpegErrorExit jumps back, so this block runs only
  // after an error in one of the calls below.
  if (setjmp(error.jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  // With *out null, libjpeg allocates the buffer with malloc, enlarges it as needed, and leaves
  // its address and length in out and size when compression finishes.
  jpeg_mem_dest(&info, out, size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  // The density goes in after jpeg_set_defaults, which would overwrite it.
  info.density_unit = 1;  // dots per inch
  info.X_density = 96;
  info.Y_density = 96;
  jpeg_start_compress(&info, TRUE);
  // jpeg_write_scanlines advances next_scanline itself, so the loop has no counter of its own.
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<unsigned char*>(rgb + static_cast<size_t>(info.next_scanline) * width * 3);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

// Repacks the 32-bit pixels as three bytes each without row padding, the layout CompressJpeg steps
// through. An empty result means that compression failed.
std::string EncodeJpeg(const QImage& image, int quality) {
  const int w = image.width(), h = image.height();
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    unsigned char* dst = rgb.data() + static_cast<size_t>(y) * w * 3;
    for (int x = 0; x < w; ++x) {
      dst[3 * x] = static_cast<unsigned char>(qRed(line[x]));
      dst[3 * x + 1] = static_cast<unsigned char>(qGreen(line[x]));
      dst[3 * x + 2] = static_cast<unsigned char>(qBlue(line[x]));
    }
  }
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Quality is forced into the range 1 to 100, so 0 becomes 1 and 250 becomes 100.
  const bool ok = CompressJpeg(rgb.data(), w, h, std::clamp(quality, 1, 100), &buffer, &size);
  std::string out;
  if (ok && buffer) out.assign(reinterpret_cast<const char*>(buffer), size);
  // The buffer came from malloc inside libjpeg, so it takes free and not delete.
  std::free(buffer);
  return out;
}

// The pixel vector belongs to the caller, so an error jump out of this frame skips no destructor.
// After a false result the outputs may already be partly changed and must not be used.
bool DecompressJpeg(const unsigned char* data, unsigned long length, std::vector<unsigned char>* rgb, int* width,
                    int* height) {
  jpeg_decompress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegErrorExit;
  error.manager.emit_message = JpegQuiet;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, length);
  jpeg_read_header(&info, TRUE);
  // Asks libjpeg to convert to RGB, so greyscale files also arrive as three components. A colour
  // space it cannot convert ends in the error branch.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  *width = static_cast<int>(info.output_width);
  *height = static_cast<int>(info.output_height);
  // Bounded by the file itself: a header claiming a giant picture in a small
  // file is refused before anything is allocated for it.
  const unsigned long long pixels = static_cast<unsigned long long>(*width) * static_cast<unsigned long long>(*height);
  // The limit is 100,000,000 pixels: 10000 x 10000 just passes and would need 300,000,000 bytes in
  // rgb. The component count is checked because the buffer size and the row offsets below assume
  // three bytes per pixel.
  if (pixels == 0 || pixels > 100000000ull || info.output_components != 3) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  rgb->resize(static_cast<size_t>(pixels) * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = rgb->data() + static_cast<size_t>(info.output_scanline) * *width * 3;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

// Empty bytes are how the encoders report failure. Refusing them before the file is opened keeps
// an existing file from being truncated for nothing.
bool WriteBytes(const std::string& path, const std::string& bytes) {
  if (bytes.empty()) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Writes are buffered, so a full disk may show only at the flush; its state decides the result.
  return static_cast<bool>(out.flush());
}

}  // namespace

// Gives the rows of a 24-bit bitmap from the last line to the first, each pixel as blue, green,
// red. The metafile writer embeds the same rows in its picture records. The image must be RGB32.
std::string DibRows(const QImage& image) {
  const int w = image.width(), h = image.height();
  const uint32_t stride = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
  std::string out;
  out.reserve(static_cast<size_t>(stride) * h);
  for (int y = h - 1; y >= 0; --y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      out += static_cast<char>(qBlue(line[x]));
      out += static_cast<char>(qGreen(line[x]));
      out += static_cast<char>(qRed(line[x]));
    }
    // Fills the row up to the stride: at width 5 one zero byte follows the 15 of colour, at width
    // 4 none is needed.
    out.append(stride - static_cast<uint32_t>(w) * 3, '\0');
  }
  return out;
}

// Converting to RGB32 first lets both hand-written encoders read scan lines as QRgb, and drops any
// alpha channel. A null image gives empty bytes, which SaveImage turns into false.
std::string EncodeImage(const BitmapData& pixels, ImageFormat format, int jpegQuality) {
  const QImage image = pixels.image.convertToFormat(QImage::Format_RGB32);
  if (image.isNull()) return {};
  switch (format) {
    case ImageFormat::Bmp: return EncodeBmp(image);
    case ImageFormat::Jpeg: return EncodeJpeg(image, jpegQuality);
    case ImageFormat::Png: {
      QByteArray bytes;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      if (!image.save(&buffer, "PNG")) return {};
      return bytes.toStdString();
    }
  }
  return {};
}

bool SaveImage(const BitmapData& pixels, const std::string& path, ImageFormat format, int jpegQuality) {
  return WriteBytes(path, EncodeImage(pixels, format, jpegQuality));
}

// A bitmap that was never created has no pixels; the result is then false and the file is left
// alone.
bool SaveImage(const CBitmap& bitmap, const std::string& path, ImageFormat format, int jpegQuality) {
  return bitmap.Data() && SaveImage(*bitmap.Data(), path, format, jpegQuality);
}

bool SaveImage(const Surface& surface, const std::string& path, ImageFormat format, int jpegQuality) {
  return SaveImage(*surface.Data(), path, format, jpegQuality);
}

// Picks the decoder from the leading bytes. Whatever the format, the result is an RGB32 image;
// unknown, damaged or empty input gives nullptr.
std::shared_ptr<BitmapData> DecodeImage(const std::string& bytes) {
  EnsureQtApplication();
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) {
    std::vector<unsigned char> rgb;
    int w = 0, h = 0;
    if (!DecompressJpeg(b, static_cast<unsigned long>(bytes.size()), &rgb, &w, &h)) return nullptr;
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      const unsigned char* src = rgb.data() + static_cast<size_t>(y) * w * 3;
      for (int x = 0; x < w; ++x) line[x] = qRgb(src[3 * x], src[3 * x + 1], src[3 * x + 2]);
    }
    return std::make_shared<BitmapData>(std::move(image));
  }
  // The eight-byte PNG signature is compared in full, while "BM" is a weak test of two bytes; the
  // Qt reader still has the last word on both.
  const bool png = bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0;
  const bool bmp = bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
  if (!png && !bmp) return nullptr;
  QImage image;
  if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()),
                          png ? "PNG" : "BMP"))
    return nullptr;
  return std::make_shared<BitmapData>(image.convertToFormat(QImage::Format_RGB32));
}

// Reads the whole file into memory before decoding. An empty file matches no signature and so
// gives nullptr, like a missing one.
std::shared_ptr<BitmapData> LoadImageFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return DecodeImage(bytes);
}

// Paints into a memory device context and encodes the bitmap behind it. An empty `paint` is
// allowed and leaves a plain white picture; a size of zero or less is refused before anything is
// created.
bool RenderImageFile(const std::string& path, ImageFormat format, int width, int height,
                     const std::function<void(CDC&)>& paint, int jpegQuality) {
  if (width <= 0 || height <= 0) return false;
  CDC dc;
  CBitmap bitmap;
  if (!dc.CreateCompatibleDC(nullptr) || !bitmap.CreateCompatibleBitmap(&dc, width, height)) return false;
  CBitmap* old = dc.SelectObject(&bitmap);
  // A new bitmap starts black, so it is filled with white first; the white background colour then
  // matches for text and hatches drawn opaque.
  dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
  dc.SetBkColor(RGB(255, 255, 255));
  if (paint) paint(dc);
  // The bitmap is taken out of the context before it is saved. Its pixels are shared with the
  // context, so everything painted is in it.
  dc.SelectObject(old);
  return SaveImage(bitmap, path, format, jpegQuality);
}

}  // namespace tw::gdi
